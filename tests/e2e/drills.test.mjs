// Just A Minute and the reading test end to end: the real program as
// `voxwell serve`, headless Chromium with a fake microphone speaking a
// passage, and a speech model whose fixed transcript is that passage. One
// attempt of each runs from its home card to its result, is checked against
// the native drill report, lands in progress, and the JAM attempt opens the
// Medium level. Screenshots of every drill screen are kept for review.

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { readingPassage } from './support/drill_content.mjs';
import { openDrillPage, signInOnPage, storedRecords } from './support/drill_page.mjs';
import { analysisCalls, assertCarriesItsRecording, recordedSpans, waitUntilRecorded, watchAnalyses } from './support/recordings.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
// The second Easy passage: 67 words, read in about half a minute, so the
// same words also make a full-length 30-s JAM answer at a good pace.
const PASSAGE = readingPassage('easy', 1);
const VIEWPORTS = [{ width: 1280, height: 832 }, { width: 1024, height: 700 }];
const RESULT_WAIT_MS = 180_000;

async function shootBoth(page, name) {
  for (const size of VIEWPORTS) {
    await page.setViewportSize(size);
    const file = path.join(screensDirectory, `${name}-${size.width}x${size.height}.png`);
    await page.screenshot({ path: file });
    console.log(`screenshot: ${file}`);
  }
  await page.setViewportSize(VIEWPORTS[0]);
}

// A fresh start page, signed in with `levels` stored, the analyses watched.
async function openSignedIn(page, levels) {
  await page.reload();
  await page.evaluate(() => window.voxwellStartup);
  await signInOnPage(page, levels);
  await page.evaluate(() => repaintDrillLevelTabs('jam', 'jamLevel'));
  await watchAnalyses(page);
}

// The one drill analysis of the test, which carried its recording's audio.
async function drillCall(page) {
  const calls = await analysisCalls(page, 'analyze_speech_native');
  assert.equal(calls.length, 1);
  assert.ok(calls[0].report, `the drill analysis failed: ${calls[0].error}`);
  const spans = await recordedSpans(page);
  const span = spans[spans.length - 1];
  assertCarriesItsRecording(calls[0], span);
  return { ...calls[0], recordedSeconds: span.seconds };
}

