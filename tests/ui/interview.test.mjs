// The mock interview, run from the real page and scripts against stand-in
// devices: a clock the test moves by hand, a camera stream, a recorder whose
// output the test chooses, a side-capture audio context the test feeds, and a
// facade whose analysis the test answers.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadUi, webRoot, withModules } from './support/load-ui.mjs';
import { fakeStream, feedSideCapture, installAudioContext, installManualClock, installManualFrames, installRecorder } from './support/media-fakes.mjs';

const PAGE = readFileSync(join(webRoot, 'index.html'), 'utf8');

const SCRIPTS = withModules([
  'bridge/media-payload.js',
  'vendor/purify.min.js',
  'app/runtime-config.js',
  'app/markup-safety.js',
  'app/progress.js',
  'app/capture.js',
  'app/speech.js',
  'app/shell.js',
  'app/skill-levels.js',
  'app/interview-report.js',
  'app/interview-session.js',
  'app/startup.js',
]);

const LEARNER = 'learner@example.org';





// Boots the page signed in, on the college edition. `devices.analyze` answers
// the facade's analysis; `devices.recordingBytes` sets what the recorder yields.
async function bootInterview({ sideCapture = true } = {}) {
  const devices = { recorders: [], analyses: [], alerts: [], recordingBytes: 4096, cameraStarts: 0 };
  let clock;
  const window = loadUi({
    scripts: SCRIPTS,
    html: PAGE,
    url: 'http://localhost/index.html?edition=college',
    beforeScripts(win) {
      for (const level of ['log', 'warn', 'error']) win.console[level] = () => {};
      win.hostApi = {
        get_runtime_config: async () => ({}),
        analyze: (...args) => {
          devices.analyses.push(args);
          return devices.analyze ? devices.analyze(...args) : Promise.resolve({ overall_score: 50 });
        },
      };
      win.alert = (message) => devices.alerts.push(String(message));
      Object.defineProperty(win.navigator, 'mediaDevices', {
        value: { getUserMedia: async () => { devices.cameraStarts += 1; return fakeStream(); } },
      });
      installRecorder(win, devices);
      installManualFrames(win);
      if (sideCapture) devices.contexts = installAudioContext(win, { sampleRate: 16000 });
    },
  });
  await window.eval('voxwellStartup');
  // Installed after start-up, which awaits real timers of its own.
  clock = installManualClock(window);
  window.eval(`state.authReady = true; state.user = { email: '${LEARNER}' }; state.appVersion = 'college';`);
  window.showView('setup');
  return { window, devices, clock };
}

function text(window, id) {
  return window.document.getElementById(id).textContent;
}

function click(window, selector) {
  window.document.querySelector(selector).click();
}

// ---------------------------------------------------------------------------

const FULL_REPORT = {
  overall_score: 84.6,
  scores: { fluency: 69.6, vocal_stability: 49.4, clarity_structure: null },
  visual_analysis: { attention_score: 91.2, stability_score: null, posture_score: 55, gesture_score: 130 },
  strengths: [{ message: 'Clear opening' }, { message: '' }, '  ', 'Good pace <b>steady</b>'],
  improvements: [{ message: 'Use fewer fillers' }],
  detailed_report: {
    executive_summary: 'A confident answer.',
    metric_insights: [
      { metric_name: 'Pace', category: 'Fluency', status: 'Good', status_color: 'SUCCESS', value_display: '142 WPM', feedback: 'Steady.' },
      { category: 'Pauses', status: 'Check', status_color: 'purple', value_display: '4', feedback: 'A few long pauses.' },
    ],
    key_takeaway: 'Slow down at the start.',
    action_plan: [
      { title: 'Pause drill', difficulty: 'Medium', description: 'Pause after each point.' },
      { title: 'Filler hunt', difficulty: 'expert', description: 'Record and count fillers.' },
    ],
  },
  transcription: { word_count: 74.6, duration_seconds: 29.96, words_per_minute: 149.4, transcript: '  Hello there.  ' },
};

function rowState(window, valueId, barId) {
  const value = window.document.getElementById(valueId);
  return {
    text: value.textContent,
    width: window.document.getElementById(barId).style.width,
    band: value.closest('.report-row').getAttribute('data-band'),
  };
}

function listItems(window, id) {
  return [...window.document.querySelectorAll(`#${id} li`)].map((item) => item.textContent);
}

