// The mock interview end to end: the real program as `voxwell serve`, headless
// Chromium with a fake camera showing a drawn face and a fake microphone
// speaking English, and the fixed-text speech model. An answer is recorded,
// stops by itself, is analysed natively and shown as a full report; a second
// run whose camera recording comes out empty still gets a report from the
// microphone alone; a learner signed in at the real account gateway leaves an
// answer being scored and records another. Screenshots of every screen are
// kept for review.

import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium } from './support/chromium.mjs';
import { drawnFaceY4m } from './support/face_y4m.mjs';
import { analysisCalls, assertCarriesItsRecording, recordedSpans, waitUntilRecorded, watchAnalyses } from './support/recordings.mjs';
import { emulatorFirebaseSettings, gatewayProgram, startGateway, writeRuntimeConfig } from './support/sign-in-services.mjs';
import { writeSpeechWav } from './support/speech_wav.mjs';
import { fixedTextModel, startHost } from './support/voxwell_host.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const missingGateway = existsSync(gatewayProgram) ? '' : `the account gateway ${gatewayProgram} is not built`;
const FIXED_TRANSCRIPT = 'The quick brown fox jumps over the lazy dog.';
const ANSWER = 'Tell me about yourself. I enjoy solving hard problems with my team, '
  + 'and I want to keep growing as an engineer. Last year I led a small project at college.';
const PRESENCE_IDS = ['attention-val', 'stability-val', 'posture-val', 'gesture-val'];
const SCORE_FIELDS = { 'fluency-score': 'fluency', 'vocal-score': 'vocal_stability',
  'clarity-score': 'clarity_structure', 'engage-score': 'engagement' };
const PRESENCE_FIELDS = { 'attention-val': 'attention_score', 'stability-val': 'stability_score',
  'posture-val': 'posture_score', 'gesture-val': 'gesture_score' };
// Recording (30 s), decoding, face tracking and transcription on a shared machine.
const REPORT_WAIT_MS = 240_000;

// A recorder that records but hands over nothing, as WebKitGTK without WebM
// support does: every piece it delivers is empty.
const EMPTY_RECORDER_SCRIPT = `(() => {
  const Recorder = window.MediaRecorder;
  if (!Recorder) return;
  class EmptyRecorder extends Recorder {
    set ondataavailable(handler) {
      super.ondataavailable = handler
        ? () => handler({ data: new Blob([], { type: this.mimeType }) })
        : null;
    }
  }
  window.MediaRecorder = EmptyRecorder;
})();`;