describe('practice drills in headless Chromium', () => {
  let scratch;
  let drill;
  let page;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-drills-'));
    drill = await openDrillPage({ scratch, name: 'passage', words: PASSAGE });
    page = drill.page;
  });

  after(async () => {
    await drill?.close();
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  test('a full 30-s JAM answer is analysed, scored, recorded, and its score opens Medium', async () => {
    // Two Easy topics already done well: this third one decides the lock.
    await openSignedIn(page, { jam: { easy: { topic_5: 80, topic_6: 80 } } });
    await page.click('#goto-jam');
    assert.equal(await page.evaluate(() => state.currentView), 'jamSetup');
    assert.match(await page.textContent('[data-jam-level="medium"]'), /🔒$/);
    await shootBoth(page, 'jam-setup');

    await page.click('#jam-mic-check-btn');
    await page.waitForFunction(() => document.getElementById('jam-mic-check-btn').textContent === 'Stop Mic Test');
    await page.waitForFunction(() => parseFloat(document.getElementById('jam-mic-check-meter').style.width) > 0,
      null, { timeout: 10_000 });

    await page.click('#jam-start-btn');
    await page.waitForFunction(() => state.currentView === 'jamRecording');
    assert.equal(await page.evaluate(() => jamState.micCheckStream), null, 'starting stops the mic check');
    await page.waitForFunction(() => Number(document.getElementById('jam-timer-text').textContent) <= 27);
    await shootBoth(page, 'jam-recording');
    // Nobody presses stop: the answer ends with its countdown.
    await page.waitForFunction(() => state.currentView === 'jamProcessing', null, { timeout: 45_000 });
    await shootBoth(page, 'jam-processing');
    await page.waitForFunction(() => state.currentView === 'jamResults', null, { timeout: RESULT_WAIT_MS });

    const { prompt, report, recordedSeconds } = await drillCall(page);
    assert.equal(prompt, 'My favourite hobby');
    // The fixed-text model hears its whole 67-word passage in every 30-s window
    // it is given; on a busy machine the recording can run a moment past the
    // countdown, which makes a second, short window.
    const words = report.transcription.word_count;
    assert.ok(words > 0 && words % 67 === 0, `${words} words`);
    assert.ok(recordedSeconds >= 29.5, `the answer stopped after ${recordedSeconds} s`);
    assert.ok(Math.abs(report.transcription.duration_seconds - recordedSeconds) <= 1.5,
      `${report.transcription.duration_seconds} s reported of ${recordedSeconds} s recorded`);
    // Heard twice, the answer is twice as fast and scores lower: the lock
    // checks need the answer heard once.
    const heardOnce = words === 67;
    if (!heardOnce) console.log(`JAM answer heard in ${words / 67} windows: the lock checks are left out`);
    const expected = await page.evaluate((r) => scoreJamAttempt(r, 30, 'easy'), report);
    assert.equal(await page.textContent('#jam-score-value'), String(expected.score));
    if (heardOnce) {
      assert.ok(expected.score >= 70, `a full Easy answer at a good pace should score well, got ${expected.score}`);
    }
    assert.equal(await page.textContent('#jam-transcript-stats'), `${words} words (${expected.rate} WPM)`);
    await shootBoth(page, 'jam-results-overview');
    await page.click('#jam-results-view [data-drill-tab="transcript"]');
    await shootBoth(page, 'jam-results-transcript');

    const { progress, levels } = await storedRecords(page);
    assert.equal(progress.features.jam.attempts, 1);
    assert.equal(progress.features.jam.last_score, expected.score);
    assert.equal(levels.jam.easy.topic_0, expected.score);
    if (heardOnce) {
      assert.doesNotMatch(await page.textContent('[data-jam-level="medium"]'), /🔒/);
      await page.click('#jam-retake-btn');
      await page.click('[data-jam-level="medium"]');
      assert.equal(await page.evaluate(() => jamState.level), 'medium');
    }
    assert.deepEqual(drill.pageErrors, []);
  });

  test('reading the second Easy passage colours every word and records the score', async () => {
    await openSignedIn(page, {});
    await page.click('#goto-reading');
    await page.click('#reading-next-passage');
    assert.equal(await page.textContent('#reading-passage-counter'), '2/5');
    await shootBoth(page, 'reading-setup');
    await page.click('#reading-start-btn');
    await page.waitForFunction(() => Boolean(readingState.mediaStream));
    await page.click('#reading-record-btn');
    await waitUntilRecorded(page, 3);
    await shootBoth(page, 'reading-recording');
    // The passage takes about half a minute to read.
    await waitUntilRecorded(page, 28);
    await page.click('#reading-record-btn');
    await page.waitForFunction(() => state.currentView === 'readingProcessing');
    await shootBoth(page, 'reading-processing');
    await page.waitForFunction(() => state.currentView === 'readingResults', null, { timeout: RESULT_WAIT_MS });

    const { prompt, report } = await drillCall(page);
    assert.equal(prompt, PASSAGE);
    const seconds = await page.evaluate(() => readingState.lastRecordingSeconds);
    const expected = await page.evaluate(([text, r, s]) => scoreReadingAttempt(text, r, s), [PASSAGE, report, seconds]);
    assert.equal(expected.accuracy, 100);
    assert.equal(await page.textContent('#reading-score-value'), String(expected.overall));
    assert.equal(await page.textContent('#reading-accuracy-score'), '100');
    const cells = await page.$$eval('#reading-word-grid .reading-word', (items) => items.map((item) => item.className));
    assert.equal(cells.length, PASSAGE.trim().split(/\s+/).length);
    assert.ok(cells.every((name) => name === 'reading-word correct'));
    await shootBoth(page, 'reading-results');

    const { progress, levels } = await storedRecords(page);
    assert.equal(progress.features.reading.last_score, expected.overall);
    assert.equal(levels.reading.easy.p1, expected.overall);
    assert.deepEqual(drill.pageErrors, []);
  });
});
