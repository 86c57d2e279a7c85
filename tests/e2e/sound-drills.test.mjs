// Pronunciation practice and the tongue twister lab end to end: the real
// program as `voxwell serve`, headless Chromium with a fake microphone
// speaking the words, and a speech model whose fixed transcript is those
// words. A pronunciation attempt and a five-attempt twister run go from their
// home cards to results and into progress. Screenshots are kept for review.

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { openDrillPage, storedRecords } from './support/drill_page.mjs';
import { analysisCalls, assertCarriesItsRecording, recordedSpans, waitUntilRecorded, watchAnalyses } from './support/recordings.mjs';
import { contentBank } from './support/drill_content.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const RESULT_WAIT_MS = 120_000;

const SH_WORDS = contentBank('pronunciation-bank.js', 'PRONUNCIATION_WORDS').sh[1];
const TWISTER = contentBank('twister-bank.js', 'TONGUE_TWISTERS').easy[0];

async function shoot(page, name) {
  const file = path.join(screensDirectory, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

describe('sound drills in headless Chromium', () => {
  let scratch;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-sounds-'));
  });

  after(async () => {
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  test('reading the ten SH words scores every word and records the score', async () => {
    const drill = await openDrillPage({ scratch, name: 'sh-words', words: SH_WORDS.join(' '), edition: 'college' });
    try {
      const { page } = drill;
      await page.click('#goto-pronunciation');
      await page.click('#pronunciation-sound-cards [data-phoneme="sh"]');
      assert.equal(await page.isVisible('#detail-panel'), true);
      await page.keyboard.press('Escape');
      assert.equal(await page.isVisible('#detail-panel'), false);
      await page.waitForFunction(() => document.getElementById('pronunciation-status').textContent === '🎙️ Microphone Ready');
      await watchAnalyses(page);
      await page.click('#pronunciation-record-btn');
      await waitUntilRecorded(page, 7);
      await page.click('#pronunciation-record-btn');
      await page.waitForFunction(() => state.currentView === 'pronunciationResults', null, { timeout: RESULT_WAIT_MS });
      const [call] = await analysisCalls(page, 'analyze_speech_native');
      assertCarriesItsRecording(call, (await recordedSpans(page)).at(-1));
      const scores = await page.$$eval('#pronunciation-word-scores .pron-score-value', (items) => items.map((item) => item.textContent));
      assert.deepEqual(scores, Array(10).fill('100%'));
      assert.equal(await page.textContent('#pronunciation-score-value'), '100');
      await shoot(page, 'pronunciation-results-e2e');
      const { progress } = await storedRecords(page);
      assert.equal(progress.features.pronunciation.last_score, 100);
      assert.deepEqual(drill.pageErrors, []);
    } finally {
      await drill.close();
    }
  });

  test('five attempts at a twister are analysed in turn, charted and recorded', async () => {
    const drill = await openDrillPage({ scratch, name: 'twister', words: TWISTER.text, edition: 'college' });
    try {
      const { page } = drill;
      await page.click('#goto-twister');
      await page.click(`[data-twister-id="${TWISTER.id}"]`);
      await page.waitForFunction(() => document.getElementById('twister-mic-status').textContent === 'Microphone ready');
      await watchAnalyses(page);
      for (let n = 1; n <= 5; n += 1) {
        assert.equal(await page.textContent('#twister-attempt-label'), `Attempt ${n} of 5`);
        await page.click('#twister-record-btn');
        await waitUntilRecorded(page, 2.5);
        await page.click('#twister-record-btn');
        if (n < 5) await page.waitForFunction((next) => twisterState.currentAttempt === next, n + 1);
      }
      const fifthSavedAt = Date.now();
      await page.waitForFunction(() => state.currentView === 'twisterResults', null, { timeout: RESULT_WAIT_MS });
      console.log(`twister: fifth attempt to results ${Date.now() - fifthSavedAt} ms`);
      // Attempts that follow each other at once each carry their own audio alone.
      const calls = await analysisCalls(page, 'analyze_speech_native');
      const spans = await recordedSpans(page);
      assert.equal(calls.length, 5);
      calls.forEach((call, index) => assertCarriesItsRecording(call, spans[index], `attempt ${index + 1}`));
      assert.equal(await page.textContent('#twister-accuracy-value'), '100%');
      assert.equal(await page.textContent('#twister-consistency-value'), '100%');
      assert.equal(await page.textContent('#twister-improvement-value'), '+0%');
      assert.equal(await page.locator('#twister-chart .twister-bar-column').count(), 5);
      await shoot(page, 'twister-results-e2e');
      const { progress, levels } = await storedRecords(page);
      assert.equal(progress.features.twister.last_score, 100);
      assert.equal(levels.twister.easy[TWISTER.id], 100);
      assert.deepEqual(drill.pageErrors, []);
    } finally {
      await drill.close();
    }
  });
});
