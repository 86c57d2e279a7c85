// Grammar GrandMaster, run from the real page and scripts with a content
// record of the real shape (sections, topics, pass marks and test sizes)
// whose questions are made up here: the journey's locks, the syllabus score
// recorded after every practice and test, pass and fail at the mark, weak
// topics, the five question types, the language switch that never grades
// twice, the back button of every screen and old stored journeys.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadUi, webRoot } from './support/load-ui.mjs';
import { LEARNER, PRACTICE_SCRIPTS, storedProgress } from './support/practice-page.mjs';

const PAGE = readFileSync(join(webRoot, 'index.html'), 'utf8');
// Records made inside the page's realm, compared as plain data.
const plain = (value) => JSON.parse(JSON.stringify(value));
const JOURNEY_KEY = `voxwell_gm_${LEARNER}`;

// ---- content fixtures ----

const explain = (id) => ({ en: `Explained ${id}.`, hi: `${id} का कारण।` });

function mcq(id, topic) {
  return { id, topic, type: 'mcq', prompt: 'Choose the right option.', options: ['right', 'wrong', 'other'], answer: ['right'], explain: explain(id), hint: explain(id) };
}

function lesson(name) {
  return {
    title: `${name} lesson`,
    blocks: [{ en: `${name} in English.`, hi: `${name} हिंदी में।` }, { en: 'Only in English.', hi: '' }],
    examples: [`An example of ${name}.`],
    mistakes: [{ en: `A ${name} mistake.`, hi: `${name} की गलती।` }],
  };
}

function topic(sid, id, name, count) {
  const practice = Array.from({ length: count }, (_, n) => mcq(`${sid}-${id}-${String(n + 1).padStart(4, '0')}`, id));
  return { id, name, weak: id, lesson: lesson(name), practice };
}

function mixed(sid, count) {
  return Array.from({ length: count }, (_, n) => mcq(`${sid}-mixed-${String(n + 1).padStart(4, '0')}`, 'mixed'));
}

// The four sections with their topics, pass marks and test sizes: 23 topics
// and 4 tests, 27 units of the syllabus score. Section A's test holds 4 Verb
// questions, 3 Noun & Pronoun questions, a single Adjective one and 32 mixed.
function journeyContent() {
  const topicsA = [['noun_pronoun', 'Noun & Pronoun', 15], ['verb', 'Verb', 10], ['adjective', 'Adjective', 10], ['adverb', 'Adverb', 10],
    ['preposition', 'Preposition', 10], ['conjunction', 'Conjunction', 10], ['determiners', 'Articles & Determiners', 10]]
    .map(([id, name, count]) => topic('A', id, name, count));
  const [nouns, verbs, adjectives] = topicsA;
  const testA = [...verbs.practice.slice(0, 4), ...nouns.practice.slice(0, 3), adjectives.practice[0], ...mixed('A', 32)];
  const section = (id, name, passThreshold, topics, questions) => ({ id, name, passThreshold, finalTestSize: questions.length, topics, finalTest: { questions } });
  const five = (sid, pairs) => pairs.map(([id, name]) => topic(sid, id, name, 5));
  return {
    version: 1,
    sections: [
      section('A', 'Parts of Speech', 20, topicsA, testA),
      section('B', 'Sentence Structure', 10, five('B', [['subject', 'Subject'], ['predicate', 'Predicate'], ['object', 'Object'], ['sentence_order', 'Sentence Order']]), mixed('B', 20)),
      section('C', 'Tense', 15, five('C', [['simple_present', 'Simple Present'], ['present_continuous', 'Present Continuous'], ['simple_past', 'Simple Past'],
        ['past_continuous', 'Past Continuous'], ['simple_future', 'Simple Future'], ['present_perfect', 'Present Perfect'], ['past_perfect', 'Past Perfect']]), mixed('C', 25)),
      section('D', 'Sentence Types', 12, five('D', [['assertive', 'Assertive (Statement)'], ['negative', 'Negative'], ['interrogative', 'Interrogative (Question)'],
        ['imperative', 'Imperative (Order/Request)'], ['exclamatory', 'Exclamatory']]), mixed('D', 20)),
    ],
  };
}

