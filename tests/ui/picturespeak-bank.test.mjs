import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { bootPractice } from './support/practice-page.mjs';

const repoRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const webRoot = join(repoRoot, 'web');
const drawings = join(repoRoot, 'content', 'picturespeak');

// The bank is a plain browser script; run it in a bare context, as the page does.
const context = {};
vm.runInNewContext(readFileSync(join(webRoot, 'data', 'picturespeak.js'), 'utf8'), context);
const BANK = JSON.parse(JSON.stringify(context.PICTURESPEAK_QUESTIONS));

const SCENES = [
  ['Park', 8], ['City street', 8], ['Town square', 8], ['Village', 8], ['Mountain camp', 8],
  ['School playground', 8], ['Fruit market', 8], ['Beach', 10], ['Farm', 8], ['Train station', 8],
  ['Forest picnic', 8], ['Airport', 8], ['Library', 8], ['Hospital', 8], ['Restaurant', 8],
  ['Construction site', 8], ['Amusement park', 8], ['Zoo', 8], ['Museum', 8], ['Kitchen', 9]
];
const PREPOSITIONS = { on: 71, beside: 33, in: 24, under: 17, behind: 5, between: 4, above: 4, near: 3, at: 2 };

// Words that the picture of a relation can make true as well, so they are never
// offered as wrong answers for it: "near" and "at" hold for almost any two
// things drawn close together; the rest come with contact or depth (a thing in
// a basket also rests on it, a thing between two others is beside each).
const ALSO_TRUE = {
  on: ['above', 'in'],
  in: ['on', 'under'],
  beside: ['between', 'behind'],
  under: ['beside', 'behind'],
  behind: ['beside'],
  between: ['beside', 'behind'],
  above: ['behind'],
  near: ['beside', 'behind', 'between'],
  at: ['beside', 'in']
};

const count = (values) => values.reduce((counts, value) => ({ ...counts, [value]: (counts[value] ?? 0) + 1 }), {});
const two = (n) => String(n).padStart(2, '0');

describe('question records', () => {
  test('163 records with ids 1 to 163 in order, scenes in order with their captions and counts', () => {
    assert.deepEqual(BANK.map((record) => record.id), Array.from({ length: 163 }, (_, i) => i + 1));
    const expected = SCENES.flatMap(([name, n], i) => Array(n).fill(`${i + 1} ${name}`));
    assert.deepEqual(BANK.map((record) => `${record.scene} ${record.scene_name}`), expected);
  });

  test('prepositions and sentence lengths at their counts', () => {
    assert.deepEqual(count(BANK.map((record) => record.prep)), PREPOSITIONS);
    assert.deepEqual(count(BANK.map((record) => record.tokens.length)), { 6: 161, 7: 2 });
  });

  test('every record has exactly the fields of the format, and converses only where there are some', () => {
    for (const record of BANK) {
      const fields = ['answer', 'distractors', 'hint', 'id', 'image', 'prep', 'scene', 'scene_name', 'tokens'];
      if ('converses' in record) {
        fields.push('converses');
        assert.ok(record.converses.length > 0, `record ${record.id} has an empty converses list`);
      }
      assert.deepEqual(Object.keys(record).sort(), fields.sort(), `record ${record.id}`);
    }
  });

  test('sentences: "The", subject, is/are, the preposition, "the", a one- or two-word object', () => {
    for (const { id, tokens, prep, answer } of BANK) {
      const [the, subject, verb, word, the2, ...object] = tokens;
      assert.equal(the, 'The', `record ${id}`);
      assert.match(subject, /^[a-z]+$/, `record ${id} subject`);
      assert.ok(['is', 'are'].includes(verb), `record ${id} verb`);
      assert.equal(word, prep, `record ${id}: prep is not tokens[3]`);
      assert.equal(the2, 'the', `record ${id}`);
      assert.ok(object.length >= 1 && object.length <= 2 && object.every((w) => /^[a-z]+$/.test(w)), `record ${id} object`);
      assert.equal(answer, tokens.join(' '), `record ${id} answer`);
    }
  });

  test('"between" always has a plural object, so the sentence names two things', () => {
    for (const { id, tokens, prep } of BANK.filter((record) => record.prep === 'between')) {
      assert.match(tokens.at(-1), /s$/, `record ${id} (${prep})`);
    }
  });

  test('no sentence appears twice', () => {
    const answers = BANK.map((record) => record.answer.toLowerCase());
    assert.equal(new Set(answers).size, answers.length);
  });

  test('image paths and hints follow the record format', () => {
    for (const { id, scene, image, prep, hint } of BANK) {
      assert.equal(image, `assets/picturespeak/img-${two(scene)}.jpg`, `record ${id}`);
      assert.equal(hint, `Look at the picture: which word shows where it is? (the preposition is '${prep}')`, `record ${id}`);
    }
  });
});

