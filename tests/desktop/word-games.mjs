// Hindi in the desktop window: Tense Temple's sentence drawn in the shipped
// Devanagari face, and its speaker answered by the program's own
// synthesiser (WebKitGTK's built-in voices speak English only), producing
// audible sound.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { measureHostSpeech } from '../e2e/support/host_speech.mjs';
import { launchApp } from './app.mjs';
import { drawnScreenshot } from './screenshot.mjs';

const SCREENSHOT = process.env.VOXWELL_GAMES_SCREENSHOT || '/tmp/voxwell-desktop-tense.png';

let app;
let session;

before(async () => {
  app = await launchApp();
  session = app.session;
});

after(async () => {
  await app?.close();
});

async function waitFor(body, what) {
  const deadline = Date.now() + 30_000;
  while (!(await session.run(body).catch(() => false))) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(250);
  }
}

test('the Hindi sentence renders in the shipped face and the speaker plays the host\'s Hindi speech', async () => {
  await waitFor("return typeof voxwellStartup !== 'undefined' && document.readyState === 'complete';", 'the start page');
  await session.settle('voxwellStartup');
  await session.run(`state.authReady = true;
    state.user = { email: 'learner@example.org' };
    initVersionSelector();
    showView('home');
    window.__played = [];
    HTMLMediaElement.prototype.play = function play() { window.__played.push(this.src); return Promise.resolve(); };`);
  await session.click(await session.find('#goto-tense'));
  const hindi = await session.run("return document.getElementById('tense-hindi').textContent;");
  assert.match(hindi, /[\u0900-\u097F]+.*।$/);
  const face = await session.settle(`document.fonts.load('24px "Voxwell Devanagari"', ${JSON.stringify(hindi)})
    .then((faces) => faces.map((loaded) => loaded.status))`);
  assert.deepEqual(face, { resolved: true, value: ['loaded'] });

  const sound = await session.settle(`(${measureHostSpeech})(${JSON.stringify(hindi)})`);
  assert.equal(sound.resolved, true, sound.message);
  assert.ok(sound.value.seconds > 0.5 && sound.value.rms > 0.01, JSON.stringify(sound.value));

  await session.click(await session.find('#tense-speak'));
  const played = await session.settle(`new Promise((resolve) => {
      const started = Date.now();
      (function poll() {
        if (window.__played.length > 0 || Date.now() - started > 10000) resolve(window.__played.map((src) => src.slice(0, 30)));
        else setTimeout(poll, 100);
      })();
    })`);
  assert.equal(played.resolved, true);
  assert.equal(played.value.length, 1);
  assert.match(played.value[0], /^data:audio\/wav;base64,UklGR/, 'a RIFF file');

  assert.equal(await session.run('return state.currentView;'), 'tenseTemple');
  assert.ok(await drawnScreenshot(session, SCREENSHOT, 40) > 40, 'the window shows the game');
  console.log(`desktop Hindi speech: ${sound.value.seconds.toFixed(2)} s, rms ${sound.value.rms.toFixed(3)}`);
});
