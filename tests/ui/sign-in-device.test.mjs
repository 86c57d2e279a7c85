import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadUi, webRoot, ACCOUNT_SCRIPTS } from './support/load-ui.mjs';

// The real sign-in section of the document.
const indexHtml = readFileSync(join(webRoot, 'index.html'), 'utf8');
const authSection = indexHtml.match(/<section class="view active" id="auth-view"[\s\S]*?<\/section>/)[0];
const PAGE = `<!doctype html><html><body>
  <button id="header-avatar" hidden><span id="header-avatar-initials"></span></button>
  <main class="main">${authSection}<section class="view" id="home-view"></section>
  <section class="view" id="version-select-view"></section></main></body></html>`;

const IDENTITY = { apiKey: 'k', authDomain: 'd.example', projectId: 'p', appId: 'a' };

// The gateway inside the program, as the host bridge answers for it: profiles
// in memory, a kept password for those made without one.
function programGateway() {
  const profiles = [];
  const calls = [];
  const answer = (status, body) => ({ status, body: { success: status === 200, ...body } });
  const handle = (request, token) => {
    if (request.action === 'list_device_profiles') {
      return answer(200, { profiles: profiles.map(({ login_uid, name, password }) => ({ login_uid, name, has_password: Boolean(password) })) });
    }
    if (request.action === 'create_device_profile') {
      if (!request.name) return answer(400, { message: 'Give the profile a name.' });
      const profile = { login_uid: request.name.toUpperCase().replace(/[^A-Z0-9]/g, ''), name: request.name, password: request.password };
      profiles.push(profile);
      return answer(200, { profile: { login_uid: profile.login_uid, name: profile.name, has_password: Boolean(profile.password) } });
    }
    if (request.action === 'login_by_uid') {
      const profile = profiles.find((p) => p.login_uid === request.uid);
      if (!profile || (profile.password || '') !== request.password) return answer(401, { message: 'Invalid Login ID or password.' });
      return answer(200, { message: 'Login successful.', session_token: `session-${profile.login_uid}`, user: { login_uid: profile.login_uid, name: profile.name } });
    }
    if (request.action === 'save_progress_by_uid') {
      return token === `session-${request.uid}` ? answer(200, { message: 'Progress saved.' }) : answer(401, { message: 'Session expired.' });
    }
    return answer(400, { message: 'Unknown action.' });
  };
  return {
    profiles,
    calls,
    add(profile) { profiles.push(profile); },
    device_account: async (body, token) => {
      const request = JSON.parse(body);
      calls.push({ request, token });
      return handle(request, token);
    },
  };
}

