// The dashboard's figures, computed from the learner's ProgressSnapshot on
// the device: one summary row per skill, the weekly count and streak, the
// 14-day trend, the change column, the next-step advice, the help-desk
// contacts and the short date texts. Nothing here touches the document, so
// every figure can be checked on its own.

var DASHBOARD_DAY_MS = 86400000;
var DASHBOARD_WEEK_DAYS = 7;
var DASHBOARD_STREAK_MAX_DAYS = 400;
var DASHBOARD_TREND_DAYS = 14;
var DASHBOARD_RECENT_LIMIT = 6;
var DASHBOARD_TARGET_SCORE = 70;
var DASHBOARD_STEADY_POINTS = 3;
var DASHBOARD_NEXT_LIMIT = 3;
var DASHBOARD_LOCALE = 'en-IN';

var HELP_DESK_MEMBERS = ['help_desk', 'help_desk_contacts', 'helpDesk', 'support_contacts'];
var HELP_DESK_EMAIL_MEMBERS = ['emails', 'support_emails', 'email_ids'];
var HELP_DESK_PHONE_MEMBERS = ['phones', 'support_phones', 'support_numbers', 'phone_numbers'];
var HELP_DESK_LIST_LIMIT = 20;
var HELP_DESK_EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
var HELP_DESK_PHONE_PATTERN = /^[0-9+()\- ]{7,40}$/;

// ---- labels and summary rows ----

function dashboardFeatureLabel(key) {
  var labels = typeof FEATURE_LABELS === 'object' && FEATURE_LABELS !== null ? FEATURE_LABELS : {};
  if (Object.prototype.hasOwnProperty.call(labels, key) && labels[key]) return String(labels[key]);
  var words = String(key == null ? '' : key).split(/[_-]+/).filter(Boolean);
  if (!words.length) return 'Feature';
  return words.map(function (word) { return word.charAt(0).toUpperCase() + word.slice(1); }).join(' ');
}

function summaryRow(key, record) {
  var feature = record || zeroFeatureRecord();
  var attempts = nonNegativeCount(feature.attempts);
  return {
    key: key,
    label: dashboardFeatureLabel(key),
    attempts: attempts,
    average: attempts > 0 ? safePercent(nonNegativeAmount(feature.total_score) / attempts) : 0,
    best: safePercent(feature.best_score),
    last: safePercent(feature.last_score)
  };
}

// The edition's skills come first in their fixed order; anything else the
// learner has attempts for (progress synced from another edition, say) follows.
function summarizeDashboard(snapshot) {
  var progress = normalizeProgressSnapshot(snapshot);
  var features = progress.features;
  var keys = getDashboardFeatureKeys().slice();
  Object.keys(features).forEach(function (name) {
    var key = normalizeFeatureKey(name);
    if (key && keys.indexOf(key) === -1 && nonNegativeCount(features[name].attempts) > 0) keys.push(key);
  });
  var rows = keys.map(function (key) { return summaryRow(key, ownEntry(features, key)); });
  var totalAttempts = 0;
  var weighted = 0;
  rows.forEach(function (row) {
    totalAttempts += row.attempts;
    weighted += row.average * row.attempts;
  });
  return {
    rows: rows,
    totalAttempts: totalAttempts,
    averageScore: totalAttempts > 0 ? Math.round(weighted / totalAttempts) : 0,
    activeFeatures: rows.filter(function (row) { return row.attempts > 0; }).length
  };
}

// ---- days ----

// Attempts are filed under the UTC date, so the dashboard counts days the same way.
function dashboardDayKey(now, daysBack) {
  return progressDayKey(new Date(now.getTime() - daysBack * DASHBOARD_DAY_MS));
}

function dayAttempts(timeline, dayKey) {
  var day = ownEntry(timeline, dayKey);
  return day ? nonNegativeCount(day.attempts) : 0;
}

function countWeekSessions(timeline, now) {
  var sessions = 0;
  for (var back = 0; back < DASHBOARD_WEEK_DAYS; back += 1) sessions += dayAttempts(timeline, dashboardDayKey(now, back));
  return sessions;
}

// An empty today does not break the streak: the learner still has the rest
// of the day to keep it.
function countStreak(timeline, now) {
  var streak = 0;
  for (var back = 0; back < DASHBOARD_STREAK_MAX_DAYS; back += 1) {
    if (dayAttempts(timeline, dashboardDayKey(now, back)) > 0) streak += 1;
    else if (back > 0) break;
  }
  return streak;
}

// ---- insights ----

function recentAttempts(features) {
  var entries = [];
  Object.keys(features).forEach(function (key) {
    features[key].history.forEach(function (entry) {
      if (!entry.at || !isoTimeMillis(entry.at)) return;
      entries.push({ key: key, label: dashboardFeatureLabel(key), score: safePercent(entry.score), at: entry.at });
    });
  });
  entries.sort(function (a, b) { return isoTimeMillis(b.at) - isoTimeMillis(a.at); });
  return entries.slice(0, DASHBOARD_RECENT_LIMIT);
}

