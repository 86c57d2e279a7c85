// Sign-in in the real program, in headless Chromium. The screen itself is
// checked and photographed with any build; the account flows run against the
// identity-service emulator and the real account gateway, and are skipped
// with the reason when either is absent (scripts/e2e-sign-in.sh starts both).

import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium } from './support/chromium.mjs';
import {
  clearEmulatorAccounts, createUnverifiedAccount, emulatorFirebaseSettings, emulatorOrigin, followVerificationLink,
  gatewayProgram, missingSignInServices, startGateway, verificationLinkFor, writeRuntimeConfig,
} from './support/sign-in-services.mjs';
import { startHost } from './support/voxwell_host.mjs';

const screensDirectory = process.env.VOXWELL_SCREENS_DIR ?? '/tmp/voxwell-screens';
const VIEWPORTS = [{ width: 1280, height: 832 }, { width: 1024, height: 700 }];
const INSTITUTE_LOGIN = { loginId: 'AB12CD', password: 'chalk-and-slate' };

const TEXTS = {
  verificationSent: 'Verification email sent. Please verify your email before first login.',
  verifyFirst: 'Please verify your email before continuing. We sent a verification email to your inbox/spam folder.',
  noRegisteredAccount: 'No registered Voxwell account found for this email. Please sign up first.',
  instituteWelcome: 'Login successful. Welcome!',
};

function startAddress(host, edition) {
  const url = new URL(host.address);
  url.searchParams.set('edition', edition);
  return url.href;
}

async function openApp(page, host, edition = 'college') {
  await page.goto(startAddress(host, edition));
  await page.evaluate(() => window.voxwellStartup);
}

async function authMessage(page) {
  return page.$eval('#auth-message', (line) => line.textContent);
}

async function waitForAuthMessage(page, text) {
  try {
    await page.waitForFunction((wanted) => document.getElementById('auth-message')?.textContent === wanted, text,
      { timeout: 20_000 });
  } catch (error) {
    assert.fail(`the sign-in screen never said "${text}"; it says "${await authMessage(page)}"`);
  }
}

async function waitForSignedIn(page) {
  await page.waitForFunction(() => state.authReady && state.currentView !== 'auth', null, { timeout: 20_000 })
    .catch(async () => assert.fail(`not signed in; the sign-in screen says "${await authMessage(page)}"`));
  return page.evaluate(() => ({ view: state.currentView, user: state.user, mode: state.authMode }));
}

async function signInWithEmail(page, email, password) {
  await page.click('#auth-tab-login');
  await page.fill('#login-email', email);
  await page.fill('#login-password', password);
  await page.click('#login-submit-btn');
}

async function signUp(page, learner) {
  await page.click('#auth-tab-signup');
  for (const [field, value] of Object.entries({ name: learner.name, city: 'Pune', state: 'Maharashtra', email: learner.email,
    phone: '+91 98765 43210', password: learner.password })) {
    await page.fill(`#signup-${field}`, value);
  }
  await page.click('#signup-submit-btn');
}

async function signOut(page) {
  await page.evaluate(() => signOutCurrentUser());
  await page.waitForFunction(() => state.currentView === 'auth' && !state.authReady);
}

async function shoot(page, name) {
  const file = path.join(screensDirectory, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
}

// Gateway requests the page sends, as the gateway receives them.
function recordGatewayRequests(page, gatewayUrl) {
  const bodies = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && request.url().startsWith(gatewayUrl)) bodies.push(request.postDataJSON());
  });
  return bodies;
}