// `answer`: what the host's get_runtime_config answers.
async function start(answer, gateway = programGateway()) {
  const window = loadUi({
    scripts: ACCOUNT_SCRIPTS,
    html: PAGE,
    url: 'http://localhost/index.html?edition=college',
    beforeScripts: (w) => {
      w.hostApi = { get_runtime_config: async () => answer, device_account: gateway.device_account };
    },
  });
  await window.initRuntimeConfig();
  window.registerShellViews();
  await window.initAuth();
  await settle();
  return { window, gateway };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const byId = (window, id) => window.document.getElementById(id);
const shownTabs = (window) => ['login', 'signup', 'institute', 'device'].filter((name) => !byId(window, `auth-tab-${name}`).hidden);
const message = (window) => byId(window, 'auth-message').textContent;
const profileButtons = (window) => [...window.document.querySelectorAll('#device-profile-list .device-profile')];

describe('the configuration decides the kinds of sign-in offered', () => {
  test('nothing configured: profiles on this device; gateway: institute; identity service: e-mail; both: as ever', async () => {
    const cases = [
      ['nothing', { authApiUrl: null, firebase: null, deviceAccounts: true }, ['device'], 'device'],
      ['gateway only', { authApiUrl: 'https://gw.example/api', firebase: null }, ['institute'], 'institute'],
      ['identity service only', { authApiUrl: null, firebase: IDENTITY }, ['login', 'signup'], 'login'],
      ['both', { authApiUrl: 'https://gw.example/api', firebase: IDENTITY }, ['login', 'signup', 'institute'], 'login'],
    ];
    for (const [name, answer, tabs, first] of cases) {
      const { window } = await start(answer);
      assert.deepEqual(shownTabs(window), tabs, name);
      assert.equal(window.state.authTab, first, name);
      assert.equal(window.state.currentView, 'auth', name);
    }
  });

  test('a gateway alone is used for institute sign-in, not dropped', async () => {
    const { window } = await start({ authApiUrl: 'https://gw.example/api', firebase: null });
    assert.equal(window.gatewayConfigured(), true);
    assert.equal(window.gatewayIsInProgram(), false);
  });

  test('the flag is ignored when the host cannot answer for profiles', async () => {
    const window = loadUi({
      scripts: ACCOUNT_SCRIPTS,
      html: PAGE,
      beforeScripts: (w) => { w.hostApi = { get_runtime_config: async () => ({ deviceAccounts: true }) }; },
    });
    await window.initRuntimeConfig();
    assert.equal(window.deviceAccountsEnabled, false);
    assert.ok(!window.enabledSignInTabs().includes('device'));
  });
});

describe('profiles on this device', () => {
  const nothing = { authApiUrl: null, firebase: null, deviceAccounts: true };

  test('a new profile without a password is created and signed in at once, through the program', async () => {
    const { window, gateway } = await start(nothing);
    assert.equal(byId(window, 'device-profiles-empty').hidden, false, 'no profiles yet');
    byId(window, 'device-profile-name').value = '  Asha Rao ';
    await window.handleDeviceProfileCreate();
    assert.deepEqual(gateway.calls.map((call) => call.request.action), ['list_device_profiles', 'create_device_profile', 'login_by_uid']);
    assert.equal(gateway.calls[1].request.name, 'Asha Rao');
    assert.equal(gateway.calls[2].request.password, '', 'the program supplies the kept password');
    assert.equal(window.state.authReady, true);
    assert.equal(window.state.authMode, 'uid');
    assert.equal(window.state.user.login_uid, 'ASHARAO');
    assert.equal(window.state.user.name, 'Asha Rao');
    assert.equal(byId(window, 'device-profile-name').value, '', 'nothing typed stays on the page');
    assert.equal(message(window), 'Welcome! Your progress is kept on this computer.');

    // Later requests carry the session, through the bridge too.
    window.state.isOnline = true;
    assert.equal(await window.syncProgressToServer({ features: { jam: { attempts: 1 } } }, 'auto'), true);
    const push = gateway.calls.at(-1);
    assert.deepEqual([push.request.action, push.token], ['save_progress_by_uid', 'session-ASHARAO']);
  });

  test('picking a profile: at once without a password, through the password form with one', async () => {
    const gateway = programGateway();
    gateway.add({ login_uid: 'RAVI', name: 'Ravi', password: 'secret1' });
    gateway.add({ login_uid: 'MEERA', name: 'Meera' });
    const { window } = await start(nothing, gateway);
    const buttons = profileButtons(window);
    assert.deepEqual(buttons.map((b) => b.textContent), ['RaviRAVI · Has a password', 'MeeraMEERA']);

    buttons[0].click();
    assert.equal(byId(window, 'device-signin-form').hidden, false);
    assert.equal(byId(window, 'device-signin-name').textContent, 'Password for Ravi');
    assert.equal(gateway.calls.length, 1, 'nothing sent before the password');
    await window.handleDevicePasswordSignIn();
    assert.equal(byId(window, 'device-signin-password-problem').textContent, 'Enter your password.');
    byId(window, 'device-signin-password').value = 'wrong12';
    await window.handleDevicePasswordSignIn();
    assert.equal(message(window), 'That password does not match this profile. Please try again.');
    assert.equal(window.state.authReady, false);
    byId(window, 'device-signin-password').value = 'secret1';
    await window.handleDevicePasswordSignIn();
    assert.equal(window.state.user.login_uid, 'RAVI');

    // Signing out returns to the list, reloaded, ready for the next learner.
    await window.signOutCurrentUser();
    await settle();
    assert.equal(window.state.authTab, 'device');
    assert.equal(window.state.authReady, false);
    assert.equal(byId(window, 'device-signin-form').hidden, true);
    assert.equal(byId(window, 'device-signin-password').value, '');
    assert.equal(profileButtons(window).length, 2);

    profileButtons(window)[1].click();
    await settle();
    await settle();
    assert.equal(window.state.user.login_uid, 'MEERA', 'switched to the other learner');
  });

  test('what is wrong is said before any request, and failures are shown', async () => {
    const { window, gateway } = await start(nothing);
    const cases = [
      [{ name: '', password: '' }, { 'device-profile-name': 'Enter a name for the new profile.' }],
      [{ name: 'Ravi', password: 'abc' }, { 'device-profile-password': 'A password, if you set one, has at least 6 characters.' }],
    ];
    for (const [typed, notes] of cases) {
      byId(window, 'device-profile-name').value = typed.name;
      byId(window, 'device-profile-password').value = typed.password;
      assert.equal(await window.handleDeviceProfileCreate(), false);
      for (const [id, text] of Object.entries(notes)) assert.equal(byId(window, `${id}-problem`).textContent, text);
    }
    assert.equal(gateway.calls.length, 1, 'only the first listing');

    const broken = await start(nothing, { device_account: async () => { throw new Error('bridge gone'); } });
    assert.equal(message(broken.window), 'Could not read the profiles on this computer. Please retry.');
    byId(broken.window, 'device-profile-name').value = 'Asha';
    await broken.window.handleDeviceProfileCreate();
    assert.equal(message(broken.window), 'The profiles on this computer could not be reached. Please restart Voxwell and retry.');
    assert.equal(byId(broken.window, 'device-profile-name').value, 'Asha', 'nothing typed is lost');
    assert.equal(byId(broken.window, 'device-profile-submit').disabled, false);
  });
});