// One section, one topic, one practice question (also the test): a question
// type seen alone.
function oneQuestionContent(question) {
  const single = { ...topic('A', 'noun_pronoun', 'Noun & Pronoun', 0), practice: [question] };
  return { version: 1, sections: [{ id: 'A', name: 'Parts of Speech', passThreshold: 1, finalTestSize: 1, topics: [single], finalTest: { questions: [question] } }] };
}

const QUESTIONS = {
  select_word: { id: 'A-noun_pronoun-0001', topic: 'noun_pronoun', type: 'select_word', prompt: 'Tap the correct word.', sentence: 'Ravi reads a book.', tokens: ['Ravi', 'reads', 'a', 'book'], answer: ['Ravi', 'book'], explain: explain('nouns') },
  identify: { id: 'A-noun_pronoun-0002', topic: 'noun_pronoun', type: 'identify', prompt: 'What is the highlighted word?', sentence: 'Look, she smiled at us!', highlight: 'she', options: ['Noun', 'Pronoun'], answer: ['Pronoun'], explain: explain('she') },
  mcq: { id: 'A-noun_pronoun-0003', topic: 'noun_pronoun', type: 'mcq', prompt: 'Which word is a noun?', options: ['quickly', 'river', 'blue', 'run'], answer: ['river'], explain: explain('river') },
  fill_blank: { id: 'A-noun_pronoun-0004', topic: 'noun_pronoun', type: 'fill_blank', prompt: 'Fill in the blank.', blankBefore: 'Meera gave', blankAfter: 'a pen.', options: ['him', 'he', 'his'], answer: ['him'], explain: explain('him') },
  build_order: { id: 'A-noun_pronoun-0005', topic: 'noun_pronoun', type: 'build_order', prompt: 'Put the words in the correct order.', tokens: ['The', 'dog', 'barked'], distractors: ['loudly'], answer: ['The dog barked'], explain: explain('order') },
};

// ---- the page ----

async function bootGrammar({ content = journeyContent(), stored, user = { email: LEARNER } } = {}) {
  const errors = [];
  const window = loadUi({
    scripts: PRACTICE_SCRIPTS,
    html: PAGE,
    url: 'http://localhost/index.html?edition=school',
    beforeScripts(win) {
      win.console.log = win.console.warn = () => {};
      win.console.error = (...args) => errors.push(args.join(' '));
      win.hostApi = { get_runtime_config: async () => ({}) };
      if (content) win.GRAMMAR_GRANDMASTER = content;
      if (stored !== undefined) win.localStorage.setItem(`voxwell_gm_${user.email || user.login_uid}`, typeof stored === 'string' ? stored : JSON.stringify(stored));
    },
  });
  await window.eval('voxwellStartup');
  window.state.authReady = true;
  window.state.user = user;
  window.initVersionSelector();
  return { window, errors };
}

const $ = (window, selector) => window.document.querySelector(selector);
const $$ = (window, selector) => [...window.document.querySelectorAll(selector)];
const texts = (window, selector) => $$(window, selector).map((node) => node.textContent);
const title = (window) => $(window, '#gm-title').textContent;
const subtitle = (window) => $(window, '#gm-subtitle').textContent;
const chip = (window) => $(window, '#gm-score-val').textContent;
const feedbackText = (window) => $(window, '#gm-feedback .wg-feedback-text').textContent;
const storedJourney = (window) => JSON.parse(window.localStorage.getItem(JOURNEY_KEY));
const current = (window) => window.gmState.active.qs[window.gmState.active.idx];
const sectionCard = (window, letter) => $$(window, '.gm-section-card').find((card) => card.querySelector('.gm-letter').textContent === letter);
const topicTile = (window, name) => $$(window, '.gm-topic').find((tile) => tile.querySelector('.gm-card-name').textContent.startsWith(name));
const button = (window, label) => $$(window, '#gm-body button').find((node) => node.textContent === label);

