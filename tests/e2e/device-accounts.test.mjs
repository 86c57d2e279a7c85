// Profiles on this computer end to end: the real program as `voxwell serve`
// with no runtime configuration and a fresh data folder, in headless
// Chromium. A learner makes a profile, plays a word-game round and answers
// one interview question on camera (fixed-text model), sees both on the
// dashboard; after a restart of the program, in a browser that kept
// nothing, the profile and its progress come back from the program's own
// account records.

import assert from 'node:assert/strict';
import { mkdtemp, readdir, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium } from './support/chromium.mjs';
import { drawnFaceY4m } from './support/face_y4m.mjs';
import { writeSpeechWav } from './support/speech_wav.mjs';
import { fixedTextModel, startHost } from './support/voxwell_host.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';

// A camera showing a drawn face and a microphone speaking an answer.
async function writeDevices(home) {
  const y4m = path.join(home, 'face.y4m');
  const wav = path.join(home, 'answer.wav');
  await writeFile(y4m, drawnFaceY4m({ width: 640, height: 360, fps: 15, frames: 30 }));
  await writeSpeechWav(wav, 'I enjoy working with people and I want to learn something new every day.');
  return ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
    `--use-file-for-fake-video-capture=${y4m}`, `--use-file-for-fake-audio-capture=${wav}`];
}

async function openPage(home) {
  // No configuration anywhere: none named, none in the learner's folders.
  const host = await startHost({
    HOME: home, XDG_DATA_HOME: path.join(home, 'data'), VOXWELL_RUNTIME_CONFIG: '', VOXWELL_WHISPER_MODEL: fixedTextModel,
  });
  const browser = await launchChromium(await writeDevices(home));
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.setViewportSize({ width: 1280, height: 832 });
  await page.goto(host.address);
  await page.evaluate(() => window.voxwellStartup);
  return {
    page,
    pageErrors,
    async close() {
      await browser.close();
      await host.stop();
    },
  };
}

const visibleTabs = (page) => page.$$eval('#auth-tabs .auth-tab', (tabs) => tabs.filter((tab) => !tab.hidden).map((tab) => tab.textContent));

async function playSpellingRound(page) {
  await page.click('#goto-spelling');
  for (let i = 0; i < 10; i += 1) {
    const word = await page.evaluate(() => {
      const round = window.spellingSwamp.round;
      return round.qs[round.idx].answer;
    });
    await page.click(`#spelling-options .spell-option[data-word="${word.replace(/"/g, '\\"')}"]`);
    await page.click('#spelling-check');
    await page.click('#spelling-next');
  }
  await page.waitForSelector('#spelling-feedback [data-wg-summary="again"]');
  await page.click('#spelling-back');
}

async function answerInterview(page) {
  await page.click('#goto-mock');
  await page.waitForFunction(() => state.currentView === 'setup' && document.getElementById('camera-overlay').hidden
    && document.getElementById('camera-preview').readyState >= 2);
  await page.click('[data-duration="30"]');
  await page.click('#start-btn');
  await page.waitForFunction(() => state.currentView === 'processing', null, { timeout: 45_000 });
  await page.waitForFunction(() => state.currentView === 'results', null, { timeout: 120_000 });
  await page.click('#mode-nav-home-btn');
}

async function openDashboard(page) {
  await page.click('#header-avatar');
  await page.waitForFunction(() => document.getElementById('sync-status').textContent.trim() !== '');
  return {
    sync: await page.textContent('#sync-status'),
    table: await page.textContent('#db-skill-table'),
    spelling: await page.evaluate(() => JSON.parse(localStorage.getItem(progressStorageKey()) || '{}').features?.spelling_swamp),
    interview: await page.evaluate(() => JSON.parse(localStorage.getItem(progressStorageKey()) || '{}').features?.mock_interview),
  };
}

describe('profiles on this computer through voxwell serve', () => {
  let home;

  before(async () => {
    home = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-device-'));
  });

  after(async () => {
    await rm(home, { recursive: true, force: true });
  });

  test('a profile is made, practises, and finds its progress again after a restart', async () => {
    const first = await openPage(home);
    try {
      const { page } = first;
      assert.deepEqual(await visibleTabs(page), ['This device']);
      assert.equal(await page.isVisible('#device-profiles-empty'), true);
      await page.screenshot({ path: path.join(screensDirectory, 'device-sign-in-empty.png') });

      await page.fill('#device-profile-name', 'Asha Rao');
      await page.click('#device-profile-submit');
      await page.waitForFunction(() => state.authReady && state.currentView === 'home');
      assert.equal(await page.evaluate(() => state.user.login_uid), 'ASHARAO');

      await playSpellingRound(page);
      await answerInterview(page);
      const seen = await openDashboard(page);
      assert.equal(seen.sync, 'Synced just now.');
      assert.match(seen.table, /Spelling Swamp/);
      assert.match(seen.table, /Mock Interview/);
      assert.equal(seen.spelling.last_score, 100);
      assert.equal(seen.interview.attempts, 1);

      // Signing out returns to the list of profiles.
      await page.click('#dash-logout-btn');
      await page.waitForSelector('#device-profile-list .device-profile');
      await page.screenshot({ path: path.join(screensDirectory, 'device-sign-in-list.png') });
      assert.deepEqual(first.pageErrors, []);
    } finally {
      await first.close();
    }

    // The records are in the learner's data folder, and only there.
    const folder = path.join(home, 'data', 'com.tallgrove.voxwell.college');
    const files = await readdir(folder);
    assert.ok(files.includes('device-accounts.sqlite'), files.join(', '));
    assert.equal((await stat(path.join(folder, 'device-profiles.json'))).mode & 0o077, 0);

    const second = await openPage(home);
    try {
      const { page } = second;
      await page.waitForSelector('#device-profile-list .device-profile');
      assert.match(await page.textContent('#device-profile-list'), /Asha Rao/);
      await page.click('#device-profile-list .device-profile');
      await page.waitForFunction(() => state.authReady && state.currentView === 'home');
      const seen = await openDashboard(page);
      assert.equal(seen.spelling.last_score, 100, 'the progress came back from the program');
      assert.equal(seen.interview.attempts, 1, 'the interview answer came back too');
      assert.match(seen.table, /Spelling Swamp/);
      assert.deepEqual(second.pageErrors, []);
    } finally {
      await second.close();
    }
  });
});
