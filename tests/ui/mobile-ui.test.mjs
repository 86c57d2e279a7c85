// The mobile skin on the real page: what it changes on a phone, and that a
// desktop, even a narrow one, is left exactly as it was.

import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { bootPractice, click } from './support/practice-page.mjs';

const SKIN = ['bridge/mobile-ui.js'];

async function bootPhone(options = {}) {
  const page = await bootPractice({ query: '&mobileUi=1', lastScripts: SKIN, ...options });
  await page.clock.settle();
  return page;
}

function deviceBack(window) {
  window.dispatchEvent(new window.PopStateEvent('popstate', { state: null }));
}

const tabBar = (window) => window.document.getElementById('m-tabbar');

describe('mobile skin', () => {
  test('a narrow desktop window with a mouse stays a desktop', async () => {
    const { window } = await bootPractice({ lastScripts: SKIN });
    window.innerWidth = 640;
    assert.equal(window.document.body.classList.contains('is-mobile'), false);
    assert.equal(tabBar(window), null);
    assert.equal(window.document.getElementById('m-edition'), null);
    const before = window.history.length;
    window.showView('home');
    window.showView('dashboard');
    assert.equal(window.history.length, before);
  });

  test('mobileUi=1 turns it on: the body class, the edition picker and the tab bar on home', async () => {
    const { window } = await bootPhone({ edition: null });
    assert.ok(window.document.body.classList.contains('is-mobile'));
    const picker = window.document.getElementById('m-edition');
    assert.equal(picker.previousElementSibling.id, 'auth-tabs');
    assert.equal(window.localStorage.getItem('voxwell_version'), 'school');
    assert.equal(window.state.appVersion, 'school');
    click(window, '#m-edition [data-edition="college"]');
    assert.equal(window.localStorage.getItem('voxwell_version'), 'college');
    assert.equal(window.state.appVersion, 'college');
    assert.equal(picker.querySelector('[data-edition="college"]').getAttribute('aria-checked'), 'true');

    window.showView('home');
    assert.ok(tabBar(window).classList.contains('is-open'));
    assert.ok(window.document.body.classList.contains('m-tabs-on'));
    click(window, '#m-tabbar [data-tab="support"]');
    assert.equal(window.state.currentView, 'dashboard');
    assert.equal(tabBar(window).querySelector('.is-active').dataset.tab, 'dashboard');
    window.showView('jamSetup');
    assert.equal(tabBar(window).classList.contains('is-open'), false);
  });

  test('an edition the start address insists on is shown and cannot be changed', async () => {
    const { window } = await bootPhone({ edition: 'college' });
    window.localStorage.setItem('voxwell_version', 'school');
    const picker = window.document.getElementById('m-edition');
    assert.equal(picker.querySelector('[data-edition="college"]').getAttribute('aria-checked'), 'true');
    assert.ok([...picker.querySelectorAll('button')].every((button) => button.disabled));
  });

  test('device back on a JAM recording goes to its set-up and analyses nothing', async () => {
    const { window, clock, devices } = await bootPhone();
    window.showView('home');
    click(window, '#goto-jam');
    click(window, '#jam-start-btn');
    await clock.settle();
    await clock.advance(5000);
    assert.equal(window.state.currentView, 'jamRecording');
    deviceBack(window);
    await clock.advance(5000);
    assert.equal(window.state.currentView, 'jamSetup');
    assert.equal(devices.speechCalls.length, 0);
    assert.ok(window.jamState.mediaStream === null || window.jamState.mediaStream.tracks.every((track) => track.stopped));
  });

  test('device back on home is left to the system; from the dashboard it goes home without a new entry', async () => {
    const { window } = await bootPhone();
    window.showView('home');
    window.showView('dashboard');
    const entries = window.history.length;
    deviceBack(window);
    assert.equal(window.state.currentView, 'home');
    assert.equal(window.history.length, entries, 'a back move records nothing');
    deviceBack(window);
    assert.equal(window.state.currentView, 'home');
  });

  test('a learner who is not signed in is sent to sign-in: no tab bar and no entry', async () => {
    const { window } = await bootPhone();
    window.eval('state.user = null');
    const entries = window.history.length;
    window.showView('home');
    assert.equal(window.state.currentView, 'auth');
    assert.equal(tabBar(window).classList.contains('is-open'), false);
    assert.equal(window.history.length, entries);
  });

  test('microphone requests ask for voice processing unless the caller chose', async () => {
    const { window, devices } = await bootPhone();
    await window.navigator.mediaDevices.getUserMedia({ audio: true });
    await window.navigator.mediaDevices.getUserMedia({ audio: { echoCancellation: false }, video: true });
    const asked = devices.microphoneRequests.slice(-2).map((request) => JSON.parse(JSON.stringify(request)));
    assert.deepEqual(asked[0].audio, { echoCancellation: true, noiseSuppression: true, autoGainControl: true, channelCount: 1 });
    assert.deepEqual(asked[1].audio, { echoCancellation: false, noiseSuppression: true, autoGainControl: true, channelCount: 1 });
    assert.equal(asked[1].video, true);
    assert.equal(window.__VOXWELL_DIAG__.gum, 'ok');
  });

  test('a refused microphone is recorded and passed on', async () => {
    const refusal = Object.assign(new Error('denied'), { name: 'NotAllowedError' });
    const { window } = await bootPhone({ microphone: () => refusal });
    await assert.rejects(window.navigator.mediaDevices.getUserMedia({ audio: true }), refusal);
    assert.equal(window.__VOXWELL_DIAG__.gum, 'FAIL:NotAllowedError');
  });

  test('recording views hold a wake lock, results show the diagnostics chip', async () => {
    const { window } = await bootPhone();
    const locks = [];
    Object.defineProperty(window.navigator, 'wakeLock', {
      configurable: true,
      value: { request: async () => { const lock = new window.EventTarget(); lock.released = false; lock.release = () => { lock.released = true; }; locks.push(lock); return lock; } },
    });
    window.showView('jamRecording');
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(locks.length, 1);
    window.showView('jamSetup');
    assert.equal(locks[0].released, true);
    window.__VOXWELL_DIAG__ = { gum: 'ok', muted: true, sr: 48000, peak: 0.001, gain: 2.5, durS: 31 };
    window.showView('jamResults');
    const chip = window.document.getElementById('m-peak-chip');
    assert.equal(chip.hidden, false);
    assert.equal(chip.textContent, '🎙️ ok MUTED · 48000 · dur:31s · peak:0.001 SILENT · gain:2.5x');
  });

  test('the scene picture zooms and closes; Log out is a chip of the section strip', async () => {
    const { window } = await bootPhone();
    const image = window.document.getElementById('ps-image');
    image.src = 'assets/picturespeak/img-01.jpg';
    image.click();
    const overlay = window.document.getElementById('m-zoom');
    assert.ok(overlay.querySelector('img').src.endsWith('img-01.jpg'));
    overlay.querySelector('.m-zoom-close').click();
    assert.equal(window.document.getElementById('m-zoom'), null);
    const logOut = window.document.getElementById('dash-logout-btn');
    assert.ok(logOut.parentElement.classList.contains('dash-nav'));
    assert.ok(logOut.classList.contains('m-logout-chip'));
  });
});
