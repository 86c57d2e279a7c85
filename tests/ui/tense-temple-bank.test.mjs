import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { loadUi } from './support/load-ui.mjs';
import { bootPractice } from './support/practice-page.mjs';
import { BANK_PATH, bankScript, buildBank } from '../../tools/content/tense-temple/build.mjs';
import { VERBS } from '../../tools/content/tense-temple/verbs.mjs';

// The bank lives in the jsdom window; copy it into this realm so deepEqual compares values only.
const BANK = JSON.parse(JSON.stringify(loadUi({ scripts: ['data/tense-temple.js'] }).TENSE_TEMPLE_QUESTIONS));

// Each time phrase: its tense, how many questions use it, and the Hindi for it.
const PHRASES = {
  'In the morning': ['past', 58, 'सुबह'],
  Yesterday: ['past', 49, 'कल'],
  'Last week': ['past', 43, 'पिछले हफ़्ते'],
  'Every day': ['present', 59, 'हर दिन'],
  Daily: ['present', 51, 'रोज़'],
  Often: ['present', 40, 'अक्सर'],
  'Next week': ['future', 55, 'अगले हफ़्ते'],
  Soon: ['future', 52, 'जल्द ही'],
  Tomorrow: ['future', 43, 'कल']
};
// Time words that contradict each tense: the only time words an extra tile may be.
const CONTRADICTING = { past: ['Tomorrow', 'Tonight'], present: ['Yesterday', 'Tomorrow'], future: ['Yesterday'] };
// Capitalised words other than the time phrase and the subject.
const PROPER_NOUNS = new Set(['English', 'Delhi', 'Ravi']);
// Where each time word may also stand inside the sentence: "often" before the
// verb ("I often dream"), "soon" after "will" ("They will soon finish"),
// counted in words after the subject.
const INSIDE_AFTER = { Often: 0, Soon: 1 };

const tally = (values) => values.reduce((counts, value) => ({ ...counts, [value]: (counts[value] ?? 0) + 1 }), {});
const phraseOf = (record) => Object.keys(PHRASES).find((phrase) => record.english.startsWith(`${phrase} `));
const subjectAt = (record) => phraseOf(record).split(' ').length;
const subjectOf = (record) => record.tokens[subjectAt(record)];
const verbAt = (record) => subjectAt(record) + (record.tense === 'future' ? 2 : 1);
const paradigmOf = new Map(VERBS.flatMap((verb) => verb.map((form) => [form, verb])));

describe('the bank as a whole', () => {
  test('450 questions with ids 1 to 450, 150 for each tense', () => {
    assert.deepEqual(BANK.map((record) => record.id), Array.from({ length: 450 }, (_, i) => i + 1));
    assert.deepEqual(tally(BANK.map((record) => record.tense)), { past: 150, present: 150, future: 150 });
  });

  test('sentence lengths, extra tiles, time phrases and repeated words at their counts', () => {
    assert.deepEqual(tally(BANK.map((record) => record.tokens.length)), { 3: 40, 4: 81, 5: 128, 6: 108, 7: 67, 8: 26 });
    assert.deepEqual(tally(BANK.map((record) => record.distractors.length)), { 1: 8, 2: 98, 3: 344 });
    assert.deepEqual(tally(BANK.map(phraseOf)), Object.fromEntries(Object.entries(PHRASES).map(([phrase, [, count]]) => [phrase, count])));
    const repeating = BANK.filter((record) => new Set(record.tokens.map((token) => token.toLowerCase())).size < record.tokens.length);
    assert.equal(repeating.length, 19);
  });

  test('no two questions share a Hindi or an English sentence', () => {
    assert.equal(new Set(BANK.map((record) => record.hindi)).size, BANK.length);
    assert.equal(new Set(BANK.map((record) => record.english.toLowerCase())).size, BANK.length);
  });

  test('the committed bank is what the tables in tools/content/tense-temple build', () => {
    assert.equal(readFileSync(BANK_PATH, 'utf8'), bankScript(buildBank()),
      'run node tools/content/tense-temple/build.mjs after editing the tables');
  });
});

