// Progress exchange with the account gateway: the device's snapshot is pushed
// whole and the server's copy that comes back is merged into it, never put in
// its place, so neither side's attempts are ever lost. One push at a time.

var LAST_SYNC_KEY_PREFIX = 'voxwell_last_sync_';
var PROGRESS_PAYLOAD_USER_FIELDS = ['progress_data', 'progress', 'progress_snapshot', 'dashboard_progress', 'progressData'];
var PROGRESS_SIGNAL_SUMMARY_FIELDS = ['total_attempts', 'total_sessions', 'attempts'];

function nonEmptyRecord(value) {
  return isJsonRecord(value) && Object.keys(value).length > 0;
}

function hasProgressSignal(value) {
  if (!isJsonRecord(value)) return false;
  if (nonEmptyRecord(value.features) || (Array.isArray(value.features) && value.features.length > 0)) return true;
  if (nonEmptyRecord(value.timeline)) return true;
  var summary = value.summary;
  return isJsonRecord(summary) && PROGRESS_SIGNAL_SUMMARY_FIELDS.some(function (field) {
    return Number(summary[field]) > 0;
  });
}

function extractProgressFromAuthPayload(response) {
  if (!isJsonRecord(response)) return undefined;
  var user = isJsonRecord(response.user) ? response.user : {};
  var candidates = [response.progress].concat(PROGRESS_PAYLOAD_USER_FIELDS.map(function (field) { return user[field]; }))
    .map(parseJsonIfText)
    .filter(isJsonRecord);
  var withSignal = candidates.filter(hasProgressSignal);
  if (withSignal.length) return withSignal[0];
  return candidates.length ? candidates[0] : undefined;
}

function redrawDashboardIfShowing() {
  if (state.currentView === 'dashboard') callIfDefined('renderUserDashboard');
}

function applyServerProgressSnapshot(serverProgress, pushWhenLocalNewer) {
  var server = normalizeProgressSnapshot(serverProgress || null);
  var local = loadUserProgress();
  var merged = mergeProgressSnapshots(local, server);
  saveUserProgress(merged, { syncToServer: false });
  redrawDashboardIfShowing();
  if (pushWhenLocalNewer && local.updated_at && isoTimeMillis(local.updated_at) > isoTimeMillis(server.updated_at)) {
    queueProgressSync(merged, 'local_newer');
  }
  return merged;
}

function progressPushRequest(snapshot, source) {
  var learner = state.user || {};
  if (state.authMode === 'uid') {
    return { action: 'save_progress_by_uid', uid: learner.login_uid, source: source, progress: snapshot };
  }
  return { action: 'save_progress', email: learner.email, source: source, progress: snapshot };
}

// When this learner's progress last reached the server from this device.
function lastSyncStorageKey() {
  return LAST_SYNC_KEY_PREFIX + learnerStorageId('anon');
}

function lastProgressSyncTime() {
  return isLearnerSignedIn() ? String(readStoredValue(lastSyncStorageKey()) || '') : '';
}

async function syncProgressToServer(snapshot, source) {
  if (!isLearnerSignedIn() || state.isProgressSyncing || !isDeviceOnline()) return false;
  state.isProgressSyncing = true;
  var storageKey = lastSyncStorageKey();
  try {
    var response = await postAuthRequest(progressPushRequest(normalizeProgressSnapshot(snapshot), source || 'auto'));
    adoptAccessRecord(response, false);
    var serverProgress = extractProgressFromAuthPayload(response);
    if (serverProgress) applyServerProgressSnapshot(serverProgress, false);
    storeValue(storageKey, new Date().toISOString());
    return true;
  } catch (error) {
    console.warn('Progress sync failed, keeping local snapshot:', error);
    return false;
  } finally {
    state.isProgressSyncing = false;
  }
}

function storedProgressWorthPushing() {
  if (!isLearnerSignedIn() || !isDeviceOnline()) return null;
  var snapshot = loadUserProgress();
  return hasProgressSignal(snapshot) ? snapshot : null;
}

function pushStoredProgressInBackground(source) {
  var snapshot = storedProgressWorthPushing();
  if (!snapshot) return;
  syncProgressToServer(snapshot, source).catch(function (error) {
    console.warn('Background progress push failed:', error);
  });
}

// The page is going away: an ordinary request would be cancelled with it.
function pushStoredProgressOnClose() {
  var snapshot = storedProgressWorthPushing();
  if (snapshot) sendGatewayRequestOnClose(progressPushRequest(snapshot, 'app_close'));
}

var progressSyncCadenceBound = false;

function cancelPendingProgressPush() {
  clearTimeout(state.progressSyncTimerId);
  state.progressSyncTimerId = null;
  state.isProgressSyncing = false;
}

function bindProgressSyncCadence() {
  if (progressSyncCadenceBound) return;
  progressSyncCadenceBound = true;
  document.addEventListener('visibilitychange', function () {
    pushStoredProgressInBackground(document.visibilityState === 'hidden' ? 'app_background' : 'app_foreground');
  });
  window.addEventListener('pagehide', pushStoredProgressOnClose);
}
