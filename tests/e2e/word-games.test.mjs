// The three word games end to end: the real program as `voxwell serve` in
// headless Chromium, each played from its home card through a whole round to
// the summary and the recorded percent, with the real banks; the Hindi
// speaker answered by the host's own synthesiser (headless Chromium has no
// voices at all).

import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { openSignedInPage, storedRecords } from './support/drill_page.mjs';
import { measureHostSpeech } from './support/host_speech.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const SIZES = [[1280, 832], [1024, 700]];

async function screenshots(page, name) {
  for (const [width, height] of SIZES) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: path.join(screensDirectory, `${name}-${width}.png`), fullPage: true });
  }
  await page.setViewportSize({ width: SIZES[0][0], height: SIZES[0][1] });
}

function question(page, game) {
  return page.evaluate((name) => {
    const round = window[name].round;
    return round.qs[round.idx];
  }, game);
}

// Places each word by its first free tile: by a tap, or for keyboard users
// by focusing the tile and pressing Enter.
async function placeWords(page, bankId, words, { keyboard = false } = {}) {
  for (const word of words) {
    const tile = page.locator(`#${bankId} .wg-tile:not([disabled])`, { hasText: new RegExp(`^${word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`) }).first();
    if (keyboard) {
      await tile.focus();
      await page.keyboard.press('Enter');
    } else {
      await tile.click();
    }
  }
}

async function summaryOf(page, prefix) {
  await page.waitForSelector(`#${prefix}-feedback [data-wg-summary="again"]`);
  return page.textContent(`#${prefix}-feedback`);
}

describe('word games in headless Chromium', () => {
  let opened;
  let page;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    opened = await openSignedInPage();
    page = opened.page;
    await page.evaluate(() => showView('home'));
  });

  after(async () => {
    await opened?.close();
  });

  test('Tense Temple: a round of ten, seven right, recorded as 70; Hindi in its own face and voice', async () => {
    await page.evaluate(() => showView('home'));
    await page.click('#goto-tense');
    assert.equal(await page.textContent('#tense-counter'), 'Question 1 / 10');
    const faces = await page.evaluate(async () => {
      const loaded = await document.fonts.load('24px "Voxwell Devanagari"', document.getElementById('tense-hindi').textContent);
      return loaded.map((face) => face.status);
    });
    assert.deepEqual(faces, ['loaded'], 'the shipped Devanagari face draws the sentence');

    const sound = await page.evaluate(measureHostSpeech, await page.textContent('#tense-hindi'));
    assert.ok(sound.seconds > 0.5 && sound.rms > 0.01, `audible Hindi: ${JSON.stringify(sound)}`);
    await page.evaluate(() => {
      window.__played = [];
      HTMLMediaElement.prototype.play = function play() { window.__played.push(this.src.slice(0, 30)); return Promise.resolve(); };
    });
    await page.click('#tense-speak');
    await page.waitForFunction(() => window.__played.length === 1);
    assert.match(await page.evaluate(() => window.__played[0]), /^data:audio\/wav;base64,UklGR/, 'a RIFF file');

    for (let i = 0; i < 10; i += 1) {
      const q = await question(page, 'tenseTemple');
      const right = i < 7;
      await placeWords(page, 'tense-bank', right ? q.tokens : [...q.tokens].reverse(), { keyboard: i === 0 });
      await page.click(`#tense-chooser [data-tense="${q.tense}"]`);
      if (i === 0) await screenshots(page, 'tense-question');
      await page.click('#tense-check');
      assert.equal(await page.textContent('#tense-feedback .wg-feedback-title'), right ? 'Great!' : 'Not quite');
      if (i === 7) await screenshots(page, 'tense-wrong');
      await page.click('#tense-next');
    }
    const summary = await summaryOf(page, 'tense');
    assert.match(summary, /7 \/ 10/);
    assert.match(summary, /Score 70% · 70 points/);
    await screenshots(page, 'tense-summary');
    const { progress } = await storedRecords(page);
    assert.equal(progress.features.tense_temple.last_score, 70);
    await page.click('[data-wg-summary="home"]');
    assert.equal(await page.evaluate(() => state.currentView), 'home');
  });

  test('Spelling Swamp: a round of ten, every other answer wrong, recorded as 50', async () => {
    await page.evaluate(() => showView('home'));
    await page.click('#goto-spelling');
    for (let i = 0; i < 10; i += 1) {
      const q = await question(page, 'spellingSwamp');
      const word = i % 2 === 0 ? q.answer : q.options.find((option) => option !== q.answer);
      await page.click(`#spelling-options .spell-option[data-word="${word.replace(/"/g, '\\"')}"]`);
      if (i === 0) await screenshots(page, 'spelling-question');
      await page.click('#spelling-check');
      assert.equal(await page.isVisible('#spelling-meanings'), true);
      if (i === 1) await screenshots(page, 'spelling-wrong');
      await page.click('#spelling-next');
    }
    const summary = await summaryOf(page, 'spelling');
    assert.match(summary, /5 \/ 10/);
    assert.match(summary, /Score 50% · 50 points/);
    assert.equal(await page.textContent('#spelling-stat-accuracy'), '50%');
    await screenshots(page, 'spelling-summary');
    const { progress } = await storedRecords(page);
    assert.equal(progress.features.spelling_swamp.last_score, 50);
    await page.click('#spelling-back');
  });

  test('PictureSpeak: a round of ten with its pictures, all right, recorded as 100', async () => {
    await page.evaluate(() => showView('home'));
    await page.click('#goto-picturespeak');
    for (let i = 0; i < 10; i += 1) {
      const q = await question(page, 'pictureSpeak');
      await page.waitForFunction(() => document.getElementById('ps-image').complete);
      const width = await page.evaluate(() => document.getElementById('ps-image').naturalWidth);
      assert.ok(width >= 960, `${q.image} is shown (${width} px wide)`);
      await placeWords(page, 'ps-bank', q.tokens);
      if (i === 0) await screenshots(page, 'picturespeak-question');
      await page.click('#ps-check');
      assert.equal(await page.textContent('#ps-feedback .wg-feedback-title'), 'Great!');
      await page.click('#ps-next');
    }
    const summary = await summaryOf(page, 'ps');
    assert.match(summary, /10 \/ 10/);
    await screenshots(page, 'picturespeak-summary');
    const { progress } = await storedRecords(page);
    assert.equal(progress.features.picture_speak.last_score, 100);
    assert.deepEqual(opened.pageErrors, []);
  });
});
