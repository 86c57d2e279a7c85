import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { loadUi } from './support/load-ui.mjs';
import { DATA_FILE, renderDataFile } from '../../tools/content/grammar-grandmaster/build.mjs';

const window = loadUi({ scripts: ['data/grammar-grandmaster.js'] });
// The record lives in the jsdom window; copy it into this realm so deepEqual compares values only.
const RECORD = JSON.parse(JSON.stringify(window.GRAMMAR_GRANDMASTER));
const SECTIONS = RECORD.sections;

// Section, name, pass mark, topics with their practice counts, and the final
// test as [questions repeated from practice, mixed questions].
const LAYOUT = [
  ['A', 'Parts of Speech', 20, [
    ['noun_pronoun', 'Noun & Pronoun', 15], ['verb', 'Verb', 10], ['adjective', 'Adjective', 10],
    ['adverb', 'Adverb', 10], ['preposition', 'Preposition', 10], ['conjunction', 'Conjunction', 10],
    ['determiners', 'Articles & Determiners', 10]
  ], [28, 12]],
  ['B', 'Sentence Structure', 10, [
    ['subject', 'Subject', 5], ['predicate', 'Predicate', 5], ['object', 'Object', 5],
    ['sentence_order', 'Sentence Order', 5]
  ], [12, 8]],
  ['C', 'Tense', 15, [
    ['simple_present', 'Simple Present', 5], ['present_continuous', 'Present Continuous', 5],
    ['simple_past', 'Simple Past', 5], ['past_continuous', 'Past Continuous', 5],
    ['simple_future', 'Simple Future', 5], ['present_perfect', 'Present Perfect', 5],
    ['past_perfect', 'Past Perfect', 5]
  ], [20, 5]],
  ['D', 'Sentence Types', 12, [
    ['assertive', 'Assertive (Statement)', 5], ['negative', 'Negative', 5],
    ['interrogative', 'Interrogative (Question)', 5], ['imperative', 'Imperative (Order/Request)', 5],
    ['exclamatory', 'Exclamatory', 5]
  ], [14, 6]]
];

const practiceOf = (section) => section.topics.flatMap((topic) => topic.practice);
const testOf = (section) => section.finalTest.questions;
// Practice and tests together, a repeated question counted in both.
const ASKED = SECTIONS.flatMap((section) => [...practiceOf(section), ...testOf(section)]);
const DISTINCT = [...new Map(ASKED.map((question) => [question.id, question])).values()];

const DEVANAGARI = /[\u0900-\u097F]/;
const filled = (text) => typeof text === 'string' && text.trim() !== '';
// The words of a sentence as the game sees them: split at white space, with
// . , ! ? ; : stripped.
const wordsOf = (sentence) => sentence.split(/\s+/).map((word) => word.replace(/[.,!?;:]/g, '')).filter(Boolean);
const distinct = (list) => new Set(list).size === list.length;

function assertPair(pair, where) {
  assert.ok(filled(pair?.en), `${where}: English text`);
  assert.ok(filled(pair?.hi), `${where}: Hindi text`);
  assert.match(pair.hi, DEVANAGARI, `${where}: Hindi text in Devanagari`);
}

describe('sections and topics', () => {
  test('four sections with their names, pass marks, topics, practice counts and test composition', () => {
    const actual = SECTIONS.map((section) => [
      section.id, section.name, section.passThreshold,
      section.topics.map((topic) => [topic.id, topic.name, topic.practice.length]),
      [testOf(section).filter((q) => q.topic !== 'mixed').length, testOf(section).filter((q) => q.topic === 'mixed').length]
    ]);
    assert.equal(RECORD.version, 1);
    assert.deepEqual(actual, LAYOUT);
  });

  test('the stated test size is the number of test questions', () => {
    for (const section of SECTIONS) assert.equal(section.finalTestSize, testOf(section).length, section.id);
  });

  test('each topic names itself as its weak topic and owns its practice questions', () => {
    for (const section of SECTIONS) {
      for (const topic of section.topics) {
        assert.equal(topic.weak, topic.id);
        for (const question of topic.practice) assert.equal(question.topic, topic.id, question.id);
      }
    }
  });
});

