import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi } from './support/load-ui.mjs';

const window = loadUi({ scripts: ['app/practice/vocabulary-bank.js'] });
// The bank lives in the jsdom window; copy it into this realm so deepEqual compares values only.
const plain = (value) => JSON.parse(JSON.stringify(value));
const ROOTS = plain(window.ROOT_WORDS);
const WORD_ROOTS = plain(window.VOCAB_WORD_ROOTS);
const SAME_MEANINGS = plain(window.VOCAB_SAME_MEANINGS);

// Root, origin and meaning of every record, in order: the level tests and
// locks work on positions, so a record that moves or changes shows up here.
const RECORDS = [
  ['-oid', 'Greek', 'resembling, like'],
  ['-graph', 'Greek', 'to write, writing'],
  ['-phon', 'Greek', 'sound, voice'],
  ['-scope', 'Greek', 'to see, to observe'],
  ['-port', 'Latin', 'to carry'],
  ['-dict', 'Latin', 'to say, to speak'],
  ['-vis/-vid', 'Latin', 'to see'],
  ['-rupt', 'Latin', 'to break'],
  ['-struct', 'Latin', 'to build'],
  ['-bio', 'Greek', 'life'],
  ['-chron', 'Greek', 'time'],
  ['-morph', 'Greek', 'form, shape'],
  ['-path', 'Greek', 'feeling, suffering'],
  ['-cred', 'Latin', 'to believe'],
  ['-spec/-spect', 'Latin', 'to look'],
  ['-mit/-miss', 'Latin', 'to send'],
  ['-vert/-vers', 'Latin', 'to turn'],
  ['-duc/-duct', 'Latin', 'to lead'],
  ['-auto', 'Greek', 'self'],
  ['-terra', 'Latin', 'earth, land'],
  ['-aqua', 'Latin', 'water'],
  ['-tele', 'Greek', 'far, distant'],
  ['-micro', 'Greek', 'small'],
  ['-dent', 'Latin', 'tooth'],
  ['-ped/-pod', 'Latin/Greek', 'foot'],
  ['-photo', 'Greek', 'light'],
  ['-aud', 'Latin', 'to hear'],
  ['-scrib/-script', 'Latin', 'to write'],
  ['-ject', 'Latin', 'to throw'],
  ['-bene', 'Latin', 'good, well'],
  ['-mal', 'Latin', 'bad, evil'],
  ['-anthrop', 'Greek', 'human, mankind'],
  ['-hydro', 'Greek', 'water'],
  ['-psych', 'Greek', 'mind, soul'],
  ['-cracy/-crat', 'Greek', 'rule, power'],
  ['-log/-logue', 'Greek', 'word, study']
];

const rootNames = ROOTS.map((record) => record.root);
const allWords = [...new Set(ROOTS.flatMap((record) => record.words))];

describe('root records', () => {
  test('thirty-six roots with their origins and meanings, in order', () => {
    assert.deepEqual(ROOTS.map(({ root, origin, meaning }) => [root, origin, meaning]), RECORDS);
  });

  test('each root lists five different words', () => {
    for (const { root, words } of ROOTS) {
      assert.equal(words.length, 5, `${root} word count`);
      assert.equal(new Set(words).size, 5, `${root} repeats a word`);
      for (const word of words) assert.match(word, /^[A-Za-z]+$/, `${root}: "${word}"`);
    }
  });

  test('-oid teaches cuboid, not void, which has nothing to do with it', () => {
    assert.deepEqual(ROOTS[0].words, ['android', 'humanoid', 'asteroid', 'cuboid', 'paranoid']);
    assert.ok(!allWords.includes('void'));
  });
});

describe('the roots each word is built on', () => {
  test('every word has an entry, and no entry names a word that is not taught', () => {
    assert.deepEqual(Object.keys(WORD_ROOTS).sort(), [...allWords].sort());
  });

  test('each entry names known roots once each, the listed ones among them', () => {
    for (const [word, roots] of Object.entries(WORD_ROOTS)) {
      assert.equal(new Set(roots).size, roots.length, `${word} names a root twice`);
      for (const root of roots) assert.ok(rootNames.includes(root), `${word}: unknown root ${root}`);
    }
    for (const { root, words } of ROOTS) {
      for (const word of words) assert.ok(WORD_ROOTS[word].includes(root), `${word} lacks ${root}, the root it is listed under`);
    }
  });

  test('a root named for a word shows in its spelling, unless the spelling hides it', () => {
    // The first three letters of one of the root's forms ("-vis/-vid": vis or
    // vid) must appear in the word. microbe carries -bio from the Greek for
    // life, though its spelling lost the letters.
    const HIDDEN = { microbe: ['-bio'] };
    for (const [word, roots] of Object.entries(WORD_ROOTS)) {
      for (const root of roots) {
        if (HIDDEN[word]?.includes(root)) continue;
        const stems = root.split('/').map((form) => form.replace(/^-/, '').slice(0, 3));
        assert.ok(stems.some((stem) => word.toLowerCase().includes(stem)), `${word} does not show ${root}`);
      }
    }
  });

  test('words made from more than one root carry all of them', () => {
    const CASES = {
      biography: ['-bio', '-graph'],
      telepathy: ['-path', '-tele'],
      aqueduct: ['-aqua', '-duc/-duct'],
      psychology: ['-log/-logue', '-psych'],
      anthropology: ['-anthrop', '-log/-logue'],
      autobiography: ['-auto', '-bio', '-graph'],
      telephone: ['-phon', '-tele'],
      microscope: ['-micro', '-scope'],
      microbe: ['-bio', '-micro'],
      photograph: ['-graph', '-photo'],
      television: ['-tele', '-vis/-vid'],
      anthropoid: ['-anthrop', '-oid'],
      psychopath: ['-path', '-psych'],
      morphology: ['-log/-logue', '-morph'],
      chronological: ['-chron', '-log/-logue'],
      anthropomorphic: ['-anthrop', '-morph'],
      autocrat: ['-auto', '-cracy/-crat'],
      telegram: ['-tele']
    };
    for (const [word, roots] of Object.entries(CASES)) assert.deepEqual([...WORD_ROOTS[word]].sort(), roots, word);
  });
});

describe('roots that mean the same', () => {
  test('groups name two or more known roots, each root in one group at most', () => {
    const seen = new Set();
    for (const group of SAME_MEANINGS) {
      assert.ok(group.length >= 2, `${group} is not a group`);
      for (const root of group) {
        assert.ok(rootNames.includes(root), `unknown root ${root}`);
        assert.ok(!seen.has(root), `${root} is in two groups`);
        seen.add(root);
      }
    }
  });

  test('the roots for seeing, writing, water and form are grouped', () => {
    const together = (...roots) => SAME_MEANINGS.some((group) => roots.every((root) => group.includes(root)));
    assert.ok(together('-scope', '-vis/-vid'), 'to see');
    assert.ok(together('-graph', '-scrib/-script'), 'to write');
    assert.ok(together('-aqua', '-hydro'), 'water');
    assert.ok(together('-oid', '-morph'), 'form: what "resembling" a thing means');
  });
});
