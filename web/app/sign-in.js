// The sign-in screen and the learner's session: e-mail accounts through the
// identity service (sign-in, sign-up with e-mail verification, password
// reset), institute logins checked by the account gateway alone, sign-out,
// and the header's identity button.
//
// Identity-service state changes arrive on their own schedule; they are
// handled strictly one after another, and the sign-up and institute handlers
// mark themselves in progress so that the changes they cause on purpose are
// not taken for a learner signing in or out.

var AUTH_TEXTS = {
  sdkMissing: 'Firebase SDK could not load. Check internet connection and retry.',
  configMissing: 'Secure Firebase configuration is missing. Set runtime config before launching Voxwell.',
  checking: 'Checking session...',
  notReady: 'Firebase auth is not ready.',
  signingIn: 'Signing in...',
  creatingAccount: 'Creating your account...',
  verifyFirst: 'Please verify your email before continuing. We sent a verification email to your inbox/spam folder.',
  noRegisteredAccount: 'No registered Voxwell account found for this email. Please sign up first.',
  accessFailed: 'Could not validate your account status.',
  finalizing: 'Finalizing your account setup...',
  verifying: 'Verifying account access...',
  removedDeleted: 'This account was removed by admin. Login credentials were also removed from Firebase.',
  removedKept: 'This account was removed by admin. Please contact support to restore access.',
  accessVerified: 'Access verified. Welcome back!',
  resetNeedsEmail: 'Enter your email above, then click Forgot password.',
  resetSending: 'Sending password reset email...',
  resetSent: 'Password reset email sent. Check your inbox/spam folder, then log in again.',
  signupIncomplete: 'Please fill name, city, state, email, phone and a password (min 6 chars).',
  signupBadEmail: 'Please provide a valid signup email address.',
  verificationSent: 'Verification email sent. Please verify your email before first login.',
  alreadyRegistered: 'This email is already registered in Firebase. Sign in to complete your Voxwell profile setup.',
  hintNoAccount: 'No account found for this email. Please sign up first.',
  hintOtherMethod: 'This email is linked to a non-password sign-in method. Use that method to continue.',
  hintPassword: 'Use the password from sign-up, or reset it using Forgot password.',
  instituteMissing: 'Enter your Login ID (or email) and password.',
  instituteNoLoginId: 'Could not read your Login ID. Please sign in with your Login ID.',
  instituteWelcome: 'Login successful. Welcome!',
  instituteRejected: 'Invalid Login ID, email or password. Please check the details from your institute.',
  instituteFailed: 'Could not sign in. Please try again.',
  instituteResetMissing: 'The password reset page is not configured. Ask your Class Incharge to reset your password.',
  authFailed: 'Authentication failed. Please try again.'
};

var AUTH_TAB_COPY = {
  login: { title: 'Welcome Back', sub: 'Use your Voxwell account credentials.' },
  signup: { title: 'Create Your Account', sub: 'Create an account and sync your progress across devices.' },
  institute: { title: 'Institute Login', sub: 'Log in with the code and password from your institute.' }
};

var AUTH_TABS = ['login', 'signup', 'institute'];
var AUTH_FORMS = { login: 'login-form', signup: 'signup-form', institute: 'institute-form' };
var AUTH_BUSY_LABELS = { signup: 'Creating account...', login: 'Signing in...', institute: 'Signing in...' };
var MIN_PASSWORD_LENGTH = 6;
// Longer than one gateway request (12 s), so a kept sign-in normally settles first.
var AUTH_FIRST_REPORT_WAIT_MS = 15000;

