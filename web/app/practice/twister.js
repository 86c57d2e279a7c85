// The tongue twister lab: a twister from one of three lists, recorded five
// times; when the fifth attempt is saved all five are transcribed one after
// another and scored (twister-report.js).

var TWISTER_TOTAL_ATTEMPTS = 5;
var TWISTER_LABEL = 'Tongue Twister';
var TWISTER_MIC_REFUSED = 'Microphone access denied. Check permissions/device.';

var twisterState = {
  currentDifficulty: 'easy',
  currentTwister: null,
  attempts: [],
  currentAttempt: 1,
  totalAttempts: TWISTER_TOTAL_ATTEMPTS,
  mediaStream: null,
  mediaRecorder: null,
  audioChunks: [],
  audioMimeType: 'audio/webm',
  isRecording: false,
  attemptStartTime: null,
  currentAttemptDurationSeconds: 0,
  audioContext: null,
  analyser: null,
  meterFrame: null,
  isProcessing: false,
  // Changes whenever the learner leaves: a scoring run that sees it change
  // stops, showing and recording nothing.
  runId: 0
};

function twistersOf(difficulty) {
  var lists = typeof TONGUE_TWISTERS === 'object' && TONGUE_TWISTERS ? TONGUE_TWISTERS : {};
  return Array.isArray(lists[difficulty]) ? lists[difficulty] : [];
}

function findTwister(id) {
  var all = ['easy', 'medium', 'hard'].reduce(function (list, difficulty) { return list.concat(twistersOf(difficulty)); }, []);
  return all.find(function (twister) { return twister.id === id; }) || null;
}

function populateTwisterList() {
  var list = byId('twister-list');
  if (!list) return;
  list.replaceChildren.apply(list, twistersOf(twisterState.currentDifficulty).map(function (twister) {
    var item = drillButton('twister-item');
    item.dataset.twisterId = twister.id;
    var text = drillElement('span', 'twister-item-text', '“' + twister.text + '”');
    var chips = drillElement('span', 'twister-focus-chips');
    (twister.focus || []).forEach(function (label) {
      var chip = drillElement('span', 'twister-focus-chip', label);
      chips.appendChild(chip);
    });
    item.append(text, chips);
    item.addEventListener('click', function () { selectTwister(twister.id); });
    return item;
  }));
}

function resetTwisterState(clearTwister) {
  twisterState.attempts = [];
  twisterState.currentAttempt = 1;
  twisterState.isRecording = false;
  twisterState.attemptStartTime = null;
  twisterState.currentAttemptDurationSeconds = 0;
  if (clearTwister !== false) twisterState.currentTwister = null;
}

function updateTwisterDisplay() {
  var twister = twisterState.currentTwister;
  setText('twister-text', twister ? twister.text : '');
  setText('twister-focus', 'Focus: ' + (twister ? (twister.focus || []).join(', ') : ''));
  setText('twister-attempt-label', 'Attempt ' + twisterState.currentAttempt + ' of ' + TWISTER_TOTAL_ATTEMPTS);
  var dots = byId('twister-attempt-dots');
  if (!dots) return;
  var marks = [];
  for (var n = 1; n <= TWISTER_TOTAL_ATTEMPTS; n += 1) {
    var dot = drillElement('span', 'twister-dot' + (n < twisterState.currentAttempt ? ' completed' : n === twisterState.currentAttempt ? ' current' : ''));
    marks.push(dot);
  }
  dots.replaceChildren.apply(dots, marks);
}

function selectTwister(id) {
  var twister = findTwister(id);
  if (!twister) return;
  twisterState.runId += 1;
  resetTwisterState(true);
  twisterState.currentTwister = twister;
  updateTwisterDisplay();
  setTwisterRecordingControls(false, 'Tap to record');
  showView('twisterPractice');
  initTwisterMic();
}

// ---- microphone ----

function setTwisterMicStatus(text, tone) {
  var status = byId('twister-mic-status');
  if (!status) return;
  status.textContent = text;
  status.classList.toggle('ready', tone === 'ready');
  status.classList.toggle('error', tone === 'error');
}

function stopTwisterMic() {
  stopModuleMicrophone(twisterState, 'twister-audio-meter');
}

async function initTwisterMic() {
  var stream = await startModuleMicrophone(twisterState, {
    audio: true,
    meterId: 'twister-audio-meter',
    healthId: 'twister-mic-health',
    refusalMessage: TWISTER_MIC_REFUSED
  });
  if (stream) setTwisterMicStatus('Microphone ready', 'ready');
  else setTwisterMicStatus('Microphone access denied', 'error');
  return stream;
}

// ---- recording ----

