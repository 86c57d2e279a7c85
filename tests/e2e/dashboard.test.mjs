// The learner's console in the real program, drawn by headless Chromium from
// a seeded ProgressSnapshot: screenshots of every section for review, and the
// checks a screenshot alone would hide (icons loaded, nothing moves when the
// figures arrive, no sideways scrolling, visible keyboard focus, the photo
// scaled on the device).

import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium } from './support/chromium.mjs';
import { startHost } from './support/voxwell_host.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const WIDE = { width: 1280, height: 832 };
const COMPACT = { width: 1024, height: 700 };
const SECTIONS = ['analytics', 'progress', 'profile', 'creds', 'help'];

function startAddress(host) {
  const url = new URL(host.address);
  url.searchParams.set('edition', 'school');
  return url.href;
}

// Three weeks of practice: most days, a gap, a few skills, today included.
function seedSnapshot() {
  const dayMs = 86400000;
  const now = Date.now();
  const plan = [
    ['reading', [20, 18, 15, 11, 9, 6, 4, 2, 1, 0], [58, 61, 64, 66, 70, 72, 75, 74, 79, 82]],
    ['jam', [19, 12, 9, 5, 3, 1], [44, 50, 53, 57, 55, 61]],
    ['pronunciation', [16, 10, 6, 2, 0], [71, 78, 84, 86, 91]],
    ['twister', [8, 4, 1], [38, 46, 49]],
    ['tense_temple', [7, 3], [60, 80]],
  ];
  const features = {};
  const timeline = {};
  for (const [key, days, scores] of plan) {
    const history = days.map((back, index) => ({
      score: scores[index],
      at: new Date(now - back * dayMs - (index + 1) * 7 * 60000).toISOString(),
    }));
    const total = scores.reduce((sum, score) => sum + score, 0);
    features[key] = { attempts: scores.length, total_score: total, best_score: Math.max(...scores),
      last_score: scores[scores.length - 1], history };
    for (const entry of history) {
      const day = entry.at.slice(0, 10);
      timeline[day] = timeline[day] ?? { attempts: 0, total_score: 0 };
      timeline[day].attempts += 1;
      timeline[day].total_score += entry.score;
    }
  }
  return { updated_at: new Date(now).toISOString(), features, timeline };
}

async function openDashboard(page, address, { snapshot, access } = {}) {
  await page.goto(address);
  await page.evaluate(() => window.voxwellStartup);
  return page.evaluate(({ seeded, accessRecord }) => {
    state.authReady = true;
    state.user = { email: 'asha.rao@example.org', name: 'Asha Rao' };
    state.access = accessRecord ?? null;
    initVersionSelector();
    if (seeded) localStorage.setItem(progressStorageKey(), JSON.stringify(seeded));
    else localStorage.removeItem(progressStorageKey());
    showView('dashboard');
    return state.currentView;
  }, { seeded: snapshot ?? null, accessRecord: access ?? null });
}

