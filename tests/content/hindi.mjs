// Checks every Hindi word the learner reads against the hi_IN hunspell word
// list. Each bank is a plain browser script that defines its data as globals;
// each global is a bank here, run in a bare vm context, its texts are pulled
// out, and their Devanagari words go to hunspell in one call per bank. Words
// hunspell does not know fail the check unless a person has reviewed them into
// hindi-exceptions.txt.
// Run from anywhere: node tests/content/hindi.mjs

import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const webRoot = join(here, '..', '..', 'web');
const dictionaryRoot = '/usr/share/hunspell';

// A bank's `texts` turns its global into [where, text] pairs, `where` naming
// the text in the report. Later banks are added here.
const BANKS = [
  {
    script: 'data/tense-temple.js',
    global: 'TENSE_TEMPLE_QUESTIONS',
    texts: (data) => data.map((record) => [`[id ${record.id}].hindi`, record.hindi])
  },
  {
    // The Hindi help: lesson paragraphs, common mistakes, explanations and hints.
    script: 'data/grammar-grandmaster.js',
    global: 'GRAMMAR_GRANDMASTER',
    texts: (data) => data.sections.flatMap((section) => [
      ...section.topics.flatMap(({ id, lesson }) => [
        ...lesson.blocks.map((block, i) => [` ${id} lesson.blocks[${i}].hi`, block.hi]),
        ...lesson.mistakes.map((mistake, i) => [` ${id} lesson.mistakes[${i}].hi`, mistake.hi])
      ]),
      ...[...section.topics.flatMap((topic) => topic.practice), ...section.finalTest.questions].flatMap((q) => [
        [` ${q.id} explain.hi`, q.explain.hi],
        [` ${q.id} hint.hi`, q.hint.hi]
      ])
    ])
  }
];

function loadExceptions() {
  const words = new Set();
  for (const line of readFileSync(join(here, 'hindi-exceptions.txt'), 'utf8').split('\n')) {
    const word = line.replace(/#.*/, '').trim();
    if (word) words.add(word);
  }
  return words;
}

// Runs of Devanagari letters and signs; the danda and the double danda end a
// sentence and are not part of any word.
function wordsOf(text) {
  return text.match(/[\u0900-\u0963\u0966-\u097F]+/g) ?? [];
}

// The packaged affix file declares no word characters, so hunspell would cut
// "गया" at its vowel sign and check "गय". A copy of the dictionary with the
// vowel signs, nasal marks, nukta and virama declared as word characters keeps
// every word whole.
function wholeWordDictionary() {
  const dir = mkdtempSync(join(tmpdir(), 'voxwell-hi-'));
  copyFileSync(join(dictionaryRoot, 'hi_IN.dic'), join(dir, 'hi_IN.dic'));
  const affix = readFileSync(join(dictionaryRoot, 'hi_IN.aff'), 'utf8');
  writeFileSync(join(dir, 'hi_IN.aff'), `${affix.trimEnd()}\nWORDCHARS ँंःऺऻ़ािीुूृॄॅॆेैॉॊोौ्ॎॏॕॖॗॢॣ\n`);
  return dir;
}

function unknownWords(dictionary, words) {
  const run = spawnSync('hunspell', ['-d', join(dictionary, 'hi_IN'), '-l'], {
    input: words.join('\n') + '\n',
    encoding: 'utf8',
    env: { ...process.env, LC_ALL: 'C.UTF-8' }
  });
  if (run.error) throw new Error(`cannot run hunspell: ${run.error.message}`);
  if (run.status !== 0) throw new Error(`hunspell failed: ${run.stderr}`);
  return new Set(run.stdout.split('\n').filter(Boolean));
}

// A hunspell that skipped Devanagari, or cut words apart, would pass every
// bank; make sure it rejects a made-up word and accepts whole real ones.
function assertChecksWholeWords(dictionary) {
  const unknown = [...unknownWords(dictionary, ['गया', 'हफ़्ते', 'जाएँगे', 'गयाक्ष'])];
  if (unknown.join(' ') !== 'गयाक्ष') {
    throw new Error(`hunspell hi_IN does not check whole Devanagari words (it flagged: ${unknown.join(' ') || 'nothing'})`);
  }
}

function checkBank(dictionary, bank, exceptions) {
  const context = {};
  vm.runInNewContext(readFileSync(join(webRoot, bank.script), 'utf8'), context, { filename: bank.script });
  const data = context[bank.global];
  if (!data) throw new Error(`${bank.script} does not define ${bank.global}`);
  const texts = bank.texts(data);
  if (texts.length === 0) throw new Error(`${bank.script}: no texts found`);

  const unknown = unknownWords(dictionary, [...new Set(texts.flatMap(([, text]) => wordsOf(text)))]);
  const problems = [];
  for (const [where, text] of texts) {
    const seen = new Set();
    for (const word of wordsOf(text)) {
      if (unknown.has(word) && !exceptions.has(word) && !seen.has(word)) {
        seen.add(word);
        problems.push(`${bank.script} ${bank.global}${where}: ${word}`);
      }
    }
  }
  return problems;
}

const exceptions = loadExceptions();
const dictionary = wholeWordDictionary();
let problems;
try {
  assertChecksWholeWords(dictionary);
  problems = BANKS.flatMap((bank) => checkBank(dictionary, bank, exceptions));
} finally {
  rmSync(dictionary, { recursive: true, force: true });
}
if (problems.length > 0) {
  console.error('Unknown Hindi words (fix the spelling, or add a reviewed entry to tests/content/hindi-exceptions.txt):');
  for (const problem of problems) console.error(`  ${problem}`);
  process.exit(1);
}
console.log(`Hindi: ${BANKS.length} content bank(s) clean.`);
