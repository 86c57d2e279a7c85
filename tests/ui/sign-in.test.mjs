import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadUi, webRoot, ACCOUNT_SCRIPTS } from './support/load-ui.mjs';

const SCRIPTS = [...ACCOUNT_SCRIPTS, 'app/email-link.js'];

// The real sign-in section and header button of the document.
const indexHtml = readFileSync(join(webRoot, 'index.html'), 'utf8');
const authSection = indexHtml.match(/<section class="view active" id="auth-view"[\s\S]*?<\/section>/)[0];
const PAGE = `<!doctype html><html><body>
  <button id="header-avatar" hidden><span id="header-avatar-initials"></span></button>
  <main class="main">${authSection}<section class="view" id="home-view"></section>
  <section class="view" id="version-select-view"></section></main></body></html>`;

function gatewayAnswering(answer) {
  const calls = [];
  const fetch = async (url, init) => {
    const body = JSON.parse(init.body);
    calls.push({ headers: init.headers, body });
    const { status = 200, reply } = answer(body);
    return { ok: status >= 200 && status < 300, status, text: async () => JSON.stringify(reply) };
  };
  return { calls, fetch };
}

// An identity service and an account gateway: every kind of server sign-in.
const BOTH_SERVERS = {
  auth_api_url: 'https://gw.example/api',
  firebase: { apiKey: 'k', authDomain: 'd.example', projectId: 'p', appId: 'a' },
};

function load({ gateway, beforeScripts, config = BOTH_SERVERS } = {}) {
  const window = loadUi({
    scripts: SCRIPTS,
    html: PAGE,
    url: 'http://localhost/index.html?edition=school',
    beforeScripts: (w) => {
      if (gateway) w.fetch = gateway.fetch;
      if (beforeScripts) beforeScripts(w);
    },
  });
  window.mergeRuntimeConfig(config);
  window.registerShellViews();
  window.bindAuthForms();
  return window;
}

const message = (window) => window.document.getElementById('auth-message');

test('authErrorMessage picks the first row matching context and code', () => {
  const window = load();
  const cases = [
    ['signup', 'auth/email-already-in-use', 'This email is already registered. Please log in or reset your password.'],
    ['signup', 'AUTH/WEAK-PASSWORD', 'Password is too weak. Use at least 6 characters.'],
    ['signup', 'auth/invalid-email', 'Please enter a valid email address.'],
    ['signup', 'auth/operation-not-allowed', 'Email/password signup is currently disabled in Firebase settings.'],
    ['login', 'auth/operation-not-allowed', 'This sign-in method is not enabled in Firebase configuration.'],
    ['reset', 'auth/invalid-email', 'Please enter a valid email before requesting password reset.'],
    ['reset', 'auth/invalid-credential', 'No account found for this email. Please sign up first.'],
    ['login', 'auth/user-not-found', 'No account found for this email. Please sign up first.'],
    ['signup', 'auth/user-not-found', 'Email or password is incorrect. If you are new, please sign up first.'],
    ['login', 'auth/invalid-login-credentials', 'Email or password is incorrect. If you are new, please sign up first.'],
    ['login', 'auth/wrong-password', 'Email or password is incorrect. If you are new, please sign up first.'],
    ['login', 'auth/user-disabled', 'This account has been disabled. Contact support.'],
    ['reset', 'auth/too-many-requests', 'Too many failed attempts. Please wait a few minutes and try again.'],
    ['login', 'auth/network-request-failed', 'Network issue while contacting Firebase. Check internet and retry.'],
  ];
  for (const [context, code, text] of cases) {
    assert.equal(window.authErrorMessage({ code, message: 'own' }, context), text, `${context} ${code}`);
  }
  // The service's own words are for developers: unknown codes get a plain sentence.
  assert.equal(window.authErrorMessage({ code: 'auth/internal-error', message: 'Firebase: Error (auth/internal-error).' }, 'login'),
    'Authentication failed. Please try again.');
  assert.equal(window.authErrorMessage({ code: 'auth/invalid-email', message: 'Firebase: Error (auth/invalid-email).' }, 'login'),
    'Please enter a valid email address.');
  assert.equal(window.authErrorMessage({}, 'login'), 'Authentication failed. Please try again.');
});

