import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi } from './support/load-ui.mjs';

const window = loadUi({ scripts: ['app/practice/drill-text.js', 'app/practice/twister-bank.js'] });
// The bank lives in the jsdom window; copy it into this realm so deepEqual compares values only.
const plain = (value) => JSON.parse(JSON.stringify(value));
const TWISTERS = plain(window.TONGUE_TWISTERS);
const METRICS = plain(window.TWISTER_METRIC_DETAILS);
// Counted as the lab scores them, so a changed text shows up as a changed count.
const tokens = (text) => plain(window.tokenizeWords(text));

// Words per twister, in list order. Statistics are kept per id, so a text that
// moves to another id, or changes, shows here.
const TOKEN_COUNTS = {
  easy: [4, 3, 4, 4, 4, 3, 2, 4, 3, 4],
  medium: [6, 10, 8, 4, 5, 7, 7, 10, 8, 5],
  hard: [7, 6, 10, 9, 4, 9, 5, 11, 14, 9]
};

describe('tongue twisters', () => {
  test('ten twisters a difficulty, with ids in order', () => {
    assert.deepEqual(Object.keys(TWISTERS), ['easy', 'medium', 'hard']);
    for (const [difficulty, prefix] of [['easy', 'e'], ['medium', 'm'], ['hard', 'h']]) {
      assert.deepEqual(TWISTERS[difficulty].map((twister) => twister.id),
        Array.from({ length: 10 }, (_, i) => `${prefix}${i + 1}`), difficulty);
    }
  });

  test('each twister has its word count', () => {
    for (const [difficulty, counts] of Object.entries(TOKEN_COUNTS)) {
      assert.deepEqual(TWISTERS[difficulty].map((twister) => tokens(twister.text).length), counts, difficulty);
    }
    const byId = Object.fromEntries(Object.values(TWISTERS).flat().map((twister) => [twister.id, twister]));
    assert.deepEqual(tokens(byId.h2.text), ['pad', 'kid', 'poured', 'curd', 'pulled', 'cod']);
    assert.equal(tokens(byId.m3.text).length, 8);
  });

  test('texts are plain and focus labels are sound chips', () => {
    for (const twister of Object.values(TWISTERS).flat()) {
      assert.match(twister.text, /^[A-Z][A-Za-z ,'-]*[a-z]$/, `${twister.id} text`);
      assert.doesNotMatch(twister.text, / {2}|,\S/, `${twister.id} spacing`);
      assert.ok(twister.focus.length >= 1 && twister.focus.length <= 3, `${twister.id} focus count`);
      for (const label of twister.focus) assert.match(label, /^[A-Z]{1,2}$/, `${twister.id} focus "${label}"`);
      assert.equal(new Set(twister.focus).size, twister.focus.length, `${twister.id} repeats a focus label`);
    }
  });
});

describe('metric explanations', () => {
  const CARDS = {
    accuracy: ['🎯', 'Accuracy', 'How correctly you pronounced each sound'],
    consistency: ['📈', 'Consistency', 'How steady your pronunciation stays across attempts'],
    improvement: ['📊', 'Improvement', 'How much you got better from attempt 1 to attempt 5']
  };

  test('one record for each result card, with its icon, name and summary', () => {
    assert.deepEqual(Object.keys(METRICS), Object.keys(CARDS));
    for (const [metric, [icon, name, simple]] of Object.entries(CARDS)) {
      assert.deepEqual([METRICS[metric].icon, METRICS[metric].name, METRICS[metric].simple], [icon, name, simple], metric);
    }
  });

  test('each record has its texts at their lengths', () => {
    for (const [metric, detail] of Object.entries(METRICS)) {
      assert.ok(typeof detail.explanation === 'string' && detail.explanation.trim(), `${metric} explanation`);
      assert.doesNotMatch(detail.explanation, /\n/, `${metric} explanation breaks a line`);
      for (const [field, length] of [['whatAffectsIt', 3], ['howToImprove', 4]]) {
        assert.equal(detail[field].length, length, `${metric}.${field}`);
        for (const line of detail[field]) {
          assert.ok(typeof line === 'string' && line.trim() && !line.includes('\n'), `${metric}.${field}: "${line}"`);
        }
      }
    }
  });
});
