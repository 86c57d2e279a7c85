// The learner's console: a sidebar with five sections (Overview, Progress
// report, Profile, Account, Help & support), the Overview's cards and the
// skill table, all redrawn from the stored ProgressSnapshot. The figures come
// from dashboard-figures.js; the profile, password and support forms live in
// dashboard-account.js.

var DASH_PAGE = {
  analytics: { title: 'Overview', sub: 'Your speaking progress at a glance.' },
  progress: { title: 'Progress report', sub: 'Every skill: sessions, scores, level and recent change.' },
  profile: { title: 'Profile', sub: 'Your name and photo.' },
  creds: { title: 'Account & password', sub: 'Sign-in details for your account.' },
  help: { title: 'Help & support', sub: 'Questions or problems? Our team replies by email.' }
};

// Cards written in the document, by the section they belong to, in order.
var DASH_SECTION_CARDS = {
  analytics: ['db-welcome', 'db-tiles', 'db-columns'],
  progress: ['db-table-card'],
  creds: ['email-change-card'],
  help: ['dashboard-helpdesk-card']
};

var FEATURE_ICON_KEYS = ['mock_interview', 'jam', 'reading', 'pronunciation', 'twister', 'accent', 'etymology',
  'tense_temple', 'spelling_swamp', 'picture_speak', 'grammar_grandmaster'];

var TREND_CHART = { width: 640, height: 230, left: 38, right: 30, top: 16, bottom: 34 };
var TREND_GUIDES = [0, 50, 70, 85, 100];
var TREND_DOT_RADIUS = 4.5;
var SKILL_BAR_TICKS = [50, 70, 85];

var DASH_NO_VALUE = '—';

var SYNC_TEXTS = {
  done: 'Synced just now.',
  failed: 'Could not sync just now. Your progress is kept on this device; try again in a moment.',
  offline: "You're offline. Your progress is kept on this device and syncs when you're back online.",
  nothing: 'Nothing to sync yet: practise once and your progress is kept here.',
  last: 'Last synced ',
  never: 'Not synced from this device yet.'
};

var dashboardShell = { built: false, learnerId: null };

// ---- small markup helpers ----

function featureIconMarkup(key) {
  var name = FEATURE_ICON_KEYS.indexOf(key) !== -1 ? key : 'star';
  return '<img class="db-icon" src="assets/icons/features/' + escapeHtmlAttr(name) + '.svg" alt="" width="20" height="20">';
}

function levelPillMarkup(level) {
  return '<span class="db-pill lv-' + escapeHtmlAttr(level.key) + '">' + escapeHtml(level.label) + '</span>';
}

function emptyStateMarkup(title, text) {
  return '<div class="db-empty"><p class="db-empty-title">' + escapeHtml(title) + '</p>' +
    '<p class="db-empty-text">' + escapeHtml(text) + '</p></div>';
}

function setDashText(id, text) {
  var element = byId(id);
  if (element) element.textContent = text;
  return element;
}

function setDashMarkup(id, markup) {
  var element = byId(id);
  if (element) element.innerHTML = markup;
  return element;
}

// ---- console shell ----

function dashConsole() {
  return byId('dash-console');
}

function dashSection(name) {
  var host = dashConsole();
  return host ? host.querySelector('.dash-section[data-dash-section="' + name + '"]') : null;
}

function moveCardsIntoSections() {
  Object.keys(DASH_SECTION_CARDS).forEach(function (name) {
    var section = dashSection(name);
    if (!section) return;
    DASH_SECTION_CARDS[name].forEach(function (cardId) {
      var card = byId(cardId);
      if (card) section.appendChild(card);
    });
  });
}

// Anything else left directly in the console (older layouts) stays out of sight.
function hideStrayConsoleChildren() {
  var host = dashConsole();
  if (!host) return;
  Array.prototype.forEach.call(host.children, function (child) {
    if (!child.classList.contains('dash-sidebar') && !child.classList.contains('dash-main')) child.hidden = true;
  });
}

