// The speech model's first-run screen, on the real page markup, with a host
// facade whose analyses and model status the test controls and a clock the
// test moves: an analysis that fails for want of the model opens the screen,
// the download is followed to the end, and the analysis then runs again.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { loadUi, webRoot } from './support/load-ui.mjs';
import { installManualClock } from './support/media-fakes.mjs';

const PAGE = readFileSync(join(webRoot, 'index.html'), 'utf8');
const MISSING = 'Speech model not ready (still extracting on first launch?) — wait a few seconds and try again';
const MB = 1024 * 1024;
const FOLDER = '/home/learner/.local/share/com.tallgrove.voxwell.college/models';

function modelStatus(fields = {}) {
  return {
    phase: 'missing',
    problem: null,
    detail: '',
    fileName: 'ggml-base.en.bin',
    folder: FOLDER,
    url: 'https://models.example/ggml-base.en.bin',
    sizeBytes: 142 * MB,
    receivedBytes: 0,
    totalBytes: null,
    modelPath: '',
    manualCommand: "mkdir -p '/x' && curl -fL ...",
    ...fields,
  };
}

// `statuses` answers model_status in turn (the last one repeats); the
// analyses fail with `failure` until `modelInstalled` is set.
function openPage({ statuses = [modelStatus()], failure = new Error(MISSING), afterStart } = {}) {
  const host = { calls: [], analyses: [], statuses: [...statuses], modelInstalled: false, failure };
  const window = loadUi({
    html: PAGE,
    scripts: ['app/model-setup.js'],
    beforeScripts(win) {
      host.clock = installManualClock(win);
      const analysis = (name) => (...args) => {
        host.analyses.push({ name, args });
        if (host.modelInstalled) return Promise.resolve({ report: name, args });
        return Promise.reject(host.failure);
      };
      const status = () => (host.statuses.length > 1 ? host.statuses.shift() : host.statuses[0]);
      win.hostApi = {
        analyze: analysis('analyze'),
        analyze_speech: analysis('analyze_speech'),
        model_status: () => {
          host.calls.push('model_status');
          const next = status();
          return next instanceof Error ? Promise.reject(next) : Promise.resolve(next);
        },
        start_model_download: () => {
          host.calls.push('start_model_download');
          return Promise.resolve(afterStart ?? status());
        },
        cancel_model_download: () => {
          host.calls.push('cancel_model_download');
          return Promise.resolve(status());
        },
      };
    },
  });
  const byId = (id) => window.document.getElementById(id);
  return {
    window,
    host,
    byId,
    text: (id) => byId(id).textContent,
    shown: (id) => !byId(id).hidden,
    click: (id) => byId(id).click(),
  };
}

// Settles the promise's outcome without letting a rejection go unhandled.
function outcomeOf(promise) {
  const outcome = { settled: false };
  promise.then(
    (value) => Object.assign(outcome, { settled: true, value }),
    (error) => Object.assign(outcome, { settled: true, error })
  );
  return outcome;
}