// Tried top to bottom; the first row whose context and code match wins.
var AUTH_ERROR_TABLE = [
  { context: 'signup', codes: ['auth/email-already-in-use'], text: 'This email is already registered. Please log in or reset your password.' },
  { context: 'signup', codes: ['auth/weak-password'], text: 'Password is too weak. Use at least 6 characters.' },
  { context: 'signup', codes: ['auth/invalid-email'], text: 'Please enter a valid email address.' },
  { context: 'signup', codes: ['auth/operation-not-allowed'], text: 'Email/password signup is currently disabled in Firebase settings.' },
  { context: 'reset', codes: ['auth/invalid-email'], text: 'Please enter a valid email before requesting password reset.' },
  { context: 'reset', codes: ['auth/user-not-found', 'auth/invalid-credential'], text: 'No account found for this email. Please sign up first.' },
  { context: 'login', codes: ['auth/user-not-found'], text: 'No account found for this email. Please sign up first.' },
  { context: '', codes: ['auth/invalid-credential', 'auth/invalid-login-credentials', 'auth/wrong-password', 'auth/user-not-found'],
    text: 'Email or password is incorrect. If you are new, please sign up first.' },
  { context: '', codes: ['auth/user-disabled'], text: 'This account has been disabled. Contact support.' },
  { context: '', codes: ['auth/too-many-requests'], text: 'Too many failed attempts. Please wait a few minutes and try again.' },
  { context: '', codes: ['auth/network-request-failed'], text: 'Network issue while contacting Firebase. Check internet and retry.' },
  { context: '', codes: ['auth/operation-not-allowed'], text: 'This sign-in method is not enabled in Firebase configuration.' }
];

// Gateway failures that mean the identity session itself is no longer good.
var STALE_SESSION_PHRASES = ['session expired', 'session invalid', 'sign in again', 'missing identity token', 'invalid id token', 'token expired'];
var STALE_USER_CODES = ['auth/user-not-found', 'auth/user-token-expired', 'auth/invalid-user-token'];

function authErrorMessage(error, context) {
  var code = String(error && error.code || '').toLowerCase();
  for (var i = 0; i < AUTH_ERROR_TABLE.length; i += 1) {
    var row = AUTH_ERROR_TABLE[i];
    if ((row.context === '' || row.context === context) && row.codes.indexOf(code) !== -1) return row.text;
  }
  var own = error && typeof error.message === 'string' ? error.message.trim() : '';
  return own || AUTH_TEXTS.authFailed;
}

function errorCode(error) {
  return String(error && error.code || '').toLowerCase();
}

// ---- the screen ----

function setAuthMessage(text, isError) {
  var line = byId('auth-message');
  if (!line) return;
  var message = String(text == null ? '' : text);
  line.textContent = message;
  line.classList.toggle('error', Boolean(message) && Boolean(isError));
  line.classList.toggle('success', Boolean(message) && !isError);
  line.hidden = !message;
}

function setAuthTab(tab) {
  var chosen = AUTH_TABS.indexOf(tab) !== -1 ? tab : 'login';
  AUTH_TABS.forEach(function (name) {
    var button = byId('auth-tab-' + name);
    var selected = name === chosen;
    if (button) {
      button.classList.toggle('active', selected);
      button.setAttribute('aria-selected', selected ? 'true' : 'false');
      button.tabIndex = selected ? 0 : -1;
    }
    setElementHidden(byId('auth-panel-' + name), !selected);
  });
  var title = byId('auth-card-title');
  var sub = byId('auth-card-sub');
  if (title) title.textContent = AUTH_TAB_COPY[chosen].title;
  if (sub) sub.textContent = AUTH_TAB_COPY[chosen].sub;
  state.authTab = chosen;
}

function formSubmitButton(form) {
  var element = byId(AUTH_FORMS[form]);
  return element ? element.querySelector('button[type="submit"]') : null;
}

function setAuthSubmitBusy(busy, form) {
  var button = formSubmitButton(form);
  if (document.body) document.body.classList.toggle('auth-submitting', Boolean(busy));
  state.authBusyForm = busy ? form : '';
  if (!button) return;
  if (busy) {
    if (!button.dataset.idleLabel) button.dataset.idleLabel = button.textContent;
    button.textContent = AUTH_BUSY_LABELS[form] || AUTH_BUSY_LABELS.login;
  } else if (button.dataset.idleLabel) {
    button.textContent = button.dataset.idleLabel;
    delete button.dataset.idleLabel;
  }
  button.disabled = Boolean(busy);
  button.setAttribute('aria-busy', busy ? 'true' : 'false');
}

function releaseAuthForms() {
  Object.keys(AUTH_FORMS).forEach(function (form) { setAuthSubmitBusy(false, form); });
}

function fieldValue(id) {
  var field = byId(id);
  return field ? String(field.value || '') : '';
}

function setFieldValue(id, value) {
  var field = byId(id);
  if (field) field.value = value;
}

function fillLoginEmailIfEmpty(email) {
  if (!fieldValue('login-email').trim()) setFieldValue('login-email', email || '');
}

// ---- the pending sign-up profile ----