function bindDashboardShellControls() {
  var host = dashConsole();
  if (host) {
    Array.prototype.forEach.call(host.querySelectorAll('.dash-nav-btn[data-dash]'), function (button) {
      bindOnce(button, 'click', function () { setDashNav(button.getAttribute('data-dash')); });
    });
  }
  bindOnce(byId('db-continue-btn'), 'click', function () { showView('home'); });
  bindOnce(byId('db-next-practice-btn'), 'click', function () { showView('home'); });
}

function setupDashboardShell() {
  if (!dashboardShell.built) {
    dashboardShell.built = true;
    moveCardsIntoSections();
    callIfDefined('createDashboardAccountCards', {
      profile: dashSection('profile'),
      creds: dashSection('creds'),
      help: dashSection('help')
    });
    hideStrayConsoleChildren();
    bindDashboardShellControls();
    setDashNav('analytics');
  }
  syncDashIdentity();
}

function setDashNav(sectionName) {
  var name = String(sectionName == null ? '' : sectionName);
  var page = Object.prototype.hasOwnProperty.call(DASH_PAGE, name) ? DASH_PAGE[name] : { title: 'Dashboard', sub: '' };
  var host = dashConsole();
  if (host) {
    Array.prototype.forEach.call(host.querySelectorAll('.dash-nav-btn[data-dash]'), function (button) {
      var active = button.getAttribute('data-dash') === name;
      button.classList.toggle('active', active);
      if (active) button.setAttribute('aria-current', 'page');
      else button.removeAttribute('aria-current');
    });
    Array.prototype.forEach.call(host.querySelectorAll('.dash-section[data-dash-section]'), function (section) {
      section.hidden = section.getAttribute('data-dash-section') !== name;
    });
  }
  setDashText('dash-page-title', page.title);
  setDashText('dash-page-sub', page.sub);
  var main = host ? host.querySelector('.dash-main') : null;
  if (main) main.scrollTop = 0;
}

// ---- identity block ----

function dashLearnerName() {
  var learner = stateUserRecord() || {};
  return String(learner.name || learner.email || learner.login_uid || 'User').trim() || 'User';
}

function dashInitials(name) {
  var words = String(name == null ? '' : name).trim().split(/\s+/).filter(Boolean).slice(0, 2);
  var initials = words.map(function (word) { return word.charAt(0); }).join('').toUpperCase();
  return initials || 'U';
}

// The initials stay until the photo has actually loaded, so a broken or slow
// photo never leaves an empty circle.
function showAvatarPhoto(avatar, photoUrl) {
  if (!avatar) return;
  var image = avatar.querySelector('.dash-avatar-photo');
  if (!image) return;
  if (!photoUrl) {
    image.hidden = true;
    image.removeAttribute('src');
    avatar.classList.remove('has-photo');
    return;
  }
  if (image.getAttribute('src') === photoUrl && !image.hidden) return;
  image.onload = function () {
    image.hidden = false;
    avatar.classList.add('has-photo');
  };
  image.onerror = function () {
    image.hidden = true;
    avatar.classList.remove('has-photo');
  };
  image.src = photoUrl;
}

function syncDashIdentity() {
  var learner = stateUserRecord() || {};
  var learnerId = String(learner.email || learner.login_uid || '').toLowerCase();
  if (dashboardShell.learnerId !== null && dashboardShell.learnerId !== learnerId) callIfDefined('resetDashboardAccountForms');
  dashboardShell.learnerId = learnerId;
  var name = dashLearnerName();
  var initials = dashInitials(name);
  var photo = typeof loadStoredAvatar === 'function' ? loadStoredAvatar() : '';
  if (stateUserRecord()) {
    if (photo) learner.avatar_local = photo;
    else delete learner.avatar_local;
  }
  ['dash-avatar', 'profile-avatar'].forEach(function (id) {
    var avatar = byId(id);
    if (!avatar) return;
    var text = avatar.querySelector('.dash-avatar-initials');
    if (text) text.textContent = initials;
    showAvatarPhoto(avatar, photo);
  });
  // Nothing to remove until there is a photo.
  setElementHidden(byId('profile-photo-remove'), !photo);
  setDashText('dash-user-name', name);
  var nameField = byId('profile-name-input');
  if (nameField && document.activeElement !== nameField) nameField.value = learner.name || '';
  var supportName = byId('support-name');
  if (supportName) supportName.value = learner.name || '';
  var supportId = byId('support-login');
  if (supportId) supportId.value = learner.email || learner.login_uid || '';
  callIfDefined('syncPasswordCardMode');
  callIfDefined('syncSignInDetails');
}