function openHome(window) {
  $(window, '#goto-grammar').click();
}

function openLesson(window, section, topicName) {
  openHome(window);
  sectionCard(window, section).click();
  topicTile(window, topicName).click();
}

// Answers the question on screen, right or wrong, with a tap as a learner would.
function answer(window, right) {
  const question = current(window);
  if (question.type === 'build_order') {
    const words = question.answer[0].replace(/[.?!]$/, '').split(' ');
    for (const word of right ? words : [...words].reverse()) {
      $$(window, '.wg-tile').find((tile) => tile.textContent === word && !tile.disabled).click();
    }
    $(window, '.gm-check').click();
    return;
  }
  const answers = question.type === 'select_word' ? question.answer.map((word) => word.toLowerCase()) : [question.answer[0]];
  const isAnswer = (node) => answers.includes(question.type === 'select_word' ? node.textContent.toLowerCase() : node.textContent);
  $$(window, '.gm-choice').find((node) => isAnswer(node) === right).click();
}

// Plays the practice or test on screen to its end; `right(question)` decides each answer.
function play(window, right) {
  while (window.gmState.screen.name === 'question') {
    answer(window, right(current(window)));
    $(window, '#gm-next').click();
  }
}

function firstN(count) {
  let given = 0;
  return () => (given += 1) <= count;
}

// A journey with every topic of the given sections done, all right.
function journeyWithDone(content, sids, extra = {}) {
  const sections = {};
  content.sections.forEach((section, index) => {
    const topics = {};
    section.topics.forEach((item) => {
      const done = sids.includes(section.id);
      topics[item.id] = { done, correct: done ? item.practice.length : 0, total: done ? item.practice.length : 0 };
    });
    sections[section.id] = { unlocked: index === 0, passed: false, bestTest: 0, topics, weak: [], ...(extra[section.id] || {}) };
  });
  return { updatedAt: '', lang: 'en', sections };
}

// ---- tests ----

describe('opening and the journey locks', () => {
  test('the home card opens the dashboard: Section A open, the others locked, no shell score chip', async () => {
    const { window, errors } = await bootGrammar();
    openHome(window);
    assert.equal(window.state.currentView, 'grammar');
    assert.equal(title(window), 'Grammar GrandMaster');
    assert.equal(subtitle(window), 'Your English learning journey');
    assert.equal($(window, '.gm-head-line').textContent, '0 / 4 sections · syllabus score 0%');
    assert.equal(chip(window), '0');
    assert.equal($(window, '#gm-avatar').textContent, 'L');
    assert.ok($(window, '#header-score').hidden);
    assert.ok($(window, '#feature-mode-nav').hidden);
    assert.deepEqual(texts(window, '.gm-badge'), ['0 / 7 topics', '🔒 Locked', '🔒 Locked', '🔒 Locked']);
    assert.deepEqual($$(window, '.gm-section-card').map((card) => card.disabled), [false, true, true, true]);
    assert.deepEqual(texts(window, '.gm-card-arrow'), ['→', '🔒', '🔒', '🔒']);
    assert.ok(window.DASHBOARD_FEATURES_BY_EDITION.college.includes('grammar_grandmaster'));
    assert.deepEqual(errors, []);
  });

  test('inside a section only the first topic is open and the test waits for every topic', async () => {
    const { window } = await bootGrammar();
    openHome(window);
    sectionCard(window, 'A').click();
    assert.equal(title(window), 'Section A — Parts of Speech');
    assert.equal(subtitle(window), 'Learn each topic in order, then take the test');
    assert.equal($(window, '.gm-head-line').textContent, '0 / 7 topics');
    assert.deepEqual(texts(window, '.gm-topic-icon').slice(0, 3), ['1', '🔒', '🔒']);
    assert.deepEqual(texts(window, '.gm-note').slice(0, 2), ['Tap to learn', 'Locked']);
    const testTile = $(window, '.gm-test-tile');
    assert.equal(testTile.textContent, '★Final Test (40 questions)Finish all topics first');
    assert.ok(testTile.disabled && topicTile(window, 'Verb').disabled);

    topicTile(window, 'Noun & Pronoun').click();
    button(window, 'Start practice →').click();
    play(window, () => true);
    button(window, 'Continue →').click();
    assert.deepEqual(texts(window, '.gm-topic-icon').slice(0, 3), ['✓', '2', '🔒']);
    assert.equal(topicTile(window, 'Noun & Pronoun').querySelector('.gm-note').textContent, 'Done · 15/15');
    assert.ok(!topicTile(window, 'Verb').disabled);
  });

  test('the last topic done opens the test, and the practice result says so', async () => {
    const content = journeyContent();
    const stored = journeyWithDone(content, ['A']);
    stored.sections.A.topics.determiners = { done: false, correct: 0, total: 0 };
    const { window } = await bootGrammar({ content, stored });
    openLesson(window, 'A', 'Articles & Determiners');
    button(window, 'Start practice →').click();
    play(window, firstN(5));
    assert.equal(title(window), 'Articles & Determiners lesson — Done');
    assert.equal(subtitle(window), 'Practice complete');
    assert.equal($(window, '.gm-result-figure').textContent, '💪5 / 10');
    assert.equal($(window, '.gm-result-message').textContent, 'Topic practice complete — the Final Test is unlocked!');
    button(window, 'Continue →').click();
    assert.equal($(window, '.gm-test-tile .gm-note').textContent, 'Pass 20+ to unlock next');
    assert.ok(!$(window, '.gm-test-tile').disabled);
    assert.match(topicTile(window, 'Articles & Determiners').textContent, /needs practice/);
  });
});

