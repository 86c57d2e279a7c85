// The mock interview report: reads a speaking report leniently (any field may
// be missing, of the wrong type, or null for a number that was not finite)
// and fills the results view, then records the attempt.
//
// Every score here is drawn as on the dashboard: a whole number rounded half
// up, with "%", in the colour of its skill level.

var SCORE_RING_LENGTH = 339.3;

var SCORE_ROWS = [
  { field: 'fluency', valueId: 'fluency-score', barId: 'fluency-bar' },
  { field: 'vocal_stability', valueId: 'vocal-score', barId: 'vocal-bar' },
  { field: 'clarity_structure', valueId: 'clarity-score', barId: 'clarity-bar' },
  { field: 'engagement', valueId: 'engage-score', barId: 'engage-bar' }
];

var PRESENCE_ROWS = [
  { field: 'attention_score', valueId: 'attention-val', barId: 'attention-bar' },
  { field: 'stability_score', valueId: 'stability-val', barId: 'stability-bar' },
  { field: 'posture_score', valueId: 'posture-val', barId: 'posture-bar' },
  { field: 'gesture_score', valueId: 'gesture-val', barId: 'gesture-bar' }
];

var STATUS_TONES = { success: 'is-success', warning: 'is-warning', danger: 'is-danger' };
var DIFFICULTY_TONES = { easy: 'is-success', medium: 'is-info', hard: 'is-warning' };
var REPORT_TABS = ['overview', 'detailed', 'plan', 'transcript'];

var NO_VALUE_MARK = '—';
var PRESENCE_NOTES = {
  unavailable: 'On-camera presence could not be measured on this device: its camera recording came out empty, so this report is based on your voice alone.',
  notMeasured: 'On-camera presence was not measured for this answer.',
  noFace: "We couldn't see your face during this answer; check the camera and light."
};
var REPORT_DATE_LOCALE = 'en-IN';

// ---- lenient reading ----

function reportRecord(value) {
  return isJsonRecord(value) ? value : {};
}

function reportNumber(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value === 'string' && value.trim() !== '') {
    var parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : 0;
  }
  return 0;
}

function reportText(value) {
  return typeof value === 'string' ? value.trim() : '';
}

function reportList(value) {
  return Array.isArray(value) ? value : [];
}

// A list entry is either the text itself or a record carrying it in `message`.
function reportMessages(value) {
  return reportList(value)
    .map(function (entry) {
      return typeof entry === 'string' ? entry.trim() : reportText(reportRecord(entry).message);
    })
    .filter(Boolean);
}

function toneFor(table, value) {
  var key = String(value == null ? '' : value).trim().toLowerCase();
  return Object.prototype.hasOwnProperty.call(table, key) ? table[key] : 'is-neutral';
}

// ---- rows, ring and lists ----

function rowHolder(valueElement) {
  return valueElement ? valueElement.closest('.report-row') || valueElement : null;
}

// `raw` null means the report had a number that was not finite: it is shown
// as missing rather than as a zero the learner did not earn.
function paintRow(row, raw, suffix) {
  var valueElement = byId(row.valueId);
  var bar = byId(row.barId);
  var holder = rowHolder(valueElement);
  if (raw === null) {
    if (valueElement) valueElement.textContent = NO_VALUE_MARK;
    if (bar) bar.style.width = '0%';
    if (holder) {
      holder.removeAttribute('data-band');
      holder.removeAttribute('data-level');
    }
    return;
  }
  var value = clampPercent(reportNumber(raw));
  var shown = Math.round(value);
  if (valueElement) valueElement.textContent = shown + suffix;
  if (bar) bar.style.width = value + '%';
  // A row's band and colour follow the number the learner reads (69.6 shows
  // 70: high, Proficient); only the overall skill level works from the
  // unrounded score.
  if (holder) {
    holder.setAttribute('data-band', scoreBand(shown));
    holder.setAttribute('data-level', skillLevel(shown).key);
  }
}

function paintScoreRing(score) {
  var level = skillLevel(score);
  var ring = byId('score-ring');
  if (ring) {
    ring.style.strokeDashoffset = String(SCORE_RING_LENGTH - (score / 100) * SCORE_RING_LENGTH);
    ring.style.stroke = level.color;
  }
  setText('score-value', String(Math.round(score)));
  var title = byId('score-title');
  if (title) {
    title.textContent = level.label;
    title.setAttribute('data-band', level.key);
  }
}

// The tracker scores an answer in which it never found a face as all zeros.
// With a face in even one frame, steadiness and gestures cannot both be 0
// (no movement gives steadiness 100; enough movement for steadiness 0 gives
// gestures above 80), so four exact zeros mean no face was seen.
function noFaceSeen(visual) {
  return PRESENCE_ROWS.every(function (row) { return visual[row.field] === 0; });
}

