// The speech model on first run, end to end: the real program as `voxwell
// serve` with no model anywhere and a fresh data folder, headless Chromium
// with a fake microphone, and a local server standing in for the model's
// download address (named in the runtime configuration with its checksum). A
// pronunciation attempt finds no model, the first-run screen downloads and
// installs the generated model, and the same attempt is then scored.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { contentBank, writeFixedTextModel } from './support/drill_content.mjs';
import { openSignedInPage } from './support/drill_page.mjs';
import { waitUntilRecorded } from './support/recordings.mjs';
import { writeSpeechWav } from './support/speech_wav.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const RESULT_WAIT_MS = 120_000;
const COLLEGE_IDENTIFIER = 'com.tallgrove.voxwell.college';
// The source tree's own models folder, searched by development builds.
const developmentModels = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../models');
const SH_WORDS = contentBank('pronunciation-bank.js', 'PRONUNCIATION_WORDS').sh[1];
// Served in pieces with a pause between them, so the progress bar is seen moving.
const PIECE_BYTES = 64 * 1024;
const PIECE_PAUSE_MS = 40;

async function shoot(page, name) {
  const file = path.join(screensDirectory, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

// Serves `body` at /ggml-base.en.bin, slowly; keeps every request's path.
async function startModelServer(body) {
  const requests = [];
  const server = createServer(async (request, response) => {
    requests.push(request.url);
    if (request.url !== '/ggml-base.en.bin') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length });
    for (let at = 0; at < body.length && !response.destroyed; at += PIECE_BYTES) {
      response.write(body.subarray(at, at + PIECE_BYTES));
      await new Promise((resolve) => setTimeout(resolve, PIECE_PAUSE_MS));
    }
    response.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/ggml-base.en.bin`,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

const developmentModelPresent = ['ggml-base.en-q5_1.bin', 'ggml-base.en.bin']
  .some((name) => existsSync(path.join(developmentModels, name)));

describe('speech model first run in headless Chromium', { skip: developmentModelPresent && 'a development copy of the model is installed' }, () => {
  let scratch;
  let modelServer;
  let dataHome;
  let config;
  let wav;
  let model;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-model-'));
    const served = path.join(scratch, 'served.bin');
    await writeFixedTextModel(served, SH_WORDS.join(' '));
    model = await readFile(served);
    modelServer = await startModelServer(model);
    dataHome = path.join(scratch, 'data');
    config = path.join(scratch, 'runtime_config.json');
    await writeFile(config, JSON.stringify({
      speech_model_url: modelServer.url,
      speech_model_sha1: createHash('sha1').update(model).digest('hex'),
    }));
    wav = path.join(scratch, 'sh-words.wav');
    await writeSpeechWav(wav, SH_WORDS.join(' '));
  });

  after(async () => {
    await modelServer?.close();
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  test('a missing model opens the first-run screen; its download installs the model and the attempt is scored', async () => {
    const drill = await openSignedInPage({
      hostEnvironment: { VOXWELL_WHISPER_MODEL: '', XDG_DATA_HOME: dataHome, VOXWELL_RUNTIME_CONFIG: config },
      flags: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', `--use-file-for-fake-audio-capture=${wav}`],
      edition: 'college',
    });
    try {
      const { page } = drill;
      await page.click('#goto-pronunciation');
      await page.click('#pronunciation-sound-cards [data-phoneme="sh"]');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => document.getElementById('pronunciation-status').textContent === '🎙️ Microphone Ready');
      await page.click('#pronunciation-record-btn');
      await waitUntilRecorded(page, 7);
      await page.click('#pronunciation-record-btn');

      await page.waitForSelector('#model-setup', { state: 'visible', timeout: RESULT_WAIT_MS });
      assert.match(await page.textContent('#model-setup-size'), /It will be saved in .*\/com\.tallgrove\.voxwell\.college\/models\./);
      assert.equal(await page.textContent('#model-setup-start'), 'Download the model');
      await shoot(page, 'model-setup-missing-e2e');

      await page.click('#model-setup-start');
      await page.waitForFunction(() => /^\d+ MB of \d+ MB \(\d+%\)$/.test(document.getElementById('model-setup-progress-text').textContent)
        && document.getElementById('model-setup-progress').value > 0);
      assert.equal(await page.isVisible('#model-setup-cancel'), true);
      await shoot(page, 'model-setup-downloading-e2e');

      await page.waitForSelector('#model-setup', { state: 'hidden', timeout: RESULT_WAIT_MS });
      await page.waitForFunction(() => state.currentView === 'pronunciationResults', null, { timeout: RESULT_WAIT_MS });
      const scores = await page.$$eval('#pronunciation-word-scores .pron-score-value', (items) => items.map((item) => item.textContent));
      assert.deepEqual(scores, Array(10).fill('100%'));
      await shoot(page, 'model-setup-then-scored-e2e');

      const installed = path.join(dataHome, COLLEGE_IDENTIFIER, 'models', 'ggml-base.en.bin');
      assert.deepEqual(await readFile(installed), model);
      assert.equal(existsSync(`${installed}.partial`), false);
      assert.deepEqual(modelServer.requests, ['/ggml-base.en.bin']);
      assert.deepEqual(drill.pageErrors, []);
    } finally {
      await drill.close();
    }
  });
});