var PENDING_SIGNUP_PREFIX = 'voxwell_pending_signup_';
var PENDING_SIGNUP_MAX_AGE_MS = 14 * 24 * 60 * 60 * 1000;
var SESSION_PROBE_KEY = '__voxwell_session_probe__';
var pendingSignupMemoryStore = {};
var sessionStorageUsable = null;

function canUseSessionStorage() {
  if (sessionStorageUsable !== null) return sessionStorageUsable;
  try {
    window.sessionStorage.setItem(SESSION_PROBE_KEY, '1');
    window.sessionStorage.removeItem(SESSION_PROBE_KEY);
    sessionStorageUsable = true;
  } catch (error) {
    sessionStorageUsable = false;
  }
  return sessionStorageUsable;
}

function pendingStoreRead(key) {
  if (!canUseSessionStorage()) return Object.prototype.hasOwnProperty.call(pendingSignupMemoryStore, key) ? pendingSignupMemoryStore[key] : null;
  return window.sessionStorage.getItem(key);
}

function pendingStoreWrite(key, text) {
  if (canUseSessionStorage()) {
    try {
      window.sessionStorage.setItem(key, text);
      return;
    } catch (error) {
      console.warn('Could not store the pending sign-up profile:', error);
    }
  }
  pendingSignupMemoryStore[key] = text;
}

function pendingStoreRemove(key) {
  delete pendingSignupMemoryStore[key];
  if (canUseSessionStorage()) window.sessionStorage.removeItem(key);
}

function trimmedText(value, limit) {
  return String(value == null ? '' : value).trim().slice(0, limit);
}

function normalizePendingSignupProfile(raw) {
  if (!raw || typeof raw !== 'object') return null;
  var email = String(raw.email == null ? '' : raw.email).trim().toLowerCase();
  if (!email) return null;
  return {
    name: trimmedText(raw.name, 120),
    city: trimmedText(raw.city, 120),
    state: trimmedText(raw.state, 120),
    email: email,
    phone: trimmedText(raw.phone, 40)
  };
}

function pendingSignupKey(email) {
  return PENDING_SIGNUP_PREFIX + String(email || '').trim().toLowerCase();
}

function storePendingSignupProfile(profile) {
  state.pendingSignupProfile = profile;
  var record = Object.assign({}, profile, { saved_at: new Date().toISOString() });
  pendingStoreWrite(pendingSignupKey(profile.email), JSON.stringify(record));
}

function readStoredPendingSignupProfile(email) {
  var key = pendingSignupKey(email);
  var text = pendingStoreRead(key);
  if (text == null) return null;
  var record = null;
  try {
    record = JSON.parse(text);
  } catch (error) {
    record = null;
  }
  var profile = normalizePendingSignupProfile(record);
  var savedAt = record && typeof record.saved_at === 'string' ? Date.parse(record.saved_at) : NaN;
  // A profile whose age cannot be told is treated as expired.
  if (!profile || !Number.isFinite(savedAt) || Date.now() - savedAt > PENDING_SIGNUP_MAX_AGE_MS) {
    pendingStoreRemove(key);
    return null;
  }
  return profile;
}

function pendingSignupProfileFor(email) {
  var wanted = String(email || '').trim().toLowerCase();
  if (!wanted) return null;
  var inMemory = state.pendingSignupProfile;
  if (inMemory && inMemory.email === wanted) return inMemory;
  return readStoredPendingSignupProfile(wanted);
}

function clearPendingSignupProfile(email) {
  var wanted = String(email || (state.pendingSignupProfile && state.pendingSignupProfile.email) || '').trim().toLowerCase();
  state.pendingSignupProfile = null;
  if (wanted) pendingStoreRemove(pendingSignupKey(wanted));
}

// ---- the identity service ----

var IDENTITY_REQUIRED_SETTINGS = ['apiKey', 'authDomain', 'projectId', 'appId'];

function identityKit() {
  var kit = window.firebase;
  return kit && typeof kit.initializeApp === 'function' && typeof kit.auth === 'function' ? kit : null;
}

function identityConfigComplete() {
  return IDENTITY_REQUIRED_SETTINGS.every(function (name) { return Boolean(firebaseConfig && firebaseConfig[name]); });
}

function identityAppSettings() {
  var settings = {};
  Object.keys(firebaseConfig || {}).forEach(function (name) {
    if (firebaseConfig[name]) settings[name] = firebaseConfig[name];
  });
  return settings;
}

