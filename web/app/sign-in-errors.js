// What a learner reads when a sign-in or account request fails. The
// identity service's own error texts ("Firebase: Error (auth/…).") are
// written for developers: each known code has a plain sentence, anything
// else gets a general one, and the error itself goes whole to the log.

var AUTH_FAILED_TEXT = 'Authentication failed. Please try again.';

// Tried top to bottom; the first row whose context and code match wins.
// Rows with an empty context hold in every context.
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
  { context: '', codes: ['auth/operation-not-allowed'], text: 'This sign-in method is not enabled in Firebase configuration.' },
  // Codes the checks before a request normally catch first.
  { context: '', codes: ['auth/invalid-email', 'auth/missing-email'], text: 'Please enter a valid email address.' },
  { context: '', codes: ['auth/missing-password'], text: 'Enter your password.' },
  { context: '', codes: ['auth/weak-password'], text: 'Password is too weak. Use at least 6 characters.' }
];

function errorCode(error) {
  return String(error && error.code || '').toLowerCase();
}

function mappedAuthErrorText(error, context) {
  var code = errorCode(error);
  for (var i = 0; i < AUTH_ERROR_TABLE.length; i += 1) {
    var row = AUTH_ERROR_TABLE[i];
    if ((row.context === '' || row.context === context) && row.codes.indexOf(code) !== -1) return row.text;
  }
  return '';
}

function authErrorMessage(error, context) {
  return mappedAuthErrorText(error, context) || AUTH_FAILED_TEXT;
}

// The account gateway's failures carry texts written for learners; other
// errors (the identity service's, the platform's) do not.
function isGatewayError(error) {
  return Boolean(error) && error.name === 'GatewayError';
}

// For any failure of an account request: the account gateway's own messages
// are written for learners and are shown; a known identity-service code
// gets its sentence; anything else gets `fallback`.
function learnerFacingFailure(error, fallback) {
  if (isGatewayError(error) && error.message) return error.message;
  return mappedAuthErrorText(error, '') || fallback;
}
