// The mock interview session: choosing a question, level and answer length,
// the countdown, and the camera recording with its automatic stop. The
// analysis of a recorded answer is interview-analysis.js; the report,
// interview-report.js; leaving a running answer, interview-leaving.js.
//
// The camera stream itself belongs to capture.js (initCamera / stopCamera);
// this file only records from it while an answer is running.

var PROMPTS = [
  { category: 'Self Introduction', question: 'Tell me about yourself and what motivates you in your career.' },
  { category: 'Self Introduction', question: 'Describe your educational background and your career goals for the next 5 years.' },
  { category: 'Self Introduction', question: 'What are your key skills and how have you developed them?' },
  { category: 'Behavioral', question: 'Describe a challenging problem you faced and how you solved it.' },
  { category: 'Behavioral', question: 'Tell me about a time when you worked effectively as part of a team.' },
  { category: 'Behavioral', question: 'Describe a situation where you had to lead others or take initiative.' },
  { category: 'Opinion', question: 'How do you think artificial intelligence will change the way we work?' },
  { category: 'Opinion', question: 'What is your view on remote work vs office work?' },
  { category: 'Opinion', question: "What is the most important skill for success in today's world?" },
  { category: 'Impromptu', question: 'Talk about a book or movie that influenced you and why.' },
  { category: 'Impromptu', question: 'If you could travel anywhere in the world, where would you go and why?' },
  { category: 'Impromptu', question: 'What is the most important life lesson you have learned so far?' }
];

// The key is what the analysis receives; the label is what the learner reads.
// They are deliberately offset: `newbie` reads "Learner", `learner` reads
// "Intermediate".
var LEVELS = [
  { key: 'simple', label: 'Simple', description: 'Relaxed scoring. Focus on speaking with confidence.' },
  { key: 'newbie', label: 'Learner', description: 'Gentle scoring with supportive feedback.' },
  { key: 'learner', label: 'Intermediate', description: 'Balanced scoring for interview preparation.' },
  { key: 'professional', label: 'Professional', description: 'Strict scoring, as in a real interview.' }
];

var ANSWER_LENGTHS = [
  { seconds: 30, label: '30 s' },
  { seconds: 45, label: '45 s' },
  { seconds: 60, label: '1 min' },
  { seconds: 90, label: '1.5 min' },
  { seconds: 120, label: '2 min' }
];

var INTERVIEW_MODULE_LABEL = 'Mock Interview';
var COUNTDOWN_START = 3;
var COUNTDOWN_STEP_MS = 1000;
var VIDEO_PIECE_INTERVAL_MS = 1000;
var LAST_PIECE_WAIT_MS = 500;
// Some engines deliver the recorder's final piece well after stop(); waiting
// this long at most keeps a slow engine from losing the end of an answer.
var RECORDER_STOP_WAIT_LIMIT_MS = 3000;
var NO_CAMERA_MESSAGE = 'The camera and microphone are not on yet. Allow access to both, then press Start interview again.';

// The answer being counted down or recorded. Every timer keeps a reference to
// the answer that started it and does nothing once another answer (or none)
// is current, so a stale timer can never stop a later answer. The answer
// also keeps what it was given (question, level, length, learner), so its
// analysis and report never read choices made after it.
var interviewAnswer = null;

function formatClock(totalSeconds) {
  var seconds = Math.max(0, Math.floor(Number(totalSeconds) || 0));
  var minutes = Math.floor(seconds / 60);
  return String(minutes).padStart(2, '0') + ':' + String(seconds % 60).padStart(2, '0');
}

function levelByKey(key) {
  return LEVELS.find(function (level) { return level.key === key; }) || null;
}

function currentPrompt() {
  return PROMPTS[state.promptIndex] || PROMPTS[0];
}

// ---- choices ----

function selectLevel(levelKey) {
  var level = levelByKey(levelKey);
  if (!level) return;
  state.level = level.key;
  document.querySelectorAll('#setup-view [data-level]').forEach(function (button) {
    var active = button.dataset.level === level.key;
    button.classList.toggle('active', active);
    button.setAttribute('aria-pressed', String(active));
  });
  setText('level-desc', level.description);
}