describe('the sign-in screen', () => {
  let host;
  let chromium;
  let page;
  let folder;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    folder = await mkdtemp(path.join(tmpdir(), 'voxwell-sign-in-screen-'));
    const config = path.join(folder, 'runtime_config.json');
    // Nothing listens on these addresses; the screen must draw without them.
    await writeRuntimeConfig(config, {
      auth_api_url: 'http://127.0.0.1:9/',
      institute_reset_url: 'https://school.example/reset',
      firebase: emulatorFirebaseSettings('http://127.0.0.1:9'),
    });
    host = await startHost({ VOXWELL_RUNTIME_CONFIG: config });
    chromium = await launchChromium();
    page = chromium.context.pages()[0] ?? (await chromium.context.newPage());
  });

  after(async () => {
    await chromium?.close();
    await host?.stop();
    if (folder) await rm(folder, { recursive: true, force: true });
  });

  for (const viewport of VIEWPORTS) {
    test(`the three tabs at ${viewport.width}x${viewport.height}`, async () => {
      await page.setViewportSize(viewport);
      await openApp(page, host);
      assert.equal(await page.evaluate(() => state.currentView), 'auth');
      assert.equal(await authMessage(page), '', 'no kept sign-in: the message line is empty');
      const expected = {
        login: ['Welcome Back', ['#login-email', '#login-password', '#login-submit-btn', '#login-reset-btn']],
        signup: ['Create Your Account', ['#signup-name', '#signup-phone', '#signup-password', '#signup-submit-btn']],
        institute: ['Institute Login', ['#institute-login-id', '#institute-password', '#institute-submit-btn', '#institute-reset-btn']],
      };
      for (const [tab, [title, controls]] of Object.entries(expected)) {
        await page.click(`#auth-tab-${tab}`);
        assert.equal(await page.textContent('#auth-card-title'), title);
        for (const selector of controls) {
          const box = await page.locator(selector).boundingBox();
          assert.ok(box && box.y >= 0, `${selector} is shown`);
          assert.ok(box.y + box.height <= viewport.height, `${selector} fits in the window without scrolling`);
        }
        await shoot(page, `sign-in-${tab}-${viewport.width}x${viewport.height}`);
      }
    });
  }

  test('a refused sign-up shows its reason in view at 1024x700', async () => {
    await page.setViewportSize(VIEWPORTS[1]);
    await openApp(page, host);
    await page.click('#auth-tab-signup');
    await page.fill('#signup-name', 'Asha');
    await page.click('#signup-submit-btn');
    assert.equal(await authMessage(page), 'Please fill name, city, state, email, phone and a password (min 6 chars).');
    const box = await page.locator('#auth-message').boundingBox();
    assert.ok(box.y >= 0 && box.y + box.height <= VIEWPORTS[1].height, JSON.stringify(box));
    const button = await page.locator('#signup-submit-btn').boundingBox();
    const card = await page.locator('.auth-card').boundingBox();
    assert.ok(button.y + button.height <= Math.min(card.y + card.height, VIEWPORTS[1].height),
      'the submit button is neither clipped by the card nor below the window');
    await shoot(page, 'sign-in-signup-refused-1024x700');
  });

  test('keyboard focus is visible on the tabs and fields', async () => {
    await page.setViewportSize(VIEWPORTS[1]);
    await openApp(page, host);
    await page.focus('#auth-tab-login');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'auth-tab-signup');
    assert.equal(await page.evaluate(() => state.authTab), 'signup');
    const tabOutline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.notEqual(tabOutline, 'none');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'signup-name');
    const field = await page.evaluate(() => {
      const style = getComputedStyle(document.activeElement);
      return { outline: style.outlineStyle, shadow: style.boxShadow };
    });
    assert.ok(field.outline !== 'none' || field.shadow !== 'none');
    await shoot(page, 'sign-in-keyboard-focus-1024x700');
  });
});

const missing = missingSignInServices();