describe('report reading', () => {
  test('a full report fills every panel, reading each field leniently', async () => {
    const { window } = await bootInterview();
    window.displayResults(FULL_REPORT);
    const doc = window.document;
    assert.equal(window.eval('state.currentView'), 'results');
    assert.equal(text(window, 'score-value'), '85');
    assert.equal(text(window, 'score-title'), 'Proficient');
    assert.equal(doc.getElementById('score-title').dataset.band, 'proficient');
    assert.equal(doc.getElementById('score-ring').style.stroke, '#0f766e');
    assert.ok(Math.abs(Number(doc.getElementById('score-ring').style.strokeDashoffset) - (339.3 - 0.846 * 339.3)) < 1e-6);

    assert.deepEqual(rowState(window, 'fluency-score', 'fluency-bar'), { text: '70', width: '69.6%', band: 'high' });
    assert.deepEqual(rowState(window, 'vocal-score', 'vocal-bar'), { text: '49', width: '49.4%', band: 'low' });
    assert.deepEqual(rowState(window, 'clarity-score', 'clarity-bar'), { text: '—', width: '0%', band: null });
    assert.deepEqual(rowState(window, 'engage-score', 'engage-bar'), { text: '0', width: '0%', band: 'low' });
    assert.deepEqual(rowState(window, 'attention-val', 'attention-bar'), { text: '91%', width: '91.2%', band: 'high' });
    assert.deepEqual(rowState(window, 'stability-val', 'stability-bar'), { text: '—', width: '0%', band: null });
    assert.deepEqual(rowState(window, 'gesture-val', 'gesture-bar'), { text: '100%', width: '100%', band: 'high' });
    assert.equal(doc.getElementById('presence-note').hidden, true);

    assert.deepEqual(listItems(window, 'strengths-list'), ['Clear opening', 'Good pace <b>steady</b>']);
    assert.equal(doc.querySelector('#strengths-list b'), null, 'report text is escaped, never markup');
    assert.deepEqual(listItems(window, 'improvements-list'), ['Use fewer fillers']);
    assert.equal(text(window, 'executive-summary-text'), 'A confident answer.');
    assert.equal(text(window, 'key-takeaway-text'), 'Slow down at the start.');

    const cards = [...doc.querySelectorAll('#metrics-grid .metric-card')].map((card) => ({
      name: card.querySelector('.metric-card-name').textContent,
      tone: card.querySelector('.report-pill').className,
      value: card.querySelector('.metric-card-value').textContent,
    }));
    assert.deepEqual(cards, [
      { name: 'Pace', tone: 'report-pill is-success', value: '142 WPM' },
      { name: 'Pauses', tone: 'report-pill is-neutral', value: '4' },
    ]);
    const plan = [...doc.querySelectorAll('#action-plan-list .plan-item')].map((item) => [
      item.querySelector('.plan-number').textContent,
      item.querySelector('.plan-title').textContent,
      item.querySelector('.report-pill').className,
    ]);
    assert.deepEqual(plan, [['1', 'Pause drill', 'report-pill is-info'], ['2', 'Filler hunt', 'report-pill is-neutral']]);
    assert.equal(text(window, 'transcript-stats'), '75 words · 30 s · 149 words per minute');
    assert.equal(text(window, 'transcript-content'), 'Hello there.');

    const progress = JSON.parse(window.localStorage.getItem(`voxwell_progress_${LEARNER}`));
    assert.equal(progress.features.mock_interview.attempts, 1);
    assert.equal(progress.features.mock_interview.last_score, 85);
  });

  test('the skill level uses the unrounded overall score', async () => {
    const { window } = await bootInterview();
    const cases = [[84.6, '85', 'Proficient'], [85, '85', 'Advanced'], [49.9, '50', 'Getting started'],
      [150, '100', 'Advanced'], ['n/a', '0', 'Getting started'], [null, '0', 'Getting started']];
    for (const [score, shown, label] of cases) {
      window.displayResults({ overall_score: score });
      assert.equal(text(window, 'score-value'), shown, `score ${score}`);
      assert.equal(text(window, 'score-title'), label, `score ${score}`);
    }
  });

  test('an empty or malformed report still shows every panel with its defaults', async () => {
    const { window } = await bootInterview();
    for (const report of [{}, null, 'nonsense', { strengths: 'text', detailed_report: [], transcription: { transcript: '   ' }, visual_analysis: null }]) {
      window.displayResults(report);
      assert.equal(text(window, 'score-value'), '0');
      assert.equal(text(window, 'fluency-score'), '0');
      for (const id of ['attention-val', 'stability-val', 'posture-val', 'gesture-val']) assert.equal(text(window, id), '—');
      assert.equal(text(window, 'presence-note'), 'On-camera presence was not measured for this answer.');
      assert.deepEqual(listItems(window, 'strengths-list'), ['Keep practising — your strengths will show here.']);
      assert.deepEqual(listItems(window, 'improvements-list'), ['No major issues in this answer.']);
      assert.equal(text(window, 'executive-summary-text'), 'Your report is ready.');
      assert.equal(text(window, 'metrics-grid'), 'No detailed measurements for this answer.');
      assert.equal(text(window, 'key-takeaway-text'), 'Keep practising to build consistency.');
      assert.deepEqual(listItems(window, 'action-plan-list'), ['No exercises suggested for this answer.']);
      assert.equal(text(window, 'transcript-stats'), '0 words · 0 s · 0 words per minute');
      assert.equal(text(window, 'transcript-content'), 'No speech was detected in this recording.');
    }
  });

  test('the tabs switch panels of the report only, and a new report opens on the overview', async () => {
    const { window } = await bootInterview();
    const doc = window.document;
    const other = doc.createElement('div');
    other.innerHTML = '<button data-report-tab="plan" class="active"></button><div id="jam-tab-panel" class="active"></div>';
    doc.body.appendChild(other);
    window.displayResults(FULL_REPORT);
    click(window, '#results-view [data-report-tab="plan"]');
    const shown = () => ['overview', 'detailed', 'plan', 'transcript'].filter((tab) => !doc.getElementById(`tab-${tab}`).hidden);
    assert.deepEqual(shown(), ['plan']);
    assert.equal(doc.querySelector('#results-view [data-report-tab="plan"]').getAttribute('aria-selected'), 'true');
    assert.ok(other.querySelector('button').classList.contains('active'));
    window.displayResults(FULL_REPORT);
    assert.deepEqual(shown(), ['overview']);
  });
});