function latestAttemptTimes(features) {
  var lastAt = {};
  Object.keys(features).forEach(function (key) {
    features[key].history.forEach(function (entry) {
      var seen = ownEntry(lastAt, key);
      if (isoTimeMillis(entry.at) && (!seen || isoTimeMillis(entry.at) > isoTimeMillis(seen))) lastAt[key] = entry.at;
    });
  });
  return lastAt;
}

function weakestRow(rows) {
  return rows.reduce(function (weakest, row) {
    return !weakest || row.average < weakest.average ? row : weakest;
  }, null);
}

function strongestRow(rows) {
  return rows.reduce(function (strongest, row) {
    if (!strongest || row.average > strongest.average) return row;
    return row.average === strongest.average && row.best > strongest.best ? row : strongest;
  }, null);
}

function buildDashboardInsights(snapshot, summary, now) {
  var progress = normalizeProgressSnapshot(snapshot);
  var figures = summary || summarizeDashboard(progress);
  var moment = now || new Date();
  var practised = figures.rows.filter(function (row) { return row.attempts > 0; });
  return {
    weekSessions: countWeekSessions(progress.timeline, moment),
    streak: countStreak(progress.timeline, moment),
    recent: recentAttempts(progress.features),
    practised: practised,
    untried: figures.rows.filter(function (row) { return row.attempts === 0; }),
    weakest: weakestRow(practised),
    strongest: strongestRow(practised),
    lastAt: latestAttemptTimes(progress.features)
  };
}

// ---- texts ----

function pluralS(count) {
  return count === 1 ? '' : 's';
}

function dashboardTileTexts(summary, insights, editionSkillCount) {
  var week = insights.weekSessions > 0 ? insights.weekSessions + ' this week' : 'None this week yet';
  if (insights.weekSessions > 0 && insights.streak > 1) week += ' · ' + insights.streak + '-day streak';
  var scored = summary.totalAttempts > 0;
  var level = scored ? skillLevel(summary.averageScore) : null;
  var strongest = insights.strongest;
  return {
    totalAttempts: String(summary.totalAttempts),
    weekSessions: week,
    averageScore: scored ? summary.averageScore + '%' : '—',
    averageLevelKey: level ? level.key : '',
    averageLevel: level ? level.label : 'No score yet',
    activeFeatures: String(summary.activeFeatures),
    skillsTotal: 'of ' + (editionSkillCount || summary.rows.length) + ' skills',
    bestFeature: strongest ? strongest.label : '—',
    bestSub: strongest ? strongest.average + '% average' : 'Practise to find out'
  };
}

function dashboardGreeting(hour) {
  if (hour < 12) return 'Good morning';
  if (hour < 17) return 'Good afternoon';
  return 'Good evening';
}

function welcomeTexts(summary, insights, learnerName, now) {
  var moment = now || new Date();
  var greeting = dashboardGreeting(moment.getHours());
  var firstName = String(learnerName == null ? '' : learnerName).trim().split(/\s+/)[0] || '';
  var sub;
  if (summary.totalAttempts === 0) {
    sub = 'Your progress appears here after your first practice. Each attempt gives you a score, a level and tips to improve.';
  } else {
    var week = insights.weekSessions > 0
      ? insights.weekSessions + ' practice session' + pluralS(insights.weekSessions) + ' this week'
      : 'no practice yet this week';
    sub = 'You have completed ' + summary.totalAttempts + ' practice session' + pluralS(summary.totalAttempts) +
      ' with an average of ' + summary.averageScore + '% (' + skillLevel(summary.averageScore).label.toLowerCase() +
      ') — ' + week + '.';
  }
  return {
    title: firstName ? greeting + ', ' + firstName : greeting,
    date: moment.toLocaleDateString(DASHBOARD_LOCALE, { weekday: 'long', day: 'numeric', month: 'long' }),
    sub: sub
  };
}

function scoreChange(last, average) {
  var difference = Math.round(last - average);
  var size = Math.abs(difference);
  if (size < DASHBOARD_STEADY_POINTS) return { direction: 'steady', text: 'Steady' };
  return difference > 0
    ? { direction: 'up', text: '▲ ' + size + ' pts' }
    : { direction: 'down', text: '▼ ' + size + ' pts' };
}

function formatShortDay(isoTime, now) {
  var millis = typeof isoTime === 'string' || typeof isoTime === 'number' ? new Date(isoTime).getTime() : NaN;
  if (!Number.isFinite(millis)) return '';
  var moment = new Date(millis);
  var today = now || new Date();
  var yesterday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1);
  var time = moment.toLocaleTimeString(DASHBOARD_LOCALE, { hour: 'numeric', minute: '2-digit' });
  if (moment.toDateString() === today.toDateString()) return 'Today, ' + time;
  if (moment.toDateString() === yesterday.toDateString()) return 'Yesterday, ' + time;
  return moment.toLocaleDateString(DASHBOARD_LOCALE, { day: 'numeric', month: 'short' }) + ', ' + time;
}

