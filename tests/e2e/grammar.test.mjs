// Grammar GrandMaster end to end: the real program as `voxwell serve` in
// headless Chromium with the real content record. From the home card to the
// last topic of Section A (the six before it stored as done), its lesson in
// English and Hindi, its full practice, then Section A's final test, all by
// taps, until Section B opens; each finish is recorded in progress.

import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { LEARNER, openSignedInPage, storedRecords } from './support/drill_page.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const LAST_TOPIC = 'determiners';

// Runs in the page: stores Section A with every topic but the last done, all right.
function seedJourney([key, lastTopic]) {
  const topics = {};
  for (const topic of GRAMMAR_GRANDMASTER.sections[0].topics) {
    const done = topic.id !== lastTopic;
    topics[topic.id] = { done, correct: done ? topic.practice.length : 0, total: done ? topic.practice.length : 0 };
  }
  const journey = { updatedAt: '', lang: 'en', sections: { A: { unlocked: true, passed: false, bestTest: 0, topics, weak: [] } } };
  localStorage.setItem(key, JSON.stringify(journey));
}

// Runs in the page: the right answer of the question on screen, as the
// words to order or the position of the button to tap.
function rightAnswer() {
  const question = gmState.active.qs[gmState.active.idx];
  if (question.type === 'build_order') return { words: question.answer[0].replace(/[.?!]$/, '').split(' ') };
  const answer = question.answer[0];
  const same = question.type === 'select_word'
    ? (node) => node.textContent.toLowerCase() === answer.toLowerCase() : (node) => node.textContent === answer;
  return { at: [...document.querySelectorAll('.gm-choice')].findIndex(same) };
}

// Runs in the page: the position of the first tile with `word` still free.
function freeTile(word) {
  return [...document.querySelectorAll('.wg-tile')].findIndex((node) => node.textContent === word && !node.disabled);
}

// Taps the right answer of the question on screen as a learner would, then Next.
async function answerRight(page) {
  const right = await page.evaluate(rightAnswer);
  if (right.words) {
    for (const word of right.words) await page.locator('.wg-tile').nth(await page.evaluate(freeTile, word)).click();
    await page.click('.gm-check');
  } else {
    await page.locator('.gm-choice').nth(right.at).click();
  }
  await page.click('#gm-next');
}

describe('Grammar GrandMaster in headless Chromium', () => {
  let opened;
  let page;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    opened = await openSignedInPage({
      beforeSignIn: (target) => target.evaluate(seedJourney, [`voxwell_gm_${LEARNER}`, LAST_TOPIC]),
    });
    page = opened.page;
  });

  after(async () => {
    await opened?.close();
  });

  test('the last lesson in both languages and its full practice open the test and are recorded', async () => {
    await page.click('#goto-grammar');
    assert.equal(await page.textContent('#gm-title'), 'Grammar GrandMaster');
    assert.equal(await page.textContent('.gm-section-card .gm-badge'), '6 / 7 topics');
    await page.click('.gm-section-card >> nth=0');
    await page.locator('.gm-topic:not(.done):not(.gm-test-tile)').click();
    const lesson = await page.evaluate((tid) => GRAMMAR_GRANDMASTER.sections[0].topics.find((t) => t.id === tid).lesson, LAST_TOPIC);
    assert.equal(await page.textContent('#gm-title'), lesson.title);
    assert.equal(await page.textContent('.gm-lesson-block >> nth=0'), lesson.blocks[0].en);
    await page.click('#gm-lang-hi');
    assert.equal(await page.textContent('#gm-subtitle'), 'Lesson · हिंदी help');
    assert.equal(await page.textContent('.gm-lesson-block >> nth=0'), lesson.blocks[0].hi);
    const hindiWidth = await page.locator('.gm-lesson-block >> nth=0').evaluate((node) => node.getBoundingClientRect().width);
    assert.ok(hindiWidth > 100, 'the Hindi paragraph is laid out');
    await page.screenshot({ path: path.join(screensDirectory, 'grammar-lesson-hi-e2e.png') });
    await page.click('#gm-lang-en');
    assert.equal(await page.textContent('.gm-lesson-block >> nth=0'), lesson.blocks[0].en);

    await page.getByRole('button', { name: 'Start practice →' }).click();
    const count = await page.evaluate(() => gmState.active.qs.length);
    for (let n = 1; n <= count; n += 1) {
      assert.equal(await page.textContent('#gm-subtitle'), `Question ${n} / ${count}`);
      await answerRight(page);
    }
    assert.equal(await page.textContent('.gm-result-message'), 'Topic practice complete — the Final Test is unlocked!');
    assert.equal(await page.textContent('#gm-score-val'), String(count * 10));
    const { progress } = await storedRecords(page);
    // Seven topics at 100 of 27 units: round(700 / 27).
    assert.equal(progress.features.grammar_grandmaster.last_score, 26);
    assert.deepEqual(opened.pageErrors, []);
  });

  test('Section A\'s final test, all right, passes and opens Section B', async () => {
    await page.getByRole('button', { name: 'Continue →' }).click();
    await page.click('.gm-test-tile');
    assert.equal(await page.textContent('#gm-title'), 'Section A — Final Test');
    const count = await page.evaluate(() => gmState.active.qs.length);
    for (let n = 1; n <= count; n += 1) await answerRight(page);
    assert.equal(await page.textContent('#gm-subtitle'), 'Passed');
    assert.equal(await page.textContent('.gm-unlocked'), '🎉 Section B unlocked!');
    await page.screenshot({ path: path.join(screensDirectory, 'grammar-test-result-e2e.png') });
    const { progress } = await storedRecords(page);
    // The test adds its 100: round(800 / 27).
    assert.equal(progress.features.grammar_grandmaster.last_score, 30);
    assert.equal(progress.features.grammar_grandmaster.attempts, 2);
    await page.getByRole('button', { name: 'Back to section' }).click();
    await page.click('#gm-back');
    assert.equal(await page.textContent('.gm-section-card >> nth=1 >> .gm-badge'), '0 / 4 topics');
    assert.deepEqual(opened.pageErrors, []);
  });
});