// One app instance per name, created on first use; the emulator (test
// set-ups) is attached before the instance does anything else.
function identityAuthFor(appName) {
  var kit = identityKit();
  var existing = (kit.apps || []).filter(function (app) { return app.name === appName; })[0];
  var app = existing || (appName === '[DEFAULT]' ? kit.initializeApp(identityAppSettings()) : kit.initializeApp(identityAppSettings(), appName));
  var auth = app.auth();
  if (firebaseAuthEmulatorUrl && !auth.__voxwellEmulatorAttached) {
    auth.useEmulator(firebaseAuthEmulatorUrl.replace(/\/$/, ''), { disableWarnings: true });
    auth.__voxwellEmulatorAttached = true;
  }
  return auth;
}

// Returns the text to show when the identity service cannot be used.
async function prepareIdentityService() {
  if (identityAuth) return '';
  if (!identityKit()) return AUTH_TEXTS.sdkMissing;
  if (!identityConfigComplete()) return AUTH_TEXTS.configMissing;
  identityAuth = identityAuthFor('[DEFAULT]');
  try {
    await identityAuth.setPersistence(identityKit().auth.Auth.Persistence.LOCAL);
  } catch (error) {
    console.warn('Could not set Firebase persistence:', error);
  }
  return '';
}

async function detectSignInProviderHint(email) {
  var address = String(email || '').trim().toLowerCase();
  if (!identityAuth || !address) return '';
  try {
    var methods = (await identityAuth.fetchSignInMethodsForEmail(address)) || [];
    if (!methods.length) return AUTH_TEXTS.hintNoAccount;
    if (methods.indexOf('password') !== -1) return AUTH_TEXTS.hintPassword;
    if (methods.indexOf('google.com') !== -1) return AUTH_TEXTS.hintOtherMethod;
    return '';
  } catch (error) {
    console.warn('Could not look up sign-in methods:', error);
    return '';
  }
}

function withHint(text, hint) {
  return hint ? text + ' ' + hint : text;
}

async function signOutIdentityUser() {
  if (identityAuth && identityAuth.currentUser) await identityAuth.signOut();
}

// ---- identity state changes ----

var identityChangeChain = Promise.resolve();
var identityReportsSeen = 0;

function queueIdentityStateChange(user) {
  identityChangeChain = identityChangeChain.then(function () {
    return handleIdentityStateChange(user);
  }).catch(function (error) {
    console.error('Handling a sign-in change failed:', error);
  });
  return identityChangeChain;
}

function isPasswordUser(user) {
  return (user.providerData || []).some(function (info) { return info && info.providerId === 'password'; });
}

async function handleIdentityStateChange(user) {
  identityReportsSeen += 1;
  // The handlers that cause these changes on purpose finish the job themselves.
  if (state.signupInProgress) return;
  if (!user) {
    if (state.authMode === 'uid' || state.instituteSignInInProgress) return;
    var somethingToShow = identityReportsSeen === 1 || state.user || state.postSignOutMessage || state.currentView !== 'auth';
    if (somethingToShow) handleSignedOutState();
    else resetSignedOutData();
    return;
  }
  if (state.authMode === 'uid') return;
  if (isPasswordUser(user) && !user.emailVerified) {
    await turnAwayUnverifiedUser(user);
    return;
  }
  try {
    await syncUserAccess(user);
  } catch (error) {
    var message = (error && error.message) || AUTH_TEXTS.accessFailed;
    // When the failure signed the learner out, the signed-out screen that
    // follows shows it.
    if (!currentIdentityUser()) state.postSignOutMessage = message;
    showView('auth');
    setAuthMessage(message, true);
  }
}

async function turnAwayUnverifiedUser(user) {
  var email = String(user.email || '').trim().toLowerCase();
  var pending = pendingSignupProfileFor(email);
  fillLoginEmailIfEmpty(email);
  if (pending) {
    state.pendingSignupProfile = pending;
    try {
      await user.sendEmailVerification();
    } catch (error) {
      console.warn('Could not resend the verification email:', error);
    }
    state.postSignOutTab = 'login';
    state.postSignOutMessage = AUTH_TEXTS.verifyFirst;
  } else {
    clearPendingSignupProfile(email);
    state.postSignOutTab = 'signup';
    state.postSignOutMessage = AUTH_TEXTS.noRegisteredAccount;
  }
  setAuthTab(state.postSignOutTab);
  try {
    await identityAuth.signOut();
  } catch (error) {
    console.error('Sign out error:', error);
    handleSignedOutState();
  }
}