describe('the syllabus score', () => {
  test('13 of 15 in a first practice records 3 (87 over 27 units); a redo replaces the topic\'s result, a worse one lowers the score', async () => {
    const { window } = await bootGrammar();
    openLesson(window, 'A', 'Noun & Pronoun');
    button(window, 'Start practice →').click();
    assert.equal(title(window), 'Noun & Pronoun lesson — Practice');
    play(window, firstN(13));
    assert.equal($(window, '.gm-result-figure').textContent, '🎉13 / 15');
    assert.equal($(window, '.gm-result-message').textContent, 'Topic practice complete');
    assert.equal(chip(window), '130');
    assert.deepEqual(storedJourney(window).sections.A.topics.noun_pronoun, { done: true, correct: 13, total: 15 });
    assert.equal(storedProgress(window).features.grammar_grandmaster.last_score, 3);

    const redo = (right) => {
      button(window, 'Continue →').click();
      topicTile(window, 'Noun & Pronoun').click();
      button(window, 'Start practice →').click();
      assert.equal(chip(window), '0');
      play(window, firstN(right));
    };
    redo(15);
    // 100 over 27 units: 3.7 rounds to 4.
    assert.equal(storedProgress(window).features.grammar_grandmaster.last_score, 4);
    redo(4);
    assert.deepEqual(storedJourney(window).sections.A.topics.noun_pronoun, { done: true, correct: 4, total: 15 });
    const feature = storedProgress(window).features.grammar_grandmaster;
    // 27% over 27 units rounds to 1; recorded as an absolute value, the average follows it.
    assert.deepEqual([feature.last_score, feature.attempts, feature.total_score / feature.attempts], [1, 3, 1]);
  });

  test('without a content record the dashboard counts nothing and shows no card', async () => {
    const { window, errors } = await bootGrammar({ content: null });
    openHome(window);
    assert.equal($(window, '.gm-head-line').textContent, '0 / 0 sections · syllabus score 0%');
    assert.equal($$(window, '.gm-section-card').length, 0);
    assert.deepEqual(errors, []);
  });
});

