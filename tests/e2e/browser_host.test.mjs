import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { invokeInPage, launchChromium } from './support/chromium.mjs';
import { httpRequest, invokeRequest } from './support/http_request.mjs';
import { tonePcmBase64 } from './support/pcm.mjs';
import { fixedTextModel, startHost, voxwellProgram, webRoot } from './support/voxwell_host.mjs';

const screenshotPath = path.join(process.env.VOXWELL_E2E_ARTIFACTS ?? tmpdir(), 'voxwell-e2e-start-page.png');

async function writeRuntimeConfig(directory, config) {
  const file = path.join(directory, 'runtime_config.json');
  await writeFile(file, JSON.stringify(config));
  return file;
}

async function sourceTitle() {
  const html = await readFile(path.join(webRoot, 'index.html'), 'utf8');
  return html.match(/<title>([^<]*)<\/title>/i)[1].trim();
}

async function readLogs(directory) {
  const files = (await readdir(directory, { recursive: true })).filter((name) => name.endsWith('.log'));
  const texts = await Promise.all(files.map((name) => readFile(path.join(directory, name), 'utf8')));
  return texts.join('');
}

function hasCorsHeader(headers) {
  return Object.keys(headers).some((name) => name.toLowerCase().startsWith('access-control-'));
}

describe('the UI in headless Chromium', () => {
  let scratch;
  let host;
  let chromium;
  let page;
  let startResponse;
  const browserResponses = [];

  before(async () => {
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-'));
    host = await startHost({
      VOXWELL_RUNTIME_CONFIG: await writeRuntimeConfig(scratch, { auth_api_url: 5, firebase: { apiKey: 'k' } }),
      VOXWELL_WHISPER_MODEL: fixedTextModel,
    });
    chromium = await launchChromium();
    page = chromium.context.pages()[0] ?? (await chromium.context.newPage());
    page.on('response', (response) => browserResponses.push(response));
    startResponse = await page.goto(host.address);
  });

  after(async () => {
    await chromium?.close();
    await host?.stop();
    await rm(scratch, { recursive: true, force: true });
  });

  test('the start page comes from the embedded table with the page-load script applied', async () => {
    assert.equal(startResponse.status(), 200);
    assert.match(startResponse.headers()['content-type'], /^text\/html/);
    assert.equal(startResponse.headers()['cache-control'], 'no-store');
    assert.equal(await page.title(), await sourceTitle());

    const applied = await page.evaluate(() => ({
      storedEdition: window.localStorage.getItem('voxwell_version'),
      config: window.__VOXWELL_RUNTIME_CONFIG__,
      hasBridge: typeof window.__VOXWELL_BRIDGE__?.invoke === 'function',
    }));
    assert.match(applied.storedEdition, /^(college|school)$/);
    assert.equal(applied.storedEdition, host.url.searchParams.get('edition'));
    assert.equal(typeof applied.config, 'object');
    assert.ok(applied.config !== null && 'auth_api_url' in applied.config && 'firebase' in applied.config);
    assert.ok(applied.hasBridge);

    await page.screenshot({ path: screenshotPath });
  });

  test('the served page is the source page with one script added first in <head>', async () => {
    const served = (await httpRequest({ port: host.port, path: '/' })).body;
    const source = await readFile(path.join(webRoot, 'index.html'), 'utf8');
    const headTag = served.match(/<head[^>]*>/i);
    const scriptStart = headTag.index + headTag[0].length;
    assert.ok(served.startsWith('<script>', scriptStart));
    const scriptEnd = served.indexOf('</script>', scriptStart) + '</script>'.length;
    assert.equal(served.slice(0, scriptStart) + served.slice(scriptEnd), source);
  });

  test('commands resolve with their JSON values', async () => {
    const text = await invokeInPage(page, 'analyze_text', { transcript: 'Hello world' });
    assert.ok(text.resolved, text.message);
    assert.deepEqual(Object.keys(text.value).sort(), [
      'average_sentence_length',
      'coherence_score',
      'repeated_word_ratio',
      'sentence_count',
      'vocabulary_diversity',
    ]);
    assert.equal(text.value.sentence_count, 1);

    assert.deepEqual(await invokeInPage(page, 'frontend_log', { msg: 'hello from the page' }), {
      resolved: true,
      value: null,
    });
    assert.match(await readLogs(host.stateDirectory), /\[voxwell_lib\] \[INFO\] \[frontend\] hello from the page\n/);

    assert.deepEqual(await invokeInPage(page, 'get_runtime_config'), {
      resolved: true,
      // A file naming neither server sign-in keeps profiles on this device.
      value: { authApiUrl: null, firebase: { apiKey: 'k' }, deviceAccounts: true },
    });

    const drill = await invokeInPage(page, 'analyze_speech_native', {
      pcmBase64: tonePcmBase64(1.5),
      prompt: 'The quick brown fox jumps over the lazy dog.',
    });
    assert.ok(drill.resolved, drill.message);
    assert.equal(drill.value.transcript, 'The quick brown fox jumps over the lazy dog.');
  });

  test('failures reject with an Error carrying the failure text', async () => {
    assert.deepEqual(await invokeInPage(page, 'analyze_speech_native', { pcmBase64: '', prompt: '' }), {
      resolved: false,
      isError: true,
      message: 'empty audio',
    });

    const refused = await invokeInPage(page, 'analyze_speech_native', { pcmBase64: '' });
    assert.equal(refused.resolved, false);
    assert.ok(refused.isError);
    assert.match(refused.message, /analyze_speech_native/);
    assert.match(refused.message, /prompt/);

    const unknown = await invokeInPage(page, 'nope');
    assert.equal(unknown.resolved, false);
    assert.ok(unknown.isError);
    assert.match(unknown.message, /nope/);
  });

  test('text fonts and the identity kit load from the embedded table, with no outside request', async () => {
    const loaded = await page.evaluate(async () => {
      await document.fonts.ready;
      const wanted = ['400 16px "Nunito Sans"', '800 16px "Nunito Sans"', '600 16px "Poppins"'];
      const faces = await Promise.all(wanted.map((font) => document.fonts.load(font)));
      return {
        faces: faces.map((list) => list.length),
        identityKit: typeof window.firebase?.initializeApp === 'function' && typeof window.firebase?.auth === 'function',
      };
    });
    assert.deepEqual(loaded.faces, [1, 1, 1]);
    assert.ok(loaded.identityKit);
    const outside = browserResponses.map((response) => new URL(response.url())).filter((url) => url.host !== host.url.host);
    assert.deepEqual(outside.map(String), []);
  });

  test('no response the page received carries a CORS header', () => {
    assert.ok(browserResponses.length > 0);
    for (const response of browserResponses) {
      assert.ok(!hasCorsHeader(response.headers()), `${response.url()} has a CORS header`);
    }
  });
});

