// E-mail accounts: the Login tab (sign-in and "Forgot password?") and the
// Sign Up tab (a new account, confirmed by a verification e-mail before its
// first sign-in). Everything after a successful sign-in happens in the
// identity service's state change (sign-in-identity.js).

var EMAIL_SIGN_IN_TEXTS = {
  notReady: 'Firebase auth is not ready.',
  signingIn: 'Signing in...',
  creatingAccount: 'Creating your account...',
  resetNeedsEmail: 'Enter your email above, then click Forgot password.',
  resetSending: 'Sending password reset email...',
  resetSent: 'Password reset email sent. Check your inbox/spam folder, then log in again.',
  signupIncomplete: 'Please fill name, city, state, email, phone and a password (min 6 chars).',
  signupBadEmail: 'Please provide a valid signup email address.',
  verificationSent: 'Verification email sent. Please verify your email before first login.',
  alreadyRegistered: 'This email is already registered in Firebase. Sign in to complete your Voxwell profile setup.'
};

var STALE_USER_CODES = ['auth/user-not-found', 'auth/user-token-expired', 'auth/invalid-user-token'];

var LOGIN_FIELD_CHECKS = [
  { id: 'login-email', problem: emailFieldProblem },
  { id: 'login-password', problem: passwordFieldProblem }
];

var SIGNUP_FIELD_CHECKS = [
  { id: 'signup-name', problem: filledFieldProblem },
  { id: 'signup-city', problem: filledFieldProblem },
  { id: 'signup-state', problem: filledFieldProblem },
  { id: 'signup-email', problem: emailFieldProblem },
  { id: 'signup-phone', problem: filledFieldProblem },
  { id: 'signup-password', problem: newPasswordFieldProblem }
];

// ---- Login tab ----

async function handleEmailLogin(event) {
  if (event) event.preventDefault();
  if (!identityAuth) {
    setAuthMessage(EMAIL_SIGN_IN_TEXTS.notReady, true);
    return;
  }
  setAuthMessage('', false);
  if (!checkSignInFields(LOGIN_FIELD_CHECKS)) return;
  var email = fieldValue('login-email').trim().toLowerCase();
  var password = fieldValue('login-password');
  setAuthSubmitBusy(true, 'login');
  setAuthMessage(EMAIL_SIGN_IN_TEXTS.signingIn, false);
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
    setAuthMessage(EMAIL_SIGN_IN_TEXTS.notReady, true);
    return;
  }
  var email = fieldValue('login-email').trim().toLowerCase();
  if (!email) {
    showFieldProblem('login-email', FIELD_PROBLEMS.emailMissing);
    setAuthMessage(EMAIL_SIGN_IN_TEXTS.resetNeedsEmail, true);
    return;
  }
  if (!checkSignInFields([LOGIN_FIELD_CHECKS[0]])) {
    setAuthMessage('', false);
    return;
  }
  setAuthMessage(EMAIL_SIGN_IN_TEXTS.resetSending, false);
  try {
    await identityAuth.sendPasswordResetEmail(email);
    setAuthMessage(EMAIL_SIGN_IN_TEXTS.resetSent, false);
  } catch (error) {
    console.error('Password reset failed:', error);
    setAuthMessage(authErrorMessage(error, 'reset'), true);
  }
}

// ---- Sign Up tab ----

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

// The form's own sentence for what is wrong, beside the notes on each field.
function signupRefusal(fields) {
  var required = ['name', 'city', 'state', 'email', 'phone', 'password'];
  var complete = required.every(function (name) { return fields[name].trim() !== ''; });
  if (!complete || fields.password.length < MIN_PASSWORD_LENGTH) return EMAIL_SIGN_IN_TEXTS.signupIncomplete;
  if (!isEmailAddress(fields.email.trim())) return EMAIL_SIGN_IN_TEXTS.signupBadEmail;
  return '';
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
    setAuthMessage(EMAIL_SIGN_IN_TEXTS.notReady, true);
    return;
  }
  var fields = readSignupFields();
  checkSignInFields(SIGNUP_FIELD_CHECKS);
  var refusal = signupRefusal(fields);
  var profile = refusal ? null : normalizePendingSignupProfile(fields);
  if (refusal || !profile) {
    setAuthMessage(refusal || EMAIL_SIGN_IN_TEXTS.signupBadEmail, true);
    return;
  }
  setAuthSubmitBusy(true, 'signup');
  setAuthMessage(EMAIL_SIGN_IN_TEXTS.creatingAccount, false);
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
  if (!user) return { signOut: false, message: AUTH_FAILED_TEXT, isError: true };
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
  // The profile is kept in the pending store; the form itself is emptied, so
  // the next person at this computer does not find it filled in.
  signInTab('signup').fields.forEach(function (id) { setFieldValue(id, ''); });
  setFieldValue('login-email', profile.email);
  state.postSignOutTab = 'login';
  state.postSignOutMessage = EMAIL_SIGN_IN_TEXTS.verificationSent;
  return { signOut: true };
}

async function signupFailureOutcome(error, profile) {
  var hint = await detectSignInProviderHint(profile.email);
  if (errorCode(error) === 'auth/email-already-in-use') {
    storePendingSignupProfile(profile);
    setAuthTab('login');
    fillLoginEmailIfEmpty(profile.email);
    return { signOut: false, message: withHint(EMAIL_SIGN_IN_TEXTS.alreadyRegistered, hint), isError: true };
  }
  clearPendingSignupProfile(profile.email);
  return { signOut: false, message: withHint(authErrorMessage(error, 'signup'), hint), isError: true };
}

registerSignInTab('login', {
  title: 'Welcome Back',
  sub: 'Use your Voxwell account credentials.',
  form: 'login-form',
  busyLabel: 'Signing in...',
  fields: ['login-email', 'login-password'],
  remembered: true,
  enabled: identityConfigComplete,
  submit: handleEmailLogin,
  bind: function () { bindOnce(byId('login-reset-btn'), 'click', handleForgotPassword); }
});

registerSignInTab('signup', {
  title: 'Create Your Account',
  sub: 'Create an account and sync your progress across devices.',
  form: 'signup-form',
  busyLabel: 'Creating account...',
  fields: ['signup-name', 'signup-city', 'signup-state', 'signup-email', 'signup-phone', 'signup-password'],
  enabled: identityConfigComplete,
  submit: handleSignup
});
