// The dashboard's "Add / Change Email" card for institute logins: an address
// is verified on a second, separate identity-service instance (so the
// learner's own sign-in is never touched), then linked to the Login ID by the
// account gateway. The card's markup belongs to the dashboard; every piece of
// it may be missing.

var EMAIL_VERIFY_APP_NAME = 'emailVerify';

var EMAIL_LINK_TEXTS = {
  noEmail: 'No email linked',
  introLinked: 'An email is linked to your account. You can change it by verifying a new one below.',
  introNone: 'Link an email to sign in with it and to recover your account. We send a verification link from our sign-in service to confirm it is yours.',
  badEmail: 'Enter a valid email address.',
  shortPassword: 'Enter a password of at least 6 characters.',
  unavailable: 'Email verification is unavailable right now.',
  sending: 'Sending verification email...',
  alreadyVerified: 'This email is already verified. Press "link my email" to finish.',
  wrongPassword: 'That email already exists with a different password. Enter its correct password.',
  weakPassword: 'Password is too weak (use at least 6 characters).',
  invalidEmail: 'That email address is not valid.',
  sendFailed: 'Could not send the verification email.',
  instituteOnly: 'Only institute logins can add an email here.',
  sendFirst: 'Please send the verification email first.',
  checking: 'Checking verification...',
  notVerified: 'Email not verified yet. Click the link in your inbox/spam, then try again.',
  alreadyLinked: 'This email is already linked to another account.',
  linkFailed: 'Could not link your email. Please try again.'
};

function verificationSentText(email) {
  return 'Verification email sent to ' + email + '. Open it, click the link, then press "I\'ve verified — link my email".';
}

function emailLinkedText(email) {
  return 'Email linked! You can now also sign in with ' + email + '.';
}

function setEmailChangeStatus(text, isError) {
  var line = byId('email-change-status');
  if (!line) return;
  line.textContent = text || '';
  line.classList.toggle('error', Boolean(text) && Boolean(isError));
  line.classList.toggle('success', Boolean(text) && !isError);
}

function emailVerifyAuth() {
  if (!identityKit() || !firebaseConfig.apiKey) return null;
  return identityAuthFor(EMAIL_VERIFY_APP_NAME);
}

function emailVerifyUser() {
  var auth = emailVerifyAuth();
  return auth ? auth.currentUser : null;
}

function updateEmailChangeCard() {
  bindEmailChangeCard();
  var card = byId('email-change-card');
  if (!card) return;
  var learner = isLearnerSignedIn() ? state.user : null;
  var institute = Boolean(learner && state.authMode === 'uid');
  card.hidden = !institute;
  if (!institute) return;
  var linked = String(learner.email || '');
  var pill = byId('email-change-pill');
  if (pill) {
    pill.textContent = linked || EMAIL_LINK_TEXTS.noEmail;
    pill.classList.toggle('linked', Boolean(linked));
  }
  var intro = byId('email-change-intro');
  if (intro) intro.textContent = linked ? EMAIL_LINK_TEXTS.introLinked : EMAIL_LINK_TEXTS.introNone;
}

function emailChangeErrorText(error) {
  switch (errorCode(error)) {
    case 'auth/wrong-password':
    case 'auth/invalid-credential':
    case 'auth/invalid-login-credentials':
      return EMAIL_LINK_TEXTS.wrongPassword;
    case 'auth/weak-password': return EMAIL_LINK_TEXTS.weakPassword;
    case 'auth/invalid-email': return EMAIL_LINK_TEXTS.invalidEmail;
    default: return learnerFacingFailure(error, EMAIL_LINK_TEXTS.sendFailed);
  }
}

async function verificationAccount(auth, email, password) {
  try {
    return (await auth.createUserWithEmailAndPassword(email, password)).user;
  } catch (error) {
    if (errorCode(error) !== 'auth/email-already-in-use') throw error;
    return (await auth.signInWithEmailAndPassword(email, password)).user;
  }
}

