// Just A Minute: the learner speaks on a topic until the countdown ends. The
// drill analyzer transcribes and paces the recording; this script then
// applies its own penalties for short, sparse or slow speech, shows the
// result and feeds progress and the Easy/Medium/Hard locks.

var JAM_LEVEL_SECONDS = { easy: 30, medium: 60, hard: 90 };

// Below this many seconds an attempt counts as cut short. Each level leaves a
// margin under its full length, so an attempt that runs its whole countdown
// is never penalised and Easy attempts can open Medium.
var JAM_SHORT_SPEECH = {
  easy: { seconds: 25, aim: '25-30' },
  medium: { seconds: 50, aim: '50-60' },
  hard: { seconds: 75, aim: '75-90' }
};
var JAM_MIN_WORDS = 10;
var JAM_SLOW_RATE_WPM = 80;
var JAM_STEP_MS = 600;
var JAM_LABEL = 'JAM';
// The countdown looks at the clock this often, so the answer ends within this
// long of its time.
var JAM_CLOCK_STEP_MS = 250;
var JAM_MIC_HEALTH_PROMPT = 'Run mic test and speak to verify audibility.';
var JAM_MIC_DENIED_ALERT = 'Could not access microphone. Please check permissions.';
var JAM_MINIMAL_SPEECH = 'Minimal or no speech detected. Speak clearly into the microphone.';
var JAM_RESULT_TITLES = ['Excellent! 🌟', 'Good Job! 👍', 'Keep Practicing! 💪'];

var jamState = {
  level: 'easy',
  topicIndex: 0,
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
  timerInterval: null,
  secondsLeft: 60,
  // When the answer's time is up, on the page's clock: a busy page runs its
  // countdown ticks late, and counting them would let the answer run long.
  endsAt: 0,
  audioContext: null,
  analyser: null,
  meterFrame: null,
  micCheckStream: null,
  micCheckAudioContext: null,
  micCheckAnalyser: null,
  micCheckFrame: null,
  // Which recording the processing screen waits for (drillAttemptAwaited).
  attempt: 0
};

function jamDurationSeconds() {
  return Object.prototype.hasOwnProperty.call(JAM_LEVEL_SECONDS, jamState.level) ? JAM_LEVEL_SECONDS[jamState.level] : 60;
}

function jamTopic() {
  return JAM_TOPICS[jamState.topicIndex] || JAM_TOPICS[0];
}

function updateJamTopicDisplay() {
  setText('jam-topic-text', jamTopic());
  setText('jam-topic-counter', (jamState.topicIndex + 1) + '/' + JAM_TOPICS.length);
}

function moveJamTopic(step) {
  var count = JAM_TOPICS.length;
  jamState.topicIndex = (jamState.topicIndex + step + count) % count;
  updateJamTopicDisplay();
}

// ---- microphone check ----

function setJamMicCheckLabel() {
  setText('jam-mic-check-btn', jamState.micCheckStream ? 'Stop Mic Test' : 'Start Mic Test');
}

function stopJamMicCheck() {
  cancelFrameSafe(jamState.micCheckFrame);
  jamState.micCheckFrame = null;
  stopStreamTracks(jamState.micCheckStream);
  jamState.micCheckStream = null;
  closeAudioContextSafe(jamState.micCheckAudioContext);
  jamState.micCheckAudioContext = null;
  jamState.micCheckAnalyser = null;
  setMeterWidth('jam-mic-check-meter', 0);
  setText('jam-mic-check-btn', 'Start Mic Test');
}

async function toggleJamMicCheck() {
  if (jamState.micCheckStream) {
    stopJamMicCheck();
    setMicHealthMessage('jam-mic-health', 'Mic test stopped. You can run it again anytime.');
    return;
  }
  var button = byId('jam-mic-check-btn');
  if (button) {
    button.disabled = true;
    button.textContent = 'Starting...';
  }
  try {
    var stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    jamState.micCheckStream = stream;
    var meter = {};
    attachLevelMeter(meter, stream, {
      fullScale: PRACTICE_METER_FULL_SCALE,
      isLive: function () { return jamState.micCheckStream === stream; },
      onFrame: function (level) {
        setMeterWidth('jam-mic-check-meter', level);
        updateMicHealthFromLevel('jam-mic-health', level);
      },
      setFrame: function (frameId) { jamState.micCheckFrame = frameId; }
    });
    jamState.micCheckAudioContext = meter.audioContext || null;
    jamState.micCheckAnalyser = meter.analyser || null;
    setMicHealthMessage('jam-mic-health', 'Speak now. Meter should move when your voice is captured.');
  } catch (error) {
    console.error('JAM mic test failed:', error);
    setMicHealthMessage('jam-mic-health', 'Microphone access failed. Check permissions and system input device.', 'error');
    stopJamMicCheck();
  } finally {
    if (button) button.disabled = false;
    setJamMicCheckLabel();
  }
}

// ---- recording ----