describe('set-up choices', () => {
  test('levels carry shifted keys and labels; lengths and questions follow the buttons', async () => {
    const { window } = await bootInterview();
    const labels = [...window.document.querySelectorAll('#setup-view [data-level]')]
      .map((button) => [button.dataset.level, button.textContent.trim()]);
    assert.deepEqual(labels, [['simple', 'Simple'], ['newbie', 'Learner'], ['learner', 'Intermediate'], ['professional', 'Professional']]);
    assert.equal(window.eval('state.level'), 'learner');
    click(window, '[data-level="newbie"]');
    assert.equal(window.eval('state.level'), 'newbie');
    assert.equal(text(window, 'level-desc'), 'Gentle scoring with supportive feedback.');
    assert.deepEqual([...window.document.querySelectorAll('#setup-view .level-btn.active')].map((b) => b.dataset.level), ['newbie']);

    click(window, '[data-duration="90"]');
    assert.equal(window.eval('state.duration'), 90);

    click(window, '#prev-prompt');
    assert.equal(text(window, 'prompt-counter'), '12 of 12');
    assert.equal(text(window, 'prompt-category'), 'Impromptu');
    click(window, '#next-prompt');
    assert.equal(text(window, 'prompt-counter'), '1 of 12');
    assert.equal(text(window, 'prompt-text'), 'Tell me about yourself and what motivates you in your career.');
  });

  test('without a camera stream the start button explains and stays on the set-up', async () => {
    const { window, clock, devices } = await bootInterview();
    click(window, '#start-btn');
    await clock.advance(5000);
    assert.equal(window.eval('state.currentView'), 'setup');
    assert.match(text(window, 'start-status'), /camera and microphone are not on/);
    assert.equal(devices.recorders.length, 0);
  });
});

async function startAnswer(window, clock) {
  click(window, '#start-btn');
  assert.equal(window.eval('state.currentView'), 'recording');
  await clock.advance(3000);
}

