// Progress store and level locks.
//
// Every scored attempt lands in one ProgressSnapshot per learner in local
// storage; the dashboard reads it and the account sync exchanges it with the
// server. Progress may come back from the server in several historical shapes,
// so reading is lenient and merging never drops either side's attempts.
// Level locks (Easy -> Medium -> Hard) are kept on the device only.

var PROGRESS_SYNC_DEBOUNCE_MS = 900;
var PROGRESS_HISTORY_LIMIT = 50;
var LEVEL_ORDER = ['easy', 'medium', 'hard'];
var LEVEL_UNLOCK_MIN_AVG = 70;
var LEVEL_UNLOCK_DISTINCT = { reading: 3, twister: 5, jam: 3, etymology: 1 };
var LEVEL_UNLOCK_DEFAULT_DISTINCT = 3;
var LEVEL_HINT_VISIBLE_MS = 4200;

var FEATURE_KEY_ALIASES = {
  mock: 'mock_interview',
  interview: 'mock_interview',
  mock_interview_test: 'mock_interview',
  mock_interview_module: 'mock_interview',
  jam_session: 'jam',
  just_a_minute: 'jam',
  extempore: 'jam',
  reading_test: 'reading',
  reading_module: 'reading',
  pronunciation_test: 'pronunciation',
  pronunciation_module: 'pronunciation',
  tongue_twister: 'twister',
  tongue_twister_lab: 'twister',
  accent_clarity: 'accent',
  accent_practice: 'accent'
};

// Progress arrives in several shapes, so each figure has a list of names it
// may go by; the first one present wins.
var FEATURE_RECORD_MEMBERS = ['features', 'feature_stats', 'feature_breakdown', 'modules', 'featureScores', 'scores_by_feature'];
var FEATURE_LIST_MEMBERS = ['features', 'modules', 'feature_list', 'rows'];
var FEATURE_NAME_FIELDS = ['feature_key', 'feature', 'key', 'module', 'name'];
var FEATURE_ATTEMPT_FIELDS = ['attempts', 'total_attempts', 'sessions', 'count'];
var FEATURE_TOTAL_FIELDS = ['total_score', 'score_total', 'total'];
var FEATURE_AVERAGE_FIELDS = ['average_score', 'avg_score', 'average', 'avg', 'score'];
var FEATURE_BEST_FIELDS = ['best_score', 'best'];
var FEATURE_LAST_FIELDS = ['last_score', 'latest_score', 'last'];
var HISTORY_SCORE_FIELDS = ['score', 'value', 'avg'];
var HISTORY_TIME_FIELDS = ['at', 'timestamp', 'date'];
var SUMMARY_ATTEMPT_FIELDS = ['total_attempts', 'total_sessions', 'attempts'];
var SUMMARY_AVERAGE_FIELDS = ['average_score', 'avg_score', 'score'];
var SUMMARY_LAST_FIELDS = ['latest_score', 'last_score'];
var DAY_RECORD_MEMBERS = ['timeline', 'daily', 'by_day'];
var DAY_ATTEMPT_FIELDS = ['attempts', 'total_attempts', 'count'];
var DAY_TOTAL_FIELDS = ['total_score', 'score_total', 'total'];
var DAY_AVERAGE_FIELDS = ['average_score', 'avg_score', 'average', 'score'];
var DAY_KEY_PATTERN = /^\d{4}-\d{2}-\d{2}$/;

// ---- small value helpers ----