describe('the final test', () => {
  // Verb 0 of 4, Noun & Pronoun 1 of 3, the single Adjective question wrong,
  // and `mixedRight` of the 32 mixed questions right.
  const takeSectionATest = (window, mixedRight) => {
    const mixedPick = firstN(mixedRight);
    let nounsRight = 0;
    play(window, (question) => {
      if (question.topic === 'mixed') return mixedPick();
      if (question.topic === 'noun_pronoun') return (nounsRight += 1) === 1;
      return false;
    });
  };

  const CASES = [
    { mixedRight: 19, correct: 20, subtitle: 'Passed', figure: '🏅20 / 40', style: 'pass', message: 'Great work! You passed (needed 20).', unlocked: '🎉 Section B unlocked!', badgeB: '0 / 4 topics' },
    { mixedRight: 18, correct: 19, subtitle: 'Try again', figure: '🔁19 / 40', style: 'fail', message: 'Almost! You need 20 to pass.', unlocked: undefined, badgeB: '🔒 Locked' },
  ];

  for (const expected of CASES) {
    test(`${expected.correct} of 40 in Section A's test: ${expected.subtitle}, weak topics weakest first`, async () => {
      const content = journeyContent();
      const { window } = await bootGrammar({ content, stored: journeyWithDone(content, ['A']) });
      openHome(window);
      sectionCard(window, 'A').click();
      $(window, '.gm-test-tile').click();
      assert.equal(title(window), 'Section A — Final Test');
      assert.equal(subtitle(window), 'Question 1 / 40');
      takeSectionATest(window, expected.mixedRight);
      assert.equal(title(window), 'Section A — Result');
      assert.equal(subtitle(window), expected.subtitle);
      assert.equal($(window, '.gm-result-figure').textContent, expected.figure);
      assert.ok($(window, '.gm-result-count').classList.contains(expected.style));
      assert.equal($(window, '.gm-result-message').textContent, expected.message);
      assert.equal($(window, '.gm-unlocked')?.textContent, expected.unlocked);
      // Adjective (one question) and the mixed questions are never listed.
      assert.deepEqual(texts(window, '.gm-weak-list li'), ['Verb — 0%', 'Noun & Pronoun — 33%']);
      assert.deepEqual(storedJourney(window).sections.A.weak, ['verb', 'noun_pronoun']);
      assert.equal(storedJourney(window).sections.A.bestTest, expected.correct);
      button(window, 'Back to section').click();
      $(window, '#gm-back').click();
      assert.equal(sectionCard(window, 'B').querySelector('.gm-badge').textContent, expected.badgeB);
      assert.match(sectionCard(window, 'A').querySelector('.gm-badge').textContent, new RegExp(` · best ${expected.correct}$`));
    });
  }

  test('a later failure never undoes a pass; Revise opens the weakest topic\'s lesson', async () => {
    const content = journeyContent();
    const { window } = await bootGrammar({ content, stored: journeyWithDone(content, ['A']) });
    openHome(window);
    sectionCard(window, 'A').click();
    $(window, '.gm-test-tile').click();
    takeSectionATest(window, 19);
    button(window, '↺ Retry test').click();
    assert.equal(chip(window), '0');
    // Verb all right this time, Noun & Pronoun all wrong: the weak list is replaced.
    const mixedPick = firstN(3);
    play(window, (question) => question.topic === 'verb' || (question.topic === 'mixed' && mixedPick()));
    assert.equal(subtitle(window), 'Try again');
    assert.equal($(window, '.gm-result-figure').textContent, '🔁7 / 40');
    assert.deepEqual(texts(window, '.gm-weak-list li'), ['Noun & Pronoun — 0%']);
    const stored = storedJourney(window).sections;
    assert.deepEqual([stored.A.passed, stored.A.bestTest, stored.B.unlocked], [true, 20, true]);
    button(window, '📖 Revise weak topic').click();
    assert.equal(title(window), 'Noun & Pronoun lesson');
    $(window, '#gm-back').click();
    assert.equal($(window, '.gm-test-tile .gm-note').textContent, 'Passed · best 20');
    assert.equal(storedProgress(window).features.grammar_grandmaster.attempts, 2);
  });

  test('test answers are saved without a verdict or a mark that gives the answer away', async () => {
    const { window } = await bootGrammar({ content: oneQuestionContent(QUESTIONS.mcq) });
    openHome(window);
    sectionCard(window, 'A').click();
    topicTile(window, 'Noun & Pronoun').click();
    button(window, 'Start practice →').click();
    play(window, () => true);
    button(window, 'Continue →').click();
    $(window, '.gm-test-tile').click();
    assert.equal($(window, '.gm-mode-pill').textContent, 'Test');
    answer(window, false);
    assert.equal(feedbackText(window), 'Answer saved. Tap Next.');
    assert.equal($$(window, '.gm-choice.right, .gm-choice.wrong').length, 0);
    assert.equal($$(window, '.gm-choice.chosen').length, 1);
    assert.equal($(window, '#gm-next').textContent, 'See result ★');
  });
});

