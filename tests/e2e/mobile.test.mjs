// Phone and tablet end to end: the real program as `voxwell serve` in headless
// Chromium with touch emulation and mobileUi=1. Every module and game is
// opened from its home card and left with the device's back button (the
// history), and every screen on the way is checked: nothing scrolls
// sideways, every tap target is at least 44 px, text inputs are at least
// 16 px, nothing hides under the tab bar. A JAM answer is practised on the
// phone.

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium } from './support/chromium.mjs';
import { readingPassage, writeFixedTextModel } from './support/drill_content.mjs';
import { LEARNER, signInOnPage, storedRecords } from './support/drill_page.mjs';
import { writeSpeechWav } from './support/speech_wav.mjs';
import { startHost } from './support/voxwell_host.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const DEVICES = [
  { name: 'phone', edition: 'school', viewport: { width: 360, height: 740 } },
  { name: 'tablet', edition: 'college', viewport: { width: 768, height: 1024 } },
];

// What a learner can see and tap on the current screen, and what breaks
// the phone rules.
function layoutProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const width = document.documentElement.clientWidth;
    if (document.documentElement.scrollWidth > width + 1) {
      problems.push(`scrolls sideways: ${document.documentElement.scrollWidth} > ${width}`);
    }
    const bar = document.getElementById('m-tabbar');
    const barTop = bar && bar.classList.contains('is-open') ? bar.getBoundingClientRect().top : Infinity;
    const visible = (node) => {
      const box = node.getBoundingClientRect();
      const style = getComputedStyle(node);
      return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && node.closest('[hidden]') === null;
    };
    const label = (node) => `${node.tagName.toLowerCase()}#${node.id || ''}.${[...node.classList].join('.')} "${(node.textContent || node.value || '').trim().slice(0, 20)}"`;
    for (const node of document.querySelectorAll('button, a[href], input:not([type=hidden]), select, textarea, [role=tab], [role=radio]')) {
      if (!visible(node) || node.disabled) continue;
      const box = node.getBoundingClientRect();
      if (box.right > width + 1) problems.push(`past the right edge: ${label(node)}`);
      const tiny = box.height < 44 || box.width < 44;
      const isCheck = node.type === 'checkbox' || node.type === 'radio';
      if (tiny && !isCheck) problems.push(`tap target ${Math.round(box.width)}x${Math.round(box.height)}: ${label(node)}`);
      if (node.matches('input, select, textarea') && parseFloat(getComputedStyle(node).fontSize) < 16) {
        problems.push(`input text ${getComputedStyle(node).fontSize}: ${label(node)}`);
      }
    }
    if (Number.isFinite(barTop)) {
      const main = document.querySelector('.main');
      const last = main.scrollHeight + main.getBoundingClientRect().top;
      if (getComputedStyle(main).paddingBottom === '0px' && last > barTop) problems.push('content runs under the tab bar');
    }
    return problems;
  });
}

async function view(page) {
  return page.evaluate(() => state.currentView);
}

async function checkScreen(page, device, name) {
  await page.screenshot({ path: path.join(screensDirectory, `mobile-${device.name}-${name}.png`), fullPage: true });
  return (await layoutProblems(page)).map((problem) => `${device.name} ${name}: ${problem}`);
}

describe('phone and tablet in headless Chromium', () => {
  let scratch;
  let host;
  const opened = [];

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-mobile-'));
    const words = readingPassage('easy', 1);
    const model = path.join(scratch, 'passage.bin');
    await writeFixedTextModel(model, words);
    await writeSpeechWav(path.join(scratch, 'passage.wav'), words);
    host = await startHost({ VOXWELL_WHISPER_MODEL: model });
  });

  after(async () => {
    for (const browser of opened) await browser.close();
    await host?.stop();
    if (scratch) await rm(scratch, { recursive: true, force: true });
  });

  async function openDevice(device) {
    const browser = await launchChromium([
      '--use-fake-ui-for-media-stream',
      '--use-fake-device-for-media-stream',
      `--use-file-for-fake-audio-capture=${path.join(scratch, 'passage.wav')}`,
    ], { viewport: device.viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    opened.push(browser);
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const url = new URL(host.address);
    url.searchParams.set('mobileUi', '1');
    url.searchParams.set('edition', device.edition);
    await page.goto(url.href);
    await page.evaluate(() => window.voxwellStartup);
    return { page, errors };
  }

  for (const device of DEVICES) {
    test(`${device.name}: every module and game opens, fits and goes back with the device`, async () => {
      const { page, errors } = await openDevice(device);
      assert.ok(await page.evaluate(() => document.body.classList.contains('is-mobile')));
      const problems = await checkScreen(page, device, 'sign-in');
      assert.ok(await page.isVisible('#m-edition'), 'the edition picker is on the sign-in card');
      await signInOnPage(page);
      await page.evaluate(() => showView('home'));
      problems.push(...await checkScreen(page, device, 'home'));
      assert.ok(await page.isVisible('#m-tabbar'));
      await page.tap('#m-tabbar [data-tab="dashboard"]');
      problems.push(...await checkScreen(page, device, 'dashboard'));
      await page.goBack();
      assert.equal(await view(page), 'home');

      const cards = await page.$$eval('#feature-cards .feature-card', (nodes) => nodes
        .filter((node) => node.offsetParent !== null).map((node) => node.id));
      assert.ok(cards.length >= 10, cards.join(','));
      for (const card of cards) {
        await page.tap(`#${card}`);
        const opens = await view(page);
        assert.notEqual(opens, 'home', card);
        problems.push(...await checkScreen(page, device, opens));
        await page.goBack();
        await page.waitForFunction(() => state.currentView === 'home');
      }
      assert.deepEqual(problems, []);
      assert.deepEqual(errors, []);
    });
  }

  test('phone: every view of the page, shown as it is, fits the width', async () => {
    const { page } = await openDevice(DEVICES[0]);
    await signInOnPage(page);
    const views = await page.evaluate(() => Object.keys(VIEW_SECTION_IDS).filter((name) => name !== 'auth'));
    const problems = [];
    for (const name of views) {
      await page.evaluate((target) => showView(target), name);
      problems.push(...(await checkScreen(page, DEVICES[0], `view-${name}`)).filter((problem) => !problem.includes('tap target')));
    }
    assert.deepEqual(problems, []);
  });

  test('phone: one JAM answer, recorded, and back from the results', async () => {
    const { page, errors } = await openDevice(DEVICES[0]);
    await signInOnPage(page);
    await page.evaluate(() => showView('home'));
    await page.tap('#goto-jam');
    await page.tap('#jam-start-btn');
    await page.waitForFunction(() => state.currentView === 'jamRecording');
    await page.waitForFunction(() => state.currentView === 'jamResults', null, { timeout: 150_000 });
    assert.ok(await page.isVisible('#m-peak-chip'), 'the diagnostics chip shows on results');
    const problems = await checkScreen(page, DEVICES[0], 'jamResults');
    const { progress } = await storedRecords(page);
    assert.ok(progress.features.jam.attempts >= 1, `recorded for ${LEARNER}`);
    await page.goBack();
    assert.notEqual(await view(page), 'jamResults');
    assert.deepEqual(problems, []);
    assert.deepEqual(errors, []);
  });
});
