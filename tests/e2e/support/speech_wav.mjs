// Spoken English for Chromium's fake microphone, made with espeak-ng (a WAV
// file of 16-bit mono samples at the synthesiser's own rate).

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

// Writes `text`, spoken, to `wavPath`.
export async function writeSpeechWav(wavPath, text) {
  try {
    await run('espeak-ng', ['-v', 'en-us', '-s', '150', '-w', wavPath, text]);
  } catch (error) {
    throw new Error(`espeak-ng could not speak the test text (install it with scripts/install-deps.sh): ${error.message}`);
  }
}