describe('institute sign-in', () => {
  function instituteGateway(status = 200, user = {}) {
    return gatewayAnswering((body) => (status === 200
      ? { reply: { success: true, session_token: 's', user: { login_uid: body.uid.includes('@') ? 'AB12CD' : body.uid, ...user } } }
      : { status, reply: { success: false, message: 'Invalid credentials' } }));
  }

  test('identifiers are cleaned: Login IDs upper-cased without blanks, e-mail addresses lower-cased', async () => {
    const cases = [[' ab12 cd ', 'AB12CD'], ['\tab 12\ncd', 'AB12CD'], ['  Pupil@School.ORG ', 'pupil@school.org']];
    for (const [typed, sent] of cases) {
      const gateway = instituteGateway();
      const window = load({ gateway });
      assert.equal(await window.loginByInstituteCode(typed, 'secret1'), true);
      assert.equal(gateway.calls[0].body.action, 'login_by_uid');
      assert.equal(gateway.calls[0].body.uid, sent);
      assert.equal(window.state.user.login_uid, 'AB12CD');
    }
  });

  test('a successful sign-in sets the institute learner and goes on past sign-in', async () => {
    const window = load({ gateway: instituteGateway(200, { city: '', address: 'Pune', state: 'MH' }) });
    await window.loginByInstituteCode(' ab12 cd ', 'secret1');
    assert.equal(window.state.authMode, 'uid');
    assert.equal(window.state.authReady, true);
    assert.equal(window.state.user.name, 'Institute User AB12CD');
    assert.equal(window.state.user.city, 'Pune');
    assert.equal(window.state.user.uid, '');
    assert.equal(message(window).textContent, 'Login successful. Welcome!');
    assert.equal(window.state.currentView, 'home', 'the start address chose the edition');
    assert.equal(window.document.getElementById('header-avatar').hidden, false);
    assert.equal(window.document.getElementById('header-avatar-initials').textContent, 'IU');
  });

  test('failures leave the learner signed out with the right words and the form released', async () => {
    const cases = [
      [instituteGateway(401), 'Invalid Login ID, email or password. Please check the details from your institute.'],
      [instituteGateway(403), 'Invalid credentials'],
      [gatewayAnswering(() => ({ reply: { success: true, user: {} } })), 'Could not read your Login ID. Please sign in with your Login ID.'],
    ];
    for (const [gateway, text] of cases) {
      const window = load({ gateway });
      assert.equal(await window.loginByInstituteCode('user@school.org', 'secret1'), false);
      assert.equal(message(window).textContent, text);
      assert.ok(message(window).classList.contains('error'));
      assert.equal(window.state.authReady, false);
      assert.equal(window.state.user, null);
      assert.equal(window.document.getElementById('institute-submit-btn').disabled, false);
      assert.equal(window.document.body.classList.contains('auth-submitting'), false);
    }
  });

  test('an empty identifier or password is refused before any request', async () => {
    const gateway = instituteGateway();
    const window = load({ gateway });
    assert.equal(await window.loginByInstituteCode('   ', 'secret1'), false);
    assert.equal(await window.loginByInstituteCode('AB12CD', ''), false);
    assert.equal(message(window).textContent, 'Enter your Login ID (or email) and password.');
    assert.equal(gateway.calls.length, 0);
  });

  test('signing out keeps the learner\'s progress on the device and shows the sign-in screen', async () => {
    const window = load({ gateway: instituteGateway() });
    await window.loginByInstituteCode('AB12CD', 'secret1');
    window.state.appVersion = 'school';
    window.recordFeatureProgress('reading', 80);
    const key = 'voxwell_progress_ab12cd';
    const stored = window.localStorage.getItem(key);
    assert.ok(stored && JSON.parse(stored).features.reading.attempts === 1);

    window.state.postSignOutMessage = 'Signed out for a reason.';
    await window.signOutCurrentUser();
    assert.equal(window.state.user, null);
    assert.equal(window.state.authReady, false);
    assert.equal(window.state.authMode, '');
    assert.equal(window.state.currentView, 'auth');
    assert.equal(window.localStorage.getItem(key), stored);
    assert.equal(window.document.getElementById('header-avatar').hidden, true);
    assert.equal(message(window).textContent, 'Signed out for a reason.');
    assert.equal(window.state.postSignOutMessage, '');
  });
});

