// Sign-in in the desktop window: the page served from the app's own scheme
// talks to the identity-service emulator and the real account gateway, both
// on loopback HTTP. Runs under scripts/desktop-sign-in.sh, which starts the
// emulator; skipped with the reason when either service is absent.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { launchApp } from './app.mjs';
import { drawnScreenshot } from './screenshot.mjs';
import {
  clearEmulatorAccounts, emulatorFirebaseSettings, emulatorJson, emulatorOrigin, followVerificationLink,
  missingSignInServices, startGateway, verificationLinkFor,
} from '../e2e/support/sign-in-services.mjs';

const SCREENSHOT = process.env.VOXWELL_SIGN_IN_SCREENSHOT || '/tmp/voxwell-desktop-sign-in.png';
const INSTITUTE_LOGIN = { loginId: 'AB12CD', password: 'chalk-and-slate' };
const SIGNED_IN_WAIT_MS = 30_000;

// A verified e-mail account with its gateway profile, made the way a first
// sign-in after verification would leave it.
async function createVerifiedLearner(gatewayUrl, learner) {
  const key = 'key=demo-api-key';
  const created = await emulatorJson(`/identitytoolkit.googleapis.com/v1/accounts:signUp?${key}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email: learner.email, password: learner.password, returnSecureToken: true }),
  });
  await emulatorJson(`/identitytoolkit.googleapis.com/v1/accounts:sendOobCode?${key}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ requestType: 'VERIFY_EMAIL', idToken: created.idToken }),
  });
  await followVerificationLink(await verificationLinkFor(learner.email));
  // The token minted before verification still says unverified.
  const { idToken } = await emulatorJson(`/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?${key}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email: learner.email, password: learner.password, returnSecureToken: true }),
  });
  const response = await fetch(gatewayUrl, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${idToken}` },
    body: JSON.stringify({ action: 'register_profile', email: learner.email, name: learner.name, city: 'Pune',
      state: 'Maharashtra', phone: '+91 98765 43210' }),
  });
  const answer = await response.json();
  assert.equal(answer.success, true, JSON.stringify(answer));
}

const missingService = missingSignInServices();
const missing = missingService && `scripts/desktop-sign-in.sh starts what is missing: ${missingService}`;

describe('signing in inside the desktop window', { skip: missing || false }, () => {
  const learner = { name: 'Asha Kulkarni', email: `asha.${Date.now()}@school.example`, password: 'reading-rocks-42' };
  let gateway;
  let app;
  let session;

  // Page errors and warnings are kept in the page: WebKitWebDriver offers no
  // console log, and a failed sign-in is explained only there.
  async function openSignInScreen() {
    session = app.session;
    await session.run(`window.__seen = [];
      for (const level of ['error', 'warn']) {
        const original = console[level].bind(console);
        console[level] = (...parts) => { window.__seen.push(level + ': ' + parts.map(String).join(' ')); original(...parts); };
      }
      window.addEventListener('unhandledrejection', (event) => window.__seen.push('unhandled: ' + event.reason));
      window.alert = (message) => window.__seen.push('alert: ' + message);`);
    const started = await session.settle('window.voxwellStartup');
    assert.equal(started.resolved, true, started.message);
  }

  async function waitForSignedIn(what) {
    const deadline = Date.now() + SIGNED_IN_WAIT_MS;
    for (;;) {
      const seen = await session.run(`return {
        done: state.authReady && state.currentView !== 'auth',
        view: state.currentView, mode: state.authMode, user: state.user,
        message: (document.getElementById('auth-message') || {}).textContent, log: window.__seen || [] };`);
      if (seen.done) return { ...seen, at: Date.now() };
      if (Date.now() > deadline) {
        assert.fail(`${what} was not signed in; the screen says "${seen.message}"; page log:\n${seen.log.join('\n')}`);
      }
      await sleep(50);
    }
  }

  async function typeInto(selector, text) {
    await session.type(await session.find(selector), text);
  }

  before(async () => {
    await clearEmulatorAccounts();
    gateway = await startGateway({ allowOrigin: 'voxwell://app', logins: [INSTITUTE_LOGIN] });
    await createVerifiedLearner(gateway.url, learner);
    app = await launchApp({ auth_api_url: gateway.url, firebase: emulatorFirebaseSettings(emulatorOrigin()) });
    await openSignInScreen();
  });

  after(async () => {
    await app?.close();
    await gateway?.stop();
  });

  test('an institute Login ID typed loosely signs in and reaches the app', async () => {
    assert.equal(await session.run('return state.currentView;'), 'auth');
    await session.click(await session.find('#auth-tab-institute'));
    await typeInto('#institute-login-id', ' ab12 cd ');
    await typeInto('#institute-password', INSTITUTE_LOGIN.password);
    const submittedAt = Date.now();
    await session.click(await session.find('#institute-submit-btn'));
    const signedIn = await waitForSignedIn('the institute learner');
    assert.ok(['home', 'versionSelect'].includes(signedIn.view), signedIn.view);
    assert.equal(signedIn.mode, 'uid');
    assert.equal(signedIn.user.login_uid, 'AB12CD');
    console.log(`desktop sign-in: institute learner signed in ${signedIn.at - app.launchedAt} ms after launch ` +
      `(${signedIn.at - submittedAt} ms after pressing the button)`);

    assert.ok(await drawnScreenshot(session, SCREENSHOT) > 1, `screenshot ${SCREENSHOT} looks blank`);

    await session.settle('signOutCurrentUser()');
    assert.equal(await session.run('return state.currentView;'), 'auth');
  });

  test('a verified e-mail learner signs in through the Login tab', async () => {
    await session.click(await session.find('#auth-tab-login'));
    await typeInto('#login-email', learner.email);
    await typeInto('#login-password', learner.password);
    await session.click(await session.find('#login-submit-btn'));
    const signedIn = await waitForSignedIn('the e-mail learner');
    assert.ok(['home', 'versionSelect'].includes(signedIn.view), signedIn.view);
    assert.equal(signedIn.user.email, learner.email);
    assert.equal(signedIn.user.name, learner.name);
  });

  test('the e-mail learner is still signed in after the app restarts', async () => {
    await app.restart();
    await openSignInScreen();
    const signedIn = await waitForSignedIn('the kept e-mail learner');
    assert.equal(signedIn.user.email, learner.email);
    assert.ok(['home', 'versionSelect'].includes(signedIn.view), signedIn.view);
    assert.equal(await session.run('return firebase.auth().currentUser && firebase.auth().currentUser.email;'), learner.email,
      'the identity kit itself kept the sign-in');
    console.log(`desktop sign-in: kept sign-in restored ${signedIn.at - app.launchedAt} ms after the restart's launch`);
  });
});
