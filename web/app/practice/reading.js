// The reading test: the learner reads a passage aloud, the drill analyzer
// transcribes it, and this script aligns the transcript with the passage word
// by word, scores accuracy, fluency and pace, colours every passage word and
// feeds progress and the Easy/Medium/Hard locks.

var READING_STEP_MS = 700;
var READING_TARGET_WPM = 130;
var READING_NO_SPEECH_SECONDS = 3;
var READING_LABEL = 'Reading Test';
var READING_MIC_CONSTRAINTS = { echoCancellation: true, noiseSuppression: true, autoGainControl: true };
var READING_RESULT_TITLES = ['Great Reading! 📖', 'Good Effort! 👍', 'Keep Practicing! 💪'];
var READING_NO_SPEECH_TITLE = 'Microphone audio not detected. Check mic access 🎙️';
var READING_PARTIAL_TITLE = 'Partial speech captured. Read more of the passage 📖';
var READING_NO_SPEECH_TIP = 'No usable speech was captured. Check mic permission/input device, speak closer, and retry.';

var readingState = {
  difficulty: 'easy',
  passageIndex: 0,
  mediaStream: null,
  mediaRecorder: null,
  audioChunks: [],
  audioMimeType: 'audio/webm',
  pcmContext: null,
  pcmSource: null,
  pcmProcessor: null,
  pcmMuteGain: null,
  pcmChunks: [],
  pcmSampleRate: 16000,
  isRecording: false,
  recordingStartTime: null,
  lastRecordingSeconds: 0,
  audioContext: null,
  analyser: null,
  meterFrame: null,
  // Which recording the processing screen waits for (drillAttemptAwaited).
  attempt: 0
};

function readingPassages() {
  return READING_PASSAGES_DATA[readingState.difficulty] || READING_PASSAGES_DATA.easy;
}

function currentReadingPassage() {
  var passages = readingPassages();
  return passages[readingState.passageIndex] || passages[0] || '';
}

function countPassageWords(text) {
  var trimmed = String(text || '').trim();
  return trimmed ? trimmed.split(/\s+/).length : 0;
}

// Paragraphs of a passage, each as its words split at white space.
function passageParagraphs(text) {
  return String(text || '').split(/\n\s*\n/)
    .map(function (paragraph) { return paragraph.trim(); })
    .filter(Boolean)
    .map(function (paragraph) { return paragraph.split(/\s+/); });
}

// Passages keep their paragraphs on screen; a ten-minute story is hard to
// follow as one block.
function renderPassageText(elementId, text) {
  var holder = byId(elementId);
  if (!holder) return;
  var fragment = document.createDocumentFragment();
  passageParagraphs(text).forEach(function (words) {
    var paragraph = document.createElement('p');
    paragraph.textContent = words.join(' ');
    fragment.appendChild(paragraph);
  });
  holder.replaceChildren(fragment);
  holder.scrollTop = 0;
}

function updateReadingPassageDisplay() {
  var passages = readingPassages();
  var text = currentReadingPassage();
  renderPassageText('reading-passage-text', text);
  setText('reading-passage-counter', (readingState.passageIndex + 1) + '/' + passages.length);
  setText('reading-passage-words', countPassageWords(text) + ' words');
}

function moveReadingPassage(step) {
  var count = readingPassages().length;
  readingState.passageIndex = (readingState.passageIndex + step + count) % count;
  updateReadingPassageDisplay();
}

// ---- microphone ----

function stopReadingMic() {
  stopModuleMicrophone(readingState, 'reading-audio-meter');
}

async function initReadingMic() {
  var refusal = '';
  var stream = await startModuleMicrophone(readingState, {
    audio: READING_MIC_CONSTRAINTS,
    meterId: 'reading-audio-meter',
    healthId: 'reading-mic-health',
    refusalMessage: function (error) {
      refusal = buildMediaAccessErrorMessage(error, 'microphone');
      return refusal;
    }
  });
  if (!stream) alert(refusal);
  return stream;
}

// ---- recording ----

function setReadingRecordingControls(recording, status) {
  setText('reading-record-status', status);
  setElementHidden(byId('reading-recording-indicator'), !recording);
  var button = byId('reading-record-btn');
  if (button) {
    button.classList.toggle('recording', recording);
    button.setAttribute('aria-pressed', String(recording));
    button.setAttribute('aria-label', recording ? 'Stop recording' : 'Start recording');
  }
}

function showReadingRecordingView() {
  showView('readingRecording');
  renderPassageText('reading-recording-passage', currentReadingPassage());
  readingState.isRecording = false;
  readingState.recordingStartTime = null;
  readingState.lastRecordingSeconds = 0;
  setReadingRecordingControls(false, 'Tap to record');
}

function startReadingRecording() {
  showReadingRecordingView();
  setMicHealthMessage('reading-mic-health', 'Allow microphone and speak to verify audibility.');
  initReadingMic();
}