function presenceNoteText(visual, presenceUnavailable) {
  if (presenceUnavailable) return PRESENCE_NOTES.unavailable;
  if (!isJsonRecord(visual)) return PRESENCE_NOTES.notMeasured;
  return noFaceSeen(visual) ? PRESENCE_NOTES.noFace : '';
}

function paintPresence(report, presenceUnavailable) {
  var visual = presenceUnavailable ? null : report.visual_analysis;
  var measured = isJsonRecord(visual);
  PRESENCE_ROWS.forEach(function (row) {
    paintRow(row, measured ? visual[row.field] : null, '%');
  });
  var note = byId('presence-note');
  if (!note) return;
  var text = presenceNoteText(visual, presenceUnavailable);
  note.textContent = text;
  note.hidden = !text;
}

function fillTextList(listId, items, emptyText) {
  var list = byId(listId);
  if (!list) return;
  var entries = items.length > 0 ? items : [emptyText];
  list.classList.toggle('is-empty', items.length === 0);
  list.innerHTML = entries.map(function (text) { return '<li>' + escapeHtml(text) + '</li>'; }).join('');
}

function pillMarkup(text, tone) {
  return text ? '<span class="report-pill ' + tone + '">' + escapeHtml(text) + '</span>' : '';
}

function emptyNoteMarkup(text) {
  return '<p class="report-empty">' + escapeHtml(text) + '</p>';
}

// The analysis writes three of its measurements cut to whole numbers (90.8
// as "90%", relevance as "/100"); the report writes each again from the
// report's own figure, rounded and with the units used everywhere else, so
// the same figure reads the same on every tab.
var INSIGHT_FIGURES = {
  'Eye Contact': { read: function (report) { return reportRecord(report.visual_analysis).attention_score; }, unit: '%', percent: true },
  'Relevance': { read: function (report) { return report.relevance_score; }, unit: '%', percent: true },
  'Speaking Pace': { read: function (report) { return reportRecord(report.transcription).words_per_minute; }, unit: ' WPM' }
};

function insightValueText(insight, report) {
  var figure = Object.prototype.hasOwnProperty.call(INSIGHT_FIGURES, insight.metric_name) ? INSIGHT_FIGURES[insight.metric_name] : null;
  var raw = figure ? figure.read(report) : null;
  if (typeof raw !== 'number' || !Number.isFinite(raw)) return reportText(insight.value_display);
  return Math.round(figure.percent ? clampPercent(raw) : Math.max(0, raw)) + figure.unit;
}

function metricCardMarkup(insight, report) {
  var label = reportText(insight.metric_name) || reportText(insight.category);
  return '<article class="metric-card">' +
    '<div class="metric-card-head">' +
      '<h3 class="metric-card-name">' + escapeHtml(label) + '</h3>' +
      pillMarkup(reportText(insight.status), toneFor(STATUS_TONES, insight.status_color)) +
    '</div>' +
    '<p class="metric-card-value">' + escapeHtml(insightValueText(insight, report)) + '</p>' +
    '<p class="metric-card-feedback">' + escapeHtml(reportText(insight.feedback)) + '</p>' +
  '</article>';
}

function paintMetricInsights(details, report) {
  var grid = byId('metrics-grid');
  if (!grid) return;
  var insights = reportList(details.metric_insights).filter(isJsonRecord);
  grid.innerHTML = insights.length > 0
    ? insights.map(function (insight) { return metricCardMarkup(insight, report); }).join('')
    : emptyNoteMarkup('No detailed measurements for this answer.');
}

function actionItemMarkup(item, index) {
  return '<li class="plan-item">' +
    '<span class="plan-number" aria-hidden="true">' + (index + 1) + '</span>' +
    '<div class="plan-body">' +
      '<div class="plan-head">' +
        '<h3 class="plan-title">' + escapeHtml(reportText(item.title)) + '</h3>' +
        pillMarkup(reportText(item.difficulty), toneFor(DIFFICULTY_TONES, item.difficulty)) +
      '</div>' +
      '<p class="plan-description">' + escapeHtml(reportText(item.description)) + '</p>' +
    '</div>' +
  '</li>';
}

function paintActionPlan(details) {
  var list = byId('action-plan-list');
  if (!list) return;
  var plan = reportList(details.action_plan).filter(isJsonRecord);
  list.innerHTML = plan.length > 0
    ? plan.map(actionItemMarkup).join('')
    : '<li class="plan-empty">' + escapeHtml('No exercises suggested for this answer.') + '</li>';
}

