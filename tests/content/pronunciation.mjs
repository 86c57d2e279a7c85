// Checks that every practice entry of the pronunciation drill really carries the
// sound it drills, by asking espeak-ng how an American speaker says it. The
// screen highlights the spelling of the sound (every "w", every "s" or "z"), so
// an entry also fails when it spells the sound more often than it says it:
// "window" has two w's but one /w/, "walk" has an l but no /l/.
//
// A word the engine gets wrong can be excused in pronunciation-exceptions.txt,
// with the reason; a word that really lacks the sound is replaced instead.
// Run from anywhere: node tests/content/pronunciation.mjs

import { existsSync, readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const bankPath = join(here, '..', '..', 'web', 'app', 'practice', 'pronunciation-bank.js');
const exceptionsPath = join(here, 'pronunciation-exceptions.txt');

// `spelled` finds the letters the screen highlights (a doubled letter is one
// sound); `said` finds the sound in espeak's IPA. For R, espeak's American
// voice writes the vowel of "bird" as ɜː, which is already R-coloured there.
// SH must not count the second half of CH (tʃ).
const CONSONANTS = {
  sh: { spelled: /sh/g, said: /(?<!t)ʃ/g },
  th: { spelled: /th/g, said: /[θð]/g },
  r: { spelled: /r+/g, said: /[ɹrɚɝ]|ɜː/g },
  l: { spelled: /l+/g, said: /[lɫ]/g },
  v: { spelled: /v+/g, said: /v/g },
  w: { spelled: /w+/g, said: /[wʍ]/g },
  s: { spelled: /s+|z+/g, said: /[sz]/g },
  ch: { spelled: /ch|j|ge|dge/g, said: /tʃ|dʒ/g }
};

// The vowel contrasts: every entry holds one of the pair, every level both.
// The I of the diphthongs (my, day, boy) and of "here" is not the short I.
const VOWELS = {
  long_e: { long: /iː/g, short: /(?<![aeɔoʊ])ɪ(?!ɹ)/g },
  short_a: { long: /æ/g, short: /ʌ/g }
};

const NUCLEUS = /[iɪeɛæaɑɒɔoʊuʌəɚɝɜᵻɐ]+/g;
const count = (text, pattern) => (text.match(pattern) ?? []).length;

function loadBank() {
  const context = {};
  vm.runInNewContext(readFileSync(bankPath, 'utf8'), context, { filename: bankPath });
  if (!context.PRONUNCIATION_WORDS) throw new Error('pronunciation-bank.js does not define PRONUNCIATION_WORDS');
  return context.PRONUNCIATION_WORDS;
}

// "sound entry  # why the engine is wrong", one a line.
function loadExceptions() {
  const excused = new Map();
  if (!existsSync(exceptionsPath)) return excused;
  for (const line of readFileSync(exceptionsPath, 'utf8').split('\n')) {
    const body = line.replace(/#.*/, '').trim();
    if (!body) continue;
    const [sound, ...words] = body.split(/\s+/);
    excused.set(`${sound} ${words.join(' ')}`, false);
  }
  return excused;
}

function espeak(input) {
  const run = spawnSync('espeak-ng', ['-q', '--ipa', '-v', 'en-us'], { input, encoding: 'utf8' });
  if (run.error) throw new Error(`cannot run espeak-ng: ${run.error.message}`);
  if (run.status !== 0) throw new Error(`espeak-ng failed: ${run.stderr}`);
  return run.stdout.split('\n').map((line) => line.trim()).filter(Boolean);
}

// One espeak process per sound, one entry per line. espeak answers one line
// per input line; should that ever change, each entry is asked on its own
// rather than risk pairing an entry with its neighbour's sounds.
function pronounce(entries) {
  const lines = espeak(entries.join('\n') + '\n');
  if (lines.length === entries.length) return lines;
  return entries.map((entry) => espeak(entry + '\n').join(' '));
}

function problemsOf(sound, level, entry, ipa) {
  const problems = [];
  const consonant = CONSONANTS[sound];
  if (consonant) {
    const said = count(ipa, consonant.said);
    const spelled = count(entry, consonant.spelled);
    if (said === 0) problems.push('the sound is not said');
    else if (said < spelled) problems.push(`spelled ${spelled} times, said ${said}`);
    if (level === 7 && said < 3) problems.push(`a phrase says the sound ${said} times, fewer than 3`);
  } else {
    const vowels = VOWELS[sound];
    const said = count(ipa, vowels.long) + count(ipa, vowels.short);
    if (said === 0) problems.push('neither vowel of the pair is said');
    if (level === 7 && said < 3) problems.push(`a phrase says the vowels ${said} times, fewer than 3`);
  }
  if (level === 1 && count(ipa.replace(/ː/g, ''), NUCLEUS) !== 1) problems.push('not one syllable');
  return problems;
}

const bank = loadBank();
const excused = loadExceptions();
const failures = [];
let checked = 0;
for (const [sound, levels] of Object.entries(bank)) {
  const rows = Object.entries(levels).flatMap(([level, entries]) => entries.map((entry) => [Number(level), entry]));
  const ipas = pronounce(rows.map(([, entry]) => entry));
  const perLevel = new Map();
  rows.forEach(([level, entry], i) => {
    checked += 1;
    const ipa = ipas[i];
    if (VOWELS[sound]) {
      const seen = perLevel.get(level) ?? { long: 0, short: 0 };
      seen.long += count(ipa, VOWELS[sound].long);
      seen.short += count(ipa, VOWELS[sound].short);
      perLevel.set(level, seen);
    }
    const problems = problemsOf(sound, level, entry, ipa);
    if (problems.length === 0) return;
    const key = `${sound} ${entry}`;
    if (excused.has(key)) {
      excused.set(key, true);
      return;
    }
    failures.push(`${sound} level ${level}: "${entry}" /${ipa}/: ${problems.join('; ')}`);
  });
  for (const [level, seen] of perLevel) {
    if (seen.long === 0 || seen.short === 0) failures.push(`${sound} level ${level}: the level does not contrast both vowels`);
  }
}
for (const [key, used] of excused) {
  if (!used) failures.push(`pronunciation-exceptions.txt excuses "${key}", which passes or is not in the bank`);
}

if (failures.length > 0) {
  console.error('Pronunciation problems (replace the entry, or excuse a word espeak-ng gets wrong in tests/content/pronunciation-exceptions.txt):');
  for (const failure of failures) console.error(`  ${failure}`);
  process.exit(1);
}
console.log(`Pronunciation: ${checked} entries carry their sounds.`);