async function shoot(page, name) {
  const file = path.join(screensDirectory, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

async function brokenImages(page) {
  return page.$$eval('#dashboard-view img', (images) => images
    .filter((image) => image.offsetParent !== null && (!image.complete || image.naturalWidth === 0))
    .map((image) => image.getAttribute('src')));
}

// Fixed parts of the Overview, measured so a refill can be compared.
async function overviewFrame(page) {
  return page.evaluate(() => {
    const box = (selector) => {
      const rect = document.querySelector(selector).getBoundingClientRect();
      return [Math.round(rect.top), Math.round(rect.height)];
    };
    return { tiles: box('#db-tiles'), welcome: box('#db-welcome'), chart: box('#db-trend-chart') };
  });
}

const HELP_DESK = {
  help_desk: { emails: ['helpdesk@tallgrove.example', 'not-an-address'], phones: ['+91 80 4567 8900', '1800-200-3000'] },
};

describe('dashboard', () => {
  let host;
  let chromium;
  let page;
  const pageErrors = [];

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    host = await startHost();
    chromium = await launchChromium();
    page = chromium.context.pages()[0] ?? (await chromium.context.newPage());
    page.on('pageerror', (error) => pageErrors.push(String(error)));
  });

  after(async () => {
    await chromium?.close();
    await host?.stop();
  });

  test('every section at 1280x832', async () => {
    await page.setViewportSize(WIDE);
    assert.equal(await openDashboard(page, startAddress(host), { snapshot: seedSnapshot(), access: HELP_DESK }), 'dashboard');
    for (const section of SECTIONS) {
      await page.click(`.dash-nav-btn[data-dash="${section}"]`);
      const visible = await page.$$eval('.dash-section', (nodes) =>
        nodes.filter((node) => !node.hidden).map((node) => node.getAttribute('data-dash-section')));
      assert.deepEqual(visible, [section]);
      assert.deepEqual(await brokenImages(page), [], section);
      await shoot(page, `dashboard-${section}-1280x832`);
    }
    await page.click('.dash-nav-btn[data-dash="analytics"]');
    await page.$eval('.dash-main', (main) => { main.scrollTop = main.scrollHeight; });
    await shoot(page, 'dashboard-analytics-lower-1280x832');
    assert.equal(await page.$eval('#dashboard-helpdesk-card', (card) => card.hidden), false);
    assert.equal(await page.$$eval('#db-trend-chart circle', (dots) => dots.length) > 5, true);
  });

  test('the Overview at 1024x700 fits without sideways scrolling', async () => {
    await page.setViewportSize(COMPACT);
    await openDashboard(page, startAddress(host), { snapshot: seedSnapshot() });
    const overflow = await page.$eval('.dash-main', (main) => main.scrollWidth - main.clientWidth);
    assert.ok(overflow <= 0, `overflows by ${overflow}px`);
    assert.deepEqual(await brokenImages(page), []);
    await shoot(page, 'dashboard-analytics-1024x700');
    await page.click('.dash-nav-btn[data-dash="progress"]');
    const tableOverflow = await page.$eval('#db-skill-table', (wrap) => wrap.scrollWidth - wrap.clientWidth);
    assert.ok(tableOverflow <= 0, `the skill table overflows by ${tableOverflow}px`);
    await shoot(page, 'dashboard-progress-1024x700');
  });

  test('an institute login sees the password form and the e-mail card', async () => {
    await page.setViewportSize(WIDE);
    await openDashboard(page, startAddress(host), { snapshot: seedSnapshot() });
    const blocks = await page.evaluate(() => {
      state.authMode = 'uid';
      state.user = { login_uid: 'TG24A017', name: 'Ravi Kumar' };
      showView('dashboard');
      setDashNav('creds');
      // The e-mail card is filled and shown by the sign-in scripts; without
      // them it is revealed here only so its look can be reviewed.
      if (typeof updateEmailChangeCard !== 'function') document.getElementById('email-change-card').hidden = false;
      return { uid: document.getElementById('pw-uid-block').hidden, email: document.getElementById('pw-email-block').hidden };
    });
    assert.deepEqual(blocks, { uid: false, email: true });
    await shoot(page, 'dashboard-creds-institute-1280x832');
  });

  test('the Overview keeps its frame when the figures arrive', async () => {
    await page.setViewportSize(WIDE);
    await openDashboard(page, startAddress(host));
    const empty = await overviewFrame(page);
    await shoot(page, 'dashboard-empty-1280x832');
    await page.evaluate((seeded) => {
      localStorage.setItem(progressStorageKey(), JSON.stringify(seeded));
      renderUserDashboard();
    }, seedSnapshot());
    assert.deepEqual(await overviewFrame(page), empty);
  });

  test('keyboard focus is visible in the sidebar', async () => {
    await page.setViewportSize(WIDE);
    await openDashboard(page, startAddress(host), { snapshot: seedSnapshot() });
    await page.focus('.dash-nav-btn[data-dash="analytics"]');
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => {
      const style = getComputedStyle(document.activeElement);
      return { section: document.activeElement.getAttribute('data-dash'), outline: style.outlineStyle, width: style.outlineWidth };
    });
    assert.deepEqual(focus, { section: 'progress', outline: 'solid', width: '3px' });
    await shoot(page, 'dashboard-focus-1280x832');
  });

  test('a chosen photo is scaled on the device and stored as JPEG', async () => {
    await page.setViewportSize(WIDE);
    await openDashboard(page, startAddress(host), { snapshot: seedSnapshot() });
    const sizes = await page.evaluate(async () => {
      async function pictureFile(width, height, { transparent = false } = {}) {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext('2d');
        context.fillStyle = '#0ea5e9';
        if (!transparent) context.fillRect(0, 0, width, height);
        const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
        return new File([blob], 'photo.png', { type: 'image/png' });
      }
      async function measure(dataUrl) {
        const image = new Image();
        image.src = dataUrl;
        await image.decode();
        return [image.naturalWidth, image.naturalHeight, dataUrl.slice(0, 15)];
      }
      const results = [];
      for (const [width, height] of [[4000, 3000], [800, 400], [100, 50], [1, 5000]]) {
        results.push(await measure(await readImageScaled(await pictureFile(width, height), AVATAR_MAX_SIDE)));
      }
      // A fully transparent picture comes out white, not black.
      const clear = new Image();
      clear.src = await readImageScaled(await pictureFile(40, 30, { transparent: true }), AVATAR_MAX_SIDE);
      await clear.decode();
      const probe = document.createElement('canvas');
      probe.width = 40;
      probe.height = 30;
      probe.getContext('2d').drawImage(clear, 0, 0);
      const corner = Array.from(probe.getContext('2d').getImageData(5, 5, 1, 1).data.slice(0, 3));
      let refusal = '';
      try {
        await readImageScaled(new File(['not an image'], 'notes.png', { type: 'image/png' }), AVATAR_MAX_SIDE);
      } catch (error) {
        refusal = error.message;
      }
      return { results, refusal, corner };
    });
    assert.deepEqual(sizes.results, [[320, 240, 'data:image/jpeg'], [320, 160, 'data:image/jpeg'],
      [100, 50, 'data:image/jpeg'], [1, 320, 'data:image/jpeg']]);
    assert.equal(sizes.refusal, 'That file is not a valid image.');
    assert.ok(sizes.corner.every((channel) => channel > 245), `corner ${sizes.corner}`);

    // The whole upload path, through the file chooser.
    const png = await page.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 900;
      canvas.height = 600;
      const context = canvas.getContext('2d');
      const gradient = context.createLinearGradient(0, 0, 900, 600);
      gradient.addColorStop(0, '#4338ca');
      gradient.addColorStop(1, '#0ea5e9');
      context.fillStyle = gradient;
      context.fillRect(0, 0, 900, 600);
      context.fillStyle = '#fde68a';
      context.beginPath();
      context.arc(450, 250, 130, 0, Math.PI * 2);
      context.fill();
      return canvas.toDataURL('image/png').split(',')[1];
    });
    await page.click('.dash-nav-btn[data-dash="profile"]');
    await page.setInputFiles('#profile-photo-input', { name: 'me.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') });
    await page.waitForFunction(() => document.getElementById('profile-status').textContent !== '');
    const stored = await page.evaluate(() => ({
      status: document.getElementById('profile-status').textContent,
      photo: (localStorage.getItem('voxwell_avatar_asha.rao@example.org') || '').slice(0, 15),
      mirrored: Boolean(state.user.avatar_local),
      chooserCleared: document.getElementById('profile-photo-input').value === '',
    }));
    assert.deepEqual(stored, { status: 'Photo saved on this device ✓', photo: 'data:image/jpeg', mirrored: true, chooserCleared: true });
    await page.waitForFunction(() => document.querySelector('#profile-avatar').classList.contains('has-photo'));
    await shoot(page, 'dashboard-profile-photo-1280x832');
    await page.click('#profile-photo-remove');
  });

  test('no script errors on the page', () => {
    assert.deepEqual(pageErrors, []);
  });
});
