// The installed Debian package as a learner starts it: `voxwell` on the PATH,
// its scripted command, `voxwell serve` answering the same commands, and the
// desktop window under the virtual display (run by scripts/package-test.sh,
// which installs the package first and removes it afterwards).

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtempSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

const PROGRAM = '/usr/bin/voxwell';
const SCREENSHOT = process.env.VOXWELL_PACKAGE_SCREENSHOT || '/tmp/voxwell-package-window.png';

// A learner's fresh home: nothing configured, no model, no data yet.
const home = mkdtempSync(join(tmpdir(), 'voxwell-package-home-'));
const learnerEnvironment = {
  ...process.env,
  HOME: home,
  XDG_DATA_HOME: join(home, '.local/share'),
  XDG_STATE_HOME: join(home, '.local/state'),
  XDG_CACHE_HOME: join(home, '.cache'),
  XDG_CONFIG_HOME: join(home, '.config'),
  VOXWELL_WHISPER_MODEL: '',
  VOXWELL_RUNTIME_CONFIG: '',
};
delete learnerEnvironment.VOXWELL_BINARY;

after(() => rmSync(home, { recursive: true, force: true, maxRetries: 5 }));

function identifierOf(edition) {
  return `com.tallgrove.voxwell.${edition}`;
}

test('voxwell on the PATH is the installed program, which finds its modules beside itself', () => {
  assert.equal(execFileSync('sh', ['-c', 'command -v voxwell'], { encoding: 'utf8' }).trim(), PROGRAM);
  assert.equal(realpathSync(PROGRAM), '/usr/lib/voxwell/voxwell');
  const measures = JSON.parse(execFileSync(PROGRAM, ['text', 'I like reading. I read every day.'], {
    encoding: 'utf8', env: learnerEnvironment,
  }));
  assert.equal(measures.sentence_count, 2);
  assert.equal(execFileSync('voxwell-gateway', ['--help'], { encoding: 'utf8' }).includes('--db'), true);
});

describe('voxwell serve from the package', () => {
  let child;
  let address;

  before(async () => {
    child = spawn(PROGRAM, ['serve', '--port', '0'], { env: learnerEnvironment, stdio: ['ignore', 'pipe', 'inherit'] });
    // The log shares standard output; the address is the line that is one.
    const lines = createInterface({ input: child.stdout });
    address = await Promise.race([
      new Promise((resolve) => {
        lines.on('line', (line) => { if (/^http:\/\/127\.0\.0\.1:\d+\//.test(line)) resolve(line); });
      }),
      once(child, 'exit').then(([code]) => { throw new Error(`voxwell serve ended (${code})`); }),
    ]);
  });

  after(async () => {
    child.kill('SIGTERM');
    await once(child, 'exit');
  });

  async function invoke(command, args = {}) {
    const page = await (await fetch(address)).text();
    const token = page.match(/var token = '([^']+)'/)[1];
    const reply = await fetch(new URL('/__voxwell/invoke', address), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Voxwell-Token': token },
      body: JSON.stringify({ command, args }),
    });
    return reply.json();
  }

  test('serves the UI and answers the commands', async () => {
    const page = await fetch(address);
    assert.equal(page.status, 200);
    assert.match(await page.text(), /<title>[^<]*Voxwell/);
    const measures = await invoke('analyze_text', { transcript: 'I like reading. I read every day.' });
    assert.equal(measures.ok, true);
    assert.equal(measures.value.sentence_count, 2);
  });

  test("with no model anywhere, the first-run download would install it in the learner's folder", async () => {
    const edition = new URL(address).searchParams.get('edition');
    const status = await invoke('model_status');
    assert.equal(status.ok, true);
    assert.equal(status.value.phase, 'missing');
    assert.equal(status.value.folder, join(home, '.local/share', identifierOf(edition), 'models'));
    assert.equal(status.value.sizeBytes, 142 * 1024 * 1024);
  });
});

test('the window opens under the virtual display on the start page', async () => {
  process.env.VOXWELL_BINARY = PROGRAM;
  const { launchApp } = await import('../desktop/app.mjs');
  const app = await launchApp({}, { model: '' });
  try {
    // The sign-in card appears once the page has read its configuration.
    const deadline = Date.now() + 30_000;
    let shown;
    do {
      shown = await app.session.run(`const card = document.querySelector('#auth-view .auth-card');
        const tab = document.querySelector('#auth-tabs .auth-tab.active');
        return {
          href: location.href,
          cardHeight: card ? card.getBoundingClientRect().height : 0,
          tab: tab ? tab.textContent.trim() : '',
        };`);
    } while (shown.cardHeight === 0 && Date.now() < deadline && (await sleep(100), true));
    assert.match(shown.href, /^voxwell:\/\/app\/index\.html\?edition=(college|school)&/);
    assert.ok(shown.cardHeight > 0, 'a first start shows the sign-in card');
    console.log(`sign-in opens on the tab: ${shown.tab}`);
    writeFileSync(SCREENSHOT, await app.session.screenshot());
    console.log(`screenshot: ${SCREENSHOT}`);
  } finally {
    await app.close();
  }
});