describe('distractors', () => {
  test('three different prepositions from the nine, never the sentence\'s own', () => {
    for (const { id, prep, distractors } of BANK) {
      assert.equal(distractors.length, 3, `record ${id}`);
      assert.equal(new Set(distractors).size, 3, `record ${id} repeats a distractor`);
      for (const word of distractors) {
        assert.ok(word in PREPOSITIONS, `record ${id}: "${word}" is not one of the nine`);
        assert.notEqual(word, prep, `record ${id} offers its own preposition`);
      }
    }
  });

  test('none that the picture could make true as well', () => {
    for (const { id, prep, distractors } of BANK) {
      for (const word of distractors) {
        assert.ok(!['near', 'at', ...ALSO_TRUE[prep]].includes(word), `record ${id}: "${word}" offered against "${prep}"`);
      }
    }
  });

  test('the dog beside the cone is not offered "near"', () => {
    const record = BANK.find((r) => r.answer === 'The dog is beside the cone');
    assert.equal(record.scene_name, 'Construction site');
    assert.deepEqual([...record.distractors].sort(), ['above', 'in', 'under']);
  });
});

// The word a relation takes when its two things change places: the same word
// for a symmetric one, the opposite for above and under. "on" turns into
// "under" as well, but that is only sometimes what anyone would say ("the
// fire is under the kettle", not "the swing is under the girl"), so only the
// records that list it accept it.
const CONVERSE = { beside: 'beside', near: 'near', 'next to': 'next to', above: 'under', under: 'above', below: 'above' };
const SOMETIMES = { on: 'under' };

const parts = ({ tokens }) => ({ subject: tokens[1], verb: tokens[2], prep: tokens[3], object: tokens.slice(5).join(' ') });
const plural = (noun) => /s$/.test(noun) && noun !== 'bus';
// Subject and object swapped around `word`; none when the verb would no longer agree.
function swapped(record, word) {
  const { subject, verb, object } = parts(record);
  if (plural(object) !== (verb === 'are')) return null;
  return `The ${object} ${verb} ${word} the ${subject}`;
}
// Whether the record's tiles make exactly this sentence, every slot filled.
function buildable(record, sentence) {
  const tiles = [...record.tokens, ...record.distractors].map((word) => word.toLowerCase());
  const words = sentence.toLowerCase().split(' ');
  if (words.length !== record.tokens.length) return false;
  return words.every((word) => {
    const at = tiles.indexOf(word);
    if (at === -1) return false;
    tiles.splice(at, 1);
    return true;
  });
}

describe('the game\'s check, replayed on every record', async () => {
  // The game decides; these tests only feed it every sentence a learner could build.
  const { window } = await bootPractice();
  const verdict = (record, sentence) => window.pictureVerdict(record, sentence);

  test('the record\'s sentence is accepted in any letter case, a full stop or none', () => {
    for (const record of BANK) {
      for (const built of [record.answer, record.answer.toLowerCase(), `${record.answer}.`]) {
        assert.equal(verdict(record, built), 'answer', `record ${record.id}: "${built}"`);
      }
    }
  });

  test('every true converse the tiles can build is accepted', () => {
    const missing = [];
    for (const record of BANK) {
      const word = CONVERSE[record.prep];
      const sentence = word && swapped(record, word);
      if (sentence && buildable(record, sentence) && verdict(record, sentence) !== 'converse') {
        missing.push(`record ${record.id}: "${sentence}"`);
      }
    }
    assert.deepEqual(missing, [], 'true sentences the game marks wrong');
  });

  test('a listed converse is buildable from the tiles and one of the converse rules', () => {
    for (const record of BANK.filter((r) => r.converses)) {
      const allowed = [CONVERSE[record.prep], SOMETIMES[record.prep]].filter(Boolean)
        .map((word) => swapped(record, word)).filter(Boolean);
      for (const sentence of record.converses) {
        assert.ok(allowed.includes(sentence), `record ${record.id}: "${sentence}" is no converse of "${record.answer}"`);
        assert.ok(buildable(record, sentence), `record ${record.id}: "${sentence}" cannot be built from its tiles`);
      }
    }
  });

  test('a wrong preposition in either order is still marked wrong', () => {
    for (const record of BANK) {
      const { subject, verb, object } = parts(record);
      for (const word of record.distractors) {
        for (const built of [`The ${subject} ${verb} ${word} the ${object}`, `The ${object} ${verb} ${word} the ${subject}`]) {
          if (record.converses?.includes(built)) continue;
          assert.equal(verdict(record, built), '', `record ${record.id}: "${built}"`);
        }
      }
    }
  });
});