describe('question ids and the final tests', () => {
  test('ids are section, topic and a four-digit number counting from 0001 within each topic', () => {
    for (const section of SECTIONS) {
      const groups = [...section.topics.map((topic) => [topic.id, topic.practice]),
        ['mixed', testOf(section).filter((q) => q.topic === 'mixed')]];
      for (const [topic, questions] of groups) {
        questions.forEach((question, i) => {
          assert.equal(question.id, `${section.id}-${topic}-${String(i + 1).padStart(4, '0')}`);
        });
      }
    }
  });

  test('a test question that is not mixed is its practice question, unchanged', () => {
    for (const section of SECTIONS) {
      const practice = new Map(practiceOf(section).map((question) => [question.id, question]));
      for (const question of testOf(section).filter((q) => q.topic !== 'mixed')) {
        assert.deepEqual(question, practice.get(question.id), `${question.id} differs from its practice question`);
      }
      assert.ok(distinct(testOf(section).map((q) => q.id)), `${section.id}: a question is asked twice in the test`);
    }
  });

  test('no two different questions share an id', () => {
    const seen = new Map();
    for (const question of ASKED) {
      const text = JSON.stringify(question);
      assert.equal(seen.get(question.id) ?? text, text, `${question.id} names two different questions`);
      seen.set(question.id, text);
    }
    assert.equal(DISTINCT.length, 186);
  });

  test('260 questions asked across practice and tests, in the type totals', () => {
    const totals = {};
    for (const question of ASKED) totals[question.type] = (totals[question.type] ?? 0) + 1;
    assert.equal(ASKED.length, 260);
    assert.deepEqual(totals, { mcq: 99, fill_blank: 83, select_word: 61, identify: 9, build_order: 8 });
  });
});

const WORD_CLASSES = ['Noun', 'Pronoun', 'Verb', 'Adjective', 'Adverb', 'Preposition', 'Conjunction', 'Article', 'Determiner'];

// Checks of one question type, beyond the fields every question has.
const TYPE_CHECKS = {
  select_word(q) {
    assert.match(q.prompt, /^\S.*\? Tap the correct word\.$/, 'a question, then "Tap the correct word."');
    assert.deepEqual(q.tokens, wordsOf(q.sentence), 'tokens are the sentence\'s words');
    assert.ok(q.tokens.length >= 3 && q.tokens.length <= 6, 'three to six tokens');
    assert.ok(q.answer.length >= 1 && q.answer.length <= 2 && distinct(q.answer), 'one or two answers');
    for (const answer of q.answer) assert.ok(q.tokens.includes(answer), `answer "${answer}" is a token`);
    // The game matches taps in lower case: a token that only differs in case
    // from an answer would count as right too.
    const answers = q.answer.map((a) => a.toLowerCase());
    assert.equal(q.tokens.filter((t) => answers.includes(t.toLowerCase())).length, q.answer.length, 'each answer is one token');
  },
  identify(q) {
    assert.equal(q.prompt, 'What part of speech is the highlighted word?');
    assert.equal(wordsOf(q.sentence).filter((word) => word === q.highlight).length, 1, 'the highlight marks exactly one word');
    assert.equal(q.options.length, 2);
    assert.ok(distinct(q.options) && q.options.every((o) => WORD_CLASSES.includes(o)), 'two different word classes');
    assert.equal(q.answer.length, 1);
    assert.ok(q.options.includes(q.answer[0]), 'the answer is an option');
  },
  mcq(q) {
    assert.ok(filled(q.prompt) && !['Tap the correct word.', 'Fill in the blank.'].includes(q.prompt), 'its own prompt');
    assert.ok(q.options.length === 3 || q.options.length === 4, 'three or four options');
    assert.ok(distinct(q.options) && q.options.every(filled), 'different, non-empty options');
    assert.equal(q.answer.length, 1);
    assert.ok(q.options.includes(q.answer[0]), 'the answer is an option');
  },
  fill_blank(q) {
    assert.equal(q.prompt, 'Fill in the blank.');
    assert.ok(typeof q.blankBefore === 'string' && typeof q.blankAfter === 'string');
    assert.ok(filled(q.blankBefore + q.blankAfter), 'text around the blank');
    assert.equal(q.options.length, 3);
    assert.ok(distinct(q.options) && q.options.every(filled), 'three different options');
    assert.equal(q.answer.length, 1);
    assert.ok(q.options.includes(q.answer[0]), 'the answer is an option');
    // The sentence with the answer in the blank reads as written text.
    const sentence = q.blankBefore + q.answer[0] + q.blankAfter;
    assert.doesNotMatch(sentence, /\s{2}|\s[.,!?]|^\s|\s$/, `spacing around the blank in "${sentence}"`);
    assert.match(sentence, /^[A-Z]/, `"${sentence}" begins with a capital letter`);
  },
  build_order(q) {
    assert.equal(q.prompt, 'Put the words in the correct order.');
    assert.equal(q.answer.length, 1);
    assert.deepEqual(q.answer[0].replace(/[.?!]$/, '').split(' ').sort(), [...q.tokens].sort(), 'the answer uses every token once');
    assert.ok(q.distractors.length > 0 && distinct(q.distractors), 'distractors');
    const tokens = q.tokens.map((t) => t.toLowerCase());
    for (const word of q.distractors) assert.ok(!tokens.includes(word.toLowerCase()), `distractor "${word}" is not a token`);
  }
};