function paintTranscript(report) {
  var transcription = reportRecord(report.transcription);
  setText('transcript-stats',
    Math.round(reportNumber(transcription.word_count)) + ' words · ' +
    Math.round(reportNumber(transcription.duration_seconds)) + ' s · ' +
    Math.round(reportNumber(transcription.words_per_minute)) + ' words per minute');
  var text = reportText(transcription.transcript) || reportText(report.transcript);
  var content = byId('transcript-content');
  if (!content) return;
  content.textContent = text || 'No speech was detected in this recording.';
  content.classList.toggle('is-empty', !text);
}

// ---- tabs ----

function selectReportTab(tabName) {
  var name = REPORT_TABS.indexOf(tabName) !== -1 ? tabName : 'overview';
  var view = byId('results-view');
  if (!view) return;
  view.querySelectorAll('[data-report-tab]').forEach(function (button) {
    var active = button.dataset.reportTab === name;
    button.classList.toggle('active', active);
    button.setAttribute('aria-selected', String(active));
    button.tabIndex = active ? 0 : -1;
  });
  REPORT_TABS.forEach(function (tab) {
    var panel = byId('tab-' + tab);
    if (!panel || !view.contains(panel)) return;
    panel.classList.toggle('active', tab === name);
    panel.hidden = tab !== name;
  });
}

// Arrow keys move along the tab row, as in any tab strip.
function moveReportTabFocus(event) {
  var step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
  if (!step) return;
  var current = REPORT_TABS.indexOf(event.currentTarget.dataset.reportTab);
  var next = REPORT_TABS[(current + step + REPORT_TABS.length) % REPORT_TABS.length];
  selectReportTab(next);
  var button = document.querySelector('#results-view [data-report-tab="' + next + '"]');
  if (button) button.focus();
  event.preventDefault();
}

function bindReportTabs() {
  document.querySelectorAll('#results-view [data-report-tab]').forEach(function (button) {
    bindOnce(button, 'click', function () { selectReportTab(button.dataset.reportTab); });
    bindOnce(button, 'keydown', moveReportTabFocus);
  });
}

// ---- the header: which answer this is ----

// An uploaded video is described by the choices on the set-up screen.
function setupReportContext() {
  var prompt = currentPrompt();
  return { question: prompt.question, category: prompt.category, level: state.level, duration: state.duration, at: new Date() };
}

function answerLengthLabel(seconds) {
  var length = ANSWER_LENGTHS.find(function (entry) { return entry.seconds === Number(seconds); });
  return length ? length.label : formatClock(seconds);
}

function reportDateText(at) {
  var moment = at instanceof Date ? at : new Date(at);
  if (!Number.isFinite(moment.getTime())) return '';
  return moment.toLocaleDateString(REPORT_DATE_LOCALE, { day: 'numeric', month: 'short', year: 'numeric' }) + ', ' +
    moment.toLocaleTimeString(REPORT_DATE_LOCALE, { hour: 'numeric', minute: '2-digit' });
}

function paintReportContext(context) {
  var level = levelByKey(context.level);
  setText('report-category', context.category || '');
  setText('report-question', context.question || '');
  var facts = [level ? level.label + ' level' : '', 'Answer length ' + answerLengthLabel(context.duration), reportDateText(context.at)];
  setText('report-meta', facts.filter(Boolean).join(' · '));
}

// ---- the report ----

function interviewOverallScore(report) {
  return clampPercent(reportNumber(reportRecord(report).overall_score));
}

// `options.presenceUnavailable` marks an answer analysed from its sound alone
// because the camera recording was unusable; `options.answer` says which
// answer the report belongs to (question, level, length, time).
function displayResults(report, options) {
  var data = reportRecord(report);
  var settings = options || {};
  var presenceUnavailable = Boolean(settings.presenceUnavailable);
  var overall = interviewOverallScore(data);
  paintReportContext(settings.answer || setupReportContext());
  paintScoreRing(overall);

  var scores = reportRecord(data.scores);
  SCORE_ROWS.forEach(function (row) { paintRow(row, scores[row.field], ''); });
  paintPresence(data, presenceUnavailable);

  fillTextList('strengths-list', reportMessages(data.strengths), 'Keep practising — your strengths will show here.');
  fillTextList('improvements-list', reportMessages(data.improvements), 'No major issues in this answer.');

  var details = reportRecord(data.detailed_report);
  setText('executive-summary-text', reportText(details.executive_summary) || 'Your report is ready.');
  paintMetricInsights(details, data);
  setText('key-takeaway-text', reportText(details.key_takeaway) || 'Keep practising to build consistency.');
  paintActionPlan(details);
  paintTranscript(data);

  selectReportTab('overview');
  callIfDefined('recordFeatureProgress', 'mock_interview', overall);
  showView('results');
}