function toggleReadingRecording() {
  if (!readingState.mediaStream) {
    setMicHealthMessage('reading-mic-health', 'Microphone is not ready. Allow access and try again.', 'error');
    initReadingMic();
    return;
  }
  if (readingState.isRecording) {
    finishReadingRecording();
    return;
  }
  try {
    startDrillRecorder(readingState, readingState.mediaStream, processReadingRecording, { label: READING_LABEL });
  } catch (error) {
    console.error('Reading recorder could not start:', error);
    abandonModuleRecorder(readingState);
    setMicHealthMessage('reading-mic-health', 'Recording could not start. ' + ((error && error.message) || ''), 'error');
    return;
  }
  startPcmFallbackCapture(readingState, readingState.mediaStream, 'Reading');
  readingState.attempt += 1;
  readingState.isRecording = true;
  readingState.recordingStartTime = Date.now();
  setReadingRecordingControls(true, 'Tap to stop');
}

function finishReadingRecording() {
  readingState.isRecording = false;
  var started = readingState.recordingStartTime;
  readingState.lastRecordingSeconds = started == null ? 0 : Math.max(1, Math.round((Date.now() - started) / 1000));
  setReadingRecordingControls(false, 'Processing...');
  stopRecorder(readingState.mediaRecorder);
}

// Leaving the reading screens by any route while recording abandons the
// recording unanalysed and lets the microphone go.
function releaseReadingResources() {
  stopPcmFallbackCapture(readingState, false);
  releaseTapToRecordModule('reading', readingState, stopReadingMic, { recordingFlag: true });
}

function readingAttemptAwaited(attempt) {
  return drillAttemptAwaited(readingState, attempt, 'readingProcessing');
}

async function processReadingRecording() {
  var attempt = readingState.attempt;
  var passage = currentReadingPassage();
  var capture = enterDrillProcessing(readingState, 'readingProcessing', 'reading-processing-steps');
  stopReadingMic();
  var report = null;
  var seconds = readingState.lastRecordingSeconds || 0;
  try {
    if (!capture.blob) throw new Error(buildCaptureIssueMessage(READING_LABEL, capture.size));
    seconds = Math.max(1, seconds);
    await walkProcessingSteps('reading-processing-steps', READING_STEP_MS);
    completeLastProcessingStep('reading-processing-steps');
    report = await analyzeDrillCapture(capture, seconds, passage, readingState.audioMimeType);
  } catch (error) {
    console.error('Reading analysis failed:', error);
    var message = (error && error.message) || String(error);
    if (/could not capture clear audio/i.test(message) && readingAttemptAwaited(attempt)) alert(message);
    report = null;
    seconds = readingState.lastRecordingSeconds || 0;
  }
  // A learner who left meanwhile may already hold a new microphone for the
  // next attempt; only a result still awaited releases (again) and shows.
  if (!readingAttemptAwaited(attempt)) return;
  stopReadingMic();
  displayReadingResults(passage, report, seconds);
}

// ---- scoring ----

function readingMinimumWords(expectedCount) {
  return expectedCount <= 12 ? 2 : Math.max(3, Math.min(8, Math.round(0.15 * expectedCount)));
}

function scoreReadingAttempt(expectedText, report, durationSeconds) {
  var transcript = extractTranscriptText(report);
  var expected = tokenizeWords(expectedText);
  var spoken = tokenizeWords(transcript);
  var aligned = alignReadingWords(expected, spoken);
  var E = expected.length;
  var S = spoken.length;
  var duration = Number(durationSeconds) || 0;
  var minimumWords = readingMinimumWords(E);
  var coverage = E > 0 ? S / E : 0;
  var rawAccuracy = E > 0 ? ((aligned.correct + 0.5 * aligned.partial) / E) * 100 : 0;

  var scores = report && typeof report === 'object' && report.scores && typeof report.scores === 'object' ? report.scores : {};
  var reported = Number(scores.fluency);
  var fluency = typeof scores.fluency === 'number' && Number.isFinite(reported)
    ? clampPercent(Math.round(reported * Math.min(1, coverage + 0.15)))
    : clampPercent(Math.round(0.9 * rawAccuracy));
  var rate = duration > 0 ? (S / duration) * 60 : 0;
  var pace = S < minimumWords ? 0 : Math.max(0, Math.round(100 - 1.2 * Math.abs(rate - READING_TARGET_WPM)));
  var accuracy = clampPercent(Math.round(rawAccuracy));
  var overall = clampPercent(Math.round(0.5 * accuracy + 0.3 * fluency + 0.2 * pace));

  var noSpeech = !transcript || S === 0 || duration < READING_NO_SPEECH_SECONDS;
  if (noSpeech) {
    accuracy = 0;
    overall = 0;
  }
  return {
    overall: overall,
    accuracy: accuracy,
    fluency: fluency,
    pace: pace,
    noSpeech: noSpeech,
    partialSpeech: !noSpeech && S < minimumWords,
    spokenCount: S,
    statuses: aligned.statuses
  };
}

// One status per displayed word (the passage split at white space) from the
// statuses of its scoring words: all correct is correct, all missed (or none
// at all, as for a lone dash) is missed, anything mixed is partial.
function combineWordStatuses(statuses) {
  if (statuses.length === 0) return 'missed';
  if (statuses.every(function (status) { return status === 'correct'; })) return 'correct';
  if (statuses.every(function (status) { return status === 'missed'; })) return 'missed';
  return 'partial';
}