function paintJamCountdown() {
  var total = jamDurationSeconds();
  setText('jam-timer-text', String(jamState.secondsLeft));
  var ring = byId('jam-timer-ring');
  if (ring) {
    ring.style.strokeDasharray = String(DRILL_RING_LENGTH);
    ring.style.strokeDashoffset = String(DRILL_RING_LENGTH * (total - jamState.secondsLeft) / total);
  }
}

function jamIsRecording() {
  return Boolean(jamState.mediaRecorder) && jamState.mediaRecorder.state === 'recording';
}

async function startJamRecording() {
  if (jamIsRecording()) return;
  stopJamMicCheck();
  try {
    var stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    jamState.mediaStream = stream;
    jamState.audioChunks = [];
    startPcmFallbackCapture(jamState, stream, JAM_LABEL);
    startDrillRecorder(jamState, stream, processJamRecording, { label: JAM_LABEL });
    jamState.attempt += 1;
    showView('jamRecording');
    setText('jam-recording-topic', jamTopic());
    startModuleLevelMeter(jamState, { meterId: 'jam-audio-meter', keepRunning: jamIsRecording });
    jamState.secondsLeft = jamDurationSeconds();
    jamState.endsAt = Date.now() + jamState.secondsLeft * 1000;
    paintJamCountdown();
    jamState.timerInterval = setInterval(tickJamCountdown, JAM_CLOCK_STEP_MS);
  } catch (error) {
    console.error('JAM recording could not start:', error);
    releaseJamResources();
    if (state.currentView !== 'jamSetup') showView('jamSetup');
    alert(JAM_MIC_DENIED_ALERT);
  }
}

function tickJamCountdown() {
  var secondsLeft = Math.max(0, Math.ceil((jamState.endsAt - Date.now()) / 1000));
  if (secondsLeft !== jamState.secondsLeft) {
    jamState.secondsLeft = secondsLeft;
    paintJamCountdown();
  }
  if (secondsLeft <= 0) stopJamRecording();
}

function stopJamRecording() {
  clearModuleTimer(jamState, 'timerInterval');
  if (stopRecorder(jamState.mediaRecorder)) return;
  releaseJamRecording();
}

// The stream, side capture and recording meter; the recorder is left alone
// (it has either delivered its last piece or been abandoned already).
function releaseJamRecording() {
  stopPcmFallbackCapture(jamState, false);
  stopModuleMicrophone(jamState, 'jam-audio-meter');
}

// What leaving a JAM screen through the shell releases: the mic check, the
// countdown, the meter, the recorder (its stop handler detached first, so an
// abandoned recording is never analysed), the stream and the audio context.
function releaseJamResources() {
  stopJamMicCheck();
  clearModuleTimer(jamState, 'timerInterval');
  cancelFrameSafe(jamState.meterFrame);
  jamState.meterFrame = null;
  abandonModuleRecorder(jamState);
  releaseJamRecording();
}

function jamElapsedSeconds() {
  return Math.max(0, jamDurationSeconds() - jamState.secondsLeft);
}

function jamZeroReport(captureMessage) {
  return {
    overall_score: 0,
    scores: { fluency: 0, vocal_stability: 0, clarity_structure: 0 },
    strengths: [],
    improvements: [captureMessage]
  };
}

async function processJamRecording() {
  var attempt = jamState.attempt;
  var elapsed = jamElapsedSeconds();
  var capture = enterDrillProcessing(jamState, 'jamProcessing', 'jam-processing-steps');
  releaseJamRecording();
  var report = null;
  try {
    if (!capture.blob) {
      report = jamZeroReport(buildCaptureIssueMessage(JAM_LABEL, capture.size));
    } else {
      await walkProcessingSteps('jam-processing-steps', JAM_STEP_MS);
      report = await analyzeDrillCapture(capture, Math.max(1, elapsed), jamTopic(), jamState.audioMimeType);
      completeLastProcessingStep('jam-processing-steps');
    }
  } catch (error) {
    console.error('JAM analysis failed:', error);
    report = null;
  }
  // A learner who left meanwhile may already hold a new microphone for the
  // next attempt; only a result still awaited releases (again) and shows.
  if (!drillAttemptAwaited(jamState, attempt, 'jamProcessing')) return;
  releaseJamRecording();
  displayJamResults(report, elapsed);
}

// ---- scoring ----

function roundedReportScore(value) {
  var number = Number(value);
  return Number.isFinite(number) ? Math.round(number) : 0;
}

function countWords(text) {
  var trimmed = String(text || '').trim();
  return trimmed ? trimmed.split(/\s+/).length : 0;
}

function jamShortSpeechRule(level) {
  return JAM_SHORT_SPEECH[level] || JAM_SHORT_SPEECH.medium;
}