describe('recording an answer', () => {
  test('an answer stops by itself at its length and is analysed with the chosen level', async () => {
    const { window, clock, devices } = await bootInterview();
    window.state.mediaStream = fakeStream();
    click(window, '[data-level="newbie"]');
    click(window, '[data-duration="30"]');
    devices.analyze = async () => FULL_REPORT;
    await startAnswer(window, clock);
    assert.equal(text(window, 'rec-limit'), ' / 00:30');
    assert.equal(devices.recorders[0].state, 'recording');
    await clock.advance(29_000);
    assert.equal(text(window, 'rec-timer'), '00:29');
    assert.equal(devices.recorders[0].state, 'recording');
    await clock.advance(1000);
    assert.equal(devices.recorders[0].state, 'inactive');
    await clock.advance(500);
    assert.equal(window.eval('state.currentView'), 'processing');
    await clock.advance(500);
    assert.equal(window.eval('state.currentView'), 'results');
    const [base64, level, duration, prompt] = devices.analyses[0];
    assert.equal(base64.length, Math.ceil(4096 / 3) * 4);
    assert.deepEqual([level, duration, prompt], ['newbie', 30, 'Tell me about yourself and what motivates you in your career.']);
    assert.equal(window.document.getElementById('presence-note').hidden, true);
  });

  test("an earlier answer's automatic stop never cuts a later answer short", async () => {
    const { window, clock, devices } = await bootInterview();
    window.state.mediaStream = fakeStream();
    devices.analyze = async () => ({ overall_score: 60 });
    await startAnswer(window, clock);            // first answer: 45 s, stopped after 5 s
    await clock.advance(5000);
    click(window, '#stop-btn');
    await clock.advance(1000);
    assert.equal(window.eval('state.currentView'), 'results');
    click(window, '#retake-btn');
    await startAnswer(window, clock);            // second answer starts 9 s after the first
    const second = devices.recorders[1];
    await clock.advance(40_000);                 // well past the first answer's 45 s
    assert.equal(second.state, 'recording');
    assert.equal(window.eval('state.currentView'), 'recording');
    await clock.advance(5000);
    assert.equal(second.state, 'inactive');
    assert.equal(devices.analyses.length, 1, 'only the first answer has been analysed so far');
    await clock.advance(1000);
    assert.equal(devices.analyses.length, 2);
  });

  test('every way out of a recording asks first; discarding ends the answer unanalysed', async () => {
    const ways = [['#mode-nav-home-btn', 'home'], ['#mode-nav-back-btn', 'setup'], ['#header-avatar', 'dashboard']];
    for (const [control, target] of ways) {
      const { window, clock, devices } = await bootInterview();
      window.state.mediaStream = fakeStream();
      await startAnswer(window, clock);
      await clock.advance(2000);
      click(window, control);
      const dialog = window.document.getElementById('discard-answer-dialog');
      assert.equal(dialog.hidden, false, control);
      assert.equal(text(window, 'discard-answer-title'), 'Discard this answer?');
      assert.equal(window.eval('state.currentView'), 'recording', `${control}: nothing happens before the answer`);
      assert.equal(devices.recorders[0].state, 'recording');
      assert.ok(window.state.mediaStream.getTracks().every((track) => track.readyState === 'live'), 'the camera is still on');
      click(window, '#discard-answer-confirm');
      await clock.settle();
      assert.equal(window.eval('state.currentView'), target, control);
      assert.equal(devices.recorders[0].state, 'inactive', control);
      assert.equal(window.eval('interviewAnswer'), null, 'nothing of the answer is kept');
      await clock.advance(60_000);
      assert.equal(window.eval('state.currentView'), target);
      assert.equal(devices.analyses.length, 0, `${control}: a discarded answer is never analysed`);
    }
  });

  test('the question works from the keyboard, and keeping the answer lets it run to its end', async () => {
    const { window, clock, devices } = await bootInterview();
    window.state.mediaStream = fakeStream();
    click(window, '[data-duration="30"]');
    await startAnswer(window, clock);
    const home = window.document.getElementById('mode-nav-home-btn');
    home.focus();
    home.click();
    const dialog = window.document.getElementById('discard-answer-dialog');
    const key = (name, extra = {}) => dialog.dispatchEvent(new window.KeyboardEvent('keydown', { key: name, bubbles: true, ...extra }));
    assert.equal(window.document.activeElement.id, 'discard-answer-keep', 'the safe choice has the focus');
    key('Tab');
    assert.equal(window.document.activeElement.id, 'discard-answer-confirm');
    key('Tab');
    assert.equal(window.document.activeElement.id, 'discard-answer-keep', 'the focus stays inside the question');
    key('Tab', { shiftKey: true });
    assert.equal(window.document.activeElement.id, 'discard-answer-confirm');
    key('Escape');
    assert.equal(dialog.hidden, true);
    assert.equal(window.document.activeElement, home, 'the focus goes back where it was');
    assert.equal(devices.recorders[0].state, 'recording');

    // Asked again near the end: the answer stops by itself and goes on to be scored.
    await clock.advance(25_000);
    home.click();
    assert.equal(dialog.hidden, false);
    await clock.advance(5500);
    assert.equal(window.eval('state.currentView'), 'processing');
    assert.equal(dialog.hidden, true);
    assert.equal(devices.analyses.length, 1);
  });

  test('Back from the report to the set-up turns the released camera on again', async () => {
    const { window, clock, devices } = await bootInterview();
    click(window, '#goto-mock');
    await clock.settle();
    assert.equal(devices.cameraStarts, 1);
    devices.analyze = async () => ({ overall_score: 70 });
    click(window, '[data-duration="30"]');
    await startAnswer(window, clock);
    await clock.advance(31_000);
    assert.equal(window.eval('state.currentView'), 'results');
    assert.equal(devices.cameraStarts, 1, 'the camera stays on through an answer');
    click(window, '#mode-nav-back-btn');
    await clock.settle();
    assert.equal(window.eval('state.currentView'), 'setup');
    assert.equal(devices.cameraStarts, 2);
    assert.ok(window.eval('state.mediaStream'));
  });
});