// ---- tiles and welcome ----

// A tile with nothing to show yet shows one mark, drawn alike in every tile.
function setTileValue(id, text) {
  var tile = setDashText(id, text);
  if (tile) tile.classList.toggle('db-tile-value-empty', text === DASH_NO_VALUE);
  return tile;
}

function renderDashboardTiles(texts) {
  setDashText('db-total-attempts', texts.totalAttempts);
  setDashText('db-week-sessions', texts.weekSessions);
  var average = setTileValue('db-average-score', texts.averageScore);
  if (average) average.setAttribute('data-level', texts.averageLevelKey);
  setDashText('db-average-level', texts.averageLevel);
  setDashText('db-active-features', texts.activeFeatures);
  setDashText('db-skills-total', texts.skillsTotal);
  var best = setTileValue('db-best-feature', texts.bestFeature);
  // Long skill names are cut to fit the tile; the tooltip keeps them whole.
  if (best) best.title = texts.bestFeature === DASH_NO_VALUE ? '' : texts.bestFeature;
  setDashText('db-best-sub', texts.bestSub);
}

function renderDashboardWelcome(texts) {
  setDashText('db-welcome-title', texts.title);
  setDashText('db-welcome-date', texts.date);
  setDashText('db-welcome-sub', texts.sub);
}

// ---- score trend ----

function trendX(index) {
  var plotWidth = TREND_CHART.width - TREND_CHART.left - TREND_CHART.right;
  return TREND_CHART.left + index * plotWidth / (DASHBOARD_TREND_DAYS - 1);
}

function trendY(value) {
  var plotHeight = TREND_CHART.height - TREND_CHART.top - TREND_CHART.bottom;
  return TREND_CHART.top + (1 - value / 100) * plotHeight;
}

function chartNumber(value) {
  return String(Math.round(value * 100) / 100);
}

function trendGuidesMarkup() {
  var right = TREND_CHART.width - TREND_CHART.right;
  return TREND_GUIDES.map(function (guide) {
    var y = chartNumber(trendY(guide));
    var target = guide === DASHBOARD_TARGET_SCORE;
    return '<line class="db-guide' + (target ? ' db-guide-target' : '') + '" x1="' + TREND_CHART.left + '" x2="' + right +
      '" y1="' + y + '" y2="' + y + '"' + (target ? ' stroke-dasharray="6 5"' : '') + '></line>' +
      '<text class="db-guide-label" x="' + (TREND_CHART.left - 8) + '" y="' + chartNumber(trendY(guide) + 4) +
      '" text-anchor="end">' + guide + '</text>';
  }).join('');
}

function trendLineMarkup(plotted) {
  if (plotted.length < 2) return '';
  var coordinates = plotted.map(function (point) {
    return chartNumber(trendX(point.index)) + ',' + chartNumber(trendY(point.value));
  });
  var baseline = chartNumber(trendY(0));
  var area = 'M' + coordinates.join(' L') + ' L' + chartNumber(trendX(plotted[plotted.length - 1].index)) + ',' + baseline +
    ' L' + chartNumber(trendX(plotted[0].index)) + ',' + baseline + ' Z';
  return '<path class="db-trend-area" d="' + area + '" fill="url(#db-trend-fill)"></path>' +
    '<polyline class="db-trend-line" points="' + coordinates.join(' ') + '" fill="none"></polyline>';
}

function trendDotsMarkup(plotted) {
  return plotted.map(function (point) {
    var tip = point.label + ': ' + point.value + '% average (' + point.attempts + ' session' + pluralS(point.attempts) + ')';
    var level = skillLevel(point.value);
    return '<circle class="db-trend-dot lv-dot-' + escapeHtmlAttr(level.key) + '" cx="' + chartNumber(trendX(point.index)) +
      '" cy="' + chartNumber(trendY(point.value)) +
      '" r="' + TREND_DOT_RADIUS + '"><title>' + escapeHtml(tip) + '</title></circle>';
  }).join('');
}

