// Requests to the account gateway: one JSON POST per action, with the
// learner's credential attached, a 12 s time-out, one retry on 401 with a
// refreshed identity token, and failures turned into errors that carry a
// learner-facing message, the HTTP status and the parsed answer. A progress
// save the gateway answers "busy, retry after N s" is sent again after that
// wait, within the same 12 s.
//
// Two credentials exist. E-mail learners present the identity service's ID
// token. Institute learners present the session token the gateway issued at
// their sign-in; it lives in this script's memory only, for the life of the
// page, and is never written to any storage.
//
// With profiles on this computer, the same bodies go to the gateway inside the
// program through the host bridge instead of over the network.
//
// A request sent while the page closes cannot wait for a token refresh, so
// the learner's last token is kept in memory for it (an ID token is good for
// an hour).

var AUTH_REQUEST_TIMEOUT_MS = 12000;
var IDENTITY_TOKEN_REUSE_MS = 50 * 60 * 1000;
// Browsers refuse a request that outlives its page when its body would take
// their in-flight allowance (64 KiB) past the limit; kept below it.
var CLOSING_REQUEST_BODY_LIMIT = 60000;
// Saves merge on the gateway, so sending one again can neither lose nor
// double an attempt; other actions are never sent twice.
var ACTIONS_RESENT_WHEN_BUSY = ['save_progress', 'save_progress_by_uid'];
var BUSY_RESENDS_AT_MOST = 3;

var GATEWAY_TEXTS = {
  missingUrl: 'Secure account server URL is missing. Set runtime config before signing in.',
  timeout: 'Account server is taking too long. Please retry in a few seconds.',
  unreachable: 'Could not reach account server. Please check your internet and retry.',
  failed: 'Account server request failed. Please try again.',
  deviceFailed: 'The profiles on this computer could not be reached. Please restart Voxwell and retry.'
};

// The identity service's sign-in handle, set once the kit is initialised
// (sign-in-identity.js); requests take their identity token from its current user.
var identityAuth = null;

var instituteSessionToken = '';
var learnerIdentityToken = { token: '', at: 0 };

function setInstituteSessionToken(token) {
  instituteSessionToken = typeof token === 'string' ? token.trim() : '';
}

// Signing out drops every credential this page holds for the learner.
function forgetGatewayCredentials() {
  instituteSessionToken = '';
  learnerIdentityToken = { token: '', at: 0 };
}

function hasInstituteSession() {
  return state.authMode === 'uid' && instituteSessionToken !== '';
}

function currentIdentityUser() {
  return identityAuth && identityAuth.currentUser ? identityAuth.currentUser : null;
}

// Named, so that a learner-facing gateway text can be told from any other
// error's (sign-in-errors.js).
function gatewayError(message, status, payload) {
  var error = new Error(message);
  error.name = 'GatewayError';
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
    var token = String((await user.getIdToken(true)) || '');
    // Only the learner's own token is kept, never that of the second
    // instance that verifies an address to link.
    if (token && user === currentIdentityUser()) learnerIdentityToken = { token: token, at: Date.now() };
    return token;
  } catch (error) {
    console.warn('Could not refresh identity token:', error);
    return '';
  }
}

function reusableIdentityToken() {
  var fresh = learnerIdentityToken.token && Date.now() - learnerIdentityToken.at < IDENTITY_TOKEN_REUSE_MS;
  return fresh && currentIdentityUser() ? learnerIdentityToken.token : '';
}

function explicitIdentityToken(request, settings) {
  return request.id_token || request.firebase_id_token || settings.idToken || '';
}

function parseGatewayRecord(text) {
  var parsed = parseJsonIfText(text);
  return isJsonRecord(parsed) ? parsed : null;
}

// The gateway's own message is written for learners; an answer without one
// (a proxy's error page, say) is logged whole and never shown.
function gatewayFailureMessage(record, text, status) {
  if (record && typeof record.message === 'string' && record.message.trim()) return record.message.trim();
  var raw = String(text || '').trim();
  if (raw) console.warn('Account server answered ' + status + ' without a message:', raw);
  return GATEWAY_TEXTS.failed;
}

