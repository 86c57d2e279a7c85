// One practice drill's world for an end-to-end test: a speech model that
// hears `words`, the program serving it, and headless Chromium whose fake
// microphone speaks `words` (looping), signed in on the given edition.

import path from 'node:path';

import { launchChromium } from './chromium.mjs';
import { writeFixedTextModel } from './drill_content.mjs';
import { writeSpeechWav } from './speech_wav.mjs';
import { startHost } from './voxwell_host.mjs';

export const LEARNER = 'learner@example.org';

// The program serving the page (with `hostEnvironment`), headless Chromium
// (with `flags`) at 1280x832 on `edition`, started and signed in; `levels`
// seeds the learner's stored level results and `beforeSignIn(page)` may store
// more first.
export async function openSignedInPage({ hostEnvironment = {}, flags = [], edition = 'school', levels, beforeSignIn } = {}) {
  const host = await startHost(hostEnvironment);
  const browser = await launchChromium(flags);
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.setViewportSize({ width: 1280, height: 832 });
  const url = new URL(host.address);
  url.searchParams.set('edition', edition);
  await page.goto(url.href);
  await page.evaluate(() => window.voxwellStartup);
  if (beforeSignIn) await beforeSignIn(page);
  await signInOnPage(page, levels);
  return {
    page,
    host,
    pageErrors,
    async close() {
      await browser.close();
      await host.stop();
    },
  };
}

// `speech` is a WAV to play instead of `words` spoken once; `levels` seeds the
// learner's stored level results.
export async function openDrillPage({ scratch, name, words, speech, edition = 'school', levels }) {
  const model = path.join(scratch, `${name}.bin`);
  const wav = speech ?? path.join(scratch, `${name}.wav`);
  await writeFixedTextModel(model, words);
  if (!speech) await writeSpeechWav(wav, words);
  return openSignedInPage({
    hostEnvironment: { VOXWELL_WHISPER_MODEL: model },
    flags: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', `--use-file-for-fake-audio-capture=${wav}`],
    edition,
    levels,
  });
}

// Signed in as the sign-in flow would leave it, with `levels` stored first.
export function signInOnPage(page, levels) {
  return page.evaluate(([learner, seeded]) => {
    if (seeded) localStorage.setItem(`voxwell_levels_${learner}`, JSON.stringify(seeded));
    state.authReady = true;
    state.user = { email: learner };
    initVersionSelector();
  }, [LEARNER, levels ?? null]);
}

export function storedRecords(page) {
  return page.evaluate((learner) => ({
    progress: JSON.parse(localStorage.getItem(`voxwell_progress_${learner}`) || '{}'),
    levels: JSON.parse(localStorage.getItem(`voxwell_levels_${learner}`) || '{}'),
  }), LEARNER);
}