describe('questions', () => {
  test('every question has an explanation and a hint in both languages', () => {
    for (const question of DISTINCT) {
      assertPair(question.explain, `${question.id} explain`);
      assertPair(question.hint, `${question.id} hint`);
      assert.doesNotMatch(question.explain.en + question.hint.en, DEVANAGARI, `${question.id}: English fields hold English`);
    }
  });

  for (const [type, check] of Object.entries(TYPE_CHECKS)) {
    test(`${type} questions keep their fields' rules`, () => {
      const questions = DISTINCT.filter((question) => question.type === type);
      assert.ok(questions.length > 0);
      for (const question of questions) {
        try {
          check(question);
        } catch (error) {
          error.message = `${question.id}: ${error.message}`;
          throw error;
        }
      }
    });
  }
});

// "Tap the correct word." promises one right word, so the sentence must hold
// exactly one word of the kind the question asks for. Every sentence of a
// question that asks for a word class has its words tagged here, in the
// sense they carry in that sentence ("plants" is a verb in "My grandfather
// plants trees", a noun in "Water the plants daily"): PN proper noun, N
// common noun, Pron pronoun, Det determiner, Art article, V verb, Aux helping
// verb, Adj adjective, Adv adverb, Prep preposition, Conj conjunction.
const WORD_TAGS = {
  'The baby is sleeping.': 'Art N Aux V',
  'She sings very well.': 'Pron V Adv Adv',
  'Ravi reads a book.': 'PN V Art N',
  'Meera met them today.': 'PN V Pron Adv',
  'Birds fly high.': 'N V Adv',
  'Neha writes neat letters.': 'PN V Adj N',
  'They are dancing now.': 'Pron Aux V Adv',
  'My grandfather plants trees.': 'Det N V N',
  'Grandma tells funny stories.': 'N V Adj N',
  'Priya wore blue shoes.': 'PN V Adj N',
  'Mangoes are sweet.': 'N V Adj',
  'The trees give cool shade.': 'Art N V Adj N',
  'The baby slept peacefully.': 'Art N V Adv',
  'Rahul is sitting outside.': 'PN Aux V Adv',
  'We met yesterday.': 'Pron V Adv',
  'She never tells lies.': 'Pron Adv V N',
  'The cat sat under the chair.': 'Art N V Prep Art N',
  'Ravi walked to school.': 'PN V Prep N',
  'Meera sings and dances.': 'PN V Conj V',
  'He is poor but honest.': 'Pron V Adj Conj Adj',
  'I saw an owl.': 'Pron V Art N',
  'Dogs bark loudly.': 'N V Adv',
  'Rani bought fresh vegetables.': 'PN V Adj N',
  'Kavya reads comics daily.': 'PN V N Adv',
  'The bell rang loudly.': 'Art N V Adv',
  'Mother cooks dinner daily.': 'N V N Adv',
  'Ravi is painting now.': 'PN Aux V Adv',
  'Rohan broke the window.': 'PN V Art N',
  'Meena was drawing pictures.': 'PN Aux V N',
  'Ravi will bring snacks.': 'PN Aux V N',
  'She has written a poem.': 'Pron Aux V Art N',
  'The rain had stopped.': 'Art N Aux V',
  'Please shut the gate.': 'Adv V Art N',
  'Water the plants daily.': 'V Art N Adv'
};
// What each ask names, as tags; asks about a role (subject, object, question
// word) are not word classes and are left to the questions' own review.
const ASKED_TAGS = [
  [/proper noun/, ['PN']], [/\bnoun\b/, ['PN', 'N']], [/pronoun/, ['Pron']],
  [/helping verb|in the future/, ['Aux']],
  [/\bverb\b|tense\?|past participle/, ['V']],
  [/adjective/, ['Adj']], [/adverb/, ['Adv']], [/preposition/, ['Prep']],
  [/conjunction/, ['Conj']], [/article/, ['Art']]
];
const askedTags = (prompt) => ASKED_TAGS.find(([pattern]) => pattern.test(prompt))?.[1];