async function shoot(page, name) {
  const file = path.join(screensDirectory, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

function collegeAddress(host) {
  const url = new URL(host.address);
  url.searchParams.set('edition', 'college');
  return url.href;
}

async function openInterview(page, address) {
  await page.goto(address);
  await page.evaluate(() => window.voxwellStartup);
  await page.evaluate(() => {
    state.authReady = true;
    state.user = { email: 'learner@example.org' };
    initVersionSelector();
  });
  await watchAnalyses(page);
  await page.click('#goto-mock');
  await page.waitForFunction(() => {
    const preview = document.getElementById('camera-preview');
    return state.currentView === 'setup' && document.getElementById('camera-overlay').hidden
      && preview.videoWidth > 0 && preview.readyState >= 2;
  });
}

function textOf(page, id) {
  return page.$eval(`#${id}`, (element) => element.textContent);
}

async function runThirtySecondAnswer(page, { shots }) {
  await page.click('[data-duration="30"]');
  await page.click('#start-btn');
  await page.waitForFunction(() => document.getElementById('countdown').classList.contains('active'));
  assert.equal(await textOf(page, 'rec-limit'), ' / 00:30');
  await page.waitForFunction(() => state.mediaRecorder && state.mediaRecorder.state === 'recording', null,
    { timeout: 10_000 });
  if (shots) {
    await page.waitForFunction(() => document.getElementById('rec-timer').textContent >= '00:03');
    await shoot(page, 'interview-recording-1280x832');
  }
  // Nobody presses stop: the answer ends at its length.
  await page.waitForFunction(() => state.currentView === 'processing', null, { timeout: 45_000 });
  const steps = await page.$$eval('#processing-steps li', (items) => items.map((item) => item.className));
  assert.ok(steps[0].includes('active'));
  if (shots) await shoot(page, 'interview-processing-1280x832');
  await page.waitForFunction(() => state.currentView !== 'processing', null, { timeout: REPORT_WAIT_MS });
  assert.equal(await page.evaluate(() => state.currentView), 'results');
  const calls = await analysisCalls(page, 'analyze_native');
  assert.equal(calls.length, 1);
  assert.ok(calls[0].report, `the native analysis failed: ${calls[0].error}`);
  const spans = await recordedSpans(page);
  const span = spans[spans.length - 1];
  assertCarriesItsRecording(calls[0], span, 'the answer');
  // The answer ran its whole length, however late a busy page ended it.
  assert.ok(span.seconds >= 29.5, `the answer stopped after ${span.seconds} s`);
  return { ...calls[0], recordedSeconds: span.seconds };
}

// Every number and text on the report comes from the native result.
async function assertReportShows(page, report, recordedSeconds) {
  assert.equal(await textOf(page, 'score-value'), String(Math.round(report.overall_score)));
  for (const [id, field] of Object.entries(SCORE_FIELDS)) {
    assert.equal(await textOf(page, id), String(Math.round(report.scores[field])), id);
  }
  const lists = await page.evaluate(() => ({
    strengths: [...document.querySelectorAll('#strengths-list li')].map((item) => item.textContent),
    improvements: [...document.querySelectorAll('#improvements-list li')].map((item) => item.textContent),
    metrics: [...document.querySelectorAll('#metrics-grid .metric-card-name')].map((item) => item.textContent),
    plan: [...document.querySelectorAll('#action-plan-list .plan-title')].map((item) => item.textContent),
  }));
  if (report.strengths.length > 0) assert.deepEqual(lists.strengths, report.strengths);
  if (report.improvements.length > 0) assert.deepEqual(lists.improvements, report.improvements);
  assert.deepEqual(lists.metrics, report.detailed_report.metric_insights.map((insight) => insight.metric_name));
  assert.deepEqual(lists.plan, report.detailed_report.action_plan.map((item) => item.title));
  assert.ok(lists.metrics.length > 0 && lists.plan.length > 0, 'the answer should get insights and exercises');
  assert.equal(await textOf(page, 'executive-summary-text'), report.detailed_report.executive_summary);
  assert.equal(await textOf(page, 'key-takeaway-text'), report.detailed_report.key_takeaway);
  assert.ok(report.transcription.transcript.includes(FIXED_TRANSCRIPT), report.transcription.transcript);
  assert.equal(await textOf(page, 'transcript-content'), report.transcription.transcript.trim());
  const { word_count: words, duration_seconds: seconds, words_per_minute: pace } = report.transcription;
  assert.equal(await textOf(page, 'transcript-stats'),
    `${words} words · ${Math.round(seconds)} s · ${Math.round(pace)} words per minute`);
  assert.ok(Math.abs(seconds - recordedSeconds) <= 1.5, `the answer ran ${recordedSeconds} s and lasted ${seconds} s`);
}

async function shootTabs(page, suffix) {
  for (const tab of ['overview', 'detailed', 'plan', 'transcript']) {
    await page.click(`[data-report-tab="${tab}"]`);
    assert.equal(await page.$eval(`#tab-${tab}`, (panel) => panel.hidden), false);
    await shoot(page, `interview-results-${tab}${suffix}`);
  }
  await page.click('[data-report-tab="overview"]');
}

describe('mock interview in headless Chromium', () => {
  let scratch;
  let host;
  let flags;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-interview-'));
    const y4m = path.join(scratch, 'drawn-face.y4m');
    const wav = path.join(scratch, 'answer.wav');
    await writeFile(y4m, drawnFaceY4m({ width: 640, height: 360, fps: 15, frames: 30 }));
    await writeSpeechWav(wav, ANSWER);
    host = await startHost({ VOXWELL_WHISPER_MODEL: fixedTextModel });
    flags = [
      '--use-fake-ui-for-media-stream',
      '--use-fake-device-for-media-stream',
      `--use-file-for-fake-video-capture=${y4m}`,
      `--use-file-for-fake-audio-capture=${wav}`,
    ];
  });

  after(async () => {
    await host?.stop();
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  test('a 30 s answer stops by itself and its report fills every panel from the native result', async () => {
    const browser = await launchChromium(flags);
    try {
      const page = browser.context.pages()[0] ?? (await browser.context.newPage());
      const pageErrors = [];
      page.on('pageerror', (error) => pageErrors.push(error.message));
      await page.setViewportSize({ width: 1280, height: 832 });
      await openInterview(page, collegeAddress(host));
      await shoot(page, 'interview-setup-1280x832');
      await page.setViewportSize({ width: 1024, height: 700 });
      await shoot(page, 'interview-setup-1024x700');
      await page.setViewportSize({ width: 1280, height: 832 });

      // Keyboard users see where they are.
      await page.focus('[data-duration="120"]');
      await page.keyboard.press('Tab');
      const focus = await page.evaluate(() => ({
        id: document.activeElement.id,
        outline: getComputedStyle(document.activeElement).outlineStyle,
      }));
      assert.deepEqual(focus, { id: 'start-btn', outline: 'solid' });

      const call = await runThirtySecondAnswer(page, { shots: true });
      assert.equal(call.level, 'learner');
      assert.equal(call.prompt, 'Tell me about yourself and what motivates you in your career.');
      assert.ok(call.visual, 'the camera recording gave visual measurements');
      const report = call.report;
      assert.ok(report.visual_analysis);
      await assertReportShows(page, report, call.recordedSeconds);
      for (const [id, field] of Object.entries(PRESENCE_FIELDS)) {
        assert.equal(await textOf(page, id), `${Math.round(report.visual_analysis[field])}%`, id);
      }
      assert.equal(await page.$eval('#presence-note', (note) => note.hidden), true);
      const attempts = await page.evaluate(() => loadUserProgress().features.mock_interview.attempts);
      assert.equal(attempts, 1);

      await shootTabs(page, '-1280x832');
      await page.setViewportSize({ width: 1024, height: 700 });
      await shoot(page, 'interview-results-overview-1024x700');
      assert.deepEqual(pageErrors, []);

      // A new answer starts at once: the camera stayed on.
      await page.click('#retake-btn');
      assert.equal(await page.evaluate(() => state.currentView), 'setup');
      assert.equal(await page.evaluate(() => state.mediaStream.getTracks().every((t) => t.readyState === 'live')), true);

      // The learner's console counts the answer and lists it with its score.
      await page.click('#mode-nav-home-btn');
      await page.evaluate(() => { showView('dashboard'); return refreshDashboardData({ syncLocal: false }); });
      assert.equal(await textOf(page, 'db-total-attempts'), '1');
      const recent = await page.$eval('#db-recent', (list) => list.textContent);
      assert.match(recent, /Mock Interview/);
      assert.match(recent, new RegExp(`${Math.round(report.overall_score)}%`));
      await shoot(page, 'dashboard-after-interview-1024x700');
    } finally {
      await browser.close();
    }
  });

  test('an empty camera recording still gives a report, from the microphone alone', async () => {
    const browser = await launchChromium(flags);
    try {
      await browser.context.addInitScript(EMPTY_RECORDER_SCRIPT);
      const page = browser.context.pages()[0] ?? (await browser.context.newPage());
      await page.setViewportSize({ width: 1280, height: 832 });
      await openInterview(page, collegeAddress(host));
      const call = await runThirtySecondAnswer(page, { shots: false });
      assert.equal(call.visual, null);
      assert.equal('visual_analysis' in call.report, false);
      await assertReportShows(page, call.report, call.recordedSeconds);
      for (const id of PRESENCE_IDS) assert.equal(await textOf(page, id), '—', id);
      assert.equal(await page.$eval('#presence-note', (note) => note.hidden), false);
      assert.match(await textOf(page, 'presence-note'), /could not be measured on this device/);
      await shoot(page, 'interview-results-audio-only-1280x832');
    } finally {
      await browser.close();
    }
  });
});

// An institute learner, signed in against the real account gateway, leaves an
// answer while it is being scored and records another: the report is the
// second answer's, both answers reach the progress, and the progress reaches
// the gateway.
describe('two answers, one left while it was being scored', { skip: missingGateway || false }, () => {
  const learner = { loginId: 'IV07KP', password: 'two-answers-7' };
  let scratch;
  let host;
  let gateway;
  let flags;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-two-answers-'));
    const y4m = path.join(scratch, 'drawn-face.y4m');
    const wav = path.join(scratch, 'answer.wav');
    const config = path.join(scratch, 'runtime_config.json');
    await writeFile(y4m, drawnFaceY4m({ width: 640, height: 360, fps: 15, frames: 30 }));
    await writeSpeechWav(wav, ANSWER);
    host = await startHost({ VOXWELL_WHISPER_MODEL: fixedTextModel, VOXWELL_RUNTIME_CONFIG: config });
    gateway = await startGateway({ allowOrigin: host.url.origin, logins: [learner] });
    await writeRuntimeConfig(config, { auth_api_url: gateway.url, firebase: emulatorFirebaseSettings('http://127.0.0.1:9') });
    flags = [
      '--use-fake-ui-for-media-stream',
      '--use-fake-device-for-media-stream',
      `--use-file-for-fake-video-capture=${y4m}`,
      `--use-file-for-fake-audio-capture=${wav}`,
    ];
  });

  after(async () => {
    await gateway?.stop();
    await host?.stop();
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  async function cameraReady(page) {
    await page.waitForFunction(() => {
      const preview = document.getElementById('camera-preview');
      return state.currentView === 'setup' && state.mediaStream && preview.videoWidth > 0 && preview.readyState >= 2;
    }, null, { timeout: 20_000 });
  }

  // Records for `seconds` on the page's clock, then presses Stop, and tells
  // how late the page handled the press: a page busy scoring the answer
  // before handles it late, and the recording holds what was said until then.
  async function recordAndStop(page, seconds) {
    // The page's script thread, blocked, can neither show the time nor handle a press.
    await page.evaluate(() => {
      window.__longestTask = 0;
      new PerformanceObserver((list) => {
        for (const task of list.getEntries()) window.__longestTask = Math.max(window.__longestTask, task.duration);
      }).observe({ type: 'longtask' });
    });
    await page.click('#start-btn');
    await page.waitForFunction(() => state.mediaRecorder && state.mediaRecorder.state === 'recording', null, { timeout: 20_000 });
    await waitUntilRecorded(page, seconds);
    const pressedAt = Date.now();
    await page.click('#stop-btn');
    await page.waitForFunction(() => state.currentView === 'processing', null, { timeout: 60_000 });
    const { span, longestTask } = await page.evaluate(() => ({
      span: recordingSpans[recordingSpans.length - 1],
      longestTask: window.__longestTask,
    }));
    console.log(`stop pressed after ${((pressedAt - span.startedAt) / 1000).toFixed(1)} s of recording, `
      + `handled after ${((span.stoppedAt - span.startedAt) / 1000).toFixed(1)} s; `
      + `the page's script thread was blocked for up to ${(longestTask / 1000).toFixed(1)} s at a time`);
  }

  test('the report is the answer on screen, and both answers are counted and synced', async () => {
    const browser = await launchChromium(flags);
    try {
      const page = browser.context.pages()[0] ?? (await browser.context.newPage());
      const pageErrors = [];
      page.on('pageerror', (error) => pageErrors.push(error.message));
      await page.setViewportSize({ width: 1280, height: 832 });
      await page.goto(collegeAddress(host));
      await page.evaluate(() => window.voxwellStartup);
      await page.click('#auth-tab-institute');
      await page.fill('#institute-login-id', learner.loginId);
      await page.fill('#institute-password', learner.password);
      await page.click('#institute-submit-btn');
      await page.waitForFunction(() => state.authReady && state.currentView === 'home', null, { timeout: 20_000 });
      await watchAnalyses(page);
      await page.click('#goto-mock');
      await cameraReady(page);

      await recordAndStop(page, 9);
      await page.waitForFunction(() => document.getElementById('processing-elapsed').textContent >= 'Working for 00:02');
      await shoot(page, 'interview-processing-elapsed-1280x832');
      await page.click('#mode-nav-back-btn');
      assert.equal(await page.evaluate(() => state.currentView), 'setup', 'leaving a scored answer asks nothing');
      assert.equal(await textOf(page, 'interview-notice'), 'Your answer is still being scored and will appear in your progress.');
      await shoot(page, 'interview-left-while-scoring-1280x832');

      await page.click('#next-prompt');
      await page.click('[data-level="professional"]');
      await cameraReady(page);
      await recordAndStop(page, 2.5);
      await page.waitForFunction(() => state.currentView !== 'processing', null, { timeout: REPORT_WAIT_MS });
      assert.equal(await page.evaluate(() => state.currentView), 'results');
      await page.waitForFunction(() => window.__analyses.length === 2
        && window.__analyses.every((call) => call.report || call.error), null, { timeout: REPORT_WAIT_MS });
      // The second answer's analysis may be asked for before the first's.
      const calls = await analysisCalls(page, 'analyze_native');
      for (const call of calls) assert.ok(call.report, `a native analysis failed: ${call.error}`);
      const byLevel = Object.fromEntries(calls.map((call) => [call.level, call]));
      assert.deepEqual(Object.keys(byLevel).sort(), ['learner', 'professional']);
      const spans = (await recordedSpans(page)).filter((span) => span.module === 'Mock Interview');
      assert.equal(spans.length, 2);
      assertCarriesItsRecording(byLevel.learner, spans[0], 'the first answer');
      assertCarriesItsRecording(byLevel.professional, spans[1], 'the second answer');
      for (const call of calls) {
        assert.ok(Math.abs(call.report.transcription.duration_seconds - call.audioSeconds) <= 0.1,
          `${call.level}: ${call.report.transcription.duration_seconds} s reported of ${call.audioSeconds} s carried`);
      }
      const second = byLevel.professional.report;

      // Whichever analysis ended first, the screen shows the second answer.
      const { word_count: words, duration_seconds: seconds, words_per_minute: pace } = second.transcription;
      assert.equal(await textOf(page, 'transcript-stats'),
        `${words} words · ${Math.round(seconds)} s · ${Math.round(pace)} words per minute`);
      assert.equal(await textOf(page, 'score-value'), String(Math.round(second.overall_score)));
      assert.equal(await textOf(page, 'report-question'),
        'Describe your educational background and your career goals for the next 5 years.');
      assert.match(await textOf(page, 'report-meta'), /^Professional level · Answer length 45 s · /);
      await page.waitForFunction(() => loadUserProgress().features.mock_interview?.attempts === 2, null, { timeout: 10_000 });
      await shoot(page, 'interview-results-second-answer-1280x832');

      await page.click('#mode-nav-home-btn');
      await page.click('#header-avatar');
      await page.evaluate(() => setDashNav('progress'));
      await page.click('#refresh-dashboard-btn');
      await page.waitForFunction(() => document.getElementById('sync-status').textContent !== '', null, { timeout: 20_000 });
      assert.equal(await textOf(page, 'sync-status'), 'Synced just now.');
      assert.match(await textOf(page, 'sync-last'), /^Last synced Today, /);
      await shoot(page, 'dashboard-progress-synced-1280x832');
      assert.deepEqual(pageErrors, []);
    } finally {
      await browser.close();
    }
  });
});