describe('each question', () => {
  test('starts with a time phrase of its tense, then a capitalised subject', () => {
    for (const record of BANK) {
      const phrase = phraseOf(record);
      assert.ok(phrase, `#${record.id} starts with no time phrase`);
      assert.equal(PHRASES[phrase][0], record.tense, `#${record.id} tense`);
      assert.ok(['I', 'You', 'He', 'She', 'We', 'They'].includes(subjectOf(record)), `#${record.id} subject`);
      for (const token of record.tokens.slice(subjectAt(record) + 1)) {
        assert.match(token, /^[A-Za-z]+$/, `#${record.id} "${token}"`);
        assert.ok(token === token.toLowerCase() || PROPER_NOUNS.has(token), `#${record.id} capital in "${token}"`);
      }
    }
  });

  test('english is the tokens joined; accept holds it first, then the other natural orders', () => {
    for (const record of BANK) {
      assert.equal(record.english, record.tokens.join(' '), `#${record.id}`);
      assert.equal(record.accept[0], record.english, `#${record.id}`);
      assert.equal(new Set(record.accept.map((s) => s.toLowerCase())).size, record.accept.length, `#${record.id} repeats an order`);
    }
  });

  test('the verb fits the tense and the subject', () => {
    for (const record of BANK) {
      const word = record.tokens[verbAt(record)];
      const [base, third, past] = paradigmOf.get(word) ?? [];
      const thirdPerson = ['He', 'She'].includes(subjectOf(record));
      const expected = { past, present: thirdPerson ? third : base, future: base }[record.tense];
      assert.equal(word, expected, `#${record.id} ${record.english}`);
      if (record.tense === 'future') assert.equal(record.tokens[verbAt(record) - 1], 'will', `#${record.id}`);
      else assert.ok(!record.tokens.includes('will'), `#${record.id} has "will"`);
    }
  });

  test('extra tiles are other forms of the verb, "will" or a contradicting time word, never a word of the answer', () => {
    for (const record of BANK) {
      const words = new Set(record.tokens.map((token) => token.toLowerCase()));
      const [base, third, past] = paradigmOf.get(record.tokens[verbAt(record)]);
      const thirdPerson = ['He', 'She'].includes(subjectOf(record));
      const wrongForms = {
        past: [base, third],
        present: [past, thirdPerson ? base : third],
        future: [past, third]
      }[record.tense];
      const allowed = new Set([...wrongForms, ...CONTRADICTING[record.tense], 'will']);
      assert.equal(new Set(record.distractors).size, record.distractors.length, `#${record.id} repeats a tile`);
      for (const tile of record.distractors) {
        assert.ok(allowed.has(tile), `#${record.id} extra tile "${tile}"`);
        assert.ok(!words.has(tile.toLowerCase()), `#${record.id} extra tile "${tile}" is in the sentence`);
      }
    }
  });

  // A time word does not date a sentence ("often" goes with any tense; कल is
  // yesterday and tomorrow): the Hindi verb does, and naming it gives away
  // nothing of the English.
  test('the hint names the Hindi verb form that ends the sentence, never an English word', () => {
    for (const record of BANK) {
      const [, form, tense] = record.hint.match(/^'([^']+)' is a (\w+) form of the Hindi verb; choose the \2 tense and order the words\.$/) ?? [];
      assert.ok(form, `#${record.id} hint "${record.hint}"`);
      assert.equal(tense, record.tense, `#${record.id}`);
      assert.match(form, /^[\u0900-\u097F]+( [\u0900-\u097F]+)?$/, `#${record.id}`);
      assert.ok(record.hindi.endsWith(` ${form}।`), `#${record.id}: "${form}" does not end ${record.hindi}`);
      if (record.tense === 'present') assert.equal(form.split(' ').length, 2, `#${record.id}: the present needs its helping verb`);
    }
  });
});

// The natural orders of a record's words, built here from the time phrase's
// rules rather than read from the record: first, last, and inside where
// INSIDE_AFTER allows it.
function naturalOrders(record) {
  const phrase = phraseOf(record);
  const rest = record.tokens.slice(subjectAt(record));
  const found = [record.english, `${rest.join(' ')} ${phrase}`];
  if (phrase in INSIDE_AFTER) {
    const at = INSIDE_AFTER[phrase] + 1;
    found.push([...rest.slice(0, at), phrase, ...rest.slice(at)].join(' '));
  }
  return found;
}