// Every second day is labelled, counted back from today so today always is.
function trendDayLabelsMarkup(points) {
  var y = TREND_CHART.height - 10;
  return points.map(function (point, index) {
    if ((points.length - 1 - index) % 2 !== 0) return '';
    return '<text class="db-day-label" x="' + chartNumber(trendX(index)) + '" y="' + y + '" text-anchor="middle">' +
      escapeHtml(point.label) + '</text>';
  }).join('');
}

function trendChartMarkup(points) {
  var plotted = [];
  points.forEach(function (point, index) {
    if (point.value !== null) plotted.push({ index: index, value: point.value, label: point.label, attempts: point.attempts });
  });
  if (!plotted.length) {
    return emptyStateMarkup('No practice in the last 14 days', 'Your daily average score will be drawn here.');
  }
  return '<svg class="db-trend-svg" viewBox="0 0 ' + TREND_CHART.width + ' ' + TREND_CHART.height +
    '" preserveAspectRatio="xMidYMid meet" role="img" aria-label="Daily average score for the last 14 days">' +
    '<defs><linearGradient id="db-trend-fill" x1="0" y1="0" x2="0" y2="1">' +
    '<stop offset="0" stop-color="#64748b" stop-opacity="0.18"></stop>' +
    '<stop offset="1" stop-color="#64748b" stop-opacity="0"></stop></linearGradient></defs>' +
    trendGuidesMarkup() + trendLineMarkup(plotted) + trendDotsMarkup(plotted) + trendDayLabelsMarkup(points) +
    '</svg>';
}

// ---- skill levels, next steps, recent activity ----

function skillBarMarkup(row) {
  var level = skillLevel(row.average);
  var ticks = SKILL_BAR_TICKS.map(function (tick) { return '<span class="db-bar-tick db-tick-' + tick + '"></span>'; }).join('');
  return '<li class="db-bar-row">' +
    '<span class="db-icon-wrap">' + featureIconMarkup(row.key) + '</span>' +
    '<div class="db-bar-body"><div class="db-bar-head">' +
    '<span class="db-bar-label">' + escapeHtml(row.label) + '</span>' + levelPillMarkup(level) +
    '<span class="db-bar-value lv-' + escapeHtmlAttr(level.key) + '">' + row.average + '%</span></div>' +
    '<div class="db-bar-track"><div class="db-bar-fill lv-fill-' + escapeHtmlAttr(level.key) + '" style="width:' +
    clampPercent(row.average) + '%"></div>' + ticks + '</div></div></li>';
}

function skillLegendMarkup() {
  var texts = ['Getting started', 'Developing · 50%+', 'Proficient · 70%+', 'Advanced · 85%+'];
  return '<div class="db-legend">' + SKILL_LEVELS.map(function (level, index) {
    return '<span class="db-legend-item"><span class="db-legend-dot lv-fill-' + escapeHtmlAttr(level.key) + '"></span>' +
      escapeHtml(texts[index]) + '</span>';
  }).join('') + '</div>';
}

function skillBarsMarkup(insights) {
  var practised = insights.practised.slice().sort(function (a, b) { return b.average - a.average; });
  var markup = practised.length
    ? '<ul class="db-bars">' + practised.map(skillBarMarkup).join('') + '</ul>'
    : emptyStateMarkup('No skills practised yet', 'Each skill gets a level after its first session.');
  if (insights.untried.length) {
    markup += '<div class="db-untried"><span class="db-untried-title">Not started yet</span><div class="db-chips">' +
      insights.untried.map(function (row) {
        return '<span class="db-chip">' + featureIconMarkup(row.key) + escapeHtml(row.label) + '</span>';
      }).join('') + '</div></div>';
  }
  return markup + skillLegendMarkup();
}

function nextStepsMarkup(steps) {
  return '<ul class="db-next-list">' + steps.map(function (step) {
    return '<li class="db-next-item"><span class="db-icon-wrap">' + featureIconMarkup(step.key) + '</span>' +
      '<div class="db-next-text"><p class="db-next-title">' + escapeHtml(step.title) + '</p>' +
      '<p class="db-next-body">' + escapeHtml(step.text) + '</p></div></li>';
  }).join('') + '</ul>';
}

