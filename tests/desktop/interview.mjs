// The mock interview in the desktop window: WebKitGTK's mock camera and
// microphone, the fixed-text speech model, an answer that stops by itself and
// a report at the end. WebKitGTK with Debian 12's GStreamer writes empty video
// recordings, so this is also the path where the answer is analysed from the
// microphone's side capture alone.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { launchApp } from './app.mjs';
import { drawnScreenshot } from './screenshot.mjs';

const SCREENSHOT = process.env.VOXWELL_INTERVIEW_SCREENSHOT || '/tmp/voxwell-desktop-interview.png';
const FIXED_TRANSCRIPT = 'The quick brown fox jumps over the lazy dog.';
// Countdown, 30 s of answer, then decoding and transcription on a shared machine.
const REPORT_WAIT_MS = 240_000;

let app;
let session;

before(async () => {
  app = await launchApp();
  session = app.session;
});

after(async () => {
  await app?.close();
});

async function waitFor(body, limitMs, what) {
  const deadline = Date.now() + limitMs;
  for (;;) {
    const value = await session.run(body);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(500);
  }
}

test('a 30 s mock interview answer reaches its report in the window', async () => {
  // Signed in as the sign-in flow would leave it; alerts are noted, since an
  // open alert would stop the driver.
  await session.run(`window.__alerts = [];
    window.alert = (message) => window.__alerts.push(String(message));
    state.authReady = true;
    state.user = { email: 'learner@example.org' };
    state.appVersion = 'college';
    initVersionSelector();
    document.getElementById('goto-mock').click();`);
  await waitFor('return Boolean(state.mediaStream);', 30_000, 'the camera');
  await session.click(await session.find('[data-duration="30"]'));
  await session.click(await session.find('#start-btn'));
  await waitFor("return state.currentView === 'processing' || window.__alerts.length > 0;", 60_000, 'the answer to stop');
  const outcome = await waitFor(`return state.currentView === 'processing' ? null
    : { view: state.currentView, alerts: window.__alerts, recorder: state.mediaRecorder ? state.mediaRecorder.mimeType : 'none' };`,
  REPORT_WAIT_MS, 'the report');
  assert.deepEqual(outcome.alerts, []);
  assert.equal(outcome.view, 'results');

  const shown = await session.run(`const text = (id) => document.getElementById(id).textContent;
    return {
      score: text('score-value'),
      transcript: text('transcript-content'),
      presence: ['attention-val', 'stability-val', 'posture-val', 'gesture-val'].map(text),
      note: document.getElementById('presence-note').hidden ? '' : text('presence-note'),
    };`);
  assert.match(shown.score, /^\d{1,3}$/);
  assert.ok(shown.transcript.includes(FIXED_TRANSCRIPT), shown.transcript);
  const measured = shown.presence.every((value) => /^\d{1,3}%$/.test(value));
  if (!measured) {
    // The camera recording was unusable: the voice was analysed alone, and said so.
    assert.deepEqual(shown.presence, ['—', '—', '—', '—']);
    assert.match(shown.note, /could not be measured on this device/);
  }
  console.log(`desktop interview: recorder ${outcome.recorder}, presence ${measured ? 'measured' : 'not measured'}`);

  assert.ok(await drawnScreenshot(session, SCREENSHOT) > 1, `screenshot ${SCREENSHOT} looks blank`);
});