describe('"Tap the correct word." questions', () => {
  const asking = DISTINCT.filter((q) => q.type === 'select_word' && askedTags(q.prompt));

  test('every sentence that asks for a word class has its words tagged', () => {
    for (const q of asking) {
      const tags = WORD_TAGS[q.sentence]?.split(' ');
      assert.ok(tags, `${q.id}: tag the words of "${q.sentence}"`);
      assert.equal(tags.length, q.tokens.length, `${q.id}: one tag per word of "${q.sentence}"`);
    }
  });

  test('the sentence holds exactly one word of the asked kind, and it is the answer', () => {
    const more = [];
    for (const q of asking) {
      const tags = WORD_TAGS[q.sentence].split(' ');
      const wanted = askedTags(q.prompt);
      const right = q.tokens.filter((_, i) => wanted.includes(tags[i]));
      if (right.length !== 1) more.push(`${q.id}: ${right.join(', ') || 'nothing'} in "${q.sentence}"`);
      else assert.deepEqual(q.answer, right, `${q.id}: the right word of "${q.sentence}"`);
    }
    assert.deepEqual(more, [], 'questions without exactly one right word to tap');
  });
});

// What a question puts in front of the learner as its text, in lower case and
// without punctuation, to tell a fresh question from a repeated one.
const shownText = (q) => [q.prompt, q.sentence, q.blankBefore, q.blankAfter, q.options, q.answer]
  .flat().filter((part) => part !== undefined).join(' | ').toLowerCase().replace(/[^a-z0-9| ]/g, '');

describe('what the final tests repeat', () => {
  // A topic's test questions are its practice questions (they carry the
  // practice ids), and the weak-topic rule needs them: only a topic with two
  // or more test questions can be listed. Everything else in a test is a
  // mixed question, and a mixed question is always new to the learner.
  test('each topic brings at least the two questions the weak-topic rule needs', () => {
    for (const section of SECTIONS) {
      for (const topic of section.topics) {
        const asked = testOf(section).filter((q) => q.topic === topic.id).length;
        assert.ok(asked >= 2, `${section.id} ${topic.id}: ${asked} test question(s)`);
      }
    }
  });

  test('no mixed question repeats a practice question under a new id', () => {
    const practice = new Map(SECTIONS.flatMap(practiceOf).map((q) => [shownText(q), q.id]));
    for (const q of SECTIONS.flatMap(testOf).filter((q) => q.topic === 'mixed')) {
      assert.ok(!practice.has(shownText(q)), `${q.id} repeats ${practice.get(shownText(q))}`);
    }
  });

  test('the tests repeat practice only in the topic questions the layout gives', () => {
    const practice = new Set(SECTIONS.flatMap(practiceOf).map(shownText));
    const repeats = SECTIONS.flatMap(testOf).filter((q) => practice.has(shownText(q))).length;
    assert.equal(repeats, LAYOUT.reduce((sum, [, , , , [topics]]) => sum + topics, 0));
  });
});