describe('signing in against the identity-service emulator and the account gateway', { skip: missing || false }, () => {
  const learner = { name: 'Asha Kulkarni', email: `asha.${Date.now()}@school.example`, password: 'reading-rocks-42' };
  let host;
  let gateway;
  let folder;
  let config;
  let first;
  let second;
  let page;
  let sent;

  before(async () => {
    await clearEmulatorAccounts();
    folder = await mkdtemp(path.join(tmpdir(), 'voxwell-sign-in-'));
    config = path.join(folder, 'runtime_config.json');
    host = await startHost({ VOXWELL_RUNTIME_CONFIG: config });
    gateway = await startGateway({ allowOrigin: host.url.origin, logins: [INSTITUTE_LOGIN] });
    await writeRuntimeConfig(config, {
      auth_api_url: gateway.url,
      firebase: emulatorFirebaseSettings(emulatorOrigin()),
    });
    first = await launchChromium();
    page = first.context.pages()[0] ?? (await first.context.newPage());
    sent = recordGatewayRequests(page, gateway.url);
  });

  after(async () => {
    await first?.close();
    await second?.close();
    await gateway?.stop();
    await host?.stop();
    if (folder) await rm(folder, { recursive: true, force: true });
  });

  test('sign-up sends a verification e-mail and returns to the Login tab', async () => {
    await openApp(page, host);
    await signUp(page, learner);
    await waitForAuthMessage(page, TEXTS.verificationSent);
    assert.equal(await page.evaluate(() => state.authTab), 'login');
    assert.equal(await page.inputValue('#login-email'), learner.email);
    assert.equal(await page.evaluate(() => state.authReady), false);
  });

  test('signing in before verifying is turned away with the verify-first message', async () => {
    await signInWithEmail(page, learner.email, learner.password);
    await waitForAuthMessage(page, TEXTS.verifyFirst);
    assert.equal(await page.evaluate(() => state.currentView), 'auth');
    assert.equal(sent.length, 0, 'nothing reaches the gateway before verification');
  });

  test('after verification the first sign-in registers the profile and goes on', async () => {
    await followVerificationLink(await verificationLinkFor(learner.email));
    await signInWithEmail(page, learner.email, learner.password);
    const signedIn = await waitForSignedIn(page);
    assert.ok(['home', 'versionSelect'].includes(signedIn.view), signedIn.view);
    assert.equal(signedIn.user.email, learner.email);
    assert.equal(signedIn.user.name, learner.name);
    assert.equal(signedIn.user.city, 'Pune');
    const register = sent.find((body) => body.action === 'register_profile');
    assert.ok(register, JSON.stringify(sent));
    assert.equal(register.email, learner.email);
    assert.equal(register.provider, 'password');
    assert.ok(register.id_token);
    assert.equal(await page.evaluate(() => sessionStorage.length), 0, 'the pending profile is cleared');
  });

  test('progress is pushed, and signing out and in again re-confirms the account', async () => {
    await page.evaluate(() => {
      recordFeatureProgress('reading', 82);
      recordFeatureProgress('pronunciation', 64);
    });
    assert.equal(await page.evaluate(() => syncProgressToServer(loadUserProgress(), 'dashboard_refresh')), true);
    const push = sent.find((body) => body.action === 'save_progress');
    assert.equal(push.email, learner.email);
    assert.equal(push.progress.features.reading.attempts, 1);

    await signOut(page);
    assert.equal(await page.evaluate((email) => Boolean(localStorage.getItem(`voxwell_progress_${email}`)), learner.email), true,
      'sign-out keeps the progress on the device');
    assert.deepEqual(await page.evaluate(() => ['login-email', 'login-password'].map((id) => document.getElementById(id).value)),
      ['', ''], 'the next person finds the form empty');
    await signInWithEmail(page, learner.email, learner.password);
    await waitForSignedIn(page);
    assert.ok(sent.some((body) => body.action === 'sync_login' && body.email === learner.email));
  });

  test('a second device gets the progress after sign-in, merged with its own', async () => {
    second = await launchChromium();
    const other = second.context.pages()[0] ?? (await second.context.newPage());
    const otherSent = recordGatewayRequests(other, gateway.url);
    await openApp(other, host);
    // An attempt this device made earlier, later than anything on the server.
    await other.evaluate((email) => {
      const at = new Date(Date.now() + 60_000).toISOString();
      localStorage.setItem(`voxwell_progress_${email}`, JSON.stringify({
        updated_at: at,
        features: { twister: { attempts: 1, total_score: 70, best_score: 70, last_score: 70, history: [{ score: 70, at }] } },
        timeline: {},
      }));
    }, learner.email);
    await signInWithEmail(other, learner.email, learner.password);
    await waitForSignedIn(other);
    const features = await other.evaluate(() => loadUserProgress().features);
    assert.deepEqual(Object.keys(features).sort(), ['pronunciation', 'reading', 'twister']);
    assert.equal(features.reading.last_score, 82);
    await other.waitForFunction(() => !state.progressSyncTimerId && !state.isProgressSyncing, null, { timeout: 10_000 });
    const pushed = otherSent.find((body) => body.action === 'save_progress' && body.source === 'local_newer');
    assert.ok(pushed, 'the newer device copy was pushed back');
    assert.deepEqual(Object.keys(pushed.progress.features).sort(), ['pronunciation', 'reading', 'twister']);
  });

  test('a gateway answering 401 is retried once with a fresh token', async () => {
    const seen = [];
    const fake = http.createServer((request, response) => {
      const chunks = [];
      request.on('data', (chunk) => chunks.push(chunk));
      request.on('end', () => {
        response.setHeader('Access-Control-Allow-Origin', host.url.origin);
        response.setHeader('Access-Control-Allow-Headers', 'Content-Type, Authorization');
        if (request.method === 'OPTIONS') return response.end();
        seen.push({ authorization: request.headers.authorization, body: JSON.parse(Buffer.concat(chunks).toString('utf8')) });
        response.statusCode = seen.length === 1 ? 401 : 200;
        response.setHeader('Content-Type', 'application/json');
        response.end(JSON.stringify(seen.length === 1 ? { success: false, message: 'Token expired' } : { success: true }));
      });
    });
    fake.listen(0, '127.0.0.1');
    await new Promise((resolve) => fake.once('listening', resolve));
    try {
      const fakeUrl = `http://127.0.0.1:${fake.address().port}/`;
      const outcome = await page.evaluate(async (url) => {
        const real = authApiUrl;
        authApiUrl = url;
        try {
          return (await postAuthRequest({ action: 'sync_login' })).success;
        } finally {
          authApiUrl = real;
        }
      }, fakeUrl);
      assert.equal(outcome, true);
      assert.equal(seen.length, 2);
      assert.equal(seen[0].body._retried, undefined);
      assert.equal(seen[1].body._retried, true);
      assert.ok(seen[1].body.id_token);
      assert.equal(seen[1].authorization, `Bearer ${seen[1].body.id_token}`);
    } finally {
      fake.close();
    }
  });

  test('an unverified account unknown to this device is sent to Sign Up', async () => {
    await signOut(page);
    const stranger = { email: `stranger.${Date.now()}@school.example`, password: 'not-yet-verified' };
    await createUnverifiedAccount(stranger.email, stranger.password);
    await signInWithEmail(page, stranger.email, stranger.password);
    await waitForAuthMessage(page, TEXTS.noRegisteredAccount);
    assert.equal(await page.evaluate(() => state.authTab), 'signup');
  });

  test('an institute Login ID typed loosely signs in as written by the institute', async () => {
    await page.click('#auth-tab-institute');
    await page.fill('#institute-login-id', ' ab12 cd ');
    await page.fill('#institute-password', INSTITUTE_LOGIN.password);
    await page.click('#institute-submit-btn');
    const signedIn = await waitForSignedIn(page);
    assert.equal(signedIn.mode, 'uid');
    assert.equal(signedIn.user.login_uid, 'AB12CD');
    assert.equal(await authMessage(page), TEXTS.instituteWelcome);
    const login = sent.filter((body) => body.action === 'login_by_uid').at(-1);
    assert.equal(login.uid, 'AB12CD');
    assert.equal(await page.evaluate(() => firebase.auth().currentUser), null, 'the e-mail sign-in was ended');

    await page.evaluate(() => recordFeatureProgress('reading', 75));
    assert.equal(await page.evaluate(() => syncProgressToServer(loadUserProgress(), 'dashboard_refresh')), true,
      'the institute session token is accepted for the progress push');
  });

  test('an institute learner links a verified e-mail and can then sign in with it', async () => {
    const linked = `ravi.${Date.now()}@school.example`;
    const status = () => page.textContent('#email-change-status');
    await page.evaluate(() => {
      showView('dashboard');
      setDashNav('creds');
    });
    assert.equal(await page.textContent('#email-change-pill'), 'No email linked');
    await page.fill('#email-change-input', ` ${linked.toUpperCase()} `);
    await page.fill('#email-change-password', 'linked-pass-9');
    await page.click('#email-change-send-btn');
    await page.waitForFunction((email) => document.getElementById('email-change-status').textContent.includes(email), linked);
    assert.equal(await status(),
      `Verification email sent to ${linked}. Open it, click the link, then press "I've verified — link my email".`);
    assert.equal(await page.evaluate(() => firebase.auth().currentUser), null, 'the learner\'s own sign-in is untouched');

    await page.click('#email-change-link-btn');
    await page.waitForFunction(() => /not verified yet/.test(document.getElementById('email-change-status').textContent));

    await followVerificationLink(await verificationLinkFor(linked));
    await page.click('#email-change-link-btn');
    await page.waitForFunction((text) => document.getElementById('email-change-status').textContent === text,
      `Email linked! You can now also sign in with ${linked}.`);
    assert.ok(sent.some((body) => body.action === 'attach_email' && body.uid === 'AB12CD' && body.email === linked));
    const after = await page.evaluate(() => ({ email: state.user.email, pill: document.getElementById('email-change-pill').textContent,
      reading: loadUserProgress().features.reading?.attempts }));
    assert.deepEqual(after, { email: linked, pill: linked, reading: 1 }, 'the device progress follows the new key');

    await signOut(page);
    await page.click('#auth-tab-institute');
    await page.fill('#institute-login-id', `  ${linked.toUpperCase()}  `);
    await page.fill('#institute-password', INSTITUTE_LOGIN.password);
    await page.click('#institute-submit-btn');
    const signedIn = await waitForSignedIn(page);
    assert.equal(signedIn.user.login_uid, 'AB12CD');
    assert.equal(sent.filter((body) => body.action === 'login_by_uid').at(-1).uid, linked);
    await signOut(page);
  });
});

