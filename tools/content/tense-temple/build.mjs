// Builds the Tense Temple question bank, web/data/tense-temple.js, from the
// hand-written tables beside this script: past.txt, present.txt and
// future.txt hold one question a line, "English | Hindi", the English in the
// order the learner builds it (time phrase, subject, the rest). A third field
// of 1 or 2 gives a question that many extra tiles instead of three; long
// sentences get fewer, so that no tile bank grows past ten.
//
// The extra tiles come from the verb: a form that fits another tense (or the
// present form the subject does not take), "will" where the sentence has none,
// and a time word that contradicts the tense. Writing them by rule keeps all
// 450 questions tempting in the same way and never offers a tile that is
// itself part of the answer.
//
// The tiles keep the time-phrase-first order with capitalised subjects; what
// the learner is shown as the answer (`model`) is written as a sentence, in
// the order people say it.
//
// Run: node tools/content/tense-temple/build.mjs

import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { VERBS } from './verbs.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const BANK_PATH = join(here, '..', '..', '..', 'web', 'data', 'tense-temple.js');

export const TENSES = ['past', 'present', 'future'];
export const TIME_PHRASES = {
  past: ['In the morning', 'Yesterday', 'Last week'],
  present: ['Every day', 'Daily', 'Often'],
  future: ['Next week', 'Soon', 'Tomorrow']
};
const SUBJECTS = ['I', 'You', 'He', 'She', 'We', 'They'];
const THIRD_PERSON = new Set(['He', 'She']);

const byForm = { base: new Map(), third: new Map(), past: new Map() };
for (const verb of VERBS) {
  const [base, third, past] = verb;
  byForm.base.set(base, verb);
  byForm.third.set(third, verb);
  byForm.past.set(past, verb);
}