function displayedWordStatuses(expectedText, statuses) {
  var next = 0;
  return passageParagraphs(expectedText).map(function (words) {
    return words.map(function (word) {
      var count = tokenizeWords(word).length;
      var own = statuses.slice(next, next + count);
      next += count;
      return { word: word, status: combineWordStatuses(own) };
    });
  });
}

function readingResultTitle(result) {
  if (result.noSpeech) return READING_NO_SPEECH_TITLE;
  if (result.partialSpeech) return READING_PARTIAL_TITLE;
  return drillBandTitle(result.overall, READING_RESULT_TITLES);
}

function firstReportImprovement(report) {
  var list = report && Array.isArray(report.improvements) ? report.improvements : [];
  for (var i = 0; i < list.length; i += 1) {
    if (typeof list[i] === 'string' && list[i].trim()) return list[i];
  }
  return '';
}

function readingTipElement(text) {
  return drillElement('p', 'reading-grid-tip', text);
}

// Built from nodes rather than markup: a long story has well over a thousand
// cells, and nothing in them is markup.
function paintReadingWordGrid(expectedText, report, result) {
  var grid = byId('reading-word-grid');
  if (!grid) return;
  var fragment = document.createDocumentFragment();
  if (result.noSpeech) {
    fragment.appendChild(readingTipElement(firstReportImprovement(report) || (READING_NO_SPEECH_TIP + getDesktopMicPermissionHint())));
    grid.replaceChildren(fragment);
    return;
  }
  if (result.partialSpeech) {
    var noun = result.spokenCount === 1 ? 'word' : 'words';
    fragment.appendChild(readingTipElement('Only ' + result.spokenCount + ' ' + noun + ' detected. Read more of the passage for full scoring.'));
  }
  displayedWordStatuses(expectedText, result.statuses).forEach(function (words) {
    var paragraph = drillElement('p', 'reading-grid-paragraph');
    words.forEach(function (entry) {
      var cell = drillElement('span', 'reading-word ' + entry.status, entry.word);
      paragraph.appendChild(cell);
      paragraph.appendChild(document.createTextNode(' '));
    });
    fragment.appendChild(paragraph);
  });
  grid.replaceChildren(fragment);
}

function displayReadingResults(expectedText, report, durationSeconds) {
  showView('readingResults');
  var result = scoreReadingAttempt(expectedText, report, durationSeconds);
  setText('reading-score-value', String(result.overall));
  paintDrillRing('reading-score-ring', result.overall);
  setText('reading-result-title', readingResultTitle(result));
  setText('reading-accuracy-score', String(result.accuracy));
  setText('reading-fluency-score', String(result.fluency));
  setText('reading-pace-score', String(result.pace));
  paintReadingWordGrid(expectedText, report, result);
  recordDrillAttempt('reading', readingState.difficulty, 'p' + readingState.passageIndex, result.overall, 'readingDiff');
}

// ---- wiring ----

function leaveReadingTo(viewName) {
  releaseReadingResources();
  showView(viewName);
}

function bindReadingControls() {
  bindDrillLevelTabs('reading', 'readingDiff', 'reading-level-hint', function (difficulty) {
    readingState.difficulty = difficulty;
    readingState.passageIndex = 0;
    updateReadingPassageDisplay();
  });
  bindOnce(byId('reading-prev-passage'), 'click', function () { moveReadingPassage(-1); });
  bindOnce(byId('reading-next-passage'), 'click', function () { moveReadingPassage(1); });
  bindOnce(byId('reading-play-passage'), 'click', function () { playTTS(currentReadingPassage()); });
  bindOnce(byId('reading-start-btn'), 'click', startReadingRecording);
  bindOnce(byId('reading-record-btn'), 'click', toggleReadingRecording);
  bindOnce(byId('reading-recording-back'), 'click', function () { leaveReadingTo('readingSetup'); });
  bindOnce(byId('retry-reading-btn'), 'click', function () {
    showReadingRecordingView();
    initReadingMic();
  });
  bindOnce(byId('different-passage-btn'), 'click', function () { showView('readingSetup'); });
  bindOnce(byId('reading-setup-home'), 'click', function () { leaveReadingTo('home'); });
  bindOnce(byId('reading-results-home'), 'click', function () { leaveReadingTo('home'); });
  updateReadingPassageDisplay();
}

registerModule({
  key: 'reading',
  label: READING_LABEL,
  editions: ['school', 'college'],
  views: {
    readingSetup: { section: 'reading-setup-view', back: 'home' },
    readingRecording: { section: 'reading-recording-view', back: 'readingSetup' },
    readingProcessing: { section: 'reading-processing-view', back: 'readingSetup' },
    readingResults: { section: 'reading-results-view', back: 'readingSetup' }
  },
  card: { id: 'goto-reading', logo: 'Reading Test', opens: 'readingSetup', onOpen: updateReadingPassageDisplay },
  bind: bindReadingControls,
  release: releaseReadingResources
});