function setTwisterRecordingControls(recording, status) {
  setText('twister-status', status);
  setElementHidden(byId('twister-recording-indicator'), !recording);
  var button = byId('twister-record-btn');
  if (button) {
    button.classList.toggle('recording', recording);
    button.setAttribute('aria-pressed', String(recording));
    button.setAttribute('aria-label', recording ? 'Stop recording' : 'Start recording');
  }
}

async function startTwisterRecording() {
  if (twisterState.isProcessing || !twisterState.currentTwister) return;
  if (!twisterState.mediaStream) {
    await initTwisterMic();
    if (!twisterState.mediaStream) {
      alert('Please allow microphone access first.');
      return;
    }
  }
  if (twisterState.isRecording) {
    var started = twisterState.attemptStartTime;
    twisterState.currentAttemptDurationSeconds = started == null ? 0 : Math.max(1, Math.round((Date.now() - started) / 1000));
    stopRecorder(twisterState.mediaRecorder);
    return;
  }
  try {
    startDrillRecorder(twisterState, twisterState.mediaStream, handleTwisterRecordingStop,
      { label: TWISTER_LABEL, timeSliceMs: null });
  } catch (error) {
    console.error('Twister recorder could not start:', error);
    abandonModuleRecorder(twisterState);
    setText('twister-status', 'Recording could not start. Tap to try again.');
    return;
  }
  twisterState.isRecording = true;
  twisterState.attemptStartTime = Date.now();
  setTwisterRecordingControls(true, 'Recording... Tap microphone to stop');
}

function handleTwisterRecordingStop() {
  twisterState.isRecording = false;
  setTwisterRecordingControls(false, 'Tap to record');
  var blob = joinRecordedPieces(twisterState.audioChunks, twisterState.audioMimeType, 'audio/webm');
  twisterState.audioChunks = [];
  if (!hasUsableCapturedBlob(blob)) {
    setText('twister-status', 'No clear audio captured. Tap and record again.');
    alert(buildCaptureIssueMessage(TWISTER_LABEL, blob.size));
    return;
  }
  twisterState.attempts.push({
    number: twisterState.currentAttempt,
    audioBlob: blob,
    durationSeconds: twisterState.currentAttemptDurationSeconds,
    timestamp: Date.now()
  });
  if (twisterState.attempts.length < TWISTER_TOTAL_ATTEMPTS) {
    twisterState.currentAttempt += 1;
    updateTwisterDisplay();
    return;
  }
  processTwisterResults();
}

// What leaving the twister screens releases: a recording in progress (never
// saved as an attempt), a scoring run under way (nothing shown or recorded),
// the microphone, and the attempts of the twister being left.
function releaseTwisterResources() {
  twisterState.runId += 1;
  twisterState.isProcessing = false;
  releaseTapToRecordModule('twister', twisterState, stopTwisterMic, { recordingFlag: true });
  resetTwisterState(false);
  updateTwisterDisplay();
}

// ---- wiring ----

function bindTwisterControls() {
  bindDrillLevelTabs('twister', 'difficulty', 'twister-level-hint', function (difficulty) {
    twisterState.currentDifficulty = difficulty;
    populateTwisterList();
  });
  populateTwisterList();
  bindOnce(byId('twister-record-btn'), 'click', function () { startTwisterRecording(); });
  bindOnce(byId('twister-back-to-list'), 'click', function () {
    releaseTwisterResources();
    resetTwisterState(true);
    showView('twisterSelect');
  });
  bindOnce(byId('twister-home-btn'), 'click', function () {
    releaseTwisterResources();
    showView('home');
  });
  bindOnce(byId('twister-retry-btn'), 'click', function () {
    resetTwisterState(false);
    updateTwisterDisplay();
    setTwisterRecordingControls(false, 'Tap to record');
    showView('twisterPractice');
    initTwisterMic();
  });
  bindOnce(byId('twister-new-btn'), 'click', function () {
    releaseTwisterResources();
    resetTwisterState(true);
    showView('twisterSelect');
  });
  bindTwisterResultControls();
  initTwisterMetricClickHandlers();
}

registerModule({
  key: 'twister',
  label: 'Tongue Twister Lab',
  editions: ['school', 'college'],
  views: {
    twisterSelect: { section: 'twister-select-view', back: 'home' },
    twisterPractice: { section: 'twister-practice-view', back: 'twisterSelect' },
    twisterProcessing: { section: 'twister-processing-view', back: 'twisterPractice' },
    twisterResults: { section: 'twister-results-view', back: 'twisterPractice' }
  },
  card: { id: 'goto-twister', logo: 'Tongue Twister Lab', opens: 'twisterSelect', onOpen: populateTwisterList },
  bind: bindTwisterControls,
  release: releaseTwisterResources
});