function isJsonRecord(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// Figures may arrive as numeric text; that counts as the number.
function finiteOrZero(value) {
  var number = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return typeof number === 'number' && Number.isFinite(number) ? number : 0;
}

function safePercent(value) {
  return Math.min(100, Math.max(0, Math.round(finiteOrZero(value))));
}

function nonNegativeCount(value) {
  return Math.max(0, Math.floor(finiteOrZero(value)));
}

function nonNegativeAmount(value) {
  return Math.max(0, finiteOrZero(value));
}

// Feature names arrive from outside; one called "constructor" must not find
// the object prototype's member.
function ownEntry(record, key) {
  return Object.prototype.hasOwnProperty.call(record, key) ? record[key] : undefined;
}

function hasPresentField(record, name) {
  return record[name] !== undefined && record[name] !== null;
}

function firstPresentField(record, names, fallback) {
  for (var i = 0; i < names.length; i += 1) {
    if (hasPresentField(record, names[i])) return record[names[i]];
  }
  return fallback;
}

function isoTimeOrEmpty(value) {
  var isTimeText = typeof value === 'string' && value.trim() !== '';
  if (!isTimeText && typeof value !== 'number') return '';
  var time = new Date(value);
  return Number.isFinite(time.getTime()) ? time.toISOString() : '';
}

function isoTimeMillis(isoText) {
  var millis = Date.parse(isoText);
  return Number.isFinite(millis) ? millis : 0;
}

function progressDayKey(date) {
  return date.toISOString().slice(0, 10);
}

function keepLatestHistory(history) {
  return history.slice(-PROGRESS_HISTORY_LIMIT);
}

function emptyProgressSnapshot() {
  return { updated_at: '', features: {}, timeline: {} };
}

function zeroFeatureRecord() {
  return { attempts: 0, total_score: 0, best_score: 0, last_score: 0, history: [] };
}

// ---- learner, edition and storage keys ----

function sharedAppState() {
  return typeof state === 'object' && state !== null ? state : null;
}

function stateUserRecord() {
  var appState = sharedAppState();
  return appState && isJsonRecord(appState.user) ? appState.user : null;
}

function learnerStorageId(fallback) {
  var learner = stateUserRecord();
  var id = learner && (learner.email || learner.login_uid);
  return String(id || fallback).trim().toLowerCase();
}

function isLearnerSignedIn() {
  var appState = sharedAppState();
  var learner = stateUserRecord();
  return Boolean(appState && appState.authReady && learner && (learner.email || learner.login_uid));
}

function isDeviceOnline() {
  return navigator.onLine !== false;
}

function progressStorageKey() {
  return 'voxwell_progress_' + learnerStorageId('anonymous');
}

function levelStorageKey() {
  return 'voxwell_levels_' + learnerStorageId('anon');
}

function knownFeatureLabels() {
  return typeof FEATURE_LABELS === 'object' && FEATURE_LABELS !== null ? FEATURE_LABELS : {};
}

function isKnownEdition(edition) {
  return edition === 'school' || edition === 'college';
}

function editionFromStartUrl() {
  var edition = new URLSearchParams(window.location.search).get('edition');
  return edition ? edition.toLowerCase() : '';
}

function currentDashboardEdition() {
  var appState = sharedAppState();
  if (appState && isKnownEdition(appState.appVersion)) return appState.appVersion;
  var fromUrl = editionFromStartUrl();
  return isKnownEdition(fromUrl) ? fromUrl : 'school';
}

function getDashboardFeatureKeys() {
  var labels = knownFeatureLabels();
  var byEdition = typeof DASHBOARD_FEATURES_BY_EDITION === 'object' && DASHBOARD_FEATURES_BY_EDITION !== null
    ? DASHBOARD_FEATURES_BY_EDITION : {};
  var editionKeys = byEdition[currentDashboardEdition()];
  var labelled = (Array.isArray(editionKeys) ? editionKeys : []).filter(function (key) {
    return Boolean(labels[key]);
  });
  return labelled.length ? labelled : Object.keys(labels);
}

// ---- feature keys ----

function normalizeFeatureKey(text) {
  if (typeof text !== 'string' && typeof text !== 'number') return '';
  var key = String(text).trim().toLowerCase()
    .replace(/[^a-z0-9\s_-]/g, '')
    .replace(/[\s-]+/g, '_')
    .replace(/_+/g, '_')
    .replace(/^_+|_+$/g, '');
  return ownEntry(FEATURE_KEY_ALIASES, key) || key;
}

// ---- reading one feature entry ----

function readHistoryEntry(entry) {
  // A bare number carries no time and so could never be merged or ordered.
  if (!isJsonRecord(entry)) return null;
  var at = isoTimeOrEmpty(firstPresentField(entry, HISTORY_TIME_FIELDS));
  if (!at) return null;
  return { score: safePercent(firstPresentField(entry, HISTORY_SCORE_FIELDS)), at: at };
}

function readFeatureHistory(entry) {
  var raw = hasPresentField(entry, 'history') ? entry.history : entry.scores;
  if (!Array.isArray(raw)) return [];
  return keepLatestHistory(raw.map(readHistoryEntry).filter(Boolean));
}

function readFeatureEntry(entry) {
  var attempts = nonNegativeCount(firstPresentField(entry, FEATURE_ATTEMPT_FIELDS));
  var average = finiteOrZero(firstPresentField(entry, FEATURE_AVERAGE_FIELDS));
  var total = nonNegativeAmount(firstPresentField(entry, FEATURE_TOTAL_FIELDS));
  if (total === 0 && attempts > 0) total = Math.max(0, average * attempts);
  return {
    attempts: attempts,
    total_score: total,
    best_score: safePercent(firstPresentField(entry, FEATURE_BEST_FIELDS, average)),
    last_score: safePercent(firstPresentField(entry, FEATURE_LAST_FIELDS, average)),
    history: readFeatureHistory(entry)
  };
}

function combineFeatureEntries(earlier, later) {
  return {
    attempts: Math.max(earlier.attempts, later.attempts),
    total_score: Math.max(earlier.total_score, later.total_score),
    best_score: Math.max(earlier.best_score, later.best_score),
    last_score: later.last_score !== 0 ? later.last_score : earlier.last_score,
    history: later.history.length >= earlier.history.length ? later.history : earlier.history
  };
}

// ---- gathering features and days from any accepted shape ----

function collectNamedFeatureEntries(source) {
  var named = [];
  FEATURE_RECORD_MEMBERS.forEach(function (member) {
    if (!isJsonRecord(source[member])) return;
    Object.keys(source[member]).forEach(function (name) {
      named.push({ name: name, entry: source[member][name] });
    });
  });
  FEATURE_LIST_MEMBERS.forEach(function (member) {
    if (!Array.isArray(source[member])) return;
    source[member].forEach(function (entry) {
      if (isJsonRecord(entry)) named.push({ name: firstPresentField(entry, FEATURE_NAME_FIELDS), entry: entry });
    });
  });
  return named;
}

function gatherFeatures(source) {
  var features = {};
  collectNamedFeatureEntries(source).forEach(function (item) {
    var key = normalizeFeatureKey(item.name);
    if (!key || !isJsonRecord(item.entry)) return;
    var record = readFeatureEntry(item.entry);
    var seen = ownEntry(features, key);
    features[key] = seen ? combineFeatureEntries(seen, record) : record;
  });
  return features;
}

// A record holding only an overall summary still carries real attempts; they
// are kept under the interview rather than dropped.
function featuresFromSummary(summary) {
  if (!isJsonRecord(summary)) return {};
  var attempts = nonNegativeCount(firstPresentField(summary, SUMMARY_ATTEMPT_FIELDS));
  if (attempts <= 0) return {};
  var average = safePercent(firstPresentField(summary, SUMMARY_AVERAGE_FIELDS));
  return {
    mock_interview: {
      attempts: attempts,
      total_score: average * attempts,
      best_score: safePercent(firstPresentField(summary, ['best_score'], average)),
      last_score: safePercent(firstPresentField(summary, SUMMARY_LAST_FIELDS, average)),
      history: []
    }
  };
}

function readDayEntry(entry) {
  var attempts = nonNegativeCount(firstPresentField(entry, DAY_ATTEMPT_FIELDS));
  var total = nonNegativeAmount(firstPresentField(entry, DAY_TOTAL_FIELDS));
  if (total === 0 && attempts > 0) {
    total = Math.max(0, finiteOrZero(firstPresentField(entry, DAY_AVERAGE_FIELDS)) * attempts);
  }
  return { total_score: total, attempts: attempts };
}

function addDay(timeline, dayKey, day) {
  var seen = ownEntry(timeline, dayKey);
  timeline[dayKey] = seen
    ? { total_score: Math.max(seen.total_score, day.total_score), attempts: Math.max(seen.attempts, day.attempts) }
    : day;
}

function dayRecordSources(source) {
  var members = DAY_RECORD_MEMBERS.map(function (member) { return source[member]; });
  if (isJsonRecord(source.activity)) members.push(source.activity.by_day);
  return members.filter(isJsonRecord);
}

function trendDayKey(entry) {
  var valid = [entry.date, entry.day].filter(function (day) {
    return typeof day === 'string' && DAY_KEY_PATTERN.test(day);
  });
  return valid.length ? valid[0] : '';
}

function gatherTimeline(source) {
  var timeline = {};
  dayRecordSources(source).forEach(function (days) {
    Object.keys(days).forEach(function (dayKey) {
      if (DAY_KEY_PATTERN.test(dayKey) && isJsonRecord(days[dayKey])) addDay(timeline, dayKey, readDayEntry(days[dayKey]));
    });
  });
  (Array.isArray(source.trend) ? source.trend : []).forEach(function (entry) {
    if (!isJsonRecord(entry) || !trendDayKey(entry)) return;
    var score = nonNegativeAmount(firstPresentField(entry, ['score', 'value']));
    addDay(timeline, trendDayKey(entry), { total_score: score, attempts: 1 });
  });
  return timeline;
}

// Stored and served records may arrive as JSON text; unreadable text is no record.
function parseJsonIfText(value) {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value);
  } catch (error) {
    return null;
  }
}

