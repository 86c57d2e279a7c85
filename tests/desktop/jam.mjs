// A Just A Minute answer in the desktop window, School edition (forced by the
// start address), with WebKitGTK's mock microphone and a speech model that
// hears the second Easy reading passage: the answer runs its 30-s countdown,
// is analysed natively and scored, and lands in progress.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { readingPassage, writeFixedTextModel } from '../e2e/support/drill_content.mjs';
import { launchApp } from './app.mjs';
import { drawnScreenshot } from './screenshot.mjs';

const SCREENSHOT = process.env.VOXWELL_JAM_SCREENSHOT || '/tmp/voxwell-desktop-jam.png';
const RESULT_WAIT_MS = 240_000;

let app;
let session;
let scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'voxwell-desktop-jam-'));
  const model = join(scratch, 'passage.bin');
  await writeFixedTextModel(model, readingPassage('easy', 1));
  app = await launchApp(undefined, { model });
  session = app.session;
});

after(async () => {
  await app?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

async function waitFor(body, limitMs, what) {
  const deadline = Date.now() + limitMs;
  for (;;) {
    const value = await session.run(body).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(500);
  }
}

test('a 30-s JAM answer reaches its scored result in the School window', async () => {
  await session.run(`const url = new URL(location.href);
    url.searchParams.set('edition', 'school');
    location.replace(url.href);`);
  await waitFor(`return new URL(location.href).searchParams.get('edition') === 'school'
    && typeof voxwellStartup !== 'undefined' && document.readyState === 'complete';`, 30_000, 'the School start page');
  await session.settle('voxwellStartup');
  await session.run(`window.__alerts = [];
    window.alert = (message) => window.__alerts.push(String(message));
    state.authReady = true;
    state.user = { email: 'learner@example.org' };
    initVersionSelector();`);
  const visible = await session.run(`return [...document.querySelectorAll('#feature-cards .feature-card')]
    .filter((card) => card.offsetParent !== null).map((card) => card.id);`);
  assert.ok(visible.includes('goto-jam'), visible.join(','));
  assert.ok(!visible.includes('goto-mock'), visible.join(','));

  await session.click(await session.find('#goto-jam'));
  await session.click(await session.find('#jam-start-btn'));
  await waitFor("return state.currentView === 'jamRecording' || window.__alerts.length > 0;", 30_000, 'the recording');
  await waitFor("return state.currentView !== 'jamRecording';", 60_000, 'the countdown to end');
  const outcome = await waitFor(`return state.currentView === 'jamProcessing' ? null : {
      view: state.currentView,
      alerts: window.__alerts,
      score: document.getElementById('jam-score-value').textContent,
      words: document.getElementById('jam-transcript-stats').textContent,
      recorded: JSON.parse(localStorage.getItem('voxwell_progress_learner@example.org') || '{}'),
    };`, RESULT_WAIT_MS, 'the result');
  assert.deepEqual(outcome.alerts, []);
  assert.equal(outcome.view, 'jamResults');
  // The model hears the whole 67-word passage in every 30-s window it is
  // given; on a busy machine the engine's recording can run a moment past
  // the countdown, which makes a second, short window.
  const [, heard] = outcome.words.match(/^(\d+) words \(\d+ WPM\)$/) ?? [];
  assert.ok(heard && Number(heard) % 67 === 0, outcome.words);
  assert.equal(outcome.recorded.features.jam.last_score, Number(outcome.score));
  console.log(`desktop JAM: score ${outcome.score}, ${outcome.words}`);

  assert.ok(await drawnScreenshot(session, SCREENSHOT) > 1, `screenshot ${SCREENSHOT} looks blank`);
});
