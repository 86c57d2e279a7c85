// Pronunciation practice and the tongue twister lab end to end: the real
// program as `voxwell serve`, headless Chromium with a fake microphone
// speaking the words, and a speech model whose fixed transcript is those
// words. A pronunciation attempt and a five-attempt twister run go from their
// home cards to results and into progress. Screenshots are kept for review.

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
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
const RESULT_WAIT_MS = 120_000;

function bankGlobal(file, name) {
  const context = {};
  vm.runInNewContext(readFileSync(path.join(webRoot, 'app/practice', file), 'utf8'), context);
  return context[name];
}

const SH_WORDS = bankGlobal('pronunciation-bank.js', 'PRONUNCIATION_WORDS').sh[1];
const TWISTER = bankGlobal('twister-bank.js', 'TONGUE_TWISTERS').easy[0];

async function shoot(page, name) {
  const file = path.join(screensDirectory, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

// One program, one browser and one fake microphone per drill: each drill's
// model hears its own words.
async function openDrillHost(scratch, name, words) {
  const model = path.join(scratch, `${name}.bin`);
  const wav = path.join(scratch, `${name}.wav`);
  await writeFixedTextModel(model, words);
  await writeSpeechWav(wav, words);
  const host = await startHost({ VOXWELL_WHISPER_MODEL: model });
  const browser = await launchChromium([
    '--use-fake-ui-for-media-stream',
    '--use-fake-device-for-media-stream',
    `--use-file-for-fake-audio-capture=${wav}`,
  ]);
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.setViewportSize({ width: 1280, height: 832 });
  const url = new URL(host.address);
  url.searchParams.set('edition', 'college');
  await page.goto(url.href);
  await page.evaluate(() => window.voxwellStartup);
  await page.evaluate((learner) => {
    state.authReady = true;
    state.user = { email: learner };
    initVersionSelector();
  }, LEARNER);
  return {
    page,
    pageErrors,
    async close() {
      await browser.close();
      await host.stop();
    },
  };
}

function storedProgress(page) {
  return page.evaluate((learner) => ({
    progress: JSON.parse(localStorage.getItem(`voxwell_progress_${learner}`) || '{}'),
    levels: JSON.parse(localStorage.getItem(`voxwell_levels_${learner}`) || '{}'),
  }), LEARNER);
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
    const drill = await openDrillHost(scratch, 'sh-words', SH_WORDS.join(' '));
    try {
      const { page } = drill;
      await page.click('#goto-pronunciation');
      await page.click('#pronunciation-sound-cards [data-phoneme="sh"]');
      assert.equal(await page.isVisible('#detail-panel'), true);
      await page.keyboard.press('Escape');
      assert.equal(await page.isVisible('#detail-panel'), false);
      await page.waitForFunction(() => document.getElementById('pronunciation-status').textContent === '🎙️ Microphone Ready');
      await page.click('#pronunciation-record-btn');
      await page.waitForTimeout(7_000);
      await page.click('#pronunciation-record-btn');
      await page.waitForFunction(() => state.currentView === 'pronunciationResults', null, { timeout: RESULT_WAIT_MS });
      const scores = await page.$$eval('#pronunciation-word-scores .pron-score-value', (items) => items.map((item) => item.textContent));
      assert.deepEqual(scores, Array(10).fill('100%'));
      assert.equal(await page.textContent('#pronunciation-score-value'), '100');
      await shoot(page, 'pronunciation-results-e2e');
      const { progress } = await storedProgress(page);
      assert.equal(progress.features.pronunciation.last_score, 100);
      assert.deepEqual(drill.pageErrors, []);
    } finally {
      await drill.close();
    }
  });

  test('five attempts at a twister are analysed in turn, charted and recorded', async () => {
    const drill = await openDrillHost(scratch, 'twister', TWISTER.text);
    try {
      const { page } = drill;
      await page.click('#goto-twister');
      await page.click(`[data-twister-id="${TWISTER.id}"]`);
      await page.waitForFunction(() => document.getElementById('twister-mic-status').textContent === 'Microphone ready');
      for (let n = 1; n <= 5; n += 1) {
        assert.equal(await page.textContent('#twister-attempt-label'), `Attempt ${n} of 5`);
        await page.click('#twister-record-btn');
        await page.waitForTimeout(2_500);
        await page.click('#twister-record-btn');
        if (n < 5) await page.waitForFunction((next) => twisterState.currentAttempt === next, n + 1);
      }
      const fifthSavedAt = Date.now();
      await page.waitForFunction(() => state.currentView === 'twisterResults', null, { timeout: RESULT_WAIT_MS });
      console.log(`twister: fifth attempt to results ${Date.now() - fifthSavedAt} ms`);
      assert.equal(await page.textContent('#twister-accuracy-value'), '100%');
      assert.equal(await page.textContent('#twister-consistency-value'), '100%');
      assert.equal(await page.textContent('#twister-improvement-value'), '+0%');
      assert.equal(await page.locator('#twister-chart .twister-bar-column').count(), 5);
      await shoot(page, 'twister-results-e2e');
      const { progress, levels } = await storedProgress(page);
      assert.equal(progress.features.twister.last_score, 100);
      assert.equal(levels.twister.easy[TWISTER.id], 100);
      assert.deepEqual(drill.pageErrors, []);
    } finally {
      await drill.close();
    }
  });
});
