// What the drill tests speak and expect: a reading passage from the real
// bank, and a speech model whose fixed transcript is that passage, so that a
// recording flows through capture, recognition and scoring with known words.

import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import vm from 'node:vm';

import { buildDirectory, webRoot } from './voxwell_host.mjs';

const run = promisify(execFile);

// The global `name` of the content bank web/app/practice/`file`.
export function contentBank(file, name) {
  const context = {};
  vm.runInNewContext(readFileSync(path.join(webRoot, 'app/practice', file), 'utf8'), context);
  return context[name];
}

export function readingPassage(difficulty, index) {
  return contentBank('reading-bank.js', 'READING_PASSAGES_DATA')[difficulty][index];
}

// Writes a tiny speech model to `modelPath` that hears `text` in any audio.
export async function writeFixedTextModel(modelPath, text) {
  const tool = path.join(buildDirectory, 'tools', 'make_test_whisper_model');
  await run(tool, [modelPath, '--text', ` ${text.replace(/\s+/g, ' ').trim()}`]);
}
