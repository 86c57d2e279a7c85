import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi } from './support/load-ui.mjs';

const window = loadUi({ scripts: ['app/practice/accent-bank.js'] });
// The bank lives in the jsdom window; copy it into this realm so deepEqual compares values only.
const plain = (value) => JSON.parse(JSON.stringify(value));
const PASSAGES = plain(window.READING_PASSAGES);
const GROUPS = plain(window.SOUND_GROUP_DETAILS);
const FLAGS = plain(window.PATTERN_FLAG_DETAILS);

const words = (text) => text.trim().split(/\s+/);
// A sentence ends at a full stop, question or exclamation mark followed by a
// space or the end of the passage; the bank has no titles such as "Mr.".
const sentences = (text) => text.split(/(?<=[.?!])\s+/);
const isPangram = (text) => [...'abcdefghijklmnopqrstuvwxyz'].every((letter) => text.toLowerCase().includes(letter));
const isText = (value) => typeof value === 'string' && value.trim() !== '' && !value.includes('\n');
const isLines = (list) => Array.isArray(list) && list.every(isText);

describe('reading passages', () => {
  test('fifteen passages of two or three sentences and eighteen to thirty-one words', () => {
    assert.equal(PASSAGES.length, 15);
    for (const [i, text] of PASSAGES.entries()) {
      const count = words(text).length;
      assert.ok(count >= 18 && count <= 31, `passage ${i} has ${count} words`);
      const parts = sentences(text);
      assert.ok(parts.length >= 2 && parts.length <= 3, `passage ${i} has ${parts.length} sentences`);
      for (const sentence of parts) assert.match(sentence, /^[A-Z].*[.?!]$/, `passage ${i}: "${sentence}"`);
    }
  });

  test('passages are plain text, read one way only', () => {
    for (const [i, text] of PASSAGES.entries()) {
      // The screen wraps a passage in double quotation marks, so it has none of its own.
      assert.match(text, /^[A-Za-z ,.?!';:-]+$/, `passage ${i} has a digit, a quotation mark or a character outside plain ASCII`);
      assert.doesNotMatch(text, /\s{2}|^\s|\s$/, `passage ${i} has stray white space`);
    }
  });

  test('exactly one passage uses every letter of the alphabet', () => {
    assert.equal(PASSAGES.filter(isPangram).length, 1);
  });

  test('no passage appears twice', () => {
    assert.equal(new Set(PASSAGES.map((text) => text.toLowerCase())).size, PASSAGES.length);
  });
});

describe('sound-group explanations', () => {
  // The letters that spell each group's sounds ("price" spells its S with a
  // soft C).
  const SPELLINGS = { 'S / Z': /s|z|c[eiy]/, 'SH / CH': /sh|ch|j/, 'TH': /th/, 'Plosives': /[pbtdkg]|c/ };

  test('one entry for each bar, in display order, with its texts at their lengths', () => {
    assert.deepEqual(Object.keys(GROUPS), Object.keys(SPELLINGS));
    for (const [label, detail] of Object.entries(GROUPS)) {
      for (const field of ['simple', 'whatHappened', 'whyItMatters']) assert.ok(isText(detail[field]), `${label}.${field}`);
      assert.ok(isLines(detail.howToImprove), `${label}.howToImprove`);
      assert.ok(detail.howToImprove.length >= 4 && detail.howToImprove.length <= 5, `${label} has ${detail.howToImprove.length} tips`);
      assert.equal(detail.exampleWords.length, 6, `${label} example words`);
    }
  });

  test('example words are distinct single words that spell their group\'s sounds', () => {
    for (const [label, detail] of Object.entries(GROUPS)) {
      assert.equal(new Set(detail.exampleWords).size, 6, `${label} repeats an example word`);
      for (const word of detail.exampleWords) {
        assert.match(word, /^[a-z]+$/, `${label}: "${word}"`);
        assert.match(word, SPELLINGS[label], `${label}: "${word}" does not spell the sound`);
      }
    }
  });
});

describe('pattern flag explanations', () => {
  const ICONS = {
    'End sounds dropped': '⚠️',
    'Vowel length inconsistent': '⚠️',
    'Stable pitch control': '🔹',
    'Good word boundaries': '🔹'
  };

  test('one entry for each flag the scoring raises, problems marked apart from strengths', () => {
    assert.deepEqual(Object.fromEntries(Object.entries(FLAGS).map(([flag, detail]) => [flag, detail.icon])), ICONS);
  });

  test('each entry has its texts and two or three tips', () => {
    for (const [flag, detail] of Object.entries(FLAGS)) {
      for (const field of ['simple', 'explanation', 'example']) assert.ok(isText(detail[field]), `${flag}.${field}`);
      assert.ok(isLines(detail.tips), `${flag}.tips`);
      assert.ok(detail.tips.length >= 2 && detail.tips.length <= 3, `${flag} has ${detail.tips.length} tips`);
    }
  });
});