describe('an empty camera recording', () => {
  test('the voice from the side capture is analysed and the report says presence was not measured', async () => {
    const { window, clock, devices } = await bootInterview();
    window.state.mediaStream = fakeStream();
    devices.recordingBytes = 0;
    devices.analyze = async () => ({ ...FULL_REPORT, visual_analysis: { attention_score: 80 } });
    click(window, '[data-duration="30"]');
    await startAnswer(window, clock);
    feedSideCapture(devices.contexts, 2);
    await clock.advance(31_000);
    assert.equal(window.eval('state.currentView'), 'results');
    assert.deepEqual(devices.alerts, []);
    const [base64] = devices.analyses[0];
    assert.ok(base64.startsWith('UklGR'), 'the WAV of the side capture is sent');
    for (const id of ['attention-val', 'stability-val', 'posture-val', 'gesture-val']) assert.equal(text(window, id), '—');
    const note = window.document.getElementById('presence-note');
    assert.equal(note.hidden, false);
    assert.match(note.textContent, /could not be measured on this device/);
    assert.equal(text(window, 'score-value'), '85');
  });

  test('with neither a recording nor side-captured sound the learner is told and returns to the set-up', async () => {
    const { window, clock, devices } = await bootInterview({ sideCapture: false });
    window.state.mediaStream = fakeStream();
    devices.recordingBytes = 1536;
    click(window, '[data-duration="30"]');
    await startAnswer(window, clock);
    await clock.advance(31_000);
    assert.deepEqual(devices.alerts, ['Analysis failed: Mock Interview: we could not capture clear audio (1.5 KB). '
      + 'Check microphone permissions/device and speak closer, then retry.']);
    assert.equal(devices.analyses.length, 0);
    assert.equal(window.eval('state.currentView'), 'setup');
  });

  test('a failed analysis is reported and leads back to the set-up', async () => {
    const { window, clock, devices } = await bootInterview();
    window.state.mediaStream = fakeStream();
    devices.analyze = async () => { throw new Error('Speech model not ready'); };
    click(window, '[data-duration="30"]');
    await startAnswer(window, clock);
    await clock.advance(31_000);
    assert.deepEqual(devices.alerts, ['Analysis failed: Speech model not ready']);
    assert.equal(window.eval('state.currentView'), 'setup');
  });
});

// ---------------------------------------------------------------------------
// Each answer owns its analysis.

// Analyses that end only when the test says so, in any order.
function heldAnalyses(devices) {
  const held = [];
  devices.analyze = (...args) => new Promise((resolve, reject) => held.push({ args, resolve, reject }));
  return held;
}