// ---- the 14-day trend ----

function trendDayLabel(dayKey) {
  return new Date(dayKey + 'T00:00:00Z').toLocaleDateString(DASHBOARD_LOCALE, {
    day: 'numeric', month: 'short', timeZone: 'UTC'
  });
}

function buildTrendPoints(snapshot, now) {
  var timeline = normalizeProgressSnapshot(snapshot).timeline;
  var moment = now || new Date();
  var points = [];
  for (var back = DASHBOARD_TREND_DAYS - 1; back >= 0; back -= 1) {
    var dayKey = dashboardDayKey(moment, back);
    var day = ownEntry(timeline, dayKey);
    var attempts = day ? nonNegativeCount(day.attempts) : 0;
    points.push({
      day: dayKey,
      label: trendDayLabel(dayKey),
      attempts: attempts,
      value: attempts > 0 ? safePercent(nonNegativeAmount(day.total_score) / attempts) : null
    });
  }
  return points;
}

// ---- what to practise next ----

function chooseNextSteps(summary, insights) {
  var steps = [];
  var weakest = insights.weakest;
  var weakNeedsWork = Boolean(weakest && weakest.average < DASHBOARD_TARGET_SCORE);
  var firstUntried = insights.untried[0] || null;
  if (weakNeedsWork) {
    steps.push({
      key: weakest.key,
      title: 'Strengthen ' + weakest.label,
      text: 'Your average is ' + weakest.average + '%. A few focused sessions will move you towards Proficient (70%).'
    });
  }
  if (firstUntried) {
    steps.push({
      key: firstUntried.key,
      title: 'Try ' + firstUntried.label,
      text: 'You haven\'t practised this skill yet — one session shows you where you stand.'
    });
  }
  if (insights.practised.length && !weakNeedsWork && !firstUntried && insights.strongest) {
    steps.push({
      key: insights.strongest.key,
      title: 'Keep your level up',
      text: 'All your skills are Proficient or better. Short daily practice keeps them there — ' +
        insights.strongest.label + ' is your strongest at ' + insights.strongest.average + '%.'
    });
  }
  if (!insights.practised.length) {
    steps.push({
      key: '',
      title: 'Start with any skill',
      text: 'Pick a module on the home screen. Every attempt is scored and explained.'
    });
  }
  if (insights.streak > 1) {
    steps.push({
      key: '',
      title: insights.streak + '-day streak',
      text: 'Practising a little every day is the fastest way to improve. Keep it going!'
    });
  }
  return steps.slice(0, DASHBOARD_NEXT_LIMIT);
}

// ---- help-desk contacts ----

function contactEntries(value) {
  if (Array.isArray(value)) return value;
  if (typeof value === 'string') return value.split(/[\r\n,]+/);
  if (isJsonRecord(value)) return Object.keys(value).map(function (name) { return value[name]; });
  return [];
}

function firstContactList(record, members) {
  for (var i = 0; i < members.length; i += 1) {
    if (hasPresentField(record, members[i])) return contactEntries(record[members[i]]);
  }
  return [];
}

function cleanContactList(entries, clean, isValid) {
  var kept = [];
  entries.forEach(function (entry) {
    if (typeof entry !== 'string' && typeof entry !== 'number') return;
    var value = clean(String(entry));
    if (isValid(value) && kept.indexOf(value) === -1) kept.push(value);
  });
  return kept.slice(0, HELP_DESK_LIST_LIMIT);
}

function normalizeHelpDeskContacts(contacts) {
  var record = isJsonRecord(contacts) ? contacts : {};
  return {
    emails: cleanContactList(firstContactList(record, HELP_DESK_EMAIL_MEMBERS),
      function (text) { return text.trim().toLowerCase(); },
      function (text) { return HELP_DESK_EMAIL_PATTERN.test(text); }),
    phones: cleanContactList(firstContactList(record, HELP_DESK_PHONE_MEMBERS),
      function (text) { return text.trim(); },
      function (text) { return HELP_DESK_PHONE_PATTERN.test(text); })
  };
}

function helpDeskContactsFromAccess(access) {
  if (!isJsonRecord(access)) return normalizeHelpDeskContacts(null);
  for (var i = 0; i < HELP_DESK_MEMBERS.length; i += 1) {
    if (hasPresentField(access, HELP_DESK_MEMBERS[i])) return normalizeHelpDeskContacts(access[HELP_DESK_MEMBERS[i]]);
  }
  return normalizeHelpDeskContacts(null);
}

// ---- profile photo size ----

function scaledImageSize(width, height, maxSide) {
  var scale = Math.min(1, maxSide / Math.max(width, height));
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale))
  };
}