function recentActivityMarkup(recent) {
  if (!recent.length) return emptyStateMarkup('No sessions yet', 'Your latest attempts and scores will be listed here.');
  return '<ul class="db-recent-list">' + recent.map(function (entry) {
    var level = skillLevel(entry.score);
    return '<li class="db-recent-item"><span class="db-icon-wrap">' + featureIconMarkup(entry.key) + '</span>' +
      '<div class="db-recent-text"><p class="db-recent-label">' + escapeHtml(entry.label) + '</p>' +
      '<p class="db-recent-time">' + escapeHtml(formatShortDay(entry.at)) + '</p></div>' +
      '<span class="db-recent-score lv-' + escapeHtmlAttr(level.key) + '" title="' + escapeHtmlAttr(level.label) + '">' +
      entry.score + '%</span></li>';
  }).join('') + '</ul>';
}

// ---- skill table ----

function skillTableRowMarkup(row, lastAt) {
  var label = '<td><span class="db-skill-cell"><span class="db-icon-wrap db-icon-sm">' + featureIconMarkup(row.key) + '</span>' +
    escapeHtml(row.label) + '</span></td>';
  if (row.attempts === 0) {
    return '<tr class="db-row-idle">' + label + '<td class="num">0</td><td class="num">—</td><td class="num">—</td>' +
      '<td class="num">—</td><td>—</td><td><span class="db-pill db-pill-idle">Not started</span></td><td>—</td></tr>';
  }
  var change = scoreChange(row.last, row.average);
  var practisedAt = ownEntry(lastAt, row.key);
  return '<tr>' + label + '<td class="num">' + row.attempts + '</td>' + scoreCellMarkup(row.average) +
    scoreCellMarkup(row.best) + scoreCellMarkup(row.last) +
    '<td><span class="db-change db-change-' + change.direction + '">' + escapeHtml(change.text) + '</span></td>' +
    '<td>' + levelPillMarkup(skillLevel(row.average)) + '</td>' +
    '<td>' + shortDayMarkup(practisedAt ? formatShortDay(practisedAt) : '') + '</td></tr>';
}

function scoreCellMarkup(score) {
  return '<td class="num db-score lv-' + escapeHtmlAttr(skillLevel(score).key) + '">' + score + '%</td>';
}

// In a narrow column the day and the time wrap as wholes, never "8:08 / am".
function shortDayMarkup(text) {
  if (!text) return '—';
  var comma = text.indexOf(', ');
  if (comma === -1) return escapeHtml(text);
  return '<span class="db-nowrap">' + escapeHtml(text.slice(0, comma + 1)) + '</span> <span class="db-nowrap">' +
    escapeHtml(text.slice(comma + 2)) + '</span>';
}

var SKILL_TABLE_COLUMNS = [
  { label: 'Skill' }, { label: 'Sessions', numeric: true }, { label: 'Average', numeric: true },
  { label: 'Best', numeric: true }, { label: 'Last', numeric: true }, { label: 'Change' }, { label: 'Level' },
  { label: 'Last practised' }
];

// Written whole: table rows on their own would not survive the sanitiser's
// parse, which drops a row found outside a table.
function skillTableMarkup(rows, lastAt) {
  var head = SKILL_TABLE_COLUMNS.map(function (column) {
    return '<th scope="col"' + (column.numeric ? ' class="num"' : '') + '>' + escapeHtml(column.label) + '</th>';
  }).join('');
  return '<table class="db-table"><thead><tr>' + head + '</tr></thead><tbody>' +
    rows.map(function (row) { return skillTableRowMarkup(row, lastAt); }).join('') + '</tbody></table>';
}

// ---- help-desk contacts ----

function learnerAccessRecord() {
  return typeof state === 'object' && state && isJsonRecord(state.access) ? state.access : null;
}

function contactLinksMarkup(entries, kind) {
  if (!entries.length) return '<li class="db-contact-none">Not available</li>';
  return entries.map(function (entry) {
    var address = kind === 'email' ? 'mailto:' + entry : 'tel:' + entry.replace(/\s+/g, '');
    return '<li><a class="db-contact-link" href="' + escapeHtmlAttr(address) + '">' + escapeHtml(entry) + '</a></li>';
  }).join('');
}

