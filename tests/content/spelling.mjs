// Spell-checks the text the learner reads, and the explanations beside it, in
// British spelling, as Indian schools teach it. Every content bank is a plain
// browser script that defines its data as globals; each global is a bank here,
// run in a bare vm context, its texts are pulled out, and all of their words go
// to hunspell (en_GB) in one call per bank. Words hunspell does not know fail
// the check unless a person has reviewed them into spelling-exceptions.txt.
// The British dictionary also lets through a few American forms (gray, the
// verb practice): AMERICAN_FORMS catches those.
// Run from anywhere: node tests/content/spelling.mjs

import { readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const webRoot = join(here, '..', '..', 'web');

// A bank's `texts` turns its global into [where, text] pairs, `where` naming
// the passage in the report. Later banks are added here.
const BANKS = [
  {
    script: 'app/practice/reading-bank.js',
    global: 'READING_PASSAGES_DATA',
    texts: (data) => Object.entries(data).flatMap(([difficulty, passages]) =>
      passages.map((text, i) => [`${difficulty}[${i}]`, text]))
  },
  {
    script: 'app/practice/pronunciation-bank.js',
    global: 'PRONUNCIATION_WORDS',
    texts: (data) => Object.entries(data).flatMap(([sound, levels]) =>
      Object.entries(levels).flatMap(([level, entries]) =>
        entries.map((entry, i) => [`${sound}[${level}][${i}]`, entry])))
  },
  {
    // Of a sound's explanation only what the learner says aloud: the other
    // fields use phonetic terms ("approximant") and spell mistakes on purpose.
    script: 'app/practice/pronunciation-bank.js',
    global: 'PHONEME_DETAILS',
    texts: (data) => Object.entries(data).flatMap(([sound, detail]) => [
      ...detail.practiceWords.map((text, i) => [`${sound}.practiceWords[${i}]`, text]),
      ...detail.practiceSentences.map((text, i) => [`${sound}.practiceSentences[${i}]`, text])
    ])
  },
  {
    script: 'app/practice/jam-bank.js',
    global: 'JAM_TOPICS',
    texts: (data) => data.map((text, i) => [`[${i}]`, text])
  },
  {
    script: 'app/practice/twister-bank.js',
    global: 'TONGUE_TWISTERS',
    texts: (data) => Object.values(data).flatMap((twisters) => twisters.map((twister) => [twister.id, twister.text]))
  },
  {
    script: 'app/practice/twister-bank.js',
    global: 'TWISTER_METRIC_DETAILS',
    texts: (data) => Object.entries(data).flatMap(([metric, detail]) => [
      [`${metric}.name`, detail.name],
      [`${metric}.simple`, detail.simple],
      [`${metric}.explanation`, detail.explanation],
      ...detail.whatAffectsIt.map((text, i) => [`${metric}.whatAffectsIt[${i}]`, text]),
      ...detail.howToImprove.map((text, i) => [`${metric}.howToImprove[${i}]`, text])
    ])
  },
  {
    script: 'app/practice/accent-bank.js',
    global: 'READING_PASSAGES',
    texts: (data) => data.map((text, i) => [`[${i}]`, text])
  },
  {
    // Every field: these explanations name the sounds in plain words and show
    // confusions as pairs of real words, so nothing is misspelled on purpose.
    script: 'app/practice/accent-bank.js',
    global: 'SOUND_GROUP_DETAILS',
    texts: (data) => Object.entries(data).flatMap(([group, detail]) => [
      [`${group}.simple`, detail.simple],
      [`${group}.whatHappened`, detail.whatHappened],
      [`${group}.whyItMatters`, detail.whyItMatters],
      ...detail.howToImprove.map((text, i) => [`${group}.howToImprove[${i}]`, text]),
      ...detail.exampleWords.map((text, i) => [`${group}.exampleWords[${i}]`, text])
    ])
  },
  {
    script: 'app/practice/accent-bank.js',
    global: 'PATTERN_FLAG_DETAILS',
    texts: (data) => Object.entries(data).flatMap(([flag, detail]) => [
      [`${flag}.simple`, detail.simple],
      [`${flag}.explanation`, detail.explanation],
      [`${flag}.example`, detail.example],
      ...detail.tips.map((text, i) => [`${flag}.tips[${i}]`, text])
    ])
  },
  {
    // Meanings and derived words; the roots themselves ("-vis/-vid") are word
    // parts, not words.
    script: 'app/practice/vocabulary-bank.js',
    global: 'ROOT_WORDS',
    texts: (data) => data.flatMap((record, i) => [
      [`[${i}].meaning`, record.meaning],
      ...record.words.map((text, j) => [`[${i}].words[${j}]`, text])
    ])
  },
  {
    // The sentence and its extra tiles, which are real verb forms and time words.
    script: 'data/tense-temple.js',
    global: 'TENSE_TEMPLE_QUESTIONS',
    texts: (data) => data.map((record) => [`#${record.id}`, [record.english, ...record.distractors].join(' ')])
  },
  {
    // Each sentence as it is spoken, with its answer in the blank, and the
    // meanings; the options are left out, as three of them are misspelled on purpose.
    script: 'data/spelling-swamp.js',
    global: 'SPELLING_SWAMP_QUESTIONS',
    texts: (data) => data.flatMap((record) => [
      [`#${record.id}`, record.before + record.answer + record.after],
      ...Object.entries(record.meanings).map(([word, meaning]) => [`#${record.id}.meanings.${word}`, meaning])
    ])
  },
  {
    // Every English text: names, lessons, and each question whole. Its wrong
    // choices are grammar mistakes ("more taller"), never misspellings.
    script: 'data/grammar-grandmaster.js',
    global: 'GRAMMAR_GRANDMASTER',
    texts: (data) => data.sections.flatMap((section) => [
      [`${section.id}.name`, section.name],
      ...section.topics.flatMap(({ id, name, lesson }) => [
        [`${section.id}.${id}.name`, name],
        [`${section.id}.${id}.lesson.title`, lesson.title],
        [`${section.id}.${id}.lesson.structure`, lesson.structure ?? ''],
        ...lesson.blocks.map((block, i) => [`${section.id}.${id}.lesson.blocks[${i}]`, block.en]),
        ...lesson.examples.map((text, i) => [`${section.id}.${id}.lesson.examples[${i}]`, text]),
        ...lesson.mistakes.map((mistake, i) => [`${section.id}.${id}.lesson.mistakes[${i}]`, mistake.en])
      ]),
      ...[...section.topics.flatMap((topic) => topic.practice), ...section.finalTest.questions].map((q) => [q.id,
        [q.prompt, q.sentence, q.blankBefore, q.blankAfter, ...(q.options ?? []), ...q.answer,
          ...(q.distractors ?? []), q.explain.en, q.hint.en].filter(Boolean).join(' ')])
    ])
  },
  {
    script: 'data/picturespeak.js',
    global: 'PICTURESPEAK_QUESTIONS',
    texts: (data) => data.flatMap((record) => [[`${record.id}`, record.answer], [`${record.id}.scene_name`, record.scene_name]])
  }
];

// American forms the British dictionary accepts as variants, with the British
// form to write instead. "practice" is the British noun, so only its verb uses
// are caught: after "to" or a helping verb, as a command opening a sentence,
// and the verb's own endings.
const AMERICAN_FORMS = [
  [/\bgray(s|er|est|ish)?\b/i, 'grey'],
  [/\b(to|will|can|could|should|must|shall|would|let's|please|I|we|you|they) practice\b/i, 'practise (the verb)'],
  [/(^|[.!?:;]\s+|["'(]\s*)Practice(?= (?!makes)\w)/, 'Practise (the verb)'],
  [/\bpractic(ed|ing)\b/i, 'practised, practising'],
  [/\b(he|she|it|team|class|one) practices\b/i, 'practises (the verb)']
];

function americanForms(texts, script, global) {
  return texts.flatMap(([where, text]) => AMERICAN_FORMS.filter(([form]) => form.test(text))
    .map(([form, british]) => `${script} ${global}.${where}: "${text.match(form)[0].trim()}" (write ${british})`));
}

function loadExceptions() {
  const words = new Set();
  for (const line of readFileSync(join(here, 'spelling-exceptions.txt'), 'utf8').split('\n')) {
    const word = line.replace(/#.*/, '').trim();
    if (word) words.add(word);
  }
  return words;
}

// Runs of letters, keeping inner apostrophes and hyphens so that "don't" stays
// one word; hyphenated compounds are checked part by part, because the
// dictionary lists "well" and "being" but not every compound of them, and a
// possessive 's is dropped because names take it as often as nouns do.
function wordsOf(text) {
  const words = [];
  for (const run of text.match(/[A-Za-z]+(?:['-][A-Za-z]+)*/g) ?? []) {
    for (const part of run.split('-')) words.push(part.replace(/'s$/, ''));
  }
  return words;
}

function misspelled(words) {
  const run = spawnSync('hunspell', ['-d', 'en_GB', '-l'], { input: words.join('\n') + '\n', encoding: 'utf8' });
  if (run.error) throw new Error(`cannot run hunspell: ${run.error.message}`);
  if (run.status !== 0) throw new Error(`hunspell failed: ${run.stderr}`);
  return new Set(run.stdout.split('\n').filter(Boolean));
}

function checkBank(bank, exceptions) {
  const context = {};
  vm.runInNewContext(readFileSync(join(webRoot, bank.script), 'utf8'), context, { filename: bank.script });
  const data = context[bank.global];
  if (!data) throw new Error(`${bank.script} does not define ${bank.global}`);
  const texts = bank.texts(data);
  if (texts.length === 0) throw new Error(`${bank.script}: no texts found`);

  const unknown = misspelled([...new Set(texts.flatMap(([, text]) => wordsOf(text)))]);
  const problems = [];
  for (const [where, text] of texts) {
    const seen = new Set();
    for (const word of wordsOf(text)) {
      if (unknown.has(word) && !exceptions.has(word) && !seen.has(word)) {
        seen.add(word);
        problems.push(`${bank.script} ${bank.global}.${where}: ${word}`);
      }
    }
  }
  return [...problems, ...americanForms(texts, bank.script, bank.global)];
}

const exceptions = loadExceptions();
const problems = BANKS.flatMap((bank) => checkBank(bank, exceptions));
if (problems.length > 0) {
  console.error('Unknown words (fix the spelling, or add a reviewed entry to tests/content/spelling-exceptions.txt):');
  for (const problem of problems) console.error(`  ${problem}`);
  process.exit(1);
}
console.log(`Spelling: ${BANKS.length} content bank(s) clean.`);