describe('speech model first-run screen', () => {
  test('other failures pass through untouched and never open the screen', async () => {
    const page = openPage({ failure: new Error('asr: Failed to run the encoder.') });
    await assert.rejects(page.window.hostApi.analyze_speech('audio', 8, 'prompt'), {
      message: 'asr: Failed to run the encoder.',
    });
    assert.equal(page.shown('model-setup'), false);
    assert.deepEqual(page.host.calls, []);
  });

  test('a missing model opens the screen; the download is followed and the waiting analysis runs again', async () => {
    const page = openPage({
      statuses: [
        modelStatus(),
        modelStatus({ phase: 'downloading', receivedBytes: 71 * MB, totalBytes: 142 * MB }),
        modelStatus({ phase: 'verifying', receivedBytes: 142 * MB, totalBytes: 142 * MB }),
        modelStatus({ phase: 'ready', modelPath: `${FOLDER}/ggml-base.en.bin` }),
      ],
      afterStart: modelStatus({ phase: 'downloading', receivedBytes: 0, totalBytes: null }),
    });
    const analysis = outcomeOf(page.window.hostApi.analyze('video', 'learner', 30, 'Tell me about yourself.'));
    await page.host.clock.settle();

    assert.equal(page.shown('model-setup'), true);
    assert.match(page.text('model-setup-summary'), /English speech model/);
    assert.equal(page.text('model-setup-size'), `Download size: about 142 MB. It will be saved in ${FOLDER}.`);
    assert.equal(page.shown('model-setup-progress'), false);
    assert.equal(page.text('model-setup-start'), 'Download the model');
    assert.equal(page.window.document.activeElement, page.byId('model-setup-start'));
    assert.equal(analysis.settled, false, 'the analysis waits for the screen');

    page.click('model-setup-start');
    await page.host.clock.settle();
    assert.deepEqual(page.host.calls, ['model_status', 'start_model_download']);
    assert.equal(page.shown('model-setup-start'), false);
    assert.equal(page.shown('model-setup-later'), false, 'no leaving half-way without cancelling');
    assert.equal(page.shown('model-setup-cancel'), true);
    assert.equal(page.text('model-setup-progress-text'), '0 MB downloaded');
    assert.equal(page.window.document.activeElement, page.byId('model-setup-cancel'));

    await page.host.clock.advance(300);
    assert.equal(page.text('model-setup-progress-text'), '71 MB of 142 MB (50%)');
    assert.equal(page.byId('model-setup-progress').value, 50);
    await page.host.clock.advance(300);
    assert.equal(page.text('model-setup-progress-text'), 'Checking the downloaded file…');
    assert.equal(page.shown('model-setup-cancel'), false);

    page.host.modelInstalled = true;
    await page.host.clock.advance(300);
    assert.equal(page.shown('model-setup'), false);
    assert.equal(analysis.settled, true);
    assert.deepEqual(analysis.value, { report: 'analyze', args: ['video', 'learner', 30, 'Tell me about yourself.'] });
    assert.deepEqual(page.host.analyses.map((call) => call.args), [
      ['video', 'learner', 30, 'Tell me about yourself.'],
      ['video', 'learner', 30, 'Tell me about yourself.'],
    ]);
    await page.host.clock.advance(3000);
    assert.equal(page.host.calls.filter((call) => call === 'model_status').length, 4, 'polling stops once installed');
  });

  test('"Not now" gives the analysis its own failure back and returns the keyboard', async () => {
    const page = openPage();
    const opener = page.window.document.createElement('button');
    page.window.document.body.append(opener);
    opener.focus();
    const analysis = outcomeOf(page.window.hostApi.analyze_speech('audio', 8, 'prompt'));
    await page.host.clock.settle();
    assert.equal(page.shown('model-setup'), true);

    page.click('model-setup-later');
    await page.host.clock.settle();
    assert.equal(page.shown('model-setup'), false);
    assert.equal(analysis.error.message, MISSING);
    assert.equal(page.window.document.activeElement, opener);
    assert.equal(page.host.analyses.length, 1, 'nothing is run again');
  });

  test('Escape leaves the screen unless a download is running', async () => {
    const downloading = modelStatus({ phase: 'downloading', receivedBytes: MB, totalBytes: 142 * MB });
    const page = openPage({ statuses: [modelStatus(), downloading] });
    const analysis = outcomeOf(page.window.hostApi.analyze_speech('audio'));
    await page.host.clock.settle();
    const escape = () => page.byId('model-setup').dispatchEvent(
      new page.window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));

    page.click('model-setup-start');
    await page.host.clock.settle();
    escape();
    await page.host.clock.settle();
    assert.equal(page.shown('model-setup'), true);

    page.host.statuses = [modelStatus({ phase: 'paused', receivedBytes: 20 * MB })];
    page.click('model-setup-cancel');
    await page.host.clock.settle();
    assert.equal(page.text('model-setup-progress-text'), 'Paused at 20 MB. Resume to continue from there.');
    assert.equal(page.text('model-setup-start'), 'Resume download');
    escape();
    await page.host.clock.settle();
    assert.equal(page.shown('model-setup'), false);
    assert.equal(analysis.error.message, MISSING);
    assert.deepEqual(page.host.calls, ['model_status', 'start_model_download', 'cancel_model_download']);
  });

  test('each problem is explained, with the manual command where the network is the obstacle', async () => {
    const cases = [
      { problem: 'offline', received: 0, message: /could not reach the download address/, label: 'Try again', command: true },
      { problem: 'server', received: 0, message: /did not provide the model \(the server answered HTTP 404\)/, label: 'Try again', command: true },
      { problem: 'interrupted', received: 30 * MB, message: /interrupted\. Resume it/, label: 'Resume download', command: false },
      { problem: 'checksum', received: 0, message: /did not match its published checksum, so it was not installed/, label: 'Try again', command: false },
      { problem: 'disk', received: 0, message: new RegExp(`could not be saved in ${FOLDER}\\.`), label: 'Try again', command: false },
    ];
    for (const c of cases) {
      const failed = modelStatus({ phase: 'failed', problem: c.problem, detail: 'the server answered HTTP 404',
        receivedBytes: c.received });
      const page = openPage({ statuses: [failed] });
      outcomeOf(page.window.hostApi.analyze_speech('audio'));
      await page.host.clock.settle();
      assert.match(page.text('model-setup-message'), c.message, c.problem);
      assert.equal(page.text('model-setup-start'), c.label, c.problem);
      assert.equal(page.shown('model-setup-manual'), c.command, c.problem);
      if (c.command) assert.equal(page.text('model-setup-command'), "mkdir -p '/x' && curl -fL ...");
      assert.equal(page.shown('model-setup-later'), true, c.problem);
    }
  });

  test('analyses failing together share one screen and all run again after the install', async () => {
    const page = openPage({ statuses: [modelStatus(), modelStatus({ phase: 'ready' })] });
    const first = outcomeOf(page.window.hostApi.analyze_speech('one'));
    const second = outcomeOf(page.window.hostApi.analyze('two'));
    await page.host.clock.settle();
    assert.deepEqual(page.host.calls, ['model_status']);

    page.host.modelInstalled = true;
    page.click('model-setup-start');
    await page.host.clock.settle();
    assert.equal(page.shown('model-setup'), false);
    assert.deepEqual(first.value, { report: 'analyze_speech', args: ['one'] });
    assert.deepEqual(second.value, { report: 'analyze', args: ['two'] });
  });

  test('a model that is there after all, or a host that cannot tell, keeps the screen closed', async () => {
    const installedMeanwhile = openPage({ statuses: [modelStatus({ phase: 'ready' })] });
    installedMeanwhile.host.failure = new Error(MISSING);
    const retried = outcomeOf(installedMeanwhile.window.hostApi.analyze_speech('audio'));
    installedMeanwhile.host.modelInstalled = false;
    await installedMeanwhile.host.clock.settle();
    assert.equal(installedMeanwhile.shown('model-setup'), false);
    assert.equal(installedMeanwhile.host.analyses.length, 2, 'run once more');
    assert.equal(retried.error.message, MISSING, 'a second failure is the answer');

    const unknown = openPage({ statuses: [new Error('model_status is not available in this host')] });
    const failed = outcomeOf(unknown.window.hostApi.analyze_speech('audio'));
    await unknown.host.clock.settle();
    assert.equal(unknown.shown('model-setup'), false);
    assert.equal(failed.error.message, MISSING);
  });
});