function identityAccessRequest(user, pending) {
  var profile = pending || {};
  var providers = (user.providerData || []).filter(Boolean);
  return {
    firebase_uid: user.uid,
    email: String(user.email || profile.email || '').trim().toLowerCase(),
    name: profile.name || user.displayName || '',
    city: profile.city || '',
    state: profile.state || '',
    phone: profile.phone || user.phoneNumber || '',
    provider: providers.length && providers[0].providerId ? providers[0].providerId : 'password'
  };
}

function failureMeansStaleSession(error) {
  var payload = error && error.payload || {};
  if (error && error.status === 401) return true;
  if (payload.requires_email_verification === true) return true;
  var message = String(error && error.message || '').toLowerCase();
  return STALE_SESSION_PHRASES.some(function (phrase) { return message.indexOf(phrase) !== -1; });
}

async function handleRemovedAccount(user, email) {
  clearPendingSignupProfile(email);
  try {
    await user.delete();
    return AUTH_TEXTS.removedDeleted;
  } catch (error) {
    console.warn('Could not delete the removed account:', error);
    await identityAuth.signOut().catch(function (signOutError) { console.error('Sign out error:', signOutError); });
    return AUTH_TEXTS.removedKept;
  }
}

function profileText(profile, field, fallback) {
  var value = profile && profile[field];
  return typeof value === 'string' && value.trim() ? value.trim() : (fallback || '');
}

async function syncUserAccess(user) {
  var email = String(user.email || '').trim().toLowerCase();
  var pending = pendingSignupProfileFor(email);
  var signingUp = Boolean(pending);
  setAuthMessage(signingUp ? AUTH_TEXTS.finalizing : AUTH_TEXTS.verifying, false);
  var request = identityAccessRequest(user, pending);
  request.action = signingUp ? 'register_profile' : 'sync_login';

  var response;
  try {
    response = await postAuthRequest(request, { firebaseUser: user });
  } catch (error) {
    if (error && error.payload && error.payload.account_removed === true) {
      throw gatewayError(await handleRemovedAccount(user, email), error.status, error.payload);
    }
    if (failureMeansStaleSession(error)) {
      await identityAuth.signOut().catch(function (signOutError) { console.error('Sign out error:', signOutError); });
    }
    throw error;
  }

  clearPendingSignupProfile(email);
  var profile = response && isJsonRecord(response.user) ? response.user : {};
  state.authMode = '';
  state.user = {
    uid: user.uid,
    email: profileText(profile, 'email', request.email).toLowerCase(),
    name: profileText(profile, 'name', request.name || user.displayName || profileText(profile, 'email', request.email)),
    phone: profileText(profile, 'phone', request.phone),
    city: profileText(profile, 'city', profileText(profile, 'address', request.city)),
    state: profileText(profile, 'state', request.state)
  };
  state.authReady = true;
  completeSignIn(response, AUTH_TEXTS.accessVerified);
}

// The steps every successful sign-in shares.
function completeSignIn(response, message) {
  adoptAccessRecord(response, true);
  state.postSignOutMessage = '';
  updateIdentityUI();
  applyServerProgressSnapshot(extractProgressFromAuthPayload(response), true);
  callIfDefined('updateEmailChangeCard');
  setAuthMessage(message, false);
  initVersionSelector();
  callIfDefined('renderUserDashboard');
}

// ---- the forms ----

async function handleEmailLogin(event) {
  if (event) event.preventDefault();
  if (!identityAuth) {
    setAuthMessage(AUTH_TEXTS.notReady, true);
    return;
  }
  var email = fieldValue('login-email').trim().toLowerCase();
  var password = fieldValue('login-password');
  setAuthSubmitBusy(true, 'login');
  setAuthMessage(AUTH_TEXTS.signingIn, false);
  try {
    // A fresh sign-in always produces a fresh state change.
    await signOutIdentityUser();
    await identityAuth.signInWithEmailAndPassword(email, password);
  } catch (error) {
    console.error('Email sign-in failed:', error);
    var hint = await detectSignInProviderHint(email);
    setAuthMessage(withHint(authErrorMessage(error, 'login'), hint), true);
  } finally {
    setAuthSubmitBusy(false, 'login');
  }
}