// A sentence shown to the learner begins with a capital letter and ends with
// a full stop, a question mark or an exclamation mark.
const SENTENCE = /^[A-Z"].*[.?!]"?$/;

describe('sentences shown to the learner', () => {
  const shown = [
    ['select_word sentence', (q) => q.type === 'select_word' && [q.sentence]],
    ['identify sentence', (q) => q.type === 'identify' && [q.sentence]],
    ['fill_blank sentence, the answer in the blank', (q) => q.type === 'fill_blank' && [q.blankBefore + q.answer[0] + q.blankAfter]],
    // A "choose the sentence" question offers whole sentences, each written as one.
    ['mcq option sentences', (q) => q.type === 'mcq' && SENTENCE.test(q.answer[0]) && q.options]
  ];
  for (const [what, texts] of shown) {
    test(`every ${what} is written as a sentence`, () => {
      const bad = DISTINCT.flatMap((q) => (texts(q) || []).filter((text) => !SENTENCE.test(text)).map((text) => `${q.id}: "${text}"`));
      assert.deepEqual(bad, []);
    });
  }

  // The tiles carry no end mark: a question's answer keeps its own question
  // mark, which the feedback shows, and a statement is closed with a full stop.
  test('every word-order answer that asks a question ends with its question mark', () => {
    const QUESTION_START = /^(what|where|when|who|whom|whose|which|why|how|do|does|did|is|are|was|were|can|could|will|would|shall|should|may|have|has|had)\b/i;
    const bad = DISTINCT.filter((q) => q.type === 'build_order' && QUESTION_START.test(q.answer[0]) && !q.answer[0].endsWith('?'))
      .map((q) => `${q.id}: "${q.answer[0]}"`);
    assert.deepEqual(bad, []);
  });

  test('every lesson example is written as a sentence', () => {
    const bad = SECTIONS.flatMap((section) => section.topics)
      .flatMap((topic) => topic.lesson.examples.filter((text) => !SENTENCE.test(text)).map((text) => `${topic.id}: "${text}"`));
    assert.deepEqual(bad, []);
  });
});

describe('lessons', () => {
  test('a title, two to four paragraphs, three to five examples and one to three mistakes, in both languages', () => {
    for (const topic of SECTIONS.flatMap((section) => section.topics)) {
      const { lesson } = topic;
      assert.ok(filled(lesson.title), topic.id);
      assert.ok(lesson.blocks.length >= 2 && lesson.blocks.length <= 4, `${topic.id} paragraphs`);
      lesson.blocks.forEach((block, i) => assertPair(block, `${topic.id} block ${i}`));
      assert.ok(lesson.examples.length >= 3 && lesson.examples.length <= 5 && lesson.examples.every(filled), `${topic.id} examples`);
      assert.ok(lesson.mistakes.length >= 1 && lesson.mistakes.length <= 3, `${topic.id} mistakes`);
      lesson.mistakes.forEach((mistake, i) => assertPair(mistake, `${topic.id} mistake ${i}`));
    }
  });

  test('the tense lessons, and only they, give a structure formula', () => {
    for (const section of SECTIONS) {
      for (const { id, lesson } of section.topics) {
        if (section.id === 'C') assert.match(lesson.structure, /^Subject \+ \S.* \+ Object$/, id);
        else assert.equal(lesson.structure, undefined, id);
      }
    }
  });
});

test('the data file is what its build script makes from the section tables', () => {
  assert.equal(readFileSync(DATA_FILE, 'utf8'), renderDataFile(),
    'rebuild with: node tools/content/grammar-grandmaster/build.mjs');
});
