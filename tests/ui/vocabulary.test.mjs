// Vocabulary building, run from the real page and scripts: the flashcard's
// navigation, the level test recorded once per finished test, the best-of
// lock rule, and the mended questions that never offer two right answers.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { bootPractice, click, storedLevels, storedProgress, text } from './support/practice-page.mjs';

const plain = (value) => JSON.parse(JSON.stringify(value));

describe('roots and the flashcard', () => {
  test('◀ on the first Medium root shows the last one (12/12); the card turns and every move shows the front', async () => {
    const { window } = await bootPractice({ levels: { etymology: { easy: { test: 70 } } } });
    window.showView('home');
    click(window, '#goto-vocabulary');
    click(window, '[data-vocab-level="medium"]');
    const cards = window.document.querySelectorAll('#vocab-categories .vocab-root-card');
    assert.equal(cards.length, 12);
    assert.match(cards[0].textContent, /^-path/);
    cards[0].click();
    assert.equal(window.state.currentView, 'vocabPractice');
    assert.equal(text(window, 'vocab-card-counter'), '1/12');
    click(window, '#vocab-flashcard');
    assert.ok(window.document.getElementById('vocab-flashcard').classList.contains('flipped'));
    click(window, '#vocab-prev-card');
    assert.equal(window.vocabState.currentCard, 23);
    assert.equal(text(window, 'vocab-card-counter'), '12/12');
    assert.ok(!window.document.getElementById('vocab-flashcard').classList.contains('flipped'));
    click(window, '#vocab-next-card');
    assert.equal(window.vocabState.currentCard, 12);
  });

  test('a locked level leaves level and card unchanged', async () => {
    const { window } = await bootPractice();
    window.showView('vocabHome');
    click(window, '[data-vocab-level="hard"]');
    assert.equal(window.vocabState.level, 'easy');
    assert.match(text(window, 'vocab-level-hint'), /^Locked — score 70%\+ average on 1 medium item /);
  });
});

// Answers the test's ten questions, `right` of them correctly.
async function takeTest(window, clock, right) {
  for (let n = 0; n < 10; n += 1) {
    const answer = window.vocabState.question.answer;
    const options = [...window.document.querySelectorAll('#vocab-quiz-options .vocab-option')];
    const chosen = n < right ? options.find((option) => option.textContent === answer) : options.find((option) => option.textContent !== answer);
    chosen.click();
    await clock.advance(1200);
  }
}

describe('the level test', () => {
  test('seven right: recorded once as 70, Medium opens; a retry with fewer keeps the best', async () => {
    const { window, clock } = await bootPractice();
    window.showView('vocabHome');
    click(window, '#vocab-quiz-btn');
    assert.equal(text(window, 'vocab-quiz-counter'), '1/10');
    await takeTest(window, clock, 7);
    assert.equal(text(window, 'vocab-quiz-question'), 'Quiz Finished!');
    assert.equal(window.document.querySelector('.vocab-quiz-complete').textContent, 'Quiz Complete! You scored 7/10 🎉');
    await clock.advance(5000);
    assert.equal(storedProgress(window).features.etymology.attempts, 1);
    assert.equal(storedLevels(window).etymology.easy.test, 70);
    assert.ok(!window.document.querySelector('[data-vocab-level="medium"]').textContent.includes('🔒'));

    [...window.document.querySelectorAll('#vocab-quiz-options button')].find((b) => b.textContent === 'Retry Quiz').click();
    await takeTest(window, clock, 6);
    assert.equal(storedProgress(window).features.etymology.attempts, 2);
    assert.equal(storedProgress(window).features.etymology.last_score, 60);
    assert.equal(storedLevels(window).etymology.easy.test, 70);
  });

  test('a wrong answer marks the right option too; a test left half-way records nothing', async () => {
    const { window, clock } = await bootPractice();
    window.showView('vocabHome');
    click(window, '#vocab-quiz-btn');
    const answer = window.vocabState.question.answer;
    const options = [...window.document.querySelectorAll('#vocab-quiz-options .vocab-option')];
    options.find((option) => option.textContent !== answer).click();
    assert.ok(options.find((option) => option.textContent === answer).classList.contains('correct'));
    assert.ok(options.every((option) => option.disabled));
    await clock.advance(1200);
    click(window, '#vocab-quiz-back');
    await clock.advance(5000);
    assert.equal(window.state.currentView, 'vocabHome');
    assert.equal(storedProgress(window).features, undefined);
  });
});

describe('the mended questions', () => {
  test('over many generated questions, no question offers two right options', async () => {
    const { window } = await bootPractice();
    const roots = plain(window.ROOT_WORDS);
    const wordRoots = plain(window.VOCAB_WORD_ROOTS);
    const sameMeaning = plain(window.VOCAB_SAME_MEANINGS);
    const meaningOf = Object.fromEntries(roots.map((record) => [record.root, record.meaning]));
    for (const level of ['easy', 'medium', 'hard']) {
      window.vocabState.level = level;
      const pool = window.vocabPool();
      const levelRoots = plain(pool).map((record) => record.root);
      for (let i = 0; i < 1500; i += 1) {
        const question = plain(window.buildVocabQuestion(pool));
        assert.equal(question.options.length, 4);
        assert.equal(new Set(question.options).size, 4, question.text);
        assert.equal(question.options.filter((option) => option === question.answer).length, 1);
        if (question.kind === 'word') {
          const word = question.text.match(/"(.+)"/)[1];
          const alsoRight = question.options.filter((option) => option !== question.answer && wordRoots[word].includes(option));
          assert.deepEqual(alsoRight, [], `${question.text} offers ${alsoRight}`);
          assert.ok(question.options.every((option) => levelRoots.includes(option)));
        } else {
          const root = question.text.match(/"(.+)"/)[1];
          const synonyms = sameMeaning.filter((group) => group.includes(root)).flat().map((other) => meaningOf[other]);
          const alsoRight = question.options.filter((option) => option !== question.answer && synonyms.includes(option));
          assert.deepEqual(alsoRight, [], `${question.text} offers ${alsoRight}`);
        }
      }
    }
  });

  test('no test asks the same question twice', async () => {
    const { window, clock } = await bootPractice({ levels: { etymology: { easy: { test: 70 }, medium: { test: 70 } } } });
    for (const level of ['easy', 'medium', 'hard']) {
      window.showView('vocabHome');
      click(window, `[data-vocab-level="${level}"]`);
      for (let test = 0; test < 40; test += 1) {
        click(window, '#vocab-quiz-btn');
        const asked = [];
        for (let n = 0; n < 10; n += 1) {
          asked.push(window.vocabState.question.text);
          window.document.querySelector('#vocab-quiz-options .vocab-option').click();
          await clock.advance(1200);
        }
        assert.equal(new Set(asked).size, 10, `${level}: ${asked.join(' | ')}`);
      }
    }
  });

  test('the root -oid lists cuboid, not void', async () => {
    const { window } = await bootPractice();
    assert.deepEqual(plain(window.ROOT_WORDS[0].words), ['android', 'humanoid', 'asteroid', 'cuboid', 'paranoid']);
  });
});
