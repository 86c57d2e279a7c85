// Tongue twister results: each of the five attempts transcribed in turn and
// aligned with the twister, then the mean accuracy, consistency across
// attempts, the change from first to last, a bar per attempt, the report,
// the attempt details and the explanations behind the score cards.

var TWISTER_STEP_COUNT = 3;
var TWISTER_UNKNOWN_DURATION_SECONDS = 3;

function scoreTwisterAttempt(number, expected, report) {
  var spoken = tokenizeWords(extractTranscriptText(report));
  var aligned = alignReadingWords(expected, spoken);
  var E = expected.length;
  var accuracy = E > 0 ? Math.round(((aligned.correct + 0.5 * aligned.partial) / E) * 100) : 0;
  var spokenEnough = spoken.length >= 2;
  var errors = E > 0 ? Math.max(0, E - aligned.correct - aligned.partial) : 0;
  var types = [];
  if (!spokenEnough) {
    types.push('no speech detected');
  } else {
    if (aligned.partial > 0) types.push('sound substitutions');
    if (errors > 0) types.push('missed words');
  }
  if (types.length === 0) types.push('minor timing');
  return { number: number, score: spokenEnough ? clampPercent(accuracy) : 0, errors: errors, errorTypes: types };
}

function buildTwisterResultsFromAttempts(attempts) {
  if (!attempts || attempts.length === 0) {
    return {
      overallAccuracy: 0,
      consistency: 0,
      improvementRate: 0,
      attempts: [{ number: 1, score: 0, errors: 0, errorTypes: ['no speech detected'] }],
      consistencyItems: [{ type: 'warning', icon: '⚠️', text: 'No usable speech detected across attempts.' }]
    };
  }
  var scores = attempts.map(function (attempt) { return attempt.score; });
  var mean = Math.round(scores.reduce(function (sum, score) { return sum + score; }, 0) / scores.length);
  var change = scores[scores.length - 1] - scores[0];
  var variance = scores.reduce(function (sum, score) { return sum + (score - mean) * (score - mean); }, 0) / scores.length;
  var items;
  if (scores.every(function (score) { return score === 0; })) {
    items = [{ type: 'warning', icon: '⚠️', text: 'No speech detected. Scores are zero by design.' }];
  } else {
    items = [{ type: 'good', icon: '✅', text: 'Scored from actual spoken attempts' }];
    items.push(change >= 0
      ? { type: 'good', icon: '✅', text: 'Performance improved over attempts' }
      : { type: 'warning', icon: '⚠️', text: 'Performance dipped in later attempts' });
  }
  return {
    overallAccuracy: mean,
    consistency: Math.max(0, Math.round(100 - 2.5 * Math.sqrt(variance))),
    improvementRate: change,
    attempts: attempts,
    consistencyItems: items
  };
}

function twisterRunStillCurrent(runId) {
  return twisterState.runId === runId;
}

// The five analyses run strictly one after another so they never compete
// for the processor; a second trigger while a run is under way is ignored.
async function processTwisterResults() {
  if (twisterState.isProcessing) return;
  twisterState.isProcessing = true;
  var runId = twisterState.runId;
  var twister = twisterState.currentTwister;
  var attempts = twisterState.attempts.slice();
  showView('twisterProcessing');
  resetProcessingSteps('twister-processing-steps');
  var steps = drillProcessingSteps('twister-processing-steps');
  var expected = tokenizeWords(twister ? twister.text : '');
  var scored = [];
  try {
    for (var i = 0; i < attempts.length; i += 1) {
      var attempt = attempts[i];
      var report = await sendDrillAudio(attempt.audioBlob, attempt.durationSeconds || TWISTER_UNKNOWN_DURATION_SECONDS,
        twister ? twister.text : '', '', DRILL_SHORT_MAX_AUDIO_SECONDS);
      if (!twisterRunStillCurrent(runId)) return;
      scored.push(scoreTwisterAttempt(attempt.number, expected, report));
      if (i < TWISTER_STEP_COUNT && steps[i]) steps[i].classList.add('complete');
    }
  } catch (error) {
    console.error('Twister analysis failed:', error);
    scored = [];
  } finally {
    if (twisterRunStillCurrent(runId)) twisterState.isProcessing = false;
  }
  if (!twisterRunStillCurrent(runId)) return;
  displayTwisterResults(buildTwisterResultsFromAttempts(scored));
}