function renderHelpDeskContacts() {
  var card = byId('dashboard-helpdesk-card');
  var contacts = helpDeskContactsFromAccess(learnerAccessRecord());
  var empty = !contacts.emails.length && !contacts.phones.length;
  if (card) card.hidden = empty;
  if (empty) return;
  setDashMarkup('db-helpdesk-emails', contactLinksMarkup(contacts.emails, 'email'));
  setDashMarkup('db-helpdesk-phones', contactLinksMarkup(contacts.phones, 'phone'));
}

// ---- redraw ----

// One failing card must not blank the others.
function drawDashboardPart(name, draw) {
  try {
    draw();
  } catch (error) {
    console.error('Dashboard ' + name + ' could not be drawn:', error);
  }
}

function renderUserDashboard() {
  if (!isLearnerSignedIn()) return;
  drawDashboardPart('email card', function () { callIfDefined('updateEmailChangeCard'); });
  var snapshot = loadUserProgress();
  var now = new Date();
  var summary = summarizeDashboard(snapshot);
  var insights = buildDashboardInsights(snapshot, summary, now);
  var tiles = dashboardTileTexts(summary, insights, getDashboardFeatureKeys().length);
  drawDashboardPart('tiles', function () { renderDashboardTiles(tiles); });
  drawDashboardPart('help-desk contacts', renderHelpDeskContacts);
  drawDashboardPart('welcome', function () {
    renderDashboardWelcome(welcomeTexts(summary, insights, (stateUserRecord() || {}).name, now));
  });
  drawDashboardPart('trend', function () {
    var points = buildTrendPoints(snapshot, now);
    setDashMarkup('db-trend-chart', trendChartMarkup(points));
    // The key explains a drawing; beside the empty state it explains nothing.
    setElementHidden(byId('db-trend-key'), !points.some(function (point) { return point.value !== null; }));
  });
  drawDashboardPart('skill bars', function () { setDashMarkup('db-feature-bars', skillBarsMarkup(insights)); });
  drawDashboardPart('next steps', function () { setDashMarkup('db-next', nextStepsMarkup(chooseNextSteps(summary, insights))); });
  drawDashboardPart('recent activity', function () { setDashMarkup('db-recent', recentActivityMarkup(insights.recent)); });
  drawDashboardPart('skill table', function () { setDashMarkup('db-skill-table', skillTableMarkup(summary.rows, insights.lastAt)); });
  drawDashboardPart('sync time', renderLastSyncTime);
}

// ---- sync ----

function renderLastSyncTime() {
  var last = typeof lastProgressSyncTime === 'function' ? lastProgressSyncTime() : '';
  var when = last ? formatShortDay(last) : '';
  setDashText('sync-last', when ? SYNC_TEXTS.last + when : SYNC_TEXTS.never);
}

function showSyncOutcome(outcome) {
  if (!outcome) return;
  setFormStatus('sync-status', SYNC_TEXTS[outcome], outcome === 'failed' || outcome === 'offline');
}

// Answers what happened: done, failed, offline, nothing (no progress yet),
// or '' when no push was asked for or possible.
async function pushBeforeRefresh(source) {
  // Both come with the progress sync script; without it there is nothing to push to.
  if (typeof syncProgressToServer !== 'function' || typeof hasProgressSignal !== 'function') return '';
  var snapshot = loadUserProgress();
  if (!hasProgressSignal(snapshot)) return 'nothing';
  if (!isDeviceOnline()) return 'offline';
  try {
    return (await syncProgressToServer(snapshot, source)) ? 'done' : 'failed';
  } catch (error) {
    console.warn('Progress push before the dashboard refresh failed:', error);
    return 'failed';
  }
}


// A failed push never hides the figures: the learner still sees their local
// ones, and the progress report says whether the push reached the server.
async function refreshDashboardData(options) {
  var settings = options || {};
  var syncLocal = settings.syncLocal !== false;
  var source = settings.source || 'dashboard_refresh';
  var outcome = '';
  await runBusy(byId('refresh-dashboard-btn'), async function () {
    if (syncLocal) outcome = await pushBeforeRefresh(source);
  });
  renderUserDashboard();
  showSyncOutcome(outcome);
  return outcome;
}