// The analyzer's scores with this drill's own penalties; `elapsed` is the
// whole seconds spoken, `level` the level the attempt was made on.
function scoreJamAttempt(report, elapsed, level) {
  var data = report && typeof report === 'object' ? report : {};
  var scores = data.scores && typeof data.scores === 'object' ? data.scores : {};
  var transcript = extractTranscriptText(report);
  var words = countWords(transcript);
  var rate = elapsed > 0 ? (words / elapsed) * 60 : 0;
  var values = {
    overall: roundedReportScore(data.overall_score),
    fluency: roundedReportScore(scores.fluency),
    vocal: roundedReportScore(scores.vocal_stability),
    content: roundedReportScore(scores.clarity_structure)
  };
  var strengths = Array.isArray(data.strengths) ? data.strengths.slice() : [];
  var improvements = Array.isArray(data.improvements) ? data.improvements.slice() : [];

  var short = jamShortSpeechRule(level);
  if (elapsed < short.seconds) {
    values.overall = Math.max(10, values.overall - 40);
    values.fluency = Math.max(10, values.fluency - 30);
    values.vocal = Math.max(10, values.vocal - 20);
    values.content = Math.max(10, values.content - 40);
    improvements.unshift('You spoke for only ' + elapsed + 's. Aim for ' + short.aim + ' seconds.');
  }
  if (words < JAM_MIN_WORDS) {
    values = { overall: 0, fluency: 0, vocal: 0, content: 0 };
    improvements.unshift(JAM_MINIMAL_SPEECH);
  } else if (rate < JAM_SLOW_RATE_WPM) {
    values.overall = Math.max(10, values.overall - 20);
    improvements.unshift('Speaking rate (' + Math.round(rate) + ' WPM) is too slow. Aim for ~120 WPM.');
  }
  return {
    score: Math.round(values.overall),
    fluency: values.fluency,
    vocal: values.vocal,
    content: values.content,
    transcript: transcript,
    words: words,
    rate: Math.round(rate),
    strengths: strengths,
    improvements: improvements
  };
}

function fillJamList(listId, items) {
  var list = byId(listId);
  if (!list) return;
  list.innerHTML = items.map(function (text) { return '<li>' + escapeHtml(text) + '</li>'; }).join('');
}

function displayJamResults(report, elapsed) {
  showView('jamResults');
  var seconds = elapsed === undefined ? jamElapsedSeconds() : elapsed;
  var result = scoreJamAttempt(report, seconds, jamState.level);

  setText('jam-score-value', String(result.score));
  paintDrillRing('jam-score-ring', result.score);
  setText('jam-result-title', drillBandTitle(result.score, JAM_RESULT_TITLES));
  setText('jam-fluency-score', String(result.fluency));
  setText('jam-vocal-score', String(result.vocal));
  setText('jam-content-score', String(result.content));

  var transcript = byId('jam-transcript-text');
  if (transcript) {
    transcript.textContent = result.transcript || 'No transcript available. Make sure you speak clearly during the recording.';
    transcript.classList.toggle('is-empty', !result.transcript);
  }
  setText('jam-transcript-stats', result.transcript ? result.words + ' words (' + result.rate + ' WPM)' : '0 words');

  fillJamList('jam-strengths-list', result.strengths.length ? result.strengths : ['No specific strengths recorded for this duration.']);
  fillJamList('jam-improvements-list', result.improvements);
  selectDrillTab('jam-results-view', 'overview');

  recordDrillAttempt('jam', jamState.level, 'topic_' + jamState.topicIndex, result.score, 'jamLevel');
}

// ---- wiring ----

function openJamSetup() {
  stopJamMicCheck();
  updateJamTopicDisplay();
  setMicHealthMessage('jam-mic-health', JAM_MIC_HEALTH_PROMPT);
}

function bindJamControls() {
  bindDrillLevelTabs('jam', 'jamLevel', 'jam-level-hint', function (level) { jamState.level = level; });
  bindOnce(byId('jam-prev-topic'), 'click', function () { moveJamTopic(-1); });
  bindOnce(byId('jam-next-topic'), 'click', function () { moveJamTopic(1); });
  bindOnce(byId('jam-play-topic'), 'click', function () { playTTS(jamTopic()); });
  bindOnce(byId('jam-mic-check-btn'), 'click', function () { toggleJamMicCheck(); });
  bindOnce(byId('jam-start-btn'), 'click', function () { startJamRecording(); });
  bindOnce(byId('jam-stop-btn'), 'click', stopJamRecording);
  bindOnce(byId('jam-retake-btn'), 'click', function () {
    showView('jamSetup');
    updateJamTopicDisplay();
  });
  bindOnce(byId('jam-new-topic-btn'), 'click', function () {
    moveJamTopic(1);
    showView('jamSetup');
  });
  bindOnce(byId('jam-setup-home'), 'click', function () {
    stopJamMicCheck();
    showView('home');
  });
  bindOnce(byId('jam-results-home'), 'click', function () { showView('home'); });
  bindDrillTabs('jam-results-view');
  updateJamTopicDisplay();
}

registerModule({
  key: 'jam',
  label: JAM_LABEL,
  editions: ['school'],
  views: {
    jamSetup: { section: 'jam-setup-view', back: 'home' },
    jamRecording: { section: 'jam-recording-view', back: 'jamSetup' },
    jamProcessing: { section: 'jam-processing-view', back: 'jamSetup' },
    jamResults: { section: 'jam-results-view', back: 'jamSetup' }
  },
  card: { id: 'goto-jam', logo: 'JAM', opens: 'jamSetup', onOpen: openJamSetup },
  bind: bindJamControls,
  release: releaseJamResources
});
