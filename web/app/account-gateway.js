// Requests to the account gateway: one JSON POST per action, with the
// learner's credential attached, a 12 s time-out, one retry on 401 with a
// refreshed identity token, and failures turned into errors that carry a
// learner-facing message, the HTTP status and the parsed answer.
//
// Two credentials exist. E-mail learners present the identity service's ID
// token. Institute learners present the session token the gateway issued at
// their sign-in; it lives in this script's memory only, for the life of the
// page, and is never written to any storage.

var AUTH_REQUEST_TIMEOUT_MS = 12000;

var GATEWAY_TEXTS = {
  missingUrl: 'Secure account server URL is missing. Set runtime config before signing in.',
  timeout: 'Account server is taking too long. Please retry in a few seconds.',
  unreachable: 'Could not reach account server. Please check your internet and retry.',
  failed: 'Account server request failed. Please try again.'
};

// The identity service's sign-in handle, set once the kit is initialised
// (sign-in.js); requests take their identity token from its current user.
var identityAuth = null;

var instituteSessionToken = '';

function setInstituteSessionToken(token) {
  instituteSessionToken = typeof token === 'string' ? token.trim() : '';
}

function clearInstituteSessionToken() {
  instituteSessionToken = '';
}

function hasInstituteSession() {
  return state.authMode === 'uid' && instituteSessionToken !== '';
}

function currentIdentityUser() {
  return identityAuth && identityAuth.currentUser ? identityAuth.currentUser : null;
}

function gatewayError(message, status, payload) {
  var error = new Error(message);
  error.status = status;
  error.payload = payload;
  return error;
}

function currentEditionForGateway() {
  return state.appVersion === 'school' || state.appVersion === 'college' ? state.appVersion : '';
}

async function refreshedIdentityToken(user) {
  if (!user || typeof user.getIdToken !== 'function') return '';
  try {
    return String((await user.getIdToken(true)) || '');
  } catch (error) {
    console.warn('Could not refresh identity token:', error);
    return '';
  }
}

function explicitIdentityToken(request, settings) {
  return request.id_token || request.firebase_id_token || settings.idToken || '';
}

function parseGatewayRecord(text) {
  var parsed = parseJsonIfText(text);
  return isJsonRecord(parsed) ? parsed : null;
}

function gatewayFailureMessage(record, text) {
  if (record && typeof record.message === 'string' && record.message.trim()) return record.message.trim();
  var raw = String(text || '').trim();
  return raw || GATEWAY_TEXTS.failed;
}

// One POST; resolves with { status, ok, record, text } or fails with the
// time-out or transport error.
async function sendGatewayPost(body, bearer) {
  var headers = { 'Content-Type': 'application/json' };
  if (bearer) headers.Authorization = 'Bearer ' + bearer;
  var controller = typeof AbortController === 'function' ? new AbortController() : null;
  var timer = setTimeout(function () { if (controller) controller.abort(); }, AUTH_REQUEST_TIMEOUT_MS);
  var response;
  var text;
  try {
    response = await fetch(authApiUrl, {
      method: 'POST',
      headers: headers,
      body: JSON.stringify(body),
      signal: controller ? controller.signal : undefined
    });
    text = await response.text();
  } catch (error) {
    if (error && error.name === 'AbortError') throw gatewayError(GATEWAY_TEXTS.timeout, 408, {});
    throw gatewayError(GATEWAY_TEXTS.unreachable, 0, {});
  } finally {
    clearTimeout(timer);
  }
  return { status: response.status, ok: response.ok, record: parseGatewayRecord(text), text: text };
}

// Fills in what every request carries and decides the credential: the
// institute session when one is held, else the identity token.
function prepareGatewayBody(request, identityToken) {
  var body = Object.assign({}, request);
  body.app_edition = currentEditionForGateway();
  body.software_version = normalizeSoftwareVersionForClient(state.softwareVersion, '1.0');
  if (identityToken) body.id_token = identityToken;
  if (hasInstituteSession()) body.session_token = instituteSessionToken;
  return body;
}

function gatewayBearer(identityToken) {
  return hasInstituteSession() ? instituteSessionToken : identityToken;
}

async function postAuthRequest(request, options) {
  var settings = options || {};
  if (!authApiUrl) throw gatewayError(GATEWAY_TEXTS.missingUrl, 503, {});
  var original = request && typeof request === 'object' ? request : {};
  var preferredUser = settings.firebaseUser || null;
  var identityToken = explicitIdentityToken(original, settings);
  if (!identityToken && !settings.noIdentityToken && !hasInstituteSession()) {
    identityToken = await refreshedIdentityToken(preferredUser || currentIdentityUser());
  }

  var body = prepareGatewayBody(original, identityToken);
  var outcome = await sendGatewayPost(body, gatewayBearer(identityToken));
  if (outcome.ok && outcome.record && outcome.record.success === true) return outcome.record;

  if (outcome.status === 401 && !original._retried) {
    // Only an identity token can be refreshed; resending a password or an
    // institute session unchanged would just be refused again.
    var freshToken = settings.noIdentityToken ? '' : await refreshedIdentityToken(preferredUser || currentIdentityUser());
    if (freshToken) {
      var retry = Object.assign({}, original, { _retried: true, id_token: freshToken });
      delete retry.firebase_id_token;
      return postAuthRequest(retry, { firebaseUser: preferredUser, idToken: freshToken });
    }
  }
  throw gatewayError(gatewayFailureMessage(outcome.record, outcome.text), outcome.status,
    outcome.record || { raw: outcome.text });
}

// ---- the account record kept with the learner ----

// A sign-in answer replaces the record; later answers update it member by member.
function adoptAccessRecord(response, replace) {
  var access = response && isJsonRecord(response.access) ? response.access : null;
  if (replace) state.access = access ? Object.assign({}, access) : null;
  else if (access) state.access = Object.assign({}, state.access || {}, access);
  return state.access;
}