// ---- display ----

function formatTwisterChange(change) {
  return (change >= 0 ? '+' : '') + change + '%';
}

function twisterAttemptDetailText(attempt) {
  return attempt.errors + (attempt.errors === 1 ? ' error: ' : ' errors: ') + attempt.errorTypes.join(', ');
}

function paintTwisterChart(attempts) {
  var chart = byId('twister-chart');
  if (!chart) return;
  chart.replaceChildren.apply(chart, attempts.map(function (attempt) {
    var column = drillElement('div', 'twister-bar-column');
    var value = drillElement('span', 'twister-bar-value', attempt.score + '%');
    var track = drillElement('div', 'twister-bar-track');
    var bar = drillElement('div', 'twister-bar');
    bar.style.height = clampPercent(attempt.score) + '%';
    bar.style.background = drillScoreColour(attempt.score);
    track.appendChild(bar);
    var label = drillElement('span', 'twister-bar-label', 'Attempt ' + attempt.number);
    column.append(value, track, label);
    return column;
  }));
}

function paintTwisterDetails(attempts) {
  var list = byId('twister-details-list');
  if (!list) return;
  list.replaceChildren.apply(list, attempts.map(function (attempt) {
    var card = drillElement('div', 'twister-detail-card');
    var number = drillElement('span', 'twister-detail-number', 'Attempt ' + attempt.number);
    var text = drillElement('span', 'twister-detail-text', twisterAttemptDetailText(attempt));
    var score = drillElement('span', 'twister-detail-score', attempt.score + '%');
    card.append(number, text, score);
    return card;
  }));
}

function paintTwisterReport(items) {
  var list = byId('twister-consistency-report');
  if (!list) return;
  list.replaceChildren.apply(list, items.map(function (item) {
    return drillElement('li', 'twister-report-item ' + item.type, item.icon + ' ' + item.text);
  }));
}

function displayTwisterResults(results) {
  var twister = twisterState.currentTwister;
  setText('twister-result-text', twister ? twister.text : '');
  setText('twister-accuracy-value', results.overallAccuracy + '%');
  setText('twister-consistency-value', results.consistency + '%');
  setText('twister-improvement-value', formatTwisterChange(results.improvementRate));
  paintTwisterChart(results.attempts);
  paintTwisterDetails(results.attempts);
  paintTwisterReport(results.consistencyItems);
  recordDrillAttempt('twister', twisterState.currentDifficulty, twister ? twister.id : '', results.overallAccuracy, 'difficulty');
  showView('twisterResults');
}

// ---- the details modal and the score-card explanations ----

function setTwisterDetailsOpen(open) {
  var modal = byId('twister-details-modal');
  if (modal) modal.hidden = !open;
}

function bindTwisterResultControls() {
  bindOnce(byId('twister-view-details'), 'click', function () { setTwisterDetailsOpen(true); });
  bindOnce(byId('twister-details-close'), 'click', function () { setTwisterDetailsOpen(false); });
  var modal = byId('twister-details-modal');
  bindOnce(modal, 'click', function (event) {
    if (event.target === modal) setTwisterDetailsOpen(false);
  });
}

function showTwisterMetricDetail(key) {
  var detail = typeof TWISTER_METRIC_DETAILS === 'object' ? TWISTER_METRIC_DETAILS[key] : null;
  if (!detail) return;
  showDetailPanel({
    icon: detail.icon,
    title: detail.name,
    summary: detail.simple,
    whatHappened: detail.explanation,
    whyLabel: 'What Affects This:',
    whyLines: detail.whatAffectsIt,
    example: null,
    improve: detail.howToImprove,
    practiceWords: []
  });
}

function initTwisterMetricClickHandlers() {
  document.querySelectorAll('#twister-results-view .twister-metric-card').forEach(function (card) {
    var label = card.querySelector('.twister-metric-label');
    var key = label ? label.textContent.trim().toLowerCase() : '';
    card.style.cursor = 'pointer';
    if (!card.querySelector('.twister-tip-hint')) {
      var hint = drillElement('span', 'twister-tip-hint', 'tap for tips');
      card.appendChild(hint);
    }
    bindOnce(card, 'click', function () { showTwisterMetricDetail(key); });
  });
}