describe('sentences shown to the learner', () => {
  // The answer and converses are tile-formatted (no full stop, as the tiles
  // build them); the feedback shows each followed by a full stop, so what
  // the learner reads is "The dog is beside the cone." Each must then be one
  // sentence: a capital first letter and no stop of its own.
  const shown = (sentence) => `${sentence}.`;
  const SENTENCE = /^[A-Z][^.?!]*[a-z]\.$/;

  for (const [field, sentences] of [
    ['answer', (record) => [record.answer]],
    ['converses', (record) => record.converses ?? []]
  ]) {
    test(`every ${field} reads as a sentence once the feedback adds its full stop`, () => {
      const bad = BANK.flatMap((record) => sentences(record).map(shown)
        .filter((text) => !SENTENCE.test(text)).map((text) => `record ${record.id}: "${text}"`));
      assert.deepEqual(bad, []);
    });
  }
});

// Width and height from a JPEG's start-of-frame marker.
function jpegSize(bytes) {
  assert.ok(bytes[0] === 0xff && bytes[1] === 0xd8, 'no JPEG start marker');
  let at = 2;
  while (at + 9 < bytes.length) {
    assert.equal(bytes[at], 0xff, `no marker at byte ${at}`);
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    const isFrame = marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker);
    if (isFrame) return { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    at += 2 + length;
  }
  assert.fail('no frame header');
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

describe('scene pictures', () => {
  const manifest = readFileSync(join(drawings, 'manifest.txt'), 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#')).map((line) => line.split(' '));

  test('the manifest lists the twenty drawings and pictures in order', () => {
    assert.deepEqual(manifest.map(([svg, , jpg]) => [svg, jpg]),
      SCENES.map((_, i) => [`scene-${two(i + 1)}.svg`, `img-${two(i + 1)}.jpg`]));
  });

  test('every picture was rendered from the drawing as it is now', () => {
    for (const [svg, svgHash, jpg, jpgHash] of manifest) {
      assert.equal(sha256(readFileSync(join(drawings, svg))), svgHash, `${svg} changed since it was rendered: run scripts/render-picturespeak.sh`);
      assert.equal(sha256(readFileSync(join(webRoot, 'assets', 'picturespeak', jpg))), jpgHash, `${jpg} is not the rendered picture`);
    }
  });

  test('every picture is a JPEG of its drawing\'s size, at least 960 by 640, and small enough to load quickly', () => {
    for (const [svg, , jpg] of manifest) {
      const drawing = readFileSync(join(drawings, svg), 'utf8');
      const width = Number(drawing.match(/<svg[^>]*\swidth="(\d+)"/)[1]);
      const height = Number(drawing.match(/<svg[^>]*\sheight="(\d+)"/)[1]);
      assert.ok(width >= 960 && height >= 640, `${svg} is ${width}x${height}`);
      const bytes = readFileSync(join(webRoot, 'assets', 'picturespeak', jpg));
      assert.deepEqual(jpegSize(bytes), { width, height }, jpg);
      assert.ok(bytes.length < 150 * 1024, `${jpg} is ${bytes.length} bytes`);
    }
  });

  test('every record\'s image exists', () => {
    for (const image of new Set(BANK.map((record) => record.image))) {
      assert.ok(existsSync(join(webRoot, image)), image);
    }
  });
});

describe('the JPEG size reader', () => {
  test('skips segments before the frame header and rejects what is not a JPEG', () => {
    const app0 = [0xff, 0xe0, 0x00, 0x04, 0x00, 0x00];
    const sof0 = [0xff, 0xc0, 0x00, 0x0b, 0x08, 0x02, 0x80, 0x03, 0xc0, 0x03, 0x01, 0x22, 0x00];
    assert.deepEqual(jpegSize(Buffer.from([0xff, 0xd8, ...app0, ...sof0])), { width: 960, height: 640 });
    assert.throws(() => jpegSize(Buffer.from('\x89PNG\r\n\x1a\n0000000000', 'latin1')));
  });
});
