// Pieces every recorded drill shows the same way: the audio recorder feeding a
// module's chunks, the choice of what to analyse, the call to the drill
// analyzer, the processing steps, the result ring with its colour band, the
// result tabs and the Easy/Medium/Hard tabs.

var DRILL_RING_LENGTH = 2 * Math.PI * 54;
var DRILL_TIME_SLICE_MS = 100;
var DRILL_MAX_AUDIO_SECONDS = 30;
// The word-list and twister drills ask the facade for short recordings.
var DRILL_SHORT_MAX_AUDIO_SECONDS = 8;

// Result colours: 80 and above, 60 to 79, below 60.
function drillScoreColour(score) {
  if (score >= 80) return '#10b981';
  if (score >= 60) return '#f59e0b';
  return '#ef4444';
}

function drillBandTitle(score, titles) {
  if (score >= 80) return titles[0];
  if (score >= 60) return titles[1];
  return titles[2];
}

function paintDrillRing(ringId, score) {
  var ring = byId(ringId);
  if (!ring) return;
  ring.style.strokeDasharray = String(DRILL_RING_LENGTH);
  ring.style.strokeDashoffset = String(DRILL_RING_LENGTH - (clampPercent(score) / 100) * DRILL_RING_LENGTH);
  ring.style.stroke = drillScoreColour(score);
}

// ---- building views from nodes ----

// An element with a class and plain text: views built from nodes never need
// their text escaped.
function drillElement(tag, className, text) {
  var element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}

function drillButton(className, text) {
  var button = drillElement('button', className, text);
  button.type = 'button';
  return button;
}

// ---- recording ----

// Starts an audio recorder on `stream` whose pieces land in
// moduleState.audioChunks; `onStop` runs when it has delivered the last one.
// The module's clean-up detaches onstop first, so an abandoned recording
// never reaches the analysis. Each recording keeps its own list of pieces:
// the last piece an abandoned recorder hands over after the next recording
// has begun lands in the abandoned list, never in the new one.
// `options.label` names the module; a `timeSliceMs` of null records in one piece.
function startDrillRecorder(moduleState, stream, onStop, options) {
  var settings = options || {};
  var pieces = [];
  moduleState.audioChunks = pieces;
  var created = createBestEffortMediaRecorder(stream, 'audio');
  moduleState.mediaRecorder = created.recorder;
  moduleState.audioMimeType = created.mimeType || 'audio/webm';
  created.recorder.ondataavailable = function (event) {
    if (event.data && event.data.size > 0) pieces.push(event.data);
  };
  created.recorder.onstop = onStop;
  var timeSliceMs = settings.timeSliceMs === undefined ? DRILL_TIME_SLICE_MS : settings.timeSliceMs;
  startRecorder(created.recorder, settings.label || 'Drill', timeSliceMs);
  return created.recorder;
}

// Stops the side capture (building its WAV) and picks what to analyse: the
// recorder's file when usable, else the WAV; `blob` is null with neither.
// When the recorder's file is chosen, a usable WAV stays at hand as
// `fallback`: an engine may write a file it cannot decode itself (WebKitGTK's
// long AAC recordings), and the learner's reading must not be lost to that.
function collectDrillCapture(moduleState) {
  var wav = stopPcmFallbackCapture(moduleState, true);
  var recording = joinRecordedPieces(moduleState.audioChunks, moduleState.audioMimeType, 'audio/webm');
  var choice = chooseCaptureForAnalysis(recording, wav);
  choice.fallback = choice.blob === recording && hasUsableCapturedBlob(wav, MIN_FALLBACK_WAV_BYTES) ? wav : null;
  return choice;
}

// Shows the processing screen (steps reset) and hands back what was captured.
function enterDrillProcessing(moduleState, viewName, stepsId) {
  showView(viewName);
  resetProcessingSteps(stepsId);
  return collectDrillCapture(moduleState);
}

// A result is shown only while its own recording is the one the processing
// screen waits for: a learner who left that screen, or recorded again, is not
// pulled back to an older attempt.
function drillAttemptAwaited(moduleState, attempt, viewName) {
  return moduleState.attempt === attempt && state.currentView === viewName;
}

// Sends one recording to the drill analyzer and answers its report.
async function sendDrillAudio(blob, seconds, prompt, mimeType, maxSeconds) {
  if (typeof hostApi === 'undefined' || !hostApi) throw new Error('Analysis service is not available.');
  var base64 = await blobToBase64(blob);
  return hostApi.analyze_speech(base64, seconds, prompt, mimeType, maxSeconds);
}