async function handleForgotPassword() {
  if (!identityAuth) {
    setAuthMessage(AUTH_TEXTS.notReady, true);
    return;
  }
  var email = fieldValue('login-email').trim().toLowerCase();
  if (!email) {
    setAuthMessage(AUTH_TEXTS.resetNeedsEmail, true);
    return;
  }
  setAuthMessage(AUTH_TEXTS.resetSending, false);
  try {
    await identityAuth.sendPasswordResetEmail(email);
    setAuthMessage(AUTH_TEXTS.resetSent, false);
  } catch (error) {
    console.error('Password reset failed:', error);
    setAuthMessage(authErrorMessage(error, 'reset'), true);
  }
}

function readSignupFields() {
  return {
    name: fieldValue('signup-name'),
    city: fieldValue('signup-city'),
    state: fieldValue('signup-state'),
    email: fieldValue('signup-email'),
    phone: fieldValue('signup-phone'),
    password: fieldValue('signup-password')
  };
}

// Creates the account; an address left behind by a stale session on this
// device is cleared once and tried again.
async function createIdentityAccount(email, password) {
  try {
    return await identityAuth.createUserWithEmailAndPassword(email, password);
  } catch (error) {
    var held = identityAuth.currentUser;
    if (errorCode(error) !== 'auth/email-already-in-use' || !held || String(held.email || '').toLowerCase() !== email) throw error;
    try {
      await held.reload();
    } catch (reloadError) {
      if (STALE_USER_CODES.indexOf(errorCode(reloadError)) === -1) throw error;
      await identityAuth.signOut();
      return identityAuth.createUserWithEmailAndPassword(email, password);
    }
    throw error;
  }
}

async function handleSignup(event) {
  if (event) event.preventDefault();
  if (!identityAuth) {
    setAuthMessage(AUTH_TEXTS.notReady, true);
    return;
  }
  var fields = readSignupFields();
  var required = ['name', 'city', 'state', 'email', 'phone', 'password'];
  var complete = required.every(function (name) { return fields[name].trim() !== ''; });
  if (!complete || fields.password.length < MIN_PASSWORD_LENGTH) {
    setAuthMessage(AUTH_TEXTS.signupIncomplete, true);
    return;
  }
  var profile = normalizePendingSignupProfile(fields);
  if (!profile) {
    setAuthMessage(AUTH_TEXTS.signupBadEmail, true);
    return;
  }
  setAuthSubmitBusy(true, 'signup');
  setAuthMessage(AUTH_TEXTS.creatingAccount, false);
  storePendingSignupProfile(profile);
  state.signupInProgress = true;
  var outcome = null;
  try {
    var credential = await createIdentityAccount(profile.email, fields.password);
    outcome = await finishNewAccount(credential && credential.user, profile);
  } catch (error) {
    console.error('Sign-up failed:', error);
    outcome = await signupFailureOutcome(error, profile);
  } finally {
    state.signupInProgress = false;
    setAuthSubmitBusy(false, 'signup');
  }
  if (outcome.signOut && identityAuth.currentUser) {
    // The signed-out screen that follows shows the carry-over message.
    try {
      await identityAuth.signOut();
    } catch (error) {
      console.error('Sign out error:', error);
      handleSignedOutState();
    }
  } else if (outcome.signOut) {
    handleSignedOutState();
  } else if (outcome.finishSignIn) {
    queueIdentityStateChange(identityAuth.currentUser);
  } else {
    setAuthMessage(outcome.message, outcome.isError);
  }
}

async function finishNewAccount(user, profile) {
  if (!user) return { signOut: false, message: AUTH_TEXTS.authFailed, isError: true };
  try {
    await user.updateProfile({ displayName: profile.name });
  } catch (error) {
    console.warn('Could not set the display name:', error);
  }
  if (user.emailVerified) {
    // Already verified: the sign-in that is under way finishes the profile.
    return { signOut: false, finishSignIn: true };
  }
  try {
    await user.sendEmailVerification();
  } catch (error) {
    console.warn('Could not send the verification email:', error);
  }
  setFieldValue('login-email', profile.email);
  state.postSignOutTab = 'login';
  state.postSignOutMessage = AUTH_TEXTS.verificationSent;
  return { signOut: true };
}