describe('pending sign-up profile', () => {
  const DAY = 24 * 60 * 60 * 1000;
  const key = 'voxwell_pending_signup_new@school.org';
  const record = (ageDays, extra = {}) => JSON.stringify({
    name: 'Asha', city: 'Pune', state: 'MH', email: 'new@school.org', phone: '99', saved_at: new Date(Date.now() - ageDays * DAY).toISOString(), ...extra,
  });

  test('a stored profile older than 14 days, unparsable or without e-mail is deleted when read', () => {
    const cases = [[record(15), false], [record(13), true], ['{not json', false], [record(1, { email: '' }), false], [record(1, { saved_at: 'never' }), false]];
    for (const [text, kept] of cases) {
      const window = load();
      window.sessionStorage.setItem(key, text);
      const profile = window.pendingSignupProfileFor('NEW@school.org');
      assert.equal(Boolean(profile), kept, text);
      assert.equal(window.sessionStorage.getItem(key) !== null, kept, text);
    }
  });

  test('fields are trimmed and cut; the e-mail is lower-cased; a profile without e-mail is refused', () => {
    const window = load();
    const profile = window.normalizePendingSignupProfile({
      name: `  ${'n'.repeat(130)} `, city: ' Pune ', state: 'MH', email: '  New@School.ORG ', phone: '9'.repeat(50),
    });
    assert.equal(profile.name.length, 120);
    assert.equal(profile.city, 'Pune');
    assert.equal(profile.email, 'new@school.org');
    assert.equal(profile.phone.length, 40);
    assert.equal(window.normalizePendingSignupProfile({ name: 'x', email: '   ' }), null);
  });

  test('without usable session storage the profile is kept in memory for the run', () => {
    const window = load({
      beforeScripts: (w) => {
        Object.defineProperty(w, 'sessionStorage', { get() { throw new Error('denied'); } });
      },
    });
    window.storePendingSignupProfile(window.normalizePendingSignupProfile({ name: 'Asha', email: 'new@school.org' }));
    window.state.pendingSignupProfile = null;
    assert.equal(window.pendingSignupProfileFor('new@school.org').name, 'Asha');
    window.clearPendingSignupProfile('new@school.org');
    assert.equal(window.pendingSignupProfileFor('new@school.org'), null);
  });
});

describe('the sign-in screen', () => {
  test('tabs switch the panel, title and sub-title', () => {
    const window = load();
    const doc = window.document;
    doc.getElementById('auth-tab-institute').click();
    assert.equal(doc.getElementById('auth-panel-institute').hidden, false);
    assert.equal(doc.getElementById('auth-panel-login').hidden, true);
    assert.equal(doc.getElementById('auth-card-title').textContent, 'Institute Login');
    assert.equal(doc.getElementById('auth-card-sub').textContent, 'Log in with the code and password from your institute.');
    assert.equal(doc.getElementById('auth-tab-institute').getAttribute('aria-selected'), 'true');
    doc.getElementById('auth-tab-signup').click();
    assert.equal(doc.getElementById('auth-card-title').textContent, 'Create Your Account');
  });

  test('a busy form disables and relabels its button, then gives its label back', () => {
    const window = load();
    const button = window.document.getElementById('signup-submit-btn');
    window.setAuthSubmitBusy(true, 'signup');
    assert.deepEqual([button.disabled, button.textContent, button.getAttribute('aria-busy')], [true, 'Creating account...', 'true']);
    assert.ok(window.document.body.classList.contains('auth-submitting'));
    window.setAuthSubmitBusy(false, 'signup');
    assert.deepEqual([button.disabled, button.textContent], [false, 'Create Account']);
  });

  test('with nothing configured and no program behind the page, the screen says what is missing and stays', async () => {
    const window = load({ config: {}, beforeScripts: (w) => { w.firebase = { initializeApp() {}, auth() {}, apps: [] }; } });
    await window.initAuth();
    assert.equal(message(window).textContent, 'Secure Firebase configuration is missing. Set runtime config before launching Voxwell.');
    assert.equal(window.state.currentView, 'auth');
    const noKit = load();
    await noKit.initAuth();
    assert.equal(message(noKit).textContent, 'Firebase SDK could not load. Check internet connection and retry.');
  });

  test('the institute "Forgot password?" opens the configured page in a new window', () => {
    const opened = [];
    const window = load({ beforeScripts: (w) => { w.open = (...args) => opened.push(args); } });
    window.document.getElementById('institute-reset-btn').click();
    assert.equal(opened.length, 0);
    assert.ok(message(window).classList.contains('error'));
    window.mergeRuntimeConfig({ instituteResetUrl: 'https://school.example/reset' });
    window.document.getElementById('institute-reset-btn').click();
    assert.deepEqual(opened[0].slice(0, 2), ['https://school.example/reset', '_blank']);
  });
});

