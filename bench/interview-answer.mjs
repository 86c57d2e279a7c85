// A 60-second mock interview answer in the browser host, timed from the
// answer's stop to its report on screen: `voxwell serve` with the speech model
// given in INTERVIEW_MODEL (bench/run.sh passes one of the English base
// model's shape), headless Chromium whose fake camera shows a drawn face and
// whose fake microphone speaks an answer. Writes the figures of
// answer-timeline.mjs, prefixed `browser`, to the file named by the first
// argument, and the request the page sent to the second, for answer_steps.

import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { launchChromium } from '../tests/e2e/support/chromium.mjs';
import { drawnFaceY4m } from '../tests/e2e/support/face_y4m.mjs';
import { writeSpeechWav } from '../tests/e2e/support/speech_wav.mjs';
import { startHost } from '../tests/e2e/support/voxwell_host.mjs';
import {
  answerFigures, figureLines, instrumentAnswer, processorShare, refusedRequestMilliseconds,
} from './answer-timeline.mjs';

const [figuresFile, requestFile] = process.argv.slice(2);
const model = process.env.INTERVIEW_MODEL;
assert.ok(figuresFile && requestFile && model, 'usage: INTERVIEW_MODEL=MODEL node interview-answer.mjs FIGURES REQUEST');

const ANSWER = 'I grew up in a small town and moved to the city for college, where I studied '
  + 'computer science. What motivates me most is solving problems with a team: last year I led '
  + 'a project that helped our library track its books, and I learned to listen before I decide.';
// Countdown, the answer itself, then recognition on a shared machine.
const REPORT_WAIT_MS = 10 * 60_000;

const scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-bench-interview-'));
const y4m = path.join(scratch, 'face.y4m');
const wav = path.join(scratch, 'answer.wav');
await writeFile(y4m, drawnFaceY4m({ width: 640, height: 360, fps: 15, frames: 30 }));
await writeSpeechWav(wav, ANSWER);
const host = await startHost({ VOXWELL_WHISPER_MODEL: model });
const browser = await launchChromium([
  '--use-fake-ui-for-media-stream',
  '--use-fake-device-for-media-stream',
  `--use-file-for-fake-video-capture=${y4m}`,
  `--use-file-for-fake-audio-capture=${wav}`,
]);
try {
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.setViewportSize({ width: 1280, height: 832 });
  const address = new URL(host.address);
  address.searchParams.set('edition', 'college');
  await page.goto(address.href);
  await page.evaluate(() => window.voxwellStartup);
  await page.evaluate(() => {
    state.authReady = true;
    state.user = { email: 'learner@example.org' };
    initVersionSelector();
  });
  await page.evaluate(instrumentAnswer);
  await page.click('#goto-mock');
  await page.waitForFunction(() => state.currentView === 'setup' && document.getElementById('camera-preview').readyState >= 2);
  await page.click('[data-duration="60"]');
  await page.click('#start-btn');
  process.stderr.write('browser host: answering for 60 s …\n');
  await page.waitForFunction(() => state.currentView === 'processing', null, { timeout: 90_000, polling: 100 });
  const processorsUsed = processorShare(/^chrom/, /^voxwell$/);
  await page.waitForFunction(() => state.currentView === 'results' && window.__answerMarks.drawn, null,
    { timeout: REPORT_WAIT_MS, polling: 100 });
  const shares = processorsUsed();
  const marks = await page.evaluate(() => window.__answerMarks);
  const bridge = await page.evaluate(refusedRequestMilliseconds);
  const request = await page.evaluate(() => JSON.stringify(window.__answerRequest));
  assert.deepEqual(pageErrors, []);
  await writeFile(figuresFile, figureLines('browser', { ...answerFigures(marks, bridge), ...shares }));
  await writeFile(requestFile, request);
} finally {
  await browser.close();
  await host.stop();
  await rm(scratch, { recursive: true, force: true });
}