// Institute logins need the account gateway alone, so a classroom computer
// shared by two learners is checked whenever the gateway is built.
const missingGateway = existsSync(gatewayProgram) ? '' : `the account gateway ${gatewayProgram} is not built`;

describe('one computer, two institute learners, against the real account gateway', { skip: missingGateway || false }, () => {
  const first = { loginId: 'CL01AA', password: 'first-learner-1' };
  const second = { loginId: 'CL02BB', password: 'second-learner-2' };
  const FIELDS = ['login-email', 'login-password', 'signup-name', 'signup-city', 'signup-state', 'signup-email', 'signup-phone',
    'signup-password', 'institute-login-id', 'institute-password'];
  let host;
  let gateway;
  let folder;
  let chromium;
  let page;

  before(async () => {
    await mkdir(screensDirectory, { recursive: true });
    folder = await mkdtemp(path.join(tmpdir(), 'voxwell-shared-computer-'));
    const config = path.join(folder, 'runtime_config.json');
    host = await startHost({ VOXWELL_RUNTIME_CONFIG: config });
    gateway = await startGateway({ allowOrigin: host.url.origin, logins: [first, second] });
    // No identity service here: its settings point at nothing.
    await writeRuntimeConfig(config, { auth_api_url: gateway.url, firebase: emulatorFirebaseSettings('http://127.0.0.1:9') });
    chromium = await launchChromium();
    page = chromium.context.pages()[0] ?? (await chromium.context.newPage());
  });

  after(async () => {
    await chromium?.close();
    await gateway?.stop();
    await host?.stop();
    if (folder) await rm(folder, { recursive: true, force: true });
  });

  async function signInAtInstituteTab(learner) {
    await page.click('#auth-tab-institute');
    await page.fill('#institute-login-id', learner.loginId.toLowerCase());
    await page.fill('#institute-password', learner.password);
    await page.click('#institute-submit-btn');
    return waitForSignedIn(page);
  }

  const filledFields = () => page.evaluate((ids) => ids.filter((id) => document.getElementById(id).value !== ''), FIELDS);

  test('checks beside the fields come before any request', async () => {
    await page.setViewportSize(VIEWPORTS[1]);
    const sent = recordGatewayRequests(page, gateway.url);
    await openApp(page, host);
    await page.click('#auth-tab-institute');
    await page.fill('#institute-login-id', 'AB12CD');
    await page.fill('#institute-password', 'abc');
    await page.click('#institute-submit-btn');
    assert.equal(await page.textContent('#institute-password-problem'), 'The password has at least 6 characters.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'institute-password');
    assert.equal(sent.length, 0);
    const note = await page.locator('#institute-password-problem').boundingBox();
    assert.ok(note && note.y + note.height <= VIEWPORTS[1].height, 'the note is in view');
    await shoot(page, 'sign-in-institute-checks-1024x700');
  });

  test('after Log out nothing of the first learner is left, and the second signs in as themselves', async () => {
    await page.setViewportSize(VIEWPORTS[0]);
    await openApp(page, host);
    const signedIn = await signInAtInstituteTab(first);
    assert.equal(signedIn.user.login_uid, first.loginId);
    assert.deepEqual(await filledFields(), [], 'nothing typed to sign in stays on the page');
    await page.evaluate(() => recordFeatureProgress('reading', 82));

    // What a learner leaves around: a half-typed e-mail sign-in.
    await page.evaluate(() => {
      document.getElementById('login-email').value = 'first@school.example';
      document.getElementById('login-password').value = 'typed-secret';
    });
    await page.click('#header-avatar');
    await page.click('#dash-logout-btn');
    await page.waitForFunction(() => state.currentView === 'auth' && !state.authReady);
    assert.deepEqual(await filledFields(), []);
    assert.equal(await page.evaluate(() => state.authTab), 'institute', 'the computer opens on the tab it signed in with');
    assert.equal(await page.isVisible('#auth-message'), false);
    await shoot(page, 'sign-in-after-log-out-1280x832');

    const next = await signInAtInstituteTab(second);
    assert.equal(next.user.login_uid, second.loginId);
    await page.click('#header-avatar');
    await page.waitForFunction(() => state.currentView === 'dashboard');
    assert.equal(await page.textContent('#db-total-attempts'), '0', 'the second learner sees their own progress');
    await page.evaluate(() => setDashNav('creds'));
    assert.equal(await page.textContent('#account-login-id'), second.loginId);
    await shoot(page, 'dashboard-creds-second-learner-1280x832');

    // A restart on the same computer opens on the Institute tab as well.
    await openApp(page, host);
    assert.equal(await page.evaluate(() => state.authTab), 'institute');
    assert.equal(await page.isVisible('#institute-login-id'), true);
  });

  test('an attempt made just before the window closes reaches the gateway with the closing push', async () => {
    const closing = await chromium.context.newPage();
    await closing.goto(startAddress(host, 'college'));
    await closing.evaluate(() => window.voxwellStartup);
    // What the page asks of fetch is noted where it outlives the page.
    await closing.evaluate(() => {
      const send = window.fetch;
      window.fetch = (url, init = {}) => {
        const body = JSON.parse(init.body || '{}');
        if (body.source === 'app_close') localStorage.setItem('__closing_push', JSON.stringify({ keepalive: init.keepalive, action: body.action }));
        return send(url, init);
      };
    });
    await closing.click('#auth-tab-institute');
    await closing.fill('#institute-login-id', second.loginId);
    await closing.fill('#institute-password', second.password);
    await closing.click('#institute-submit-btn');
    await closing.waitForFunction(() => state.authReady && state.currentView !== 'auth');
    await closing.evaluate(() => recordFeatureProgress('pronunciation', 77));
    await closing.close({ runBeforeUnload: true });
    const reader = await chromium.context.newPage();
    await reader.goto(host.address);
    assert.deepEqual(JSON.parse(await reader.evaluate(() => localStorage.getItem('__closing_push'))),
      { keepalive: true, action: 'save_progress_by_uid' });
    await reader.close();

    // Another computer: the attempt comes from the server.
    const elsewhere = await launchChromium();
    try {
      const other = elsewhere.context.pages()[0] ?? (await elsewhere.context.newPage());
      await other.goto(startAddress(host, 'college'));
      await other.evaluate(() => window.voxwellStartup);
      await other.click('#auth-tab-institute');
      await other.fill('#institute-login-id', second.loginId);
      await other.fill('#institute-password', second.password);
      await other.click('#institute-submit-btn');
      await other.waitForFunction(() => state.authReady && state.currentView !== 'auth');
      assert.equal(await other.evaluate(() => loadUserProgress().features.pronunciation?.last_score), 77);
    } finally {
      await elsewhere.close();
    }
  });
});