// A stand-in for the identity service's compat kit, holding accounts in memory
// and reporting sign-in changes asynchronously, as the real one does.
function fakeIdentityKit(accounts) {
  const listeners = [];
  const sent = { verifications: [], deleted: [] };
  const report = (user) => listeners.forEach((listener) => Promise.resolve().then(() => listener(user)));
  const userFor = (account) => ({
    uid: `uid-${account.email}`,
    email: account.email,
    emailVerified: account.verified,
    displayName: account.name ?? null,
    phoneNumber: null,
    providerData: [{ providerId: 'password' }],
    getIdToken: async () => `token-${account.email}`,
    sendEmailVerification: async () => { sent.verifications.push(account.email); },
    reload: async () => {},
    delete: async () => {
      sent.deleted.push(account.email);
      auth.currentUser = null;
      report(null);
    },
  });
  const auth = {
    currentUser: null,
    setPersistence: async () => {},
    onAuthStateChanged(listener) {
      listeners.push(listener);
      Promise.resolve().then(() => listener(auth.currentUser));
    },
    async signInWithEmailAndPassword(email, password) {
      const account = accounts.find((candidate) => candidate.email === email);
      if (!account || account.password !== password) throw Object.assign(new Error('bad'), { code: 'auth/invalid-credential' });
      auth.currentUser = userFor(account);
      report(auth.currentUser);
      return { user: auth.currentUser };
    },
    async signOut() {
      if (!auth.currentUser) return;
      auth.currentUser = null;
      report(null);
    },
    fetchSignInMethodsForEmail: async (email) => (accounts.some((account) => account.email === email) ? ['password'] : []),
  };
  const kit = {
    apps: [],
    initializeApp: () => ({ name: '[DEFAULT]', auth: () => auth }),
    auth: Object.assign(() => auth, { Auth: { Persistence: { LOCAL: 'local' } } }),
  };
  return { kit, auth, sent };
}

describe('e-mail sign-in through the identity service', () => {
  const asha = { email: 'asha@school.org', password: 'secret12', verified: true, name: 'Asha' };
  const unverified = { email: 'new@school.org', password: 'secret12', verified: false };

  async function start({ accounts, answer, pending }) {
    const identity = fakeIdentityKit(accounts);
    const gateway = gatewayAnswering(answer ?? (() => ({ reply: { success: true, user: { email: asha.email, name: 'Asha K' } } })));
    const window = load({
      gateway,
      beforeScripts: (w) => {
        w.firebase = identity.kit;
        if (pending) w.sessionStorage.setItem(`voxwell_pending_signup_${pending.email}`, JSON.stringify(pending));
      },
    });
    window.mergeRuntimeConfig({ auth_api_url: 'https://gw.example/api',
      firebase: { apiKey: 'k', authDomain: 'd.example', projectId: 'p', appId: 'a' } });
    await window.initAuth();
    return { window, identity, gateway };
  }

  async function signIn(window, account) {
    window.document.getElementById('login-email').value = account.email;
    window.document.getElementById('login-password').value = account.password;
    await window.handleEmailLogin();
    await window.identityChangeChain;
    await new Promise((resolve) => setTimeout(resolve, 0));
    await window.identityChangeChain;
  }

  test('an unverified account is turned away by whether this device holds its sign-up', async () => {
    const recent = { name: 'New', email: unverified.email, saved_at: new Date().toISOString() };
    const cases = [
      [recent, 'Please verify your email before continuing. We sent a verification email to your inbox/spam folder.', 'login', 1],
      [undefined, 'No registered Voxwell account found for this email. Please sign up first.', 'signup', 0],
    ];
    for (const [pending, text, tab, verifications] of cases) {
      const { window, identity, gateway } = await start({ accounts: [unverified], pending });
      await signIn(window, unverified);
      assert.equal(message(window).textContent, text);
      assert.equal(window.state.authTab, tab);
      assert.equal(identity.auth.currentUser, null, 'signed out of the identity service');
      assert.equal(identity.sent.verifications.length, verifications);
      assert.equal(gateway.calls.length, 0);
      assert.equal(window.state.authReady, false);
    }
  });

  test('a verified account is confirmed with the gateway and signed in', async () => {
    const { window, gateway } = await start({ accounts: [asha] });
    await signIn(window, asha);
    const [request] = gateway.calls;
    assert.deepEqual([request.body.action, request.body.email, request.body.provider, request.body.name],
      ['sync_login', asha.email, 'password', 'Asha']);
    assert.equal(request.headers.Authorization, `Bearer token-${asha.email}`);
    assert.equal(window.state.authReady, true);
    assert.equal(window.state.user.name, 'Asha K');
    assert.equal(message(window).textContent, 'Access verified. Welcome back!');
  });

  test('gateway refusals that end the session sign the learner out, with the reason shown', async () => {
    const cases = [
      [() => ({ status: 403, reply: { success: false, message: 'gone', account_removed: true } }),
        'This account was removed by admin. Login credentials were also removed from Firebase.', true],
      [() => ({ status: 200, reply: { success: false, message: 'Session expired, please sign in again.' } }),
        'Session expired, please sign in again.', false],
    ];
    for (const [answer, text, deleted] of cases) {
      const { window, identity } = await start({ accounts: [asha], answer });
      await signIn(window, asha);
      assert.equal(message(window).textContent, text);
      assert.ok(message(window).classList.contains('error'));
      assert.equal(identity.auth.currentUser, null);
      assert.equal(identity.sent.deleted.length, deleted ? 1 : 0);
      assert.equal(window.state.currentView, 'auth');
    }
  });
});