describe('question types in practice', () => {
  const openQuestion = async (question) => {
    const { window } = await bootGrammar({ content: oneQuestionContent(question) });
    openLesson(window, 'A', 'Noun & Pronoun');
    button(window, 'Start practice →').click();
    return window;
  };
  // Each choice with + when marked right and - when marked wrong, in text order.
  const marks = (window) => $$(window, '.gm-choice').map((node) => `${node.textContent}${node.classList.contains('right') ? '+' : ''}${node.classList.contains('wrong') ? '-' : ''}`).sort();

  const CASES = [
    { name: 'select_word: either of two answers is right', question: QUESTIONS.select_word, tap: 'book', right: true, marks: ['Ravi', 'a', 'book+', 'reads'] },
    { name: 'select_word: a wrong tap marks both answers', question: QUESTIONS.select_word, tap: 'reads', right: false, marks: ['Ravi+', 'a', 'book+', 'reads-'], answerShown: 'Ravi / book' },
    { name: 'identify: the wrong class shows the answer', question: QUESTIONS.identify, tap: 'Noun', right: false, marks: ['Noun-', 'Pronoun+'], answerShown: 'Pronoun' },
    { name: 'mcq: the right option', question: QUESTIONS.mcq, tap: 'river', right: true },
    { name: 'fill_blank: the choice is written into the blank', question: QUESTIONS.fill_blank, tap: 'he', right: false, blank: 'he', answerShown: 'him' },
  ];

  for (const expected of CASES) {
    test(expected.name, async () => {
      const window = await openQuestion(expected.question);
      assert.equal($(window, '.gm-prompt').textContent, expected.question.prompt);
      assert.equal($(window, '.gm-mode-pill').textContent, 'Practice');
      assert.equal($(window, '.gm-pill').textContent, 'Q1/1');
      $$(window, '.gm-choice').find((node) => node.textContent === expected.tap).click();
      assert.ok($$(window, '.gm-choice').every((node) => node.disabled));
      if (expected.marks) assert.deepEqual(marks(window), expected.marks);
      if (expected.blank) assert.equal($(window, '.gm-blank').textContent, expected.blank);
      const explanation = expected.question.explain.en;
      assert.equal(feedbackText(window), expected.right ? `Correct! ${explanation}` : `Not quite. Answer: ${expected.answerShown}. ${explanation}`);
      assert.equal(chip(window), expected.right ? '10' : '0');
      assert.equal($(window, '#gm-next').textContent, 'Finish ★');
      // Keyboard play goes on from the Next button.
      assert.equal(window.document.activeElement.id, 'gm-next');
      // Grading again once answered changes nothing.
      window.grade(true);
      assert.deepEqual(plain(window.gmState.active.perTopic), { noun_pronoun: { correct: expected.right ? 1 : 0, total: 1 } });
    });
  }

  test('identify marks the highlighted word even with punctuation stuck to it', async () => {
    const window = await openQuestion(QUESTIONS.identify);
    assert.deepEqual(texts(window, '.gm-highlight'), ['she']);
    assert.equal($(window, '.gm-sentence').textContent, 'Look, she smiled at us!');
  });

  test('build_order: Check waits for every slot, Reset empties them, the right order is graded once', async () => {
    const window = await openQuestion(QUESTIONS.build_order);
    const tile = (word) => $$(window, '.wg-tile').find((node) => node.textContent === word);
    tile('The').click();
    $(window, '.gm-check').click();
    assert.equal($(window, '#gm-feedback').textContent, 'Place all the words first.');
    assert.equal($(window, '#gm-feedback .wg-feedback-icon'), null);
    assert.equal(window.gmState.active.answered, false);
    $(window, '.gm-reset').click();
    assert.equal($$(window, '.wg-slot.filled').length, 0);
    assert.equal(tile('loudly').draggable, false);
    answer(window, true);
    assert.equal(feedbackText(window), 'Correct! Explained order.');
    assert.ok($(window, '.gm-check').disabled && $(window, '.gm-reset').disabled);
    assert.ok($$(window, '.wg-tile').every((node) => node.disabled));
  });

  test('build_order: a wrong order shows the sentence as the answer, a question with its own question mark', async () => {
    const window = await openQuestion(QUESTIONS.build_order);
    answer(window, false);
    assert.equal(feedbackText(window), 'Not quite. Answer: The dog barked. Explained order.');
    const question = { ...QUESTIONS.build_order, tokens: ['Where', 'do', 'you', 'live'], distractors: ['does'], answer: ['Where do you live?'] };
    const asked = await openQuestion(question);
    answer(asked, true);
    assert.equal(feedbackText(asked), 'Correct! Explained order.');
    const wrong = await openQuestion(question);
    answer(wrong, false);
    assert.equal(feedbackText(wrong), 'Not quite. Answer: Where do you live? Explained order.');
  });
});