function normalizeProgressSnapshot(value) {
  var source = parseJsonIfText(value);
  if (!isJsonRecord(source)) return emptyProgressSnapshot();
  var features = gatherFeatures(source);
  if (!Object.keys(features).length) features = featuresFromSummary(source.summary);
  var timeline = gatherTimeline(source);
  var updatedAt = isoTimeOrEmpty(source.updated_at);
  if (!updatedAt && (Object.keys(features).length || Object.keys(timeline).length)) {
    updatedAt = new Date().toISOString();
  }
  return { updated_at: updatedAt, features: features, timeline: timeline };
}

// ---- merging this device's copy with the server's ----

function mergeHistories(historyA, historyB) {
  var byTime = {};
  historyA.concat(historyB).forEach(function (entry) { byTime[entry.at] = entry; });
  var merged = Object.keys(byTime).map(function (at) { return byTime[at]; });
  merged.sort(function (x, y) {
    return isoTimeMillis(x.at) - isoTimeMillis(y.at) || (x.at < y.at ? -1 : x.at > y.at ? 1 : 0);
  });
  return keepLatestHistory(merged);
}

function historyRecency(history) {
  return history.reduce(function (latest, entry) { return Math.max(latest, isoTimeMillis(entry.at)); }, 0);
}

// The side that saw the latest attempt owns the running totals; the other
// side's attempts survive through the united history and the best score.
function primaryFeatureSide(a, b) {
  var recencyA = historyRecency(a.history);
  var recencyB = historyRecency(b.history);
  if (recencyA !== recencyB) return recencyA > recencyB ? a : b;
  return a.attempts > b.attempts ? a : b;
}