describe('the game\'s check, replayed on every question', async () => {
  const { window } = await bootPractice();
  const accepted = (record, built) => window.tenseOrderRight(record, built);

  test('every natural order the tiles can build is accepted, in any letter case, a full stop or none', () => {
    const missing = [];
    for (const record of BANK) {
      for (const order of naturalOrders(record)) {
        for (const built of [order, order.toLowerCase(), `${order}.`]) {
          if (!accepted(record, built)) missing.push(`#${record.id}: "${built}"`);
        }
      }
    }
    assert.deepEqual(missing, [], 'right answers the game marks wrong');
  });

  test('the words in reverse order, or with an extra tile in place of a word, are not', () => {
    for (const record of BANK) {
      assert.equal(accepted(record, [...record.tokens].reverse().join(' ')), false, `#${record.id}`);
      const swapped = [...record.tokens];
      swapped[verbAt(record)] = record.distractors[0];
      assert.equal(accepted(record, swapped.join(' ')), false, `#${record.id} with "${record.distractors[0]}"`);
    }
  });

  test('the answer the learner is shown is written as a sentence, in an accepted and natural order', () => {
    const faults = [];
    for (const record of BANK) {
      const { model } = record;
      const words = String(model).replace(/\.$/, '').split(' ');
      const capitalInside = words.slice(1).find((word) => /^[A-Z]/.test(word) && word !== 'I' && !PROPER_NOUNS.has(word));
      if (!/^[A-Z]/.test(model) || !model.endsWith('.') || capitalInside) faults.push(`#${record.id} "${model}" is not written as a sentence`);
      if (!accepted(record, model)) faults.push(`#${record.id} "${model}" is not accepted`);
      // "Daily he cycles" is an order nobody says.
      if (/^Daily /.test(model)) faults.push(`#${record.id} "${model}" puts "daily" first`);
    }
    assert.deepEqual(faults, []);
  });
});

// Hindi forms of each English subject; the second list holds the forms with
// ने, after which a past verb agrees with its object instead of the subject.
const PRONOUNS = {
  I: [['मैं'], ['मैंने']],
  You: [['तुम', 'आप'], ['तुमने', 'आपने']],
  He: [['वह'], []],
  She: [['वह'], []],
  We: [['हम'], ['हमने']],
  They: [['वे'], ['उन्होंने']]
};
// What the verb ends with for each Hindi subject: the present's auxiliary,
// the future's ending and, without ने, the past's ending.
const ENDINGS = {
  मैं: { present: /^हूँ$/, future: /[ूऊ]ँग[ाी]$/, past: /[ाीई]$/ },
  तुम: { present: /^हो$/, future: /[ोओ]ग[ेी]$/, past: /(े|ए|ीं|ईं)$/ },
  आप: { present: /^हैं$/, future: /(ें|एँ|ों)ग[ेी]$/, past: /(े|ए|ीं|ईं)$/ },
  वह: { present: /^है$/, future: /[ेएो]ग[ाी]$/, past: /[ाीई]$/ },
  हम: { present: /^हैं$/, future: /(ें|एँ|ों)ग[ेी]$/, past: /(े|ए|ीं|ईं)$/ },
  वे: { present: /^हैं$/, future: /(ें|एँ|ों)ग[ेी]$/, past: /(े|ए|ीं|ईं)$/ }
};
// He and She share वह: the verb's gender tells them apart.
const GENDER = { He: /ा$/, She: /[ीई]$/ };

describe('each Hindi sentence', () => {
  test('is Devanagari words with single spaces, ending with the danda', () => {
    for (const record of BANK) {
      assert.match(record.hindi, /^[\u0900-\u0963\u0966-\u097F]+( [\u0900-\u0963\u0966-\u097F]+)*।$/, `#${record.id}`);
      // Nukta letters spelled as one code point would escape the dictionary
      // check and make look-alike duplicates.
      assert.equal(record.hindi, record.hindi.normalize('NFC'), `#${record.id} is not in NFC`);
    }
  });

  test('holds the usual Hindi for its time phrase', () => {
    for (const record of BANK) {
      assert.ok(` ${record.hindi.slice(0, -1)} `.includes(` ${PHRASES[phraseOf(record)][2]} `), `#${record.id} ${record.hindi}`);
    }
  });

  test('has the English subject, and a verb that agrees with it in the right tense', () => {
    for (const record of BANK) {
      const subject = subjectOf(record);
      const words = record.hindi.slice(0, -1).split(' ');
      const [plain, ergative] = PRONOUNS[subject];
      const pronoun = words.find((word) => plain.includes(word) || ergative.includes(word));
      assert.ok(pronoun, `#${record.id} ${record.hindi} lacks the Hindi for "${subject}"`);
      const last = words.at(-1);
      const verb = record.tense === 'present' ? words.at(-2) : last;
      const where = `#${record.id} ${record.english}: ${record.hindi}`;
      if (ergative.includes(pronoun)) {
        assert.equal(record.tense, 'past', where);
        continue;
      }
      assert.match(last, ENDINGS[pronoun][record.tense], where);
      if (record.tense === 'present') assert.match(verb, /त[ाीे]$/, where);
      if (GENDER[subject]) assert.match(verb, GENDER[subject], where);
    }
  });
});