function reportOf(words, seconds, overall) {
  return { overall_score: overall, transcription: { word_count: words, duration_seconds: seconds, words_per_minute: 60, transcript: `${words} words.` } };
}

async function recordFor(window, clock, seconds) {
  await startAnswer(window, clock);
  await clock.advance(seconds * 1000);
  click(window, '#stop-btn');
  await clock.advance(600);
  assert.equal(window.eval('state.currentView'), 'processing');
}

function mockAttempts(window) {
  return window.loadUserProgress().features.mock_interview?.attempts ?? 0;
}

// Answer 1 (question 1, Intermediate) is left while it is being scored;
// answer 2 (question 2, Professional) is recorded next.
async function leaveFirstAnswerThenRecordSecond() {
  const booted = await bootInterview();
  const { window, clock, devices } = booted;
  window.state.mediaStream = fakeStream();
  const held = heldAnalyses(devices);
  await recordFor(window, clock, 9);
  click(window, '#mode-nav-back-btn');
  await clock.settle();
  assert.equal(window.eval('state.currentView'), 'setup');
  assert.equal(window.document.getElementById('discard-answer-dialog'), null, 'leaving a scored answer asks nothing');
  const notice = window.document.getElementById('interview-notice');
  assert.equal(notice.hidden, false);
  assert.equal(notice.textContent, 'Your answer is still being scored and will appear in your progress.');
  click(window, '#next-prompt');
  click(window, '[data-level="professional"]');
  return { ...booted, held };
}

describe('each answer owns its analysis', () => {
  test('a late analysis of a left answer never reaches the next answer\'s screen, and both are counted', async () => {
    for (const order of [[0, 1], [1, 0]]) {
      const { window, clock, held } = await leaveFirstAnswerThenRecordSecond();
      await recordFor(window, clock, 2.5);
      assert.equal(held.length, 2);
      assert.deepEqual(held.map((call) => call.args[1]), ['learner', 'professional'], 'each answer is analysed with its own level');
      const reports = [reportOf(9, 9, 61), reportOf(3, 2.5, 74)];
      for (const index of order) {
        held[index].resolve(reports[index]);
        await clock.advance(600);
        if (index === 0) {
          assert.notEqual(text(window, 'transcript-stats'), '9 words · 9 s · 60 words per minute', `order ${order}`);
        }
      }
      assert.equal(window.eval('state.currentView'), 'results', `order ${order}`);
      assert.equal(text(window, 'transcript-stats'), '3 words · 3 s · 60 words per minute');
      assert.equal(text(window, 'score-value'), '74');
      assert.equal(text(window, 'report-question'), 'Describe your educational background and your career goals for the next 5 years.');
      assert.match(text(window, 'report-meta'), /^Professional level · Answer length 45 s · /);
      assert.equal(mockAttempts(window), 2, `order ${order}: both answers are in the progress`);
      assert.deepEqual([...window.loadUserProgress().features.mock_interview.history].map((entry) => entry.score).sort(), [61, 74]);
    }
  });

  test('a late failure of a left answer interrupts nothing: the next recording runs on', async () => {
    const { window, clock, devices, held } = await leaveFirstAnswerThenRecordSecond();
    await startAnswer(window, clock);
    await clock.advance(1000);
    held[0].reject(new Error('Speech model not ready'));
    await clock.advance(1000);
    assert.deepEqual(devices.alerts, []);
    assert.equal(window.eval('state.currentView'), 'recording');
    assert.equal(devices.recorders[1].state, 'recording');
    click(window, '#stop-btn');
    await clock.advance(600);
    held[1].resolve(reportOf(4, 2, 66));
    await clock.advance(600);
    assert.equal(window.eval('state.currentView'), 'results');
    assert.equal(mockAttempts(window), 1);
  });

  test('a left answer that ends after its learner signed out is not counted for the next one', async () => {
    const { window, clock, held } = await leaveFirstAnswerThenRecordSecond();
    window.eval("state.user = { email: 'next.learner@example.org' };");
    held[0].resolve(reportOf(9, 9, 61));
    await clock.advance(600);
    assert.equal(mockAttempts(window), 0);
    assert.equal(window.localStorage.getItem(`voxwell_progress_${LEARNER}`), null);
  });

  test('the processing screen shows the time it has been working', async () => {
    const { window, clock, devices } = await bootInterview();
    window.state.mediaStream = fakeStream();
    heldAnalyses(devices);
    await recordFor(window, clock, 3);
    assert.equal(text(window, 'processing-elapsed'), 'Working for 00:00');
    await clock.advance(72_000);
    assert.equal(text(window, 'processing-elapsed'), 'Working for 01:12');
    assert.ok(window.document.querySelector('#processing-steps li').classList.contains('active'));
  });
});