function selectDuration(seconds) {
  var length = ANSWER_LENGTHS.find(function (entry) { return entry.seconds === Number(seconds); });
  if (!length) return;
  state.duration = length.seconds;
  document.querySelectorAll('#setup-view [data-duration]').forEach(function (button) {
    var active = Number(button.dataset.duration) === length.seconds;
    button.classList.toggle('active', active);
    button.setAttribute('aria-pressed', String(active));
  });
}

function changePrompt(step) {
  var count = PROMPTS.length;
  var index = Number(state.promptIndex) || 0;
  state.promptIndex = ((index + Number(step)) % count + count) % count;
  updatePromptDisplay();
}

function updatePromptDisplay() {
  var prompt = currentPrompt();
  setText('prompt-text', prompt.question);
  setText('prompt-category', prompt.category);
  setText('prompt-counter', (PROMPTS.indexOf(prompt) + 1) + ' of ' + PROMPTS.length);
}

function setStartStatus(message) {
  setText('start-status', message || '');
}

// ---- countdown and recording ----

function sessionStreamIsLive(stream) {
  if (!stream || typeof stream.getTracks !== 'function') return false;
  return stream.getTracks().some(function (track) { return track.readyState !== 'ended'; });
}

function isCurrentAnswer(answer) {
  return Boolean(answer) && interviewAnswer === answer;
}

function setStopButtonEnabled(enabled) {
  var button = byId('stop-btn');
  if (button) button.disabled = !enabled;
}

function prepareRecordingView() {
  setText('recording-prompt-text', currentPrompt().question);
  var video = byId('recording-video');
  if (video) {
    video.muted = true;
    video.srcObject = state.mediaStream;
  }
  setText('rec-timer', '00:00');
  setText('rec-limit', ' / ' + formatClock(state.duration));
  setStopButtonEnabled(false);
}

function newInterviewAnswer() {
  var prompt = currentPrompt();
  return {
    recording: false,
    countdownTimer: null,
    autoStopTimer: null,
    clockTimer: null,
    recorder: null,
    question: prompt.question,
    category: prompt.category,
    level: state.level,
    duration: state.duration,
    learnerId: learnerStorageId(''),
    startedAt: null,
    // What this answer recorded, and nothing of any other answer: its own
    // video pieces and its own raw side capture of the voice.
    pieces: [],
    mimeType: 'video/webm',
    sideCapture: {}
  };
}

function startCountdown() {
  if (!sessionStreamIsLive(state.mediaStream)) {
    setStartStatus(NO_CAMERA_MESSAGE);
    return;
  }
  setStartStatus('');
  var answer = newInterviewAnswer();
  interviewAnswer = answer;
  showView('recording');
  prepareRecordingView();
  var overlay = byId('countdown');
  var remaining = COUNTDOWN_START;

  function tick() {
    if (!isCurrentAnswer(answer) || state.currentView !== 'recording') {
      if (overlay) overlay.classList.remove('active');
      return;
    }
    if (remaining === 0) {
      answer.countdownTimer = null;
      if (overlay) {
        overlay.classList.remove('active');
        overlay.textContent = '';
      }
      startRecording();
      return;
    }
    if (overlay) {
      overlay.textContent = String(remaining);
      overlay.classList.add('active');
    }
    remaining -= 1;
    answer.countdownTimer = setTimeout(tick, COUNTDOWN_STEP_MS);
  }
  tick();
}

// A recorder that cannot be created does not end the answer: the raw side
// capture still records the voice, and the analysis falls back to it.
function createSessionRecorder(stream) {
  try {
    return createBestEffortMediaRecorder(stream, 'video');
  } catch (error) {
    console.error('Video recorder could not start:', error);
    return null;
  }
}

function startRecording() {
  var answer = interviewAnswer;
  if (!answer || answer.recording) return;
  var stream = state.mediaStream;
  startPcmFallbackCapture(answer.sideCapture, stream, INTERVIEW_MODULE_LABEL);
  var created = createSessionRecorder(stream);
  state.mediaRecorder = created ? created.recorder : null;
  answer.mimeType = (created && created.mimeType) || 'video/webm';
  answer.recorder = state.mediaRecorder;
  if (answer.recorder) {
    answer.recorder.ondataavailable = function (event) {
      if (event.data && event.data.size > 0) answer.pieces.push(event.data);
    };
    try {
      startRecorder(answer.recorder, INTERVIEW_MODULE_LABEL, VIDEO_PIECE_INTERVAL_MS);
    } catch (error) {
      console.error('Video recorder could not start:', error);
    }
  }
  answer.recording = true;
  // Read from the one clock every timer of the answer uses.
  answer.startedAt = new Date(Date.now());
  setStopButtonEnabled(true);
  showRecordingClock(answer);
  answer.clockTimer = setInterval(function () { showRecordingClock(answer); }, 1000);
  answer.autoStopTimer = setTimeout(function () {
    if (isCurrentAnswer(answer) && answer.recording) stopRecording();
  }, answer.duration * 1000);
}