describe('the invoke endpoint seen by other programs', () => {
  let host;
  let token;

  before(async () => {
    host = await startHost();
    const page = await httpRequest({ port: host.port, path: host.url.pathname + host.url.search });
    token = page.body.match(/'([0-9a-f]{64})'/)[1];
  });

  after(async () => {
    await host?.stop();
  });

  const analyzeText = { command: 'analyze_text', args: { transcript: 'Hello world' } };

  test('commands need this launch token', async () => {
    const wrongToken = token.replace(/^./, (digit) => (digit === '0' ? '1' : '0'));
    for (const presented of [undefined, '', wrongToken, token.slice(1), `${token}0`]) {
      const reply = await invokeRequest({ port: host.port, token: presented, ...analyzeText });
      assert.equal(reply.status, 401, `token ${JSON.stringify(presented)}`);
      assert.equal(JSON.parse(reply.body).ok, false);
    }
    const accepted = await invokeRequest({ port: host.port, token, ...analyzeText });
    assert.equal(accepted.status, 200);
    assert.equal(JSON.parse(accepted.body).ok, true);
  });

  test('only its own loopback names are answered, for pages and commands alike', async () => {
    for (const name of ['evil.example', '127.0.0.1', `127.0.0.1:${host.port + 1}`, `evil.example:${host.port}`]) {
      assert.equal((await httpRequest({ port: host.port, headers: { Host: name } })).status, 403, `GET with Host ${name}`);
      assert.equal((await invokeRequest({ port: host.port, token, host: name, ...analyzeText })).status, 403, `POST with Host ${name}`);
    }
    assert.equal((await httpRequest({ port: host.port, headers: { Host: `localhost:${host.port}` } })).status, 200);
    assert.equal((await invokeRequest({ port: host.port, token, host: `localhost:${host.port}`, ...analyzeText })).status, 200);
  });

  // Loopback gains nothing from compression, and the HTTP library's own
  // Brotli pass at top quality made a page load wait hundreds of milliseconds.
  test('files and replies go out as they are, even to a client that accepts Brotli', async () => {
    const acceptsBrotli = { 'Accept-Encoding': 'gzip, deflate, br' };
    const script = await httpRequest({ port: host.port, path: '/app/shell.js', headers: acceptsBrotli });
    assert.equal(script.status, 200);
    assert.equal(script.headers['content-encoding'], undefined);
    assert.equal(script.body, await readFile(path.join(webRoot, 'app', 'shell.js'), 'utf8'));
    assert.equal(Number(script.headers['content-length']), Buffer.byteLength(script.body));

    const reply = await httpRequest({
      port: host.port,
      method: 'POST',
      path: '/__voxwell/invoke',
      headers: { ...acceptsBrotli, 'Content-Type': 'application/json', 'X-Voxwell-Token': token },
      body: JSON.stringify(analyzeText),
    });
    assert.equal(reply.status, 200);
    assert.equal(reply.headers['content-encoding'], undefined);
    assert.equal(JSON.parse(reply.body).ok, true);
  });

  test('unknown paths are 404', async () => {
    assert.equal((await httpRequest({ port: host.port, path: '/no/such/file.js' })).status, 404);
  });

  test('no CORS header, even when a foreign origin asks', async () => {
    const origin = 'http://evil.example';
    const replies = [
      await httpRequest({ port: host.port, headers: { Origin: origin } }),
      await invokeRequest({ port: host.port, token, origin, ...analyzeText }),
      await invokeRequest({ port: host.port, origin, ...analyzeText }),
      await httpRequest({
        port: host.port,
        method: 'OPTIONS',
        path: '/__voxwell/invoke',
        headers: { Origin: origin, 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'x-voxwell-token' },
      }),
    ];
    for (const reply of replies) assert.ok(!hasCorsHeader(reply.headers), JSON.stringify(reply.headers));
  });
});

describe('the serve command line', () => {
  test('stops with status 0 on SIGTERM', async () => {
    const host = await startHost();
    assert.equal(await host.stop(), 0);
  });

  test('refuses a port that is not a number', () => {
    const run = spawnSync(voxwellProgram, ['serve', '--port', 'eighty'], { encoding: 'utf8' });
    assert.notEqual(run.status, 0);
    assert.match(run.stderr, /--port/);
  });
});