describe('one way of showing a score', () => {
  test('rows take their skill level\'s colour and read as percentages; the report says which answer it is', async () => {
    const { window } = await bootInterview();
    window.displayResults({
      overall_score: 44,
      scores: { fluency: 65, vocal_stability: 74, clarity_structure: 84.6, engagement: 85 },
      visual_analysis: { attention_score: 44, stability_score: 49.6, posture_score: 70, gesture_score: 90 },
    }, { answer: { question: 'What is your view on remote work vs office work?', category: 'Opinion', level: 'newbie', duration: 90,
      at: new Date(2026, 2, 5, 14, 7) } });
    const level = (id) => window.document.getElementById(id).closest('.report-row').dataset.level;
    assert.deepEqual(['fluency-score', 'vocal-score', 'clarity-score', 'engage-score'].map(level),
      ['developing', 'proficient', 'advanced', 'advanced'], 'a shown 85 is Advanced, as on the dashboard');
    assert.deepEqual(['attention-val', 'stability-val', 'posture-val', 'gesture-val'].map(level),
      ['start', 'developing', 'proficient', 'advanced']);
    assert.equal(window.document.getElementById('score-title').dataset.band, 'start');
    assert.equal(text(window, 'report-category'), 'Opinion');
    assert.equal(text(window, 'report-question'), 'What is your view on remote work vs office work?');
    assert.equal(text(window, 'report-meta'), 'Learner level · Answer length 1.5 min · 5 Mar 2026, 2:07 pm');
  });

  test('figures the analysis also writes are shown rounded on every tab', async () => {
    const { window } = await bootInterview();
    const insight = (metric_name, value_display) => ({ metric_name, status: 'Good', status_color: 'success', value_display, feedback: '' });
    window.displayResults({
      overall_score: 70,
      relevance_score: 18.6,
      visual_analysis: { attention_score: 90.8, stability_score: 80, posture_score: 80, gesture_score: 20 },
      transcription: { word_count: 75, duration_seconds: 30, words_per_minute: 149.6, transcript: 'Hello.' },
      detailed_report: { metric_insights: [insight('Eye Contact', '90%'), insight('Relevance', '18/100'),
        insight('Speaking Pace', '149 WPM'), insight('Pitch Variety', 'Dynamic')] },
    });
    const values = [...window.document.querySelectorAll('#metrics-grid .metric-card-value')].map((node) => node.textContent);
    assert.deepEqual(values, ['91%', '19%', '150 WPM', 'Dynamic']);
    assert.equal(text(window, 'attention-val'), '91%');
    assert.equal(text(window, 'transcript-stats'), '75 words · 30 s · 150 words per minute');
  });

  test('an answer in which no face was seen says so beside its zeros; the analysis\'s own texts stay', async () => {
    const { window } = await bootInterview();
    const zeros = { attention_score: 0, stability_score: 0, posture_score: 0, gesture_score: 0 };
    const cases = [
      [zeros, "We couldn't see your face during this answer; check the camera and light."],
      [{ ...zeros, gesture_score: 12 }, ''],
      [{ ...zeros, stability_score: null }, ''],
      [{ attention_score: 80, stability_score: 90, posture_score: 75, gesture_score: 10 }, ''],
    ];
    for (const [visual, note] of cases) {
      window.displayResults({ overall_score: 40, visual_analysis: visual, improvements: ['Visual attention was low (0%). Practice maintaining a steady gaze.'] });
      const element = window.document.getElementById('presence-note');
      assert.equal(element.hidden ? '' : element.textContent, note, JSON.stringify(visual));
      assert.deepEqual(listItems(window, 'improvements-list'), ['Visual attention was low (0%). Practice maintaining a steady gaze.']);
    }
    window.displayResults({ overall_score: 40, visual_analysis: zeros });
    assert.deepEqual(['attention-val', 'stability-val', 'posture-val', 'gesture-val'].map((id) => text(window, id)), ['0%', '0%', '0%', '0%']);
  });
});
