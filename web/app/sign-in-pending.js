// The profile a learner typed at sign-up, kept until their first real
// sign-in (after e-mail verification) sends it to the account gateway. It
// lives in the run's session storage, or in memory when that is unusable,
// never beyond 14 days.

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
