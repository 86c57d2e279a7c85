import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { loadUi } from './support/load-ui.mjs';
import { bankPath, buildBank } from '../../tools/content/spelling-swamp/build.mjs';

// The bank lives in the jsdom window; copy it into this realm so deepEqual compares values only.
const plain = (value) => JSON.parse(JSON.stringify(value));
const BANK = plain(loadUi({ scripts: ['data/spelling-swamp.js'] }).SPELLING_SWAMP_QUESTIONS);

const GROUP_COUNTS = {
  'to/too/two': 58, 'where/wear/were': 50, "their/there/they're": 43, 'hear/here': 41, "your/you're": 41,
  "its/it's": 40, 'no/know': 34, 'then/than': 34, 'buy/by/bye': 27, 'meat/meet': 26, 'weak/week': 20,
  'write/right': 19, 'new/knew': 19, 'see/sea': 19, 'accept/except': 18, 'ate/eight': 18, 'great/grate': 18,
  'lose/loose': 18, 'weather/whether': 18,
  'road/rode': 11, 'stationary/stationery': 11, 'would/wood': 11, 'aloud/allowed': 11, 'won/one': 11,
  'whole/hole': 11, 'fair/fare': 11, 'made/maid': 11, 'blew/blue': 11, 'through/threw': 11, 'peace/piece': 11,
  'sun/son': 11, 'bored/board': 11, 'past/passed': 11, 'scene/seen': 11, 'some/sum': 11, 'role/roll': 11,
  'our/hour': 11, 'flew/flu': 11, 'knows/nose': 11, 'quiet/quite': 11,
  'hi/high': 10, 'poor/pour/pore': 5, 'site/sight/cite': 5,
  'heal/heel': 4, 'affect/effect': 4, 'cell/sell': 4, 'advice/advise': 4, 'pair/pear': 4, 'farther/further': 4,
  'desert/dessert': 4, 'flour/flower': 4, 'brake/break': 4, 'mail/male': 4, 'plane/plain': 4, 'sole/soul': 4,
  'principal/principle': 4, 'die/dye': 4, 'tail/tale': 4, 'bare/bear': 4, 'compliment/complement': 4,
  'waste/waist': 4, 'steel/steal': 4
};

// The only groups that offer a misspelling, and the one each offers.
const MISSPELLINGS = { "their/there/they're": 'thier', "your/you're": 'youre', "its/it's": "its'" };

const tally = (values) => values.reduce((counts, value) => ({ ...counts, [value]: (counts[value] ?? 0) + 1 }), {});
const sentence = (record) => record.before + record.answer + record.after;
const where = (record) => `#${record.id} "${sentence(record)}"`;

describe('bank shape', () => {
  test('888 records with ids 1 to 888 in order', () => {
    assert.deepEqual(BANK.map((record) => record.id), Array.from({ length: 888 }, (_, i) => i + 1));
  });

  test('the 62 groups at their counts', () => {
    assert.equal(Object.keys(GROUP_COUNTS).length, 62);
    assert.deepEqual(tally(BANK.map((record) => record.group)), GROUP_COUNTS);
  });

  test('option counts, sentence endings and blanks that open the sentence', () => {
    assert.deepEqual(tally(BANK.map((record) => record.options.length)), { 2: 619, 3: 226, 4: 43 });
    assert.deepEqual(tally(BANK.map((record) => record.after.at(-1))), { '.': 803, '?': 85 });
    assert.equal(BANK.filter((record) => record.before === '').length, 33);
  });

  test('the committed bank is what the generator writes from its tables', () => {
    assert.equal(readFileSync(bankPath, 'utf8'), buildBank());
  });
});

describe('options and answers', () => {
  test("options are the group's words in order, then its misspelling where it has one", () => {
    for (const record of BANK) {
      const misspelling = MISSPELLINGS[record.group];
      const expected = [...record.group.split('/'), ...(misspelling ? [misspelling] : [])];
      assert.deepEqual(record.options, expected, where(record));
    }
  });

  test('the answer is a real word of the group, never the misspelling', () => {
    for (const record of BANK) {
      assert.ok(record.group.split('/').includes(record.answer), where(record));
    }
  });

  test('every misspelling group has at least one record answered by each of its words', () => {
    for (const group of Object.keys(MISSPELLINGS)) {
      const answers = new Set(BANK.filter((record) => record.group === group).map((record) => record.answer));
      assert.deepEqual([...answers].sort(), group.split('/').sort(), group);
    }
  });
});

describe('meanings and hints', () => {
  test('a meaning for every real option and none for a misspelling, the same in every record of a group', () => {
    const byGroup = new Map();
    for (const record of BANK) {
      assert.deepEqual(Object.keys(record.meanings).sort(), record.group.split('/').sort(), where(record));
      for (const [word, meaning] of Object.entries(record.meanings)) {
        // The hint adds its own full stop, so a meaning ends without one.
        assert.match(meaning, /^[a-z(].*[^.\s]$/, `${where(record)}: meaning of ${word}`);
      }
      if (!byGroup.has(record.group)) byGroup.set(record.group, record.meanings);
      assert.deepEqual(record.meanings, byGroup.get(record.group), where(record));
    }
  });

  test("the hint is \"'{answer}' means: {meaning}.\"", () => {
    for (const record of BANK) {
      assert.equal(record.hint, `'${record.answer}' means: ${record.meanings[record.answer]}.`, where(record));
    }
  });
});

describe('sentences', () => {
  // Text before the blank ends in one space; text after it starts with one
  // space, or with punctuation that sits directly after the word ("over there,").
  test('the text around the blank is spaced as one sentence', () => {
    for (const record of BANK) {
      assert.match(record.before, /^$|^[A-Z]\S*( \S+)* $/, `${where(record)}: before`);
      assert.match(record.after, /^(?: (?=\S)|(?=[,;.?]))(?:\S| (?=\S))*[.?]$/, `${where(record)}: after`);
      assert.match(sentence(record), /^[\x20-\x7e]+$/, `${where(record)} has a character outside plain ASCII`);
      assert.doesNotMatch(sentence(record), /[[\]_]/, `${where(record)} keeps a marker of the blank`);
    }
  });

  test('no sentence is repeated', () => {
    const seen = new Map();
    for (const record of BANK) {
      const key = sentence(record).toLowerCase();
      assert.ok(!seen.has(key), `${where(record)} repeats #${seen.get(key)}`);
      seen.set(key, record.id);
    }
  });
});
