// Institute logins: a Login ID (or an e-mail address linked to it) and a
// password, checked by the account gateway alone. The sign-in lasts until
// the page closes; the gateway's session token lives in memory only.

var INSTITUTE_TEXTS = {
  signingIn: 'Signing in...',
  missing: 'Enter your Login ID (or email) and password.',
  noLoginId: 'Could not read your Login ID. Please sign in with your Login ID.',
  welcome: 'Login successful. Welcome!',
  rejected: 'Invalid Login ID, email or password. Please check the details from your institute.',
  failed: 'Could not sign in. Please try again.',
  resetMissing: 'The password reset page is not configured. Ask your Class Incharge to reset your password.'
};

var INSTITUTE_FIELD_CHECKS = [
  { id: 'institute-login-id', problem: loginIdFieldProblem },
  { id: 'institute-password', problem: passwordFieldProblem }
];

function cleanInstituteIdentifier(raw) {
  var text = String(raw == null ? '' : raw).trim();
  if (text.indexOf('@') !== -1) return { value: text.toLowerCase(), isEmail: true };
  return { value: text.replace(/\s+/g, '').toUpperCase(), isEmail: false };
}

// The same checks as the form's, for an identifier and password given directly.
function instituteCredentialProblem(cleaned, secret) {
  if (!cleaned.value || !secret) return INSTITUTE_TEXTS.missing;
  if (loginIdFieldProblem(cleaned.value)) return loginIdFieldProblem(cleaned.value);
  return passwordFieldProblem(secret);
}

function undoInstituteSession() {
  if (state.authMode !== 'uid') return;
  state.authMode = '';
  state.user = null;
  state.authReady = false;
  forgetGatewayCredentials();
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

function instituteFailureText(error) {
  if (error && error.status === 401) return INSTITUTE_TEXTS.rejected;
  return learnerFacingFailure(error, INSTITUTE_TEXTS.failed);
}

async function loginByInstituteCode(identifier, password) {
  var cleaned = cleanInstituteIdentifier(identifier);
  var secret = String(password == null ? '' : password);
  var problem = instituteCredentialProblem(cleaned, secret);
  if (problem) {
    setAuthMessage(problem, true);
    return false;
  }
  setAuthSubmitBusy(true, 'institute');
  setAuthMessage(INSTITUTE_TEXTS.signingIn, false);
  state.instituteSignInInProgress = true;
  try {
    // The two kinds of sign-in never overlap.
    await signOutIdentityUser();
    var response = await postAuthRequest({ action: 'login_by_uid', uid: cleaned.value, password: secret }, { noIdentityToken: true });
    var profile = isJsonRecord(response.user) ? response.user : {};
    var loginId = profileText(profile, 'login_uid', cleaned.isEmail ? '' : cleaned.value).toUpperCase();
    if (!loginId) throw gatewayError(INSTITUTE_TEXTS.noLoginId, 200, response);
    setInstituteSessionToken(response.session_token);
    state.authMode = 'uid';
    state.user = instituteLearner(profile, loginId);
    state.authReady = true;
    completeSignIn(response, INSTITUTE_TEXTS.welcome, 'institute');
    return true;
  } catch (error) {
    console.error('Institute sign-in failed:', error);
    undoInstituteSession();
    setAuthMessage(instituteFailureText(error), true);
    return false;
  } finally {
    state.instituteSignInInProgress = false;
    setAuthSubmitBusy(false, 'institute');
  }
}

function handleInstituteLogin(event) {
  if (event) event.preventDefault();
  setAuthMessage('', false);
  var identifier = fieldValue('institute-login-id');
  var password = fieldValue('institute-password');
  if (!checkSignInFields(INSTITUTE_FIELD_CHECKS)) {
    // The form's own sentence when something is missing altogether.
    if (!identifier.trim() || !password) setAuthMessage(INSTITUTE_TEXTS.missing, true);
    return Promise.resolve(false);
  }
  return loginByInstituteCode(identifier, password);
}

// The desktop window hands links opened by a click to the system browser;
// elsewhere this opens a new window.
function openInstitutePasswordReset() {
  if (!instituteResetUrl) {
    setAuthMessage(INSTITUTE_TEXTS.resetMissing, true);
    return;
  }
  window.open(instituteResetUrl, '_blank', 'noopener');
}

registerSignInTab('institute', {
  title: 'Institute Login',
  sub: 'Log in with the code and password from your institute.',
  form: 'institute-form',
  busyLabel: 'Signing in...',
  fields: ['institute-login-id', 'institute-password'],
  remembered: true,
  enabled: function () { return Boolean(authApiUrl); },
  submit: handleInstituteLogin,
  bind: function () { bindOnce(byId('institute-reset-btn'), 'click', openInstitutePasswordReset); }
});
