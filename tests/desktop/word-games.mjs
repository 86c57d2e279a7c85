// Hindi in the desktop window: Tense Temple's sentence drawn in the shipped
// Devanagari face, and its speaker answered by the program's own
// synthesiser (WebKitGTK's built-in voices speak English only), producing
// audible sound.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { measureHostSpeech } from '../e2e/support/host_speech.mjs';
import { launchApp } from './app.mjs';
import { decodePng, inkInBox } from './png.mjs';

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

// Where the Hindi sentence and the word tiles sit, and the sentence's width
// measured with and without the shipped Devanagari face in the page's list.
const GAME_LAYOUT_SCRIPT = `
  const hindi = document.getElementById('tense-hindi');
  const range = document.createRange();
  range.selectNodeContents(hindi);
  const style = getComputedStyle(hindi);
  const context = document.createElement('canvas').getContext('2d');
  const widthIn = (families) => {
    context.font = style.fontStyle + ' ' + style.fontWeight + ' ' + style.fontSize + ' ' + families;
    return context.measureText(hindi.textContent).width;
  };
  const withoutFace = style.fontFamily.split(',').filter((family) => !/Voxwell Devanagari/.test(family)).join(',');
  const box = (rect) => ({ x: rect.x, y: rect.y, width: rect.width, height: rect.height });
  return {
    viewportWidth: window.innerWidth,
    sentence: box(range.getBoundingClientRect()),
    drawnWidth: range.getBoundingClientRect().width,
    widthWithFace: widthIn(style.fontFamily),
    widthWithoutFace: widthIn(withoutFace),
    tiles: [...document.querySelectorAll('#tense-bank > *')].map((tile) => box(tile.getBoundingClientRect())),
  };`;

// The window's picture, taken again while WebKitGTK's snapshot still trails
// the page, until the sentence and every tile show glyphs (or a generous
// bound passes); gives the places that stayed empty.
async function pictureShowing(layout) {
  const deadline = Date.now() + 30_000;
  for (;;) {
    await session.settle('new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)))');
    const png = await session.screenshot();
    const image = decodePng(png);
    const scale = image.width / layout.viewportWidth;
    const scaled = (box) => ({ x: box.x * scale, y: box.y * scale, width: box.width * scale, height: box.height * scale });
    const places = [['the Hindi sentence', layout.sentence], ...layout.tiles.map((tile, index) => [`tile ${index + 1}`, tile])];
    // A picture not drawn yet is one flat colour and leaves none; the smallest
    // tile's word ("I", "us") still leaves a few dozen.
    const ink = places.map(([name, box]) => [name, inkInBox(image, scaled(box))]);
    const blank = ink.filter(([, pixels]) => pixels < 10).map(([name]) => name);
    if (blank.length === 0 || Date.now() > deadline) {
      writeFileSync(SCREENSHOT, png);
      return { blank, fewestInk: Math.min(...ink.map(([, pixels]) => pixels)) };
    }
    await sleep(500);
  }
}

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
  const layout = await session.run(GAME_LAYOUT_SCRIPT);
  // The sentence's drawn width is the one its text has in the page's font list,
  // and without the shipped face it would be another: the face is what drew it.
  assert.ok(Math.abs(layout.drawnWidth - layout.widthWithFace) <= 2, JSON.stringify(layout));
  assert.ok(Math.abs(layout.widthWithoutFace - layout.widthWithFace) > 4, JSON.stringify(layout));
  assert.ok(layout.tiles.length >= 3, `tiles: ${layout.tiles.length}`);
  const picture = await pictureShowing(layout);
  assert.deepEqual(picture.blank, [], `drawn nothing in: ${picture.blank.join(', ')} (see ${SCREENSHOT})`);
  console.log(`desktop Hindi speech: ${sound.value.seconds.toFixed(2)} s, rms ${sound.value.rms.toFixed(3)}; `
    + `sentence ${layout.drawnWidth.toFixed(1)} px wide (${layout.widthWithFace.toFixed(1)} px in the shipped face, `
    + `${layout.widthWithoutFace.toFixed(1)} px without it); the least inked place holds ${picture.fewestInk} pixels of glyphs`);
});