// ---------------------------------------------------------------------------
// What one person leaves behind for the next, and what is checked before a
// request is made.

// The dashboard's e-mail card, as far as sign-out touches it.
const EMAIL_CARD = `<div id="email-change-card"><input id="email-change-input"><input id="email-change-password">
  <button id="email-change-link-btn"></button><p id="email-change-status"></p></div>`;

function settle() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

async function submit(window, formId) {
  window.document.getElementById(formId).querySelector('button[type="submit"]').click();
  for (let i = 0; i < 5; i += 1) await settle();
}

function fill(window, values) {
  for (const [id, value] of Object.entries(values)) window.document.getElementById(id).value = value;
}

const CREDENTIAL_FIELDS = ['login-email', 'login-password', 'signup-name', 'signup-city', 'signup-state', 'signup-email',
  'signup-phone', 'signup-password', 'institute-login-id', 'institute-password', 'email-change-input', 'email-change-password'];

describe('a shared computer', () => {
  function classroom() {
    const gateway = gatewayAnswering((body) => (body.action === 'login_by_uid'
      ? { reply: { success: true, session_token: `s-${body.uid}`, user: { login_uid: body.uid, name: `Pupil ${body.uid}` } } }
      : { reply: { success: true } }));
    const window = load({ gateway });
    window.document.body.insertAdjacentHTML('beforeend', EMAIL_CARD);
    window.state.appVersion = 'school';
    return { window, gateway };
  }

  test('signing out empties every field, note and message, and the next learner signs in as themselves', async () => {
    const { window, gateway } = classroom();
    const doc = window.document;
    doc.getElementById('auth-tab-institute').click();
    fill(window, { 'institute-login-id': 'ab12cd', 'institute-password': 'chalk-and-slate' });
    await submit(window, 'institute-form');
    assert.equal(window.state.user.login_uid, 'AB12CD');
    assert.deepEqual(CREDENTIAL_FIELDS.filter((id) => doc.getElementById(id).value), [], 'nothing typed to sign in stays on the page');
    window.recordFeatureProgress('reading', 80);

    // What the first learner left around while signed in.
    fill(window, { 'login-email': 'left@behind.org', 'login-password': 'secret12', 'signup-name': 'Left',
      'email-change-input': 'mine@school.org', 'email-change-password': 'linked-pass' });
    doc.getElementById('email-change-status').textContent = 'Verification email sent to mine@school.org.';
    doc.getElementById('email-change-link-btn').hidden = false;
    window.showFieldProblem('login-email', 'Enter your email address.');
    await window.signOutCurrentUser();

    assert.deepEqual(CREDENTIAL_FIELDS.filter((id) => doc.getElementById(id).value), []);
    assert.equal(doc.getElementById('email-change-status').textContent, '');
    assert.equal(doc.getElementById('email-change-link-btn').hidden, true);
    assert.equal(doc.getElementById('login-email-problem').hidden, true);
    assert.equal(message(window).hidden, true);
    assert.equal(window.state.authTab, 'institute', 'the computer opens on the tab it signed in with');

    fill(window, { 'institute-login-id': 'cd34ef', 'institute-password': 'quill-and-ink' });
    await submit(window, 'institute-form');
    assert.equal(window.state.user.login_uid, 'CD34EF');
    assert.equal(gateway.calls.at(-1).body.uid, 'CD34EF');
    assert.equal(window.loadUserProgress().features.reading, undefined, 'the second learner starts from their own progress');
    assert.equal(JSON.parse(window.localStorage.getItem('voxwell_progress_ab12cd')).features.reading.attempts, 1);
  });

  test('the tab this computer signed in with last is shown first; a carry-over tab wins', async () => {
    const cases = [['institute', 'institute'], ['login', 'login'], ['signup', 'login'], ['bogus', 'login'], [null, 'login']];
    for (const [stored, shown] of cases) {
      const window = load({ beforeScripts: (w) => { if (stored) w.localStorage.setItem('voxwell_sign_in_tab', stored); } });
      await window.initAuth();
      assert.equal(window.state.authTab, shown, `stored ${stored}`);
      assert.equal(window.document.getElementById('auth-panel-' + shown).hidden, false);
    }
    const window = load({ beforeScripts: (w) => w.localStorage.setItem('voxwell_sign_in_tab', 'institute') });
    window.state.postSignOutTab = 'signup';
    window.handleSignedOutState();
    assert.equal(window.state.authTab, 'signup');
    window.handleSignedOutState();
    assert.equal(window.state.authTab, 'institute', 'the carry-over is used once');
  });
});