// One POST; resolves with { status, ok, record, text } or fails with the
// time-out (after timeoutMs) or transport error.
async function sendGatewayPost(body, bearer, timeoutMs) {
  var headers = { 'Content-Type': 'application/json' };
  if (bearer) headers.Authorization = 'Bearer ' + bearer;
  var controller = typeof AbortController === 'function' ? new AbortController() : null;
  var timer = setTimeout(function () { if (controller) controller.abort(); }, timeoutMs);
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

// How long the gateway asks to wait before the request is sent again (a 503
// with retry_after_seconds), in milliseconds; -1 when it asks nothing of the kind.
function busyRetryWaitMs(outcome) {
  var seconds = outcome.status === 503 && outcome.record ? Number(outcome.record.retry_after_seconds) : NaN;
  return Number.isFinite(seconds) && seconds >= 0 ? seconds * 1000 : -1;
}

// Sends, and when `resendable`, sends again after each "busy" answer's wait,
// a few times at most, while the wait ends within the request's time-out:
// the sends and waits together take no longer than a single request may.
async function sendResendingWhenBusy(send, body, bearer, resendable) {
  var until = Date.now() + AUTH_REQUEST_TIMEOUT_MS;
  var outcome = await send(body, bearer, AUTH_REQUEST_TIMEOUT_MS);
  for (var resends = 0; resendable && resends < BUSY_RESENDS_AT_MOST; resends += 1) {
    var wait = busyRetryWaitMs(outcome);
    if (wait < 0 || Date.now() + wait >= until) break;
    await new Promise(function (resolve) { setTimeout(resolve, wait); });
    outcome = await send(body, bearer, until - Date.now());
  }
  return outcome;
}

function gatewayIsInProgram() {
  return deviceAccountsEnabled && Boolean(window.hostApi) && typeof window.hostApi.device_account === 'function';
}

function gatewayConfigured() {
  return Boolean(authApiUrl) || gatewayIsInProgram();
}

// The program's answer read as an HTTP answer is.
async function sendDeviceAccountRequest(body, bearer) {
  var answer;
  try {
    answer = await window.hostApi.device_account(JSON.stringify(body), bearer || '');
  } catch (error) {
    console.error('Device account request failed:', error);
    throw gatewayError(GATEWAY_TEXTS.deviceFailed, 0, {});
  }
  var status = Number(answer && answer.status) || 500;
  var record = answer && isJsonRecord(answer.body) ? answer.body : null;
  return { status: status, ok: status >= 200 && status < 300, record: record, text: record ? JSON.stringify(record) : '' };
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
  if (!gatewayConfigured()) throw gatewayError(GATEWAY_TEXTS.missingUrl, 503, {});
  var original = request && typeof request === 'object' ? request : {};
  var preferredUser = settings.firebaseUser || null;
  var identityToken = explicitIdentityToken(original, settings);
  if (!identityToken && !settings.noIdentityToken && !hasInstituteSession()) {
    identityToken = await refreshedIdentityToken(preferredUser || currentIdentityUser());
  }

  var body = prepareGatewayBody(original, identityToken);
  var send = gatewayIsInProgram() ? sendDeviceAccountRequest : sendGatewayPost;
  var outcome = await sendResendingWhenBusy(send, body, gatewayBearer(identityToken),
    ACTIONS_RESENT_WHEN_BUSY.indexOf(original.action) !== -1);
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
  throw gatewayError(gatewayFailureMessage(outcome.record, outcome.text, outcome.status), outcome.status,
    outcome.record || { raw: outcome.text });
}

function byteLength(text) {
  return new Blob([text]).size;
}

// Sent as the page closes: no refresh can finish then, so the request goes
// with the credential already in hand, and `keepalive` lets it outlive the
// page. Answers whether anything was sent; what the gateway answers is
// never read.
function sendGatewayRequestOnClose(request) {
  if (!gatewayConfigured()) return false;
  var identityToken = hasInstituteSession() ? '' : reusableIdentityToken();
  var bearer = gatewayBearer(identityToken);
  if (!bearer) return false;
  if (gatewayIsInProgram()) {
    // The program outlives the page; only the call has to leave in time.
    window.hostApi.device_account(JSON.stringify(prepareGatewayBody(request, identityToken)), bearer)
      .catch(function (error) { console.warn('Closing request failed:', error); });
    return true;
  }
  var body = JSON.stringify(prepareGatewayBody(request, identityToken));
  try {
    fetch(authApiUrl, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: 'Bearer ' + bearer },
      body: body,
      keepalive: byteLength(body) <= CLOSING_REQUEST_BODY_LIMIT
    }).catch(function (error) { console.warn('Closing request failed:', error); });
  } catch (error) {
    console.warn('Closing request could not be sent:', error);
    return false;
  }
  return true;
}

// ---- the account record kept with the learner ----

// A sign-in answer replaces the record; later answers update it member by member.
function adoptAccessRecord(response, replace) {
  var access = response && isJsonRecord(response.access) ? response.access : null;
  if (replace) state.access = access ? Object.assign({}, access) : null;
  else if (access) state.access = Object.assign({}, state.access || {}, access);
  return state.access;
}