async function signupFailureOutcome(error, profile) {
  var hint = await detectSignInProviderHint(profile.email);
  if (errorCode(error) === 'auth/email-already-in-use') {
    storePendingSignupProfile(profile);
    setAuthTab('login');
    fillLoginEmailIfEmpty(profile.email);
    return { signOut: false, message: withHint(AUTH_TEXTS.alreadyRegistered, hint), isError: true };
  }
  clearPendingSignupProfile(profile.email);
  return { signOut: false, message: withHint(authErrorMessage(error, 'signup'), hint), isError: true };
}

// ---- institute sign-in ----

function cleanInstituteIdentifier(raw) {
  var text = String(raw == null ? '' : raw).trim();
  if (text.indexOf('@') !== -1) return { value: text.toLowerCase(), isEmail: true };
  return { value: text.replace(/\s+/g, '').toUpperCase(), isEmail: false };
}

function undoInstituteSession() {
  if (state.authMode !== 'uid') return;
  state.authMode = '';
  state.user = null;
  state.authReady = false;
  clearInstituteSessionToken();
}

function instituteLearner(profile, loginId) {
  return {
    uid: '',
    login_uid: loginId,
    email: profileText(profile, 'email', '').toLowerCase(),
    name: profileText(profile, 'name', 'Institute User ' + loginId),
    phone: profileText(profile, 'phone', ''),
    city: profileText(profile, 'city', profileText(profile, 'address', '')),
    state: profileText(profile, 'state', '')
  };
}

async function loginByInstituteCode(identifier, password) {
  var cleaned = cleanInstituteIdentifier(identifier);
  var secret = String(password == null ? '' : password);
  if (!cleaned.value || !secret) {
    setAuthMessage(AUTH_TEXTS.instituteMissing, true);
    return false;
  }
  setAuthSubmitBusy(true, 'institute');
  setAuthMessage(AUTH_TEXTS.signingIn, false);
  state.instituteSignInInProgress = true;
  try {
    // The two kinds of sign-in never overlap.
    await signOutIdentityUser();
    var response = await postAuthRequest({ action: 'login_by_uid', uid: cleaned.value, password: secret }, { noIdentityToken: true });
    var profile = isJsonRecord(response.user) ? response.user : {};
    var loginId = profileText(profile, 'login_uid', cleaned.isEmail ? '' : cleaned.value).toUpperCase();
    if (!loginId) throw gatewayError(AUTH_TEXTS.instituteNoLoginId, 200, response);
    setInstituteSessionToken(response.session_token);
    state.authMode = 'uid';
    state.user = instituteLearner(profile, loginId);
    state.authReady = true;
    completeSignIn(response, AUTH_TEXTS.instituteWelcome);
    return true;
  } catch (error) {
    console.error('Institute sign-in failed:', error);
    undoInstituteSession();
    var message = error && error.status === 401 ? AUTH_TEXTS.instituteRejected : (error && error.message) || AUTH_TEXTS.instituteFailed;
    setAuthMessage(message, true);
    return false;
  } finally {
    state.instituteSignInInProgress = false;
    setAuthSubmitBusy(false, 'institute');
  }
}

function handleInstituteLogin(event) {
  if (event) event.preventDefault();
  return loginByInstituteCode(fieldValue('institute-login-id'), fieldValue('institute-password'));
}

// The desktop window hands links opened by a click to the system browser;
// elsewhere this opens a new window.
function openInstitutePasswordReset() {
  if (!instituteResetUrl) {
    setAuthMessage(AUTH_TEXTS.instituteResetMissing, true);
    return;
  }
  window.open(instituteResetUrl, '_blank', 'noopener');
}

// ---- signing out ----

function resetSignedOutData() {
  state.authMode = '';
  clearInstituteSessionToken();
  cancelPendingProgressPush();
  state.user = null;
  state.authReady = false;
  state.access = null;
  state.pendingSignupProfile = null;
}

function hideHelpDeskCards() {
  setElementHidden(byId('dashboard-helpdesk-card'), true);
}