describe('the help language', () => {
  test('a lesson in Hindi falls back to English where a block has no Hindi; the choice is kept', async () => {
    const { window } = await bootGrammar();
    openLesson(window, 'A', 'Noun & Pronoun');
    assert.equal(subtitle(window), 'Lesson · English');
    assert.deepEqual(texts(window, '.gm-lesson-block'), ['Noun & Pronoun in English.', 'Only in English.']);
    $(window, '#gm-lang-hi').click();
    assert.equal(title(window), 'Noun & Pronoun lesson');
    assert.equal(subtitle(window), 'Lesson · हिंदी help');
    assert.deepEqual(texts(window, '.gm-lesson-block'), ['Noun & Pronoun हिंदी में।', 'Only in English.']);
    assert.deepEqual(texts(window, '.gm-mistake'), ['Noun & Pronoun की गलती।']);
    assert.deepEqual(texts(window, '.gm-examples li'), ['An example of Noun & Pronoun.']);
    assert.equal($(window, '#gm-lang-hi').getAttribute('aria-pressed'), 'true');
    assert.equal(storedJourney(window).lang, 'hi');

    $(window, '#gm-back').click();
    $(window, '#gm-back').click();
    $(window, '#gm-back').click();
    openHome(window);
    assert.ok($(window, '#gm-lang-hi').classList.contains('active'));
  });

  test('switching after an answer redraws it answered, adds the Hindi explanation and never grades again', async () => {
    const { window } = await bootGrammar({ content: oneQuestionContent(QUESTIONS.select_word) });
    openLesson(window, 'A', 'Noun & Pronoun');
    button(window, 'Start practice →').click();
    answer(window, true);
    for (const lang of ['hi', 'en', 'hi']) $(window, `#gm-lang-${lang}`).click();
    const active = window.gmState.active;
    assert.deepEqual([active.correct, active.score, active.perTopic.noun_pronoun.total, chip(window)], [1, 10, 1, '10']);
    assert.equal(feedbackText(window), 'Correct! Explained nouns.nouns का कारण।');
    assert.ok($$(window, '.gm-choice').every((node) => node.disabled));
    assert.equal($$(window, '.gm-choice.right').length, 1);
    assert.ok(!$(window, '#gm-next').hidden);
    $(window, '#gm-next').click();
    assert.equal(storedJourney(window).sections.A.topics.noun_pronoun.correct, 1);
  });
});

