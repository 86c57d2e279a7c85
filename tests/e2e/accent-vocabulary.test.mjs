// The accent clarity meter and vocabulary building end to end: the real
// program as `voxwell serve` in headless Chromium. An accent attempt reads
// the first passage (the page's random pick is pinned to it) to a model that
// hears that passage; a full vocabulary level test is answered from the home
// card to the recorded score and the next level opening.

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { openDrillPage, storedRecords } from './support/drill_page.mjs';
import { analysisCalls, assertCarriesItsRecording, recordedSpans, waitUntilRecorded, watchAnalyses } from './support/recordings.mjs';
import { contentBank } from './support/drill_content.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';

const PASSAGE = contentBank('accent-bank.js', 'READING_PASSAGES')[0];

describe('accent clarity and vocabulary in headless Chromium', () => {
  let scratch;
  let drill;
  let page;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-accent-'));
    drill = await openDrillPage({ scratch, name: 'passage', words: PASSAGE });
    page = drill.page;
  });

  after(async () => {
    await drill?.close();
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  test('reading the passage gives a clear score, shown and recorded', async () => {
    await page.click('#goto-accent');
    await page.evaluate(() => { Math.random = () => 0; });
    await page.click('#accent-start-btn');
    await page.waitForFunction(() => document.getElementById('accent-status').textContent === '🎙️ Microphone ready. Tap to record.');
    assert.equal(await page.textContent('#accent-passage'), `"${PASSAGE}"`);
    await watchAnalyses(page);
    await page.click('#accent-record-btn');
    await waitUntilRecorded(page, Math.max(6, PASSAGE.split(/\s+/).length * 0.4));
    await page.click('#accent-record-btn');
    await page.waitForFunction(() => state.currentView === 'accentResults', null, { timeout: 120_000 });
    const [call] = await analysisCalls(page, 'analyze_speech_native');
    assertCarriesItsRecording(call, (await recordedSpans(page)).at(-1));
    const score = Number(await page.textContent('#accent-score-value'));
    assert.ok(score >= 70, `a clean reading should score well, got ${score}`);
    assert.equal(await page.locator('#accent-sound-groups .accent-bar').count(), 4);
    await page.screenshot({ path: path.join(screensDirectory, 'accent-results-e2e.png') });
    const { progress } = await storedRecords(page);
    assert.equal(progress.features.accent.last_score, score);
    assert.deepEqual(drill.pageErrors, []);
  });

  test('a full Easy vocabulary test, all right, is recorded and opens Medium', async () => {
    await page.evaluate(() => showView('home'));
    await page.click('#goto-vocabulary');
    assert.match(await page.textContent('[data-vocab-level="medium"]'), /🔒$/);
    await page.click('#vocab-quiz-btn');
    for (let n = 1; n <= 10; n += 1) {
      assert.equal(await page.textContent('#vocab-quiz-counter'), `${n}/10`);
      const answer = await page.evaluate(() => vocabState.question.answer);
      await page.locator('#vocab-quiz-options').getByRole('button', { name: answer, exact: true }).click();
      if (n < 10) await page.waitForFunction((next) => document.getElementById('vocab-quiz-counter').textContent === `${next}/10`, n + 1);
    }
    await page.waitForFunction(() => document.getElementById('vocab-quiz-question').textContent === 'Quiz Finished!');
    assert.equal(await page.textContent('.vocab-quiz-complete'), 'Quiz Complete! You scored 10/10 🎉');
    await page.screenshot({ path: path.join(screensDirectory, 'vocab-quiz-complete-e2e.png') });
    const { progress, levels } = await storedRecords(page);
    assert.equal(progress.features.etymology.last_score, 100);
    assert.equal(levels.etymology.easy.test, 100);
    await page.locator('#vocab-quiz-options button', { hasText: 'Back to Vocabulary' }).click();
    await page.click('[data-vocab-level="medium"]');
    assert.equal(await page.evaluate(() => vocabState.level), 'medium');
    assert.deepEqual(drill.pageErrors, []);
  });
});