function mergeProgressFeature(a, b) {
  var sideA = readFeatureEntry(isJsonRecord(a) ? a : {});
  var sideB = readFeatureEntry(isJsonRecord(b) ? b : {});
  var primary = primaryFeatureSide(sideA, sideB);
  return {
    attempts: primary.attempts,
    total_score: primary.total_score,
    best_score: Math.max(sideA.best_score, sideB.best_score),
    last_score: primary.last_score,
    history: mergeHistories(sideA.history, sideB.history)
  };
}

function mergeDayRecords(a, b) {
  if (a.attempts !== b.attempts) return a.attempts > b.attempts ? a : b;
  return a.total_score > b.total_score ? a : b;
}

function mergeKeyedRecords(base, incoming, mergeBoth) {
  var merged = {};
  Object.keys(base).concat(Object.keys(incoming)).forEach(function (key) {
    var fromBase = ownEntry(base, key);
    var fromIncoming = ownEntry(incoming, key);
    merged[key] = fromBase && fromIncoming ? mergeBoth(fromBase, fromIncoming) : fromBase || fromIncoming;
  });
  return merged;
}

function laterUpdatedAt(a, b) {
  if (!a || !b) return a || b || new Date().toISOString();
  return isoTimeMillis(a) >= isoTimeMillis(b) ? a : b;
}

