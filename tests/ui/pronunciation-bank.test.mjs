import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi } from './support/load-ui.mjs';

const window = loadUi({ scripts: ['app/practice/pronunciation-bank.js'] });
// The bank lives in the jsdom window; copy it into this realm so deepEqual compares values only.
const plain = (value) => JSON.parse(JSON.stringify(value));
const WORDS = plain(window.PRONUNCIATION_WORDS);
const DETAILS = plain(window.PHONEME_DETAILS);

const SOUNDS = ['sh', 'th', 'r', 'l', 'v', 'w', 's', 'ch', 'long_e', 'short_a'];
const LEVELS = ['1', '2', '3', '4', '5', '6', '7'];
// The letters the practice screen highlights for each sound; the vowel
// contrasts show their words plain.
const HIGHLIGHT = { sh: /sh/g, th: /th/g, r: /r/g, l: /l/g, v: /v/g, w: /w/g, s: /s|z/g, ch: /ch|j|ge|dge/g };

const entries = SOUNDS.flatMap((sound) => LEVELS.flatMap((level) =>
  (WORDS[sound]?.[level] ?? []).map((entry) => ({ sound, level: Number(level), entry }))));
const words = (entry) => entry.split(' ');

describe('practice lists', () => {
  test('ten sounds, seven levels, ten entries a level', () => {
    assert.deepEqual(Object.keys(WORDS), SOUNDS);
    for (const sound of SOUNDS) {
      assert.deepEqual(Object.keys(WORDS[sound]), LEVELS, `${sound} levels`);
      for (const level of LEVELS) assert.equal(WORDS[sound][level].length, 10, `${sound} level ${level}`);
    }
  });

  test('entries grow from short words to short phrases', () => {
    for (const { sound, level, entry } of entries) {
      const where = `${sound} level ${level}: "${entry}"`;
      assert.match(entry, /^[a-z]+( [a-z]+)*$/, `${where} is not lower-case letters and single spaces`);
      const count = words(entry).length;
      if (level < 7) assert.equal(count, 1, `${where} is not one word`);
      else assert.ok(count >= 2 && count <= 4, `${where} is not a phrase of two to four words`);
      if (level === 1) assert.ok(entry.length <= 4, `${where} is longer than four letters`);
      if (level === 6) assert.ok(entry.length >= 9, `${where} is shorter than nine letters`);
    }
  });

  test('no sound lists an entry twice', () => {
    for (const sound of SOUNDS) {
      const seen = new Set();
      for (const { entry } of entries.filter((item) => item.sound === sound)) {
        assert.ok(!seen.has(entry), `${sound} repeats "${entry}"`);
        seen.add(entry);
      }
    }
  });

  test('every entry spells the sound it drills, and a phrase spells it at least three times', () => {
    for (const { sound, level, entry } of entries.filter((item) => HIGHLIGHT[item.sound])) {
      const found = entry.match(HIGHLIGHT[sound])?.length ?? 0;
      assert.ok(found >= (level === 7 ? 3 : 1), `${sound} level ${level}: "${entry}" highlights ${found} times`);
    }
  });

  test('CH/J starts with J words', () => {
    for (const entry of WORDS.ch[1]) assert.match(entry, /^j/, `"${entry}"`);
  });

  test('long and short I begin with minimal pairs spelled ee and i', () => {
    const level = WORDS.long_e[2];
    for (const entry of level) {
      const partners = [...entry.matchAll(/ee|i/g)].map((match) =>
        entry.slice(0, match.index) + (match[0] === 'ee' ? 'i' : 'ee') + entry.slice(match.index + match[0].length));
      assert.ok(partners.some((partner) => level.includes(partner)), `"${entry}" has no partner in level 2`);
    }
  });
});

describe('sound explanations', () => {
  const CARDS = {
    sh: ['ʃ', 'SH Sound'], th: ['θ/ð', 'TH Sounds'], r: ['r', 'R Sound'], l: ['l', 'L Sound'],
    v: ['v', 'V Sound'], w: ['w', 'W Sound'], s: ['s/z', 'S/Z Sounds'], ch: ['tʃ/dʒ', 'CH/J Sounds']
  };

  test('one record for each consonant sound, none for the vowel contrasts', () => {
    assert.deepEqual(Object.keys(DETAILS), Object.keys(CARDS));
    for (const [sound, [symbol, name]] of Object.entries(CARDS)) {
      assert.equal(DETAILS[sound].symbol, symbol, `${sound} symbol`);
      assert.equal(DETAILS[sound].name, name, `${sound} name`);
    }
  });

  test('each record has its texts at their lengths', () => {
    const lines = (list) => Array.isArray(list) && list.every((line) => typeof line === 'string' && line.trim() && !line.includes('\n'));
    for (const [sound, detail] of Object.entries(DETAILS)) {
      for (const field of ['simple', 'whatItIs']) {
        assert.ok(typeof detail[field] === 'string' && detail[field].trim(), `${sound}.${field} is empty`);
        assert.doesNotMatch(detail[field], /\n/, `${sound}.${field} breaks a line`);
      }
      for (const field of ['commonMistakes', 'howToMake', 'practiceWords', 'practiceSentences']) {
        assert.ok(lines(detail[field]), `${sound}.${field} is not a list of single lines`);
      }
      assert.equal(detail.commonMistakes.length, 3, `${sound} mistakes`);
      assert.ok(detail.howToMake.length >= 4 && detail.howToMake.length <= 5, `${sound} steps`);
      assert.ok(detail.practiceWords.length >= 6 && detail.practiceWords.length <= 8, `${sound} practice words`);
      assert.equal(detail.practiceSentences.length, 2, `${sound} practice sentences`);
    }
  });

  test('practice words are single words that spell their sound', () => {
    for (const [sound, detail] of Object.entries(DETAILS)) {
      for (const word of detail.practiceWords) {
        assert.match(word, /^[a-z]+$/, `${sound}: "${word}"`);
        assert.match(word, new RegExp(HIGHLIGHT[sound].source), `${sound}: "${word}" does not spell the sound`);
      }
    }
  });
});