describe('checks made before any request', () => {
  const identityReady = (w) => {
    const identity = fakeIdentityKit([]);
    identity.attempts = 0;
    const signIn = identity.auth.signInWithEmailAndPassword;
    identity.auth.signInWithEmailAndPassword = (...args) => { identity.attempts += 1; return signIn(...args); };
    identity.auth.createUserWithEmailAndPassword = async () => { identity.attempts += 1; throw new Error('not expected'); };
    w.firebase = identity.kit;
    w.__identity = identity;
  };

  // [form, typed values, the note beside each field (others have none), the message line]
  const CASES = [
    ['login-form', {}, { 'login-email': 'Enter your email address.', 'login-password': 'Enter your password.' }, ''],
    ['login-form', { 'login-email': 'asha@school', 'login-password': 'secret12' },
      { 'login-email': 'Enter a full email address, like name@example.com.' }, ''],
    ['login-form', { 'login-email': ' Asha@School.org ', 'login-password': '12345' },
      { 'login-password': 'The password has at least 6 characters.' }, ''],
    ['institute-form', {}, { 'institute-login-id': 'Enter your Login ID or email.', 'institute-password': 'Enter your password.' },
      'Enter your Login ID (or email) and password.'],
    ['institute-form', { 'institute-login-id': 'AB12CD', 'institute-password': 'chalk' },
      { 'institute-password': 'The password has at least 6 characters.' }, ''],
    ['institute-form', { 'institute-login-id': 'pupil@school', 'institute-password': 'chalk-and-slate' },
      { 'institute-login-id': 'Enter your Login ID, or a full email address.' }, ''],
    ['signup-form', { 'signup-name': 'Asha' },
      { 'signup-city': 'Please fill this in.', 'signup-state': 'Please fill this in.', 'signup-email': 'Enter your email address.',
        'signup-phone': 'Please fill this in.', 'signup-password': 'Enter your password.' },
      'Please fill name, city, state, email, phone and a password (min 6 chars).'],
    ['signup-form', { 'signup-name': 'Asha', 'signup-city': 'Pune', 'signup-state': 'MH', 'signup-email': 'asha.school.org',
      'signup-phone': '98765 43210', 'signup-password': 'secret12' },
      { 'signup-email': 'Enter a full email address, like name@example.com.' }, 'Please provide a valid signup email address.'],
  ];

  test('each form shows what is wrong beside the field and sends nothing', async () => {
    for (const [form, typed, notes, line] of CASES) {
      const gateway = gatewayAnswering(() => ({ reply: { success: true } }));
      const window = load({ gateway, beforeScripts: identityReady });
      window.mergeRuntimeConfig({ firebase: { apiKey: 'k', authDomain: 'd.example', projectId: 'p', appId: 'a' } });
      await window.initAuth();
      fill(window, typed);
      await submit(window, form);
      const fields = [...window.document.querySelectorAll(`#${form} input`)];
      const shown = Object.fromEntries(fields
        .map((field) => [field.id, window.document.getElementById(`${field.id}-problem`)])
        .filter(([, note]) => note && !note.hidden)
        .map(([id, note]) => [id, note.textContent]));
      const label = `${form} ${JSON.stringify(typed)}`;
      assert.deepEqual(shown, notes, label);
      for (const id of Object.keys(notes)) assert.equal(window.document.getElementById(id).getAttribute('aria-invalid'), 'true', label);
      assert.equal(message(window).textContent, line, label);
      assert.equal(window.document.activeElement.id, Object.keys(notes)[0], `${label}: the first field to fix has the focus`);
      assert.equal(gateway.calls.length, 0, label);
      assert.equal(window.__identity.attempts, 0, label);
    }
  });

  test('a note goes as soon as its field is changed', async () => {
    const window = load();
    await submit(window, 'institute-form');
    const field = window.document.getElementById('institute-login-id');
    assert.equal(field.getAttribute('aria-invalid'), 'true');
    field.value = 'AB12CD';
    field.dispatchEvent(new window.Event('input'));
    assert.equal(window.document.getElementById('institute-login-id-problem').hidden, true);
    assert.equal(field.hasAttribute('aria-invalid'), false);
  });

  test("the identity service's own words never reach the learner, but reach the log whole", async () => {
    const errors = [];
    const failure = Object.assign(new Error('Firebase: Error (auth/internal-error).'), { code: 'auth/internal-error' });
    const window = load({
      beforeScripts: (w) => {
        identityReady(w);
        w.__identity.auth.signInWithEmailAndPassword = async () => { throw failure; };
        w.console.error = (...args) => errors.push(args);
      },
    });
    window.mergeRuntimeConfig({ firebase: { apiKey: 'k', authDomain: 'd.example', projectId: 'p', appId: 'a' } });
    await window.initAuth();
    fill(window, { 'login-email': 'asha@school.org', 'login-password': 'secret12' });
    await submit(window, 'login-form');
    assert.equal(message(window).textContent, 'Authentication failed. Please try again. No account found for this email. Please sign up first.');
    assert.ok(errors.some((args) => args.includes(failure)), 'the whole error is logged');
  });
});