function mergeProgressSnapshots(base, incoming) {
  var local = normalizeProgressSnapshot(base);
  var server = normalizeProgressSnapshot(incoming);
  return normalizeProgressSnapshot({
    updated_at: laterUpdatedAt(local.updated_at, server.updated_at),
    features: mergeKeyedRecords(local.features, server.features, mergeProgressFeature),
    timeline: mergeKeyedRecords(local.timeline, server.timeline, mergeDayRecords)
  });
}

// ---- storage and the push queue ----

function loadUserProgress() {
  if (!isLearnerSignedIn()) return emptyProgressSnapshot();
  try {
    var stored = window.localStorage.getItem(progressStorageKey());
    return stored ? normalizeProgressSnapshot(JSON.parse(stored)) : emptyProgressSnapshot();
  } catch (error) {
    console.warn('Could not parse progress storage:', error);
    return emptyProgressSnapshot();
  }
}

function saveUserProgress(snapshot, options) {
  if (!isLearnerSignedIn()) return;
  var settings = options || {};
  var normalized = normalizeProgressSnapshot(snapshot);
  try {
    window.localStorage.setItem(progressStorageKey(), JSON.stringify(normalized));
  } catch (error) {
    console.warn('Could not save progress storage:', error);
  }
  if (settings.syncToServer !== false) queueProgressSync(normalized, settings.source || 'auto');
}

function pushProgressSnapshot(snapshot, source) {
  if (typeof syncProgressToServer !== 'function') return;
  Promise.resolve(syncProgressToServer(snapshot, source)).catch(function (error) {
    console.warn('Queued progress push failed:', error);
  });
}

function queueProgressSync(snapshot, source) {
  var appState = sharedAppState();
  if (!isLearnerSignedIn() || !isDeviceOnline()) return;
  // Copied now, so later edits to the caller's object cannot leak into the push.
  var copy = JSON.parse(JSON.stringify(snapshot));
  var tag = source || 'auto';
  clearTimeout(appState.progressSyncTimerId);
  appState.progressSyncTimerId = setTimeout(function () {
    appState.progressSyncTimerId = null;
    pushProgressSnapshot(copy, tag);
  }, PROGRESS_SYNC_DEBOUNCE_MS);
}

// ---- recording an attempt ----

function isRecordableFeature(key) {
  return Boolean(ownEntry(knownFeatureLabels(), key)) && getDashboardFeatureKeys().indexOf(key) !== -1;
}

function addAttemptToFeature(record, score, at, absolute) {
  var attempts = record.attempts + 1;
  return {
    attempts: attempts,
    // Coverage-style scores replace the running figure, so the average
    // reported for the feature is always the latest value.
    total_score: absolute ? score * attempts : record.total_score + score,
    best_score: Math.max(record.best_score, score),
    last_score: score,
    history: keepLatestHistory(record.history.concat([{ score: score, at: at }]))
  };
}

function addAttemptToDay(day, score) {
  var current = day || { total_score: 0, attempts: 0 };
  return { total_score: current.total_score + score, attempts: current.attempts + 1 };
}

function recordFeatureProgress(featureKey, score, options) {
  var key = normalizeFeatureKey(featureKey);
  if (!isLearnerSignedIn() || !isRecordableFeature(key)) return;
  var percent = safePercent(score);
  var absolute = Boolean(options && options.absolute);
  var now = new Date();
  var at = now.toISOString();
  var day = progressDayKey(now);
  var snapshot = loadUserProgress();
  snapshot.features[key] = addAttemptToFeature(snapshot.features[key] || zeroFeatureRecord(), percent, at, absolute);
  snapshot.timeline[day] = addAttemptToDay(snapshot.timeline[day], percent);
  snapshot.updated_at = at;
  // Attempts are never pushed one by one; the sync cadence carries them.
  saveUserProgress(snapshot, { syncToServer: false });
  if (typeof renderUserDashboard === 'function') renderUserDashboard();
}

// ---- level locks ----

function loadLevelRecord() {
  try {
    var record = JSON.parse(window.localStorage.getItem(levelStorageKey()) || '{}');
    return isJsonRecord(record) ? record : {};
  } catch (error) {
    return {};
  }
}