function parseTable(tense) {
  const file = `${tense}.txt`;
  return readFileSync(join(here, file), 'utf8').split('\n').flatMap((line, i) => {
    const text = line.replace(/#.*/, '').trim();
    if (!text) return [];
    const [english, hindi, extra, ...rest] = text.split('|').map((field) => field.trim());
    if (!hindi || rest.length > 0 || (extra !== undefined && !['1', '2'].includes(extra))) {
      throw new Error(`${file}:${i + 1}: expected "English | Hindi" with an optional 1 or 2`);
    }
    return [{ where: `${file}:${i + 1}`, tense, english, hindi, extraTiles: extra ? Number(extra) : 3 }];
  });
}

// The verb is the word right after the subject, or after "will" in the
// future: the tables keep every sentence in that plain order.
function verbOf({ where, tense }, tokens, subjectAt) {
  const subject = tokens[subjectAt];
  if (tense === 'future') {
    if (tokens[subjectAt + 1] !== 'will') throw new Error(`${where}: the future needs "will" after the subject`);
    const verb = byForm.base.get(tokens[subjectAt + 2]);
    if (!verb) throw new Error(`${where}: "${tokens[subjectAt + 2]}" is not a base form in verbs.mjs`);
    return { verb, word: tokens[subjectAt + 2] };
  }
  const form = tense === 'past' ? 'past' : THIRD_PERSON.has(subject) ? 'third' : 'base';
  const verb = byForm[form].get(tokens[subjectAt + 1]);
  if (!verb) throw new Error(`${where}: "${tokens[subjectAt + 1]}" is not a ${form} form in verbs.mjs`);
  return { verb, word: tokens[subjectAt + 1] };
}

function extraTiles(tense, subject, [base, third, past], count, id) {
  const own = THIRD_PERSON.has(subject) ? third : base;
  const other = THIRD_PERSON.has(subject) ? base : third;
  const alternate = id % 2 === 1;
  const pools = {
    past: alternate ? [own, other, 'will'] : [own, 'will', Math.floor(id / 2) % 2 ? 'Tomorrow' : 'Tonight'],
    present: alternate ? [past, other, 'Tomorrow'] : [past, 'will', 'Yesterday'],
    future: alternate ? [past, third, 'Yesterday'] : [past, 'Yesterday', third]
  };
  return pools[tense].slice(0, count);
}

// Time words do not date a sentence by themselves ("often" goes with any
// tense, and कल is both yesterday and tomorrow); the Hindi verb does. The hint
// names that verb form, so it teaches where to look without giving away the
// English: the present's participle with its helping verb, the last word
// otherwise.
function hintFor(tense, hindi) {
  const words = hindi.replace(/।$/, '').split(' ');
  const form = words.slice(tense === 'present' ? -2 : -1).join(' ');
  return `'${form}' is a ${tense} form of the Hindi verb; choose the ${tense} tense and order the words.`;
}

// Where else the time word may stand, naturally: "often" before the verb
// ("I often dream"), "soon" after "will" ("They will soon finish lunch").
const MIDDLE_AFTER = { Often: 0, Soon: 1 };

// The orders a learner may build from the time phrase and the rest of the
// sentence (subject first), the written one first: the time phrase first,
// last, and where it also sits naturally inside the sentence.
function orders(phrase, rest) {
  const found = [`${phrase} ${rest.join(' ')}`, `${rest.join(' ')} ${phrase}`];
  if (phrase in MIDDLE_AFTER) {
    const at = MIDDLE_AFTER[phrase] + 1;
    found.push([...rest.slice(0, at), phrase.toLowerCase(), ...rest.slice(at)].join(' '));
  }
  return found;
}

// The answer as the learner is shown it: written as a sentence, in the order
// people say it ("He cycles daily.", not "Daily He cycles"; "I often dream.").
const SHOWN_ORDER = { Daily: 1, Often: 2 };

function modelSentence(phrase, rest) {
  const [subject, ...more] = rest;
  const sentence = orders(phrase, [subject === 'I' ? subject : subject.toLowerCase(), ...more])[SHOWN_ORDER[phrase] ?? 0]
    .replace(new RegExp(`(.) ${phrase}$`), (_, before) => `${before} ${phrase.toLowerCase()}`);
  return `${sentence.charAt(0).toUpperCase()}${sentence.slice(1)}.`;
}

function buildRecord(row, id) {
  const { where, tense, english, hindi } = row;
  const tokens = english.split(' ');
  const phrase = TIME_PHRASES[tense].find((p) => english.startsWith(`${p} `));
  if (!phrase) throw new Error(`${where}: starts with none of the ${tense} time phrases`);
  const subjectAt = phrase.split(' ').length;
  if (!SUBJECTS.includes(tokens[subjectAt])) throw new Error(`${where}: "${tokens[subjectAt]}" is not a subject`);
  const { verb } = verbOf(row, tokens, subjectAt);
  const distractors = extraTiles(tense, tokens[subjectAt], verb, row.extraTiles, id);
  const lower = new Set(tokens.map((token) => token.toLowerCase()));
  const clash = distractors.find((tile) => lower.has(tile.toLowerCase()));
  if (clash) throw new Error(`${where}: the extra tile "${clash}" is also a word of the sentence`);
  // "read" is its own past: a verb like it would give two identical tiles.
  if (new Set(distractors).size !== distractors.length) throw new Error(`${where}: two extra tiles are the same word`);
  const rest = tokens.slice(subjectAt);
  return {
    id,
    hindi,
    tense,
    tokens,
    distractors,
    hint: hintFor(tense, hindi),
    english,
    accept: orders(phrase, rest),
    model: modelSentence(phrase, rest)
  };
}

export function buildBank() {
  return TENSES.flatMap(parseTable).map((row, i) => buildRecord(row, i + 1));
}

export function bankScript(bank) {
  return [
    '// Tense Temple questions: a Hindi sentence, its English translation as word',
    '// tiles in time-phrase-first order, extra tiles that tempt a wrong tense, the',
    '// tense, every natural order accepted and the answer as the learner is shown',
    '// it. Built by tools/content/tense-temple/build.mjs from the tables',
    '// beside it: edit those and build again rather than editing this file.',
    'var TENSE_TEMPLE_QUESTIONS = [',
    bank.map((record) => `  ${JSON.stringify(record)}`).join(',\n'),
    '];',
    ''
  ].join('\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const bank = buildBank();
  writeFileSync(BANK_PATH, bankScript(bank));
  console.log(`Wrote ${bank.length} questions to ${BANK_PATH}`);
}