async function sendEmailChangeVerification() {
  var email = fieldValue('email-change-input').trim().toLowerCase();
  var password = fieldValue('email-change-password');
  if (!isEmailAddress(email)) {
    setEmailChangeStatus(EMAIL_LINK_TEXTS.badEmail, true);
    return false;
  }
  if (password.length < MIN_PASSWORD_LENGTH) {
    setEmailChangeStatus(EMAIL_LINK_TEXTS.shortPassword, true);
    return false;
  }
  var auth = emailVerifyAuth();
  if (!auth) {
    setEmailChangeStatus(EMAIL_LINK_TEXTS.unavailable, true);
    return false;
  }
  setEmailChangeStatus(EMAIL_LINK_TEXTS.sending, false);
  return runBusy(byId('email-change-send-btn'), async function () {
    try {
      var user = await verificationAccount(auth, email, password);
      if (!user.emailVerified) await user.sendEmailVerification();
      setElementHidden(byId('email-change-link-btn'), false);
      setEmailChangeStatus(user.emailVerified ? EMAIL_LINK_TEXTS.alreadyVerified : verificationSentText(email), false);
      return true;
    } catch (error) {
      console.error('Email verification could not be sent:', error);
      setEmailChangeStatus(emailChangeErrorText(error), true);
      return false;
    }
  });
}

async function linkVerifiedEmail() {
  if (!isLearnerSignedIn() || state.authMode !== 'uid') {
    setEmailChangeStatus(EMAIL_LINK_TEXTS.instituteOnly, true);
    return false;
  }
  var user = emailVerifyUser();
  if (!user) {
    setEmailChangeStatus(EMAIL_LINK_TEXTS.sendFirst, true);
    return false;
  }
  var button = byId('email-change-link-btn');
  setEmailChangeStatus(EMAIL_LINK_TEXTS.checking, false);
  return runBusy(button, async function () {
    try {
      await user.reload();
      if (!user.emailVerified) {
        setEmailChangeStatus(EMAIL_LINK_TEXTS.notVerified, true);
        return false;
      }
      var email = String(user.email || '').toLowerCase();
      var token = await refreshedIdentityToken(user);
      var response = await postAuthRequest({ action: 'attach_email', uid: state.user.login_uid, email: email, id_token: token },
        { firebaseUser: user, idToken: token });
      adoptAccessRecord(response, false);
      adoptLinkedEmail(email);
      updateIdentityUI();
      updateEmailChangeCard();
      setEmailChangeStatus(emailLinkedText(email), false);
      setElementHidden(button, true);
      setFieldValue('email-change-input', '');
      setFieldValue('email-change-password', '');
      await emailVerifyAuth().signOut().catch(function (error) { console.warn('Could not sign out the verification session:', error); });
      return true;
    } catch (error) {
      console.error('Linking the email failed:', error);
      setEmailChangeStatus(error && error.status === 409 ? EMAIL_LINK_TEXTS.alreadyLinked : learnerFacingFailure(error, EMAIL_LINK_TEXTS.linkFailed), true);
      return false;
    }
  });
}

// The learner's device records are keyed by e-mail before Login ID, so
// linking an address would otherwise strand everything stored under the
// Login ID (progress, level record, photo); it is carried over to the new
// key. Records already under the new key are kept: progress is merged, the
// level record and the photo stay.
function adoptLinkedEmail(email) {
  var progressBefore = loadUserProgress();
  var levelsBefore = readStoredValue(levelStorageKey());
  var photoBefore = readStoredValue(avatarStorageKeyFor(state.user));
  state.user.email = email;
  saveUserProgress(mergeProgressSnapshots(loadUserProgress(), progressBefore), { syncToServer: false });
  if (levelsBefore && !readStoredValue(levelStorageKey())) storeValue(levelStorageKey(), levelsBefore);
  if (photoBefore && !readStoredValue(avatarStorageKeyFor(state.user))) storeValue(avatarStorageKeyFor(state.user), photoBefore);
}

// The card's fields, status and pending verification belong to the learner
// who used them; the next learner on this computer starts with none.
function resetEmailChangeCard() {
  setFieldValue('email-change-input', '');
  setFieldValue('email-change-password', '');
  setEmailChangeStatus('', false);
  setElementHidden(byId('email-change-link-btn'), true);
  // Only an instance already made can hold a verification session.
  var kit = identityKit();
  var made = kit && (kit.apps || []).some(function (app) { return app.name === EMAIL_VERIFY_APP_NAME; });
  var auth = made ? emailVerifyAuth() : null;
  if (auth && auth.currentUser) {
    auth.signOut().catch(function (error) { console.warn('Could not sign out the verification session:', error); });
  }
}

function bindEmailChangeCard() {
  bindOnce(byId('email-change-send-btn'), 'click', function (event) {
    if (event) event.preventDefault();
    sendEmailChangeVerification();
  });
  bindOnce(byId('email-change-link-btn'), 'click', function (event) {
    if (event) event.preventDefault();
    linkVerifiedEmail();
  });
}