function showRecordingClock(answer) {
  setText('rec-timer', formatClock((Date.now() - answer.startedAt.getTime()) / 1000));
}

function clearAnswerTimers(answer) {
  if (!answer) return;
  clearTimeout(answer.countdownTimer);
  clearTimeout(answer.autoStopTimer);
  clearInterval(answer.clockTimer);
  answer.countdownTimer = null;
  answer.autoStopTimer = null;
  answer.clockTimer = null;
}

// Resolves when the recorder has handed over its last piece, or after the
// wait limit on an engine that never says so.
function recorderFinished(recorder) {
  if (!recorder || recorder.state === 'inactive') return Promise.resolve();
  return new Promise(function (resolve) {
    var limit = setTimeout(resolve, RECORDER_STOP_WAIT_LIMIT_MS);
    recorder.addEventListener('stop', function () {
      clearTimeout(limit);
      resolve();
    }, { once: true });
  });
}

function abandonAnswer(answer) {
  answer.recording = false;
  clearAnswerTimers(answer);
  if (answer.recorder) answer.recorder.ondataavailable = null;
  stopRecorder(answer.recorder);
  stopPcmFallbackCapture(answer.sideCapture, false);
  answer.pieces = [];
  if (isCurrentAnswer(answer)) interviewAnswer = null;
}

async function stopRecording() {
  var answer = interviewAnswer;
  if (!answer || !answer.recording) return;
  answer.recording = false;
  setStopButtonEnabled(false);
  clearAnswerTimers(answer);
  var finished = recorderFinished(answer.recorder);
  stopRecorder(answer.recorder);
  await Promise.all([sleep(LAST_PIECE_WAIT_MS), finished]);
  if (!isCurrentAnswer(answer) || state.currentView !== 'recording') {
    abandonAnswer(answer);
    return;
  }
  showView('processing');
  await processRecording();
}

// ---- wiring ----

function bindSessionControls() {
  document.querySelectorAll('#setup-view [data-level]').forEach(function (button) {
    bindOnce(button, 'click', function () { selectLevel(button.dataset.level); });
  });
  document.querySelectorAll('#setup-view [data-duration]').forEach(function (button) {
    bindOnce(button, 'click', function () { selectDuration(Number(button.dataset.duration)); });
  });
  bindOnce(byId('prev-prompt'), 'click', function () { changePrompt(-1); });
  bindOnce(byId('next-prompt'), 'click', function () { changePrompt(1); });
  bindOnce(byId('start-btn'), 'click', startCountdown);
  bindOnce(byId('stop-btn'), 'click', function () { stopRecording(); });
  bindOnce(byId('retake-btn'), 'click', function () { showView('setup'); });
  bindOnce(byId('back-from-interview'), 'click', function () {
    setStartStatus('');
    stopCamera();
    showView('home');
  });
  // A camera that comes on after a refused start makes the start hint stale.
  bindOnce(byId('camera-preview'), 'loadedmetadata', function () { setStartStatus(''); });
  bindReportTabs();
}

registerModule({
  key: 'mock_interview',
  label: INTERVIEW_MODULE_LABEL,
  editions: ['college'],
  views: {
    setup: { section: 'setup-view', back: 'home' },
    recording: { section: 'recording-view', back: 'setup' },
    processing: { section: 'processing-view', back: 'setup' },
    results: { section: 'results-view', back: 'setup' }
  },
  card: { id: 'goto-mock', logo: 'Mock Interview', opens: 'setup', onOpen: function () { initCamera(); } },
  bind: function () {
    bindSessionControls();
    bindVideoUploadControls();
    updatePromptDisplay();
  },
  release: function () { stopCamera(); }
});