function saveLevelRecord(record) {
  try {
    window.localStorage.setItem(levelStorageKey(), JSON.stringify(record));
  } catch (error) {
    // A lost level result only delays an unlock; the attempt itself is kept.
  }
}

function ensureChildRecord(parent, name) {
  if (!isJsonRecord(ownEntry(parent, name))) parent[name] = {};
  return parent[name];
}

function recordLevelResult(featureKey, level, itemId, score) {
  if (LEVEL_ORDER.indexOf(level) === -1) return;
  var item = itemId === undefined || itemId === null || itemId === '' ? 'item' : String(itemId);
  var record = loadLevelRecord();
  var scores = ensureChildRecord(ensureChildRecord(record, featureKey), level);
  scores[item] = Math.max(safePercent(ownEntry(scores, item)), safePercent(score));
  saveLevelRecord(record);
}

function storedLevelScores(featureKey, level) {
  var feature = ownEntry(loadLevelRecord(), featureKey);
  var scores = isJsonRecord(feature) && isJsonRecord(ownEntry(feature, level)) ? feature[level] : {};
  return Object.keys(scores)
    .filter(function (item) { return typeof scores[item] === 'number' && Number.isFinite(scores[item]); })
    .map(function (item) { return safePercent(scores[item]); });
}

function levelSummary(featureKey, level) {
  var scores = storedLevelScores(featureKey, level);
  var sum = scores.reduce(function (total, score) { return total + score; }, 0);
  var required = ownEntry(LEVEL_UNLOCK_DISTINCT, featureKey) || LEVEL_UNLOCK_DEFAULT_DISTINCT;
  return { done: scores.length, required: required, avg: scores.length ? Math.round(sum / scores.length) : 0 };
}

function previousLevel(level) {
  var index = LEVEL_ORDER.indexOf(level);
  return index > 0 ? LEVEL_ORDER[index - 1] : '';
}

function isLevelUnlocked(featureKey, level) {
  var previous = previousLevel(level);
  if (!previous) return true;
  var summary = levelSummary(featureKey, previous);
  return summary.done >= summary.required && summary.avg >= LEVEL_UNLOCK_MIN_AVG;
}

function levelLockHint(featureKey, level) {
  if (isLevelUnlocked(featureKey, level)) return '';
  var previous = previousLevel(level);
  var summary = levelSummary(featureKey, previous);
  var items = summary.required > 1 ? 'items' : 'item';
  var average = summary.done > 0 ? ', avg ' + summary.avg + '%' : '';
  return 'Locked — score ' + LEVEL_UNLOCK_MIN_AVG + '%+ average on ' + summary.required + ' ' + previous + ' ' + items +
    ' (now ' + summary.done + '/' + summary.required + ' done' + average + ')';
}

function paintLevelTab(tab, hint) {
  var locked = hint !== '';
  var label = (tab.textContent || '').replace(/\s*🔒\s*$/u, '');
  tab.classList.toggle('level-locked', locked);
  tab.title = hint;
  tab.textContent = locked ? label + ' 🔒' : label;
}

function refreshLevelTabs(featureKey, tabs, levelOfTab) {
  Array.prototype.forEach.call(tabs || [], function (tab) {
    if (tab) paintLevelTab(tab, levelLockHint(featureKey, levelOfTab(tab)));
  });
}

var levelHintClearTimers = new WeakMap();

function showLevelHintIn(element, hint) {
  element.textContent = hint;
  element.classList.add('level-lock-msg');
  // A second refused click restarts the wait, so its message stays readable.
  clearTimeout(levelHintClearTimers.get(element));
  levelHintClearTimers.set(element, setTimeout(function () {
    element.textContent = '';
    levelHintClearTimers.delete(element);
  }, LEVEL_HINT_VISIBLE_MS));
}

function guardLevelTab(featureKey, level, statusElementId) {
  if (isLevelUnlocked(featureKey, level)) return true;
  var hint = levelLockHint(featureKey, level);
  var element = statusElementId ? document.getElementById(statusElementId) : null;
  if (element) showLevelHintIn(element, hint);
  else window.alert(hint);
  return false;
}