// Analyses a capture from collectDrillCapture, falling back to its side
// capture when the recording itself cannot be analysed.
async function analyzeDrillCapture(capture, seconds, prompt, recordedMimeType) {
  var blob = capture.blob;
  try {
    return await sendDrillAudio(blob, seconds, prompt, blob.type || recordedMimeType || 'audio/webm', DRILL_MAX_AUDIO_SECONDS);
  } catch (error) {
    if (!capture.fallback) throw error;
    console.warn('The recording could not be analysed; analysing the side capture instead:', error);
    return sendDrillAudio(capture.fallback, seconds, prompt, 'audio/wav', DRILL_MAX_AUDIO_SECONDS);
  }
}

// ---- processing steps ----

function drillProcessingSteps(listId) {
  var list = byId(listId);
  return list ? Array.prototype.slice.call(list.children) : [];
}

function resetProcessingSteps(listId) {
  drillProcessingSteps(listId).forEach(function (step) { step.classList.remove('active', 'complete'); });
}

// Each step is shown active for `stepMs`, the ones before it complete. The
// steps are a pacing aid while the learner waits, not real progress.
async function walkProcessingSteps(listId, stepMs) {
  var steps = drillProcessingSteps(listId);
  resetProcessingSteps(listId);
  for (var i = 0; i < steps.length; i += 1) {
    steps.forEach(function (step, index) {
      step.classList.toggle('complete', index < i);
      step.classList.toggle('active', index === i);
    });
    await sleep(stepMs);
  }
}

function completeLastProcessingStep(listId) {
  var steps = drillProcessingSteps(listId);
  steps.forEach(function (step, index) {
    if (index === steps.length - 1) {
      step.classList.remove('active');
      step.classList.add('complete');
    }
  });
}

// ---- tabs ----

function selectDrillTab(viewId, tabName) {
  var view = byId(viewId);
  if (!view) return;
  view.querySelectorAll('[data-drill-tab]').forEach(function (button) {
    var active = button.dataset.drillTab === tabName;
    button.classList.toggle('active', active);
    button.setAttribute('aria-selected', String(active));
    button.tabIndex = active ? 0 : -1;
  });
  view.querySelectorAll('[data-drill-panel]').forEach(function (panel) {
    panel.hidden = panel.dataset.drillPanel !== tabName;
  });
}

function bindDrillTabs(viewId) {
  var view = byId(viewId);
  if (!view) return;
  view.querySelectorAll('[data-drill-tab]').forEach(function (button) {
    bindOnce(button, 'click', function () { selectDrillTab(viewId, button.dataset.drillTab); });
  });
}

// The Easy/Medium/Hard tabs of a drill: `attribute` is the data attribute
// naming the level ("jamLevel" for data-jam-level). A click on a locked tab
// shows the lock hint and changes nothing.
function drillLevelTabs(attribute) {
  var selector = '[data-' + attribute.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }) + ']';
  return Array.prototype.slice.call(document.querySelectorAll(selector));
}

function bindDrillLevelTabs(featureKey, attribute, hintId, onChosen) {
  drillLevelTabs(attribute).forEach(function (tab) {
    bindOnce(tab, 'click', function () {
      var level = tab.dataset[attribute];
      if (!guardLevelTab(featureKey, level, hintId)) return;
      markActiveLevelTab(attribute, level);
      onChosen(level);
    });
  });
  repaintDrillLevelTabs(featureKey, attribute);
}

function markActiveLevelTab(attribute, level) {
  drillLevelTabs(attribute).forEach(function (tab) {
    var active = tab.dataset[attribute] === level;
    tab.classList.toggle('active', active);
    tab.setAttribute('aria-pressed', String(active));
  });
}

function repaintDrillLevelTabs(featureKey, attribute) {
  refreshLevelTabs(featureKey, drillLevelTabs(attribute), function (tab) { return tab.dataset[attribute]; });
}

// Stores one scored attempt: the feature's progress, the level statistics of
// the item, and the lock marks that may have changed with it.
function recordDrillAttempt(featureKey, level, itemId, score, levelAttribute) {
  recordFeatureProgress(featureKey, score);
  recordLevelResult(featureKey, level, itemId, score);
  repaintDrillLevelTabs(featureKey, levelAttribute);
}