describe('the back button', () => {
  const CASES = [
    { from: 'the dashboard', reach: (window) => openHome(window), lands: (window) => window.state.currentView === 'home' },
    { from: 'a section', reach: (window) => { openHome(window); sectionCard(window, 'A').click(); }, lands: (window) => title(window) === 'Grammar GrandMaster' },
    { from: 'a lesson', reach: (window) => openLesson(window, 'A', 'Noun & Pronoun'), lands: (window) => title(window) === 'Section A — Parts of Speech' },
    { from: 'a question', reach: (window) => { openLesson(window, 'A', 'Noun & Pronoun'); button(window, 'Start practice →').click(); answer(window, true); }, lands: (window) => title(window) === 'Section A — Parts of Speech' && window.gmState.active === null },
    { from: 'a practice result', reach: (window) => { openLesson(window, 'A', 'Noun & Pronoun'); button(window, 'Start practice →').click(); play(window, () => true); }, lands: (window) => title(window) === 'Section A — Parts of Speech' },
    { from: 'a test result', allDone: true, reach: (window) => { openHome(window); sectionCard(window, 'A').click(); $(window, '.gm-test-tile').click(); play(window, () => true); }, lands: (window) => title(window) === 'Section A — Parts of Speech' },
  ];

  for (const { from, allDone, reach, lands } of CASES) {
    test(`from ${from} it goes up one level`, async () => {
      const content = journeyContent();
      const { window } = await bootGrammar({ content, stored: allDone ? journeyWithDone(content, ['A']) : undefined });
      reach(window);
      $(window, '#gm-back').click();
      assert.ok(lands(window), `landed on ${window.state.currentView} / ${title(window)}`);
    });
  }

  test('a practice left half-way records nothing and leaves the topic as it was', async () => {
    const { window } = await bootGrammar();
    openLesson(window, 'A', 'Noun & Pronoun');
    button(window, 'Start practice →').click();
    answer(window, true);
    $(window, '#gm-next').click();
    $(window, '#gm-back').click();
    assert.equal(window.localStorage.getItem(JOURNEY_KEY), null);
    assert.equal(storedProgress(window).features, undefined);
    assert.equal(topicTile(window, 'Noun & Pronoun').querySelector('.gm-note').textContent, 'Tap to learn');
  });
});

describe('stored journeys', () => {
  test('a journey stored before a topic and a section were added is completed; locks follow the stored passes', async () => {
    const content = journeyContent();
    const old = journeyWithDone(content, ['A'], { A: { passed: true, bestTest: 25, unlocked: true }, B: { unlocked: true } });
    delete old.sections.A.topics.determiners;
    delete old.sections.D;
    old.sections.C.unlocked = true;
    const { window } = await bootGrammar({ content, stored: old, user: { login_uid: 'INST0042' } });
    openHome(window);
    assert.deepEqual(texts(window, '.gm-badge'), ['✓ Passed · best 25', '0 / 4 topics', '🔒 Locked', '🔒 Locked']);
    const journey = window.gmState.prog;
    assert.deepEqual(plain(journey.sections.A.topics.determiners), { done: false, correct: 0, total: 0 });
    assert.deepEqual(plain(journey.sections.A.topics.verb), { done: true, correct: 10, total: 10 });
    assert.equal(journey.sections.D.topics.assertive.done, false);
    sectionCard(window, 'A').click();
    assert.equal($(window, '.gm-head-line').textContent, '6 / 7 topics');
    assert.equal(topicTile(window, 'Articles & Determiners').querySelector('.gm-note').textContent, 'Tap to learn');
    $(window, '#gm-lang-hi').click();
    assert.equal(JSON.parse(window.localStorage.getItem('voxwell_gm_INST0042')).lang, 'hi');
  });

  test('an unreadable stored journey starts afresh', async () => {
    const { window, errors } = await bootGrammar({ stored: '{not json' });
    openHome(window);
    assert.deepEqual(texts(window, '.gm-badge'), ['0 / 7 topics', '🔒 Locked', '🔒 Locked', '🔒 Locked']);
    assert.deepEqual(errors, []);
  });
});