function handleSignedOutState() {
  resetSignedOutData();
  updateIdentityUI();
  releaseAuthForms();
  setAuthTab(state.postSignOutTab || 'login');
  state.postSignOutTab = 'login';
  if (state.postSignOutMessage) {
    setAuthMessage(state.postSignOutMessage, true);
    state.postSignOutMessage = '';
  } else {
    setAuthMessage('', false);
  }
  hideHelpDeskCards();
  callIfDefined('updateEmailChangeCard');
  showView('auth');
}

async function signOutCurrentUser() {
  try {
    if (state.authMode !== 'uid' && identityAuth && identityAuth.currentUser) {
      await identityAuth.signOut();
      return;
    }
    // An institute learner may still hold a signed-in identity user from an
    // earlier run; that must not come back.
    await signOutIdentityUser();
    handleSignedOutState();
  } catch (error) {
    console.error('Sign out error:', error);
    handleSignedOutState();
  }
}

// ---- the header's identity button ----

function learnerDisplayName(learner) {
  return (learner.name || learner.email || '').trim() || 'Learner';
}

function learnerInitials(displayName) {
  var words = displayName.split(/\s+/).filter(Boolean).slice(0, 2);
  var initials = words.map(function (word) { return word.charAt(0); }).join('').toUpperCase();
  return initials || 'U';
}

function learnerPhotoSource(learner) {
  if (learner.avatar_local) return learner.avatar_local;
  var id = String(learner.email || learner.login_uid || 'anon').trim().toLowerCase();
  return readStoredValue('voxwell_avatar_' + id) || '';
}

function updateIdentityUI() {
  var button = byId('header-avatar');
  if (!button) return;
  var learner = isLearnerSignedIn() ? state.user : null;
  button.classList.remove('has-pic');
  button.style.backgroundImage = '';
  if (!learner) {
    button.hidden = true;
    return;
  }
  var name = learnerDisplayName(learner);
  var initials = byId('header-avatar-initials');
  if (initials) initials.textContent = learnerInitials(name);
  button.title = name + ' · Open dashboard';
  button.setAttribute('aria-label', name + ': open dashboard');
  button.hidden = false;
  var source = learnerPhotoSource(learner);
  if (!source) return;
  // The photo replaces the initials only once it has loaded.
  var photo = new Image();
  photo.onload = function () {
    if (state.user !== learner) return;
    button.style.backgroundImage = 'url("' + source.replace(/"/g, '%22') + '")';
    button.classList.add('has-pic');
  };
  photo.src = source;
}

// ---- start ----

function bindAuthForms() {
  AUTH_TABS.forEach(function (name) {
    bindOnce(byId('auth-tab-' + name), 'click', function () {
      setAuthTab(name);
      setAuthMessage('', false);
    });
  });
  bindOnce(byId('auth-tabs'), 'keydown', moveAuthTabFocus);
  bindOnce(byId('login-form'), 'submit', handleEmailLogin);
  bindOnce(byId('login-reset-btn'), 'click', handleForgotPassword);
  bindOnce(byId('signup-form'), 'submit', handleSignup);
  bindOnce(byId('institute-form'), 'submit', handleInstituteLogin);
  bindOnce(byId('institute-reset-btn'), 'click', openInstitutePasswordReset);
}

// Arrow keys move between the tabs, as in any tab list.
function moveAuthTabFocus(event) {
  var step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
  if (!step) return;
  var index = AUTH_TABS.indexOf(state.authTab || 'login');
  var next = AUTH_TABS[(index + step + AUTH_TABS.length) % AUTH_TABS.length];
  setAuthTab(next);
  var button = byId('auth-tab-' + next);
  if (button) button.focus();
  event.preventDefault();
}

async function initAuth() {
  bindAuthForms();
  setAuthTab('login');
  var problem = await prepareIdentityService();
  if (problem) {
    setAuthMessage(problem, true);
    showView('auth');
    return;
  }
  showView('auth');
  setAuthMessage(AUTH_TEXTS.checking, false);
  // Start-up waits for the first report, so a learner kept signed in from an
  // earlier run goes straight on; a report that never comes must not hold
  // the rest of start-up, so the wait is bounded.
  await new Promise(function (resolve) {
    var first = true;
    var guard = setTimeout(resolve, AUTH_FIRST_REPORT_WAIT_MS);
    identityAuth.onAuthStateChanged(function (user) {
      var handled = queueIdentityStateChange(user);
      if (first) {
        first = false;
        handled.then(function () {
          clearTimeout(guard);
          resolve();
        });
      }
    });
  });
}
