// The desktop window as the learner gets it: the real program, started and
// driven by WebKitWebDriver under a virtual display.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { binary, FAILED_TO_START, launchApp, repoRoot, speechModel } from './app.mjs';
import { drawnScreenshot } from './screenshot.mjs';
import { mainWindow } from './x11.mjs';

const SCREENSHOT = process.env.VOXWELL_SCREENSHOT || '/tmp/voxwell-desktop-smoke.png';

let app;
let session;

before(async () => {
  app = await launchApp();
  session = app.session;
});

after(async () => {
  await app?.close();
});

function invoke(command, args) {
  return session.settle(`window.__VOXWELL_BRIDGE__.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})`);
}

test('the start page is the UI file stored in the program, at the start address', async () => {
  const page = await session.settle(`fetch(location.href).then(async (response) => ({
    href: location.href,
    status: response.status,
    type: response.headers.get('Content-Type'),
    text: await response.text(),
  }))`);
  assert.equal(page.resolved, true, page.message);
  assert.match(page.value.href, /^voxwell:\/\/app\/index\.html\?edition=(college|school)&softwareVersion=\d+\.\d+\.\d+$/);
  assert.equal(page.value.status, 200);
  assert.match(page.value.type, /^text\/html/);
  assert.equal(page.value.text, readFileSync(join(repoRoot, 'web/index.html'), 'utf8'));
});

test('a path outside the stored UI files is not found', async () => {
  const missing = await session.settle("fetch('voxwell://app/no/such/file.js').then((response) => response.status)");
  assert.deepEqual(missing, { resolved: true, value: 404 });
});

test('the page-load script ran: edition stored, default configuration set', async () => {
  const seen = await session.run(`return {
    edition: new URLSearchParams(location.search).get('edition'),
    stored: localStorage.getItem('voxwell_version'),
    config: typeof window.__VOXWELL_RUNTIME_CONFIG__,
    configIsNull: window.__VOXWELL_RUNTIME_CONFIG__ === null,
  };`);
  assert.equal(seen.stored, seen.edition);
  assert.equal(seen.config, 'object');
  assert.equal(seen.configIsNull, false);
});

test('the window shows the page at 1280 x 832', async () => {
  const size = await session.run('return [window.innerWidth, window.innerHeight];');
  assert.deepEqual(size, [1280, 832]);
});

test("the window has the edition's title, its minimum size and the app's icon", async () => {
  const edition = await session.run("return new URLSearchParams(location.search).get('edition');");
  const shown = mainWindow();
  assert.equal(shown.title, edition === 'school' ? 'Voxwell School' : 'Voxwell College');
  assert.deepEqual(shown.minimumSize, [1024, 700]);
  assert.ok(shown.icon && shown.icon[0] > 0 && shown.icon[1] > 0, 'no icon set on the window');
});

test('get_runtime_config answers from the configured file', async () => {
  assert.deepEqual(await invoke('get_runtime_config', {}), {
    resolved: true,
    // A file naming neither server sign-in keeps profiles on this device.
    value: { authApiUrl: null, firebase: { apiKey: 'k' }, deviceAccounts: true },
  });
});

test('analyze_text answers what the command line answers for the same text', async () => {
  const expected = JSON.parse(execFileSync(binary, ['text', 'Hello world'], { encoding: 'utf8' }));
  assert.deepEqual(Object.keys(expected).sort(), [
    'average_sentence_length', 'coherence_score', 'repeated_word_ratio', 'sentence_count', 'vocabulary_diversity',
  ]);
  assert.deepEqual(await invoke('analyze_text', { transcript: 'Hello world' }), { resolved: true, value: expected });
});

test('a drill analysis answers from its worker thread what the command line answers', async () => {
  const second = Buffer.alloc(32000).toString('base64');  // 1 s of 16 kHz silence
  const prompt = 'The quick brown fox';
  const folder = mkdtempSync(join(tmpdir(), 'voxwell-pcm-'));
  const pcmFile = join(folder, 'silence.b64');
  let expected;
  try {
    writeFileSync(pcmFile, second);
    expected = JSON.parse(execFileSync(binary, ['drill', '--pcm-base64', pcmFile, '--prompt', prompt], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
      env: { ...process.env, VOXWELL_WHISPER_MODEL: speechModel },
    }));
  } finally {
    rmSync(folder, { recursive: true });
  }
  assert.equal(expected.transcript, 'The quick brown fox jumps over the lazy dog.');
  assert.deepEqual(await invoke('analyze_speech_native', { pcmBase64: second, prompt }), {
    resolved: true,
    value: expected,
  });
});

test('a refused call rejects with an Error carrying exactly the refusal text', async () => {
  assert.deepEqual(await invoke('analyze_speech_native', { pcmBase64: '' }), {
    resolved: false,
    isError: true,
    message: 'invalid arguments for analyze_speech_native: key `prompt` missing',
  });
  assert.deepEqual(await invoke('no_such_command', {}), {
    resolved: false,
    isError: true,
    message: 'unknown command: no_such_command',
  });
});

// WebKit grants its mock devices without asking the app, so this shows media
// capture is on, not the permission answer.
test('the page can capture sound and video', async () => {
  const tracks = await session.settle(`navigator.mediaDevices.getUserMedia({ audio: true, video: true })
    .then((stream) => stream.getTracks().map((track) => { track.stop(); return track.kind; }).sort())`);
  assert.deepEqual(tracks, { resolved: true, value: ['audio', 'video'] });
});

// Links are clicked for real (WebDriver sends the mouse events), as a learner would.
async function clickLink(id, href) {
  await session.run(`const link = document.createElement('a');
    link.id = arguments[0];
    link.href = arguments[1];
    link.textContent = arguments[1];
    link.style.cssText = 'position: fixed; left: 0; top: 0; z-index: 99; font-size: 40px; background: #fff';
    document.body.appendChild(link);`, [id, href]);
  await session.click(await session.find(`#${id}`));
  await session.run('document.getElementById(arguments[0]).remove();', [id]);
}

test("a web link the learner clicks opens in the system's browser; a page script cannot leave the app", async () => {
  const start = await session.run('return location.href;');
  await session.run("location.assign('https://example.org/scripted');");
  await clickLink('web-link', 'https://example.org/help?topic=voxwell');
  // Navigations are decided in order: once the link has reached the browser,
  // the scripted one has been decided too.
  while (app.openedInBrowser().length === 0) await sleep(20);
  assert.deepEqual(app.openedInBrowser(), ['https://example.org/help?topic=voxwell']);
  assert.equal(await session.run('return location.href;'), start);
});

test('the window is drawn: its screenshot is not one flat colour', async () => {
  assert.ok(await drawnScreenshot(session, SCREENSHOT) > 1, `screenshot ${SCREENSHOT} looks blank`);
});

test("local storage survives a restart: the learner's progress lives there", async () => {
  await session.run("localStorage.setItem('voxwell_restart_check', 'kept');");
  await app.restart();
  session = app.session;
  assert.equal(await session.run("return localStorage.getItem('voxwell_restart_check');"), 'kept');
});

test('without a display the program says it cannot run and fails', () => {
  const logs = mkdtempSync(join(tmpdir(), 'voxwell-logs-'));
  const { DISPLAY, WAYLAND_DISPLAY, ...environment } = process.env;
  const run = spawnSync(binary, [], { encoding: 'utf8', env: { ...environment, XDG_STATE_HOME: logs } });
  rmSync(logs, { recursive: true });  // spawnSync does not throw
  assert.notEqual(run.status, 0);
  assert.match(run.stderr, new RegExp(FAILED_TO_START));
});
