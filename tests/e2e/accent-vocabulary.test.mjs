// The accent clarity meter and vocabulary building end to end: the real
// program as `voxwell serve` in headless Chromium. An accent attempt reads
// the first passage (the page's random pick is pinned to it) to a model that
// hears that passage; a full vocabulary level test is answered from the home
// card to the recorded score and the next level opening.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import vm from 'node:vm';

import { launchChromium } from './support/chromium.mjs';
import { writeFixedTextModel } from './support/drill_content.mjs';
import { writeSpeechWav } from './support/speech_wav.mjs';
import { startHost, webRoot } from './support/voxwell_host.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const LEARNER = 'learner@example.org';

function firstAccentPassage() {
  const context = {};
  vm.runInNewContext(readFileSync(path.join(webRoot, 'app/practice/accent-bank.js'), 'utf8'), context);
  return context.READING_PASSAGES[0];
}

const PASSAGE = firstAccentPassage();

function storedRecords(page) {
  return page.evaluate((learner) => ({
    progress: JSON.parse(localStorage.getItem(`voxwell_progress_${learner}`) || '{}'),
    levels: JSON.parse(localStorage.getItem(`voxwell_levels_${learner}`) || '{}'),
  }), LEARNER);
}

describe('accent clarity and vocabulary in headless Chromium', () => {
  let scratch;
  let host;
  let browser;
  let page;
  const pageErrors = [];

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-accent-'));
    const model = path.join(scratch, 'passage.bin');
    const wav = path.join(scratch, 'passage.wav');
    await writeFixedTextModel(model, PASSAGE);
    await writeSpeechWav(wav, PASSAGE);
    host = await startHost({ VOXWELL_WHISPER_MODEL: model });
    browser = await launchChromium([
      '--use-fake-ui-for-media-stream',
      '--use-fake-device-for-media-stream',
      `--use-file-for-fake-audio-capture=${wav}`,
    ]);
    page = browser.context.pages()[0] ?? (await browser.context.newPage());
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.setViewportSize({ width: 1280, height: 832 });
    const url = new URL(host.address);
    url.searchParams.set('edition', 'school');
    await page.goto(url.href);
    await page.evaluate(() => window.voxwellStartup);
    await page.evaluate((learner) => {
      state.authReady = true;
      state.user = { email: learner };
      initVersionSelector();
    }, LEARNER);
  });

  after(async () => {
    await browser?.close();
    await host?.stop();
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  test('reading the passage gives a clear score, shown and recorded', async () => {
    await page.click('#goto-accent');
    await page.evaluate(() => { Math.random = () => 0; });
    await page.click('#accent-start-btn');
    await page.waitForFunction(() => document.getElementById('accent-status').textContent === '🎙️ Microphone ready. Tap to record.');
    assert.equal(await page.textContent('#accent-passage'), `"${PASSAGE}"`);
    await page.click('#accent-record-btn');
    await page.waitForTimeout(Math.max(6_000, PASSAGE.split(/\s+/).length * 400));
    await page.click('#accent-record-btn');
    await page.waitForFunction(() => state.currentView === 'accentResults', null, { timeout: 120_000 });
    const score = Number(await page.textContent('#accent-score-value'));
    assert.ok(score >= 70, `a clean reading should score well, got ${score}`);
    assert.equal(await page.locator('#accent-sound-groups .accent-bar').count(), 4);
    await page.screenshot({ path: path.join(screensDirectory, 'accent-results-e2e.png') });
    const { progress } = await storedRecords(page);
    assert.equal(progress.features.accent.last_score, score);
    assert.deepEqual(pageErrors, []);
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
    assert.deepEqual(pageErrors, []);
  });
});
