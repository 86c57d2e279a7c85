// The 60-second mock interview answer of interview-answer.mjs in the desktop
// window (WebKitGTK under a virtual display, its mock camera and microphone),
// timed the same way from stop to report on screen. WebKitGTK on Debian 12
// writes empty video recordings, so the answer is analysed from the
// microphone's side capture and presence tracking has nothing to track.
// Writes the figures prefixed `desktop` to the file named by the first
// argument, and the request the page sent to the second.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

import { launchApp } from '../tests/desktop/app.mjs';
import {
  answerFigures, figureLines, instrumentAnswer, processorShare, refusedRequestMilliseconds,
} from './answer-timeline.mjs';

const [figuresFile, requestFile] = process.argv.slice(2);
const model = process.env.INTERVIEW_MODEL;
assert.ok(figuresFile && requestFile && model,
  'usage: INTERVIEW_MODEL=MODEL node interview-answer-desktop.mjs FIGURES REQUEST');
const REPORT_WAIT_MS = 10 * 60_000;

async function waitFor(session, body, limitMs, what) {
  const deadline = Date.now() + limitMs;
  for (;;) {
    const value = await session.run(body);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(250);
  }
}

async function settled(session, expression) {
  const outcome = await session.settle(expression);
  if (!outcome.resolved) throw new Error(outcome.message);
  return outcome.value;
}

const app = await launchApp(undefined, { model });
try {
  const { session } = app;
  // An open alert would stop the driver, so alerts are only noted.
  await session.run(`window.__alerts = [];
    window.alert = (message) => window.__alerts.push(String(message));
    state.authReady = true;
    state.user = { email: 'learner@example.org' };
    state.appVersion = 'college';
    initVersionSelector();
    (${instrumentAnswer})();
    document.getElementById('goto-mock').click();`);
  await waitFor(session, 'return Boolean(state.mediaStream);', 30_000, 'the camera');
  await session.click(await session.find('[data-duration="60"]'));
  await session.click(await session.find('#start-btn'));
  process.stderr.write('desktop window: answering for 60 s …\n');
  await waitFor(session, "return state.currentView === 'processing';", 90_000, 'the answer to stop');
  const processorsUsed = processorShare(/^WebKit(?!WebDriver)/, /^voxwell$/);
  await waitFor(session, `return (state.currentView === 'results' && window.__answerMarks.drawn)
    || window.__alerts.length > 0;`, REPORT_WAIT_MS, 'the report');
  const shares = processorsUsed();
  assert.deepEqual(await session.run('return window.__alerts;'), []);
  const marks = await session.run('return window.__answerMarks;');
  const bridge = await settled(session, `(${refusedRequestMilliseconds})()`);
  const request = await session.run('return JSON.stringify(window.__answerRequest);');
  writeFileSync(figuresFile, figureLines('desktop', { ...answerFigures(marks, bridge), ...shares }));
  writeFileSync(requestFile, request);
} finally {
  await app.close();
}
