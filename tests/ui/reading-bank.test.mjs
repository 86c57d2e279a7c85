import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi } from './support/load-ui.mjs';

const bank = loadUi({ scripts: ['app/practice/reading-bank.js'] }).READING_PASSAGES_DATA;

// Word counts as the reading test counts them, in bank order: a passage's
// position is its identity for level locks, so an edit that shifts or resizes a
// text shows up here.
const WORD_COUNTS = {
  easy: [83, 67, 67, 70, 68],
  medium: [113, 87, 86, 91, 83],
  hard: [1357, 1192, 1224]
};

const words = (text) => text.trim().split(/\s+/).length;
const hyphenated = (text) => text.match(/[A-Za-z]+(?:-[A-Za-z]+)+/g) ?? [];
// The bank lives in the jsdom window; copy its arrays into this realm so deepEqual compares values only.
const levels = Object.fromEntries(Object.entries(bank).map(([level, texts]) => [level, [...texts]]));
const all = Object.entries(levels).flatMap(([level, texts]) => texts.map((text, i) => [`${level}[${i}]`, text]));

test('each difficulty holds its passages, in order, at their word counts', () => {
  assert.deepEqual(Object.keys(levels), Object.keys(WORD_COUNTS));
  for (const [level, counts] of Object.entries(WORD_COUNTS)) {
    assert.deepEqual(levels[level].map(words), counts, `${level} word counts`);
  }
});

test('passages are plain text a learner can read aloud', () => {
  for (const [where, text] of all) {
    // Printable ASCII only: no curly quotes, dashes, ellipses or accented letters.
    assert.match(text, /^[\x20-\x7e\n]+$/, `${where} has a character outside plain ASCII`);
    assert.doesNotMatch(text, /[0-9]/, `${where} has a digit; numbers are written as words`);
    assert.doesNotMatch(text, /[^A-Za-z]-|-[^A-Za-z]|^-|-$/, `${where} uses a hyphen other than inside a word`);
    assert.equal((text.match(/"/g) ?? []).length % 2, 0, `${where} has an unclosed quotation`);
    // Paragraphs are split by exactly one blank line; nothing else but single spaces.
    assert.equal(text, text.trim(), `${where} has leading or trailing white space`);
    assert.doesNotMatch(text, /[ \t]{2}|[ \t]\n|\n[ \t]|\n{3}|(?<!\n)\n(?!\n)/, `${where} has stray white space`);
  }
});

test('hyphenated words appear only where the levels call for them', () => {
  for (const [i, text] of levels.easy.entries()) {
    assert.deepEqual(hyphenated(text), [], `easy[${i}]`);
  }
  assert.equal(levels.medium.filter((text) => hyphenated(text).length > 0).length, 3, 'medium passages with hyphens');
  for (const [i, text] of levels.hard.entries()) {
    assert.ok(new Set(hyphenated(text)).size >= 3, `hard[${i}] has fewer than three hyphenated words`);
  }
});

test('no text is repeated', () => {
  assert.equal(new Set(all.map(([, text]) => text)).size, all.length, 'a passage appears twice');
  for (const [i, story] of levels.hard.entries()) {
    const seen = new Set();
    // Titles keep their full stop ("Mr."), so they must not end a sentence.
    const sentences = story.replace(/\b(Mrs?|Dr)\./g, '$1').split(/(?<=[.?!]"?)\s+/);
    for (const sentence of sentences) {
      const key = sentence.toLowerCase();
      assert.ok(!seen.has(key), `hard[${i}] repeats "${sentence}"`);
      seen.add(key);
    }
  }
});
