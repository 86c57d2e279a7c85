// The identity service behind e-mail accounts: preparing its kit, the
// learner's sign-in state as the service reports it, and confirming a
// signed-in user with the account gateway (sync_login, or register_profile
// after a sign-up).
//
// State changes arrive on the service's own schedule; they are handled
// strictly one after another, and the sign-up and institute handlers mark
// themselves in progress so that the changes they cause on purpose are not
// taken for a learner signing in or out.

var IDENTITY_TEXTS = {
  sdkMissing: 'Firebase SDK could not load. Check internet connection and retry.',
  configMissing: 'Secure Firebase configuration is missing. Set runtime config before launching Voxwell.',
  verifyFirst: 'Please verify your email before continuing. We sent a verification email to your inbox/spam folder.',
  noRegisteredAccount: 'No registered Voxwell account found for this email. Please sign up first.',
  accessFailed: 'Could not validate your account status.',
  finalizing: 'Finalizing your account setup...',
  verifying: 'Verifying account access...',
  removedDeleted: 'This account was removed by admin. Login credentials were also removed from Firebase.',
  removedKept: 'This account was removed by admin. Please contact support to restore access.',
  accessVerified: 'Access verified. Welcome back!',
  hintNoAccount: 'No account found for this email. Please sign up first.',
  hintOtherMethod: 'This email is linked to a non-password sign-in method. Use that method to continue.',
  hintPassword: 'Use the password from sign-up, or reset it using Forgot password.'
};

var IDENTITY_REQUIRED_SETTINGS = ['apiKey', 'authDomain', 'projectId', 'appId'];

// Gateway failures that mean the identity session itself is no longer good.
var STALE_SESSION_PHRASES = ['session expired', 'session invalid', 'sign in again', 'missing identity token', 'invalid id token', 'token expired'];

// ---- the kit ----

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
  if (!identityKit()) return IDENTITY_TEXTS.sdkMissing;
  if (!identityConfigComplete()) return IDENTITY_TEXTS.configMissing;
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
    if (!methods.length) return IDENTITY_TEXTS.hintNoAccount;
    if (methods.indexOf('password') !== -1) return IDENTITY_TEXTS.hintPassword;
    if (methods.indexOf('google.com') !== -1) return IDENTITY_TEXTS.hintOtherMethod;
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

// ---- state changes ----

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
    console.error('Account check failed:', error);
    var message = learnerFacingFailure(error, IDENTITY_TEXTS.accessFailed);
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
    state.postSignOutMessage = IDENTITY_TEXTS.verifyFirst;
  } else {
    clearPendingSignupProfile(email);
    state.postSignOutTab = 'signup';
    state.postSignOutMessage = IDENTITY_TEXTS.noRegisteredAccount;
  }
  setAuthTab(state.postSignOutTab);
  try {
    await identityAuth.signOut();
  } catch (error) {
    console.error('Sign out error:', error);
    handleSignedOutState();
  }
}

// ---- confirming the user with the account gateway ----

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
    return IDENTITY_TEXTS.removedDeleted;
  } catch (error) {
    console.warn('Could not delete the removed account:', error);
    await identityAuth.signOut().catch(function (signOutError) { console.error('Sign out error:', signOutError); });
    return IDENTITY_TEXTS.removedKept;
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
  setAuthMessage(signingUp ? IDENTITY_TEXTS.finalizing : IDENTITY_TEXTS.verifying, false);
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
  completeSignIn(response, IDENTITY_TEXTS.accessVerified, 'login');
}
