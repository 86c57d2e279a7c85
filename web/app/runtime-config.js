// Start-address values, the software version and the runtime configuration
// (account gateway address, identity-service web settings) as the UI holds
// them. Every value that can steer a request is cleaned here, whatever its
// source, so a malformed configuration can never point the UI anywhere else.

var QUERY_PARAMS = new URLSearchParams(window.location.search);

// The edition the start address insists on; the learner cannot change it.
var FORCED_QUERY_EDITION = (function () {
  var edition = String(QUERY_PARAMS.get('edition') || '').trim().toLowerCase();
  return edition === 'school' || edition === 'college' ? edition : null;
})();

var SOFTWARE_VERSION_MAX_LENGTH = 48;

function normalizeSoftwareVersionForClient(raw, fallback) {
  var cleaned = String(raw == null ? '' : raw)
    .replace(/[^A-Za-z0-9._-]/g, '')
    .replace(/^[._-]+|[._-]+$/g, '')
    .slice(0, SOFTWARE_VERSION_MAX_LENGTH);
  return cleaned || fallback;
}

function readStoredValue(key) {
  try {
    return window.localStorage.getItem(key);
  } catch (e) {
    return null;
  }
}

function storeValue(key, value) {
  try {
    window.localStorage.setItem(key, value);
  } catch (e) {
    console.warn('Could not store ' + key + ':', e);
  }
}

var CLIENT_SOFTWARE_VERSION = (function () {
  var fromQuery = QUERY_PARAMS.get('softwareVersion') || QUERY_PARAMS.get('software_version') ||
    QUERY_PARAMS.get('appVersion');
  var version = normalizeSoftwareVersionForClient(fromQuery || readStoredValue('voxwell_software_version') || '', '1.0');
  storeValue('voxwell_software_version', version);
  return version;
})();

var LOOPBACK_HOSTS = ['localhost', '127.0.0.1', '[::1]'];

function sanitizeRuntimeUrl(value) {
  var text = String(value == null ? '' : value).trim();
  if (!text) return '';
  var url;
  try {
    url = new URL(text);
  } catch (e) {
    return '';
  }
  if (url.protocol === 'https:') return url.href;
  if (url.protocol === 'http:' && LOOPBACK_HOSTS.indexOf(url.hostname) !== -1) return url.href;
  return '';
}

function sanitizeRuntimeToken(value, maxLength) {
  var limit = typeof maxLength === 'number' && maxLength > 0 ? maxLength : 200;
  return String(value == null ? '' : value).trim().replace(/[^A-Za-z0-9._:-]/g, '').slice(0, limit);
}

// Identity-service setting name -> its start-address query name.
var FIREBASE_QUERY_NAMES = {
  apiKey: 'firebaseApiKey',
  authDomain: 'firebaseAuthDomain',
  projectId: 'firebaseProjectId',
  storageBucket: 'firebaseStorageBucket',
  messagingSenderId: 'firebaseMessagingSenderId',
  appId: 'firebaseAppId',
  measurementId: 'firebaseMeasurementId'
};

function emptyFirebaseConfig() {
  var config = {};
  Object.keys(FIREBASE_QUERY_NAMES).forEach(function (name) { config[name] = ''; });
  return config;
}

function readRuntimeConfigFromQuery() {
  var firebase = emptyFirebaseConfig();
  Object.keys(FIREBASE_QUERY_NAMES).forEach(function (name) {
    firebase[name] = sanitizeRuntimeToken(QUERY_PARAMS.get(FIREBASE_QUERY_NAMES[name]));
  });
  return { authApiUrl: sanitizeRuntimeUrl(QUERY_PARAMS.get('authApi')), firebase: firebase };
}

var QUERY_RUNTIME_CONFIG = readRuntimeConfigFromQuery();
var authApiUrl = QUERY_RUNTIME_CONFIG.authApiUrl;
var firebaseConfig = Object.assign({}, QUERY_RUNTIME_CONFIG.firebase);
// The institute password-reset page, and a local identity-service emulator
// (test set-ups only; kept in the `firebase` record as `authEmulatorUrl`).
var instituteResetUrl = '';
var firebaseAuthEmulatorUrl = '';
// True when the host keeps the learners' profiles itself, its configuration
// naming neither an identity service nor an account gateway; only the host's
// own answer can turn it on.
var deviceAccountsEnabled = false;

function mergeRuntimeConfig(source) {
  var config = source && typeof source === 'object' ? source : {};
  var address = config.authApiUrl != null && config.authApiUrl !== '' ? config.authApiUrl : config.auth_api_url;
  authApiUrl = sanitizeRuntimeUrl(address) || QUERY_RUNTIME_CONFIG.authApiUrl || authApiUrl || '';
  var firebase = config.firebase && typeof config.firebase === 'object' ? config.firebase : {};
  var merged = {};
  Object.keys(FIREBASE_QUERY_NAMES).forEach(function (name) {
    merged[name] = sanitizeRuntimeToken(firebase[name]) || QUERY_RUNTIME_CONFIG.firebase[name] || '';
  });
  firebaseConfig = merged;
  firebaseAuthEmulatorUrl = sanitizeRuntimeUrl(firebase.authEmulatorUrl);
  var resetPage = config.instituteResetUrl != null && config.instituteResetUrl !== '' ? config.instituteResetUrl
    : config.institute_reset_url;
  instituteResetUrl = sanitizeRuntimeUrl(resetPage) || instituteResetUrl;
  return { authApiUrl: authApiUrl, firebase: firebaseConfig };
}

function hostApiOffersConfig() {
  return typeof window.hostApi === 'object' && window.hostApi !== null &&
    typeof window.hostApi.get_runtime_config === 'function';
}

// Resolves with the facade once it can answer, or with null after the wait;
// never fails, so start-up always goes on.
function waitForHostApi(timeoutMs) {
  var limit = typeof timeoutMs === 'number' && timeoutMs >= 0 ? timeoutMs : 2500;
  if (hostApiOffersConfig()) return Promise.resolve(window.hostApi);
  return new Promise(function (resolve) {
    var settled = false;
    function finish() {
      if (settled) return;
      settled = true;
      window.removeEventListener('hostapiready', finish);
      document.removeEventListener('hostapiready', finish);
      clearTimeout(timer);
      resolve(window.hostApi || null);
    }
    var timer = setTimeout(finish, limit);
    window.addEventListener('hostapiready', finish);
    document.addEventListener('hostapiready', finish);
  });
}

async function initRuntimeConfig() {
  mergeRuntimeConfig({});
  try {
    if (window.__VOXWELL_RUNTIME_CONFIG__) mergeRuntimeConfig(window.__VOXWELL_RUNTIME_CONFIG__);
  } catch (e) {
    console.warn('Injected runtime config unavailable:', e);
  }
  var facade = await waitForHostApi();
  if (!facade || typeof facade.get_runtime_config !== 'function') return;
  try {
    var answer = await facade.get_runtime_config();
    // An empty answer must never wipe settings the page-load script provided;
    // a gateway alone is a configuration too.
    if (answer && ((answer.firebase && answer.firebase.apiKey) || answer.authApiUrl)) mergeRuntimeConfig(answer);
    deviceAccountsEnabled = Boolean(answer && answer.deviceAccounts === true && typeof facade.device_account === 'function');
  } catch (e) {
    console.warn('Could not load runtime config from desktop bridge:', e);
  }
}