describe('linking an e-mail to an institute login', () => {
  test('the progress, level record and photo kept under the Login ID move to the new address', () => {
    const window = load();
    window.state.authReady = true;
    window.state.authMode = 'uid';
    window.state.appVersion = 'school';
    window.state.user = { login_uid: 'AB12CD', email: '' };
    window.recordFeatureProgress('reading', 80);
    window.localStorage.setItem('voxwell_levels_ab12cd', '{"reading":{"easy":{"p1":90}}}');
    window.localStorage.setItem('voxwell_avatar_ab12cd', 'data:image/jpeg;base64,AAAA');
    window.adoptLinkedEmail('ravi@school.org');
    assert.equal(window.state.user.email, 'ravi@school.org');
    assert.equal(window.loadUserProgress().features.reading.attempts, 1);
    assert.equal(window.localStorage.getItem('voxwell_levels_ravi@school.org'), '{"reading":{"easy":{"p1":90}}}');
    assert.equal(window.localStorage.getItem('voxwell_avatar_ravi@school.org'), 'data:image/jpeg;base64,AAAA');
  });

  test('a photo already kept under the new address stays', () => {
    const window = load();
    window.state.authReady = true;
    window.state.authMode = 'uid';
    window.state.user = { login_uid: 'AB12CD', email: '' };
    window.localStorage.setItem('voxwell_avatar_ab12cd', 'data:image/jpeg;base64,OLD');
    window.localStorage.setItem('voxwell_avatar_ravi@school.org', 'data:image/jpeg;base64,NEW');
    window.adoptLinkedEmail('ravi@school.org');
    assert.equal(window.localStorage.getItem('voxwell_avatar_ravi@school.org'), 'data:image/jpeg;base64,NEW');
  });
});
