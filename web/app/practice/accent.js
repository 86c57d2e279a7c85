// The accent clarity meter: would a neutral listener understand the learner
// easily? A random short passage is read aloud, transcribed by the drill
// analyzer and aligned with the passage; word accuracy and pace make a
// clarity score, shown in an orb with a band, a listener-effort line, four
// sound-group bars, pattern flags and one suggestion.

var ACCENT_LABEL = 'Accent Clarity';
var ACCENT_MIN_SPOKEN_TOKENS = 8;
var ACCENT_TARGET_WPM = 130;
var ACCENT_PARTIAL_COVERAGE = 0.6;
var ACCENT_MIC_CONSTRAINTS = { echoCancellation: true, noiseSuppression: true, autoGainControl: true };
var ACCENT_MIC_REFUSED = 'Microphone access denied. Check permissions/device.';
var ACCENT_MIC_ALERT = 'Could not access microphone. Please ensure permissions are granted.';
var ACCENT_ERROR_LABEL_MS = 2000;

var ACCENT_THEMES = [
  { min: 85, label: 'Crystal clear', start: '#22d3ee', end: '#34d399', glow: 'rgba(34, 211, 238, 0.35)' },
  { min: 70, label: 'Strong clarity', start: '#38bdf8', end: '#60a5fa', glow: 'rgba(56, 189, 248, 0.30)' },
  { min: 50, label: 'Developing clarity', start: '#f59e0b', end: '#f97316', glow: 'rgba(245, 158, 11, 0.28)' },
  { min: -Infinity, label: 'Needs focus', start: '#f97316', end: '#ef4444', glow: 'rgba(239, 68, 68, 0.30)' }
];

// Offsets of the four sound groups from the clarity score, in display order.
var ACCENT_SOUND_GROUPS = [
  { label: 'S / Z', offset: -4 },
  { label: 'SH / CH', offset: -8 },
  { label: 'TH', offset: -12 },
  { label: 'Plosives', offset: 5 }
];

var ACCENT_SUGGESTIONS = {
  noSpeech: 'No clear speech detected. Speak closer to the microphone and read at least one full sentence.',
  partial: 'You read only part of the passage. Finish the full passage for a stronger clarity score.',
  steady: 'Maintain clear endings and steady vowel length for better accent clarity.',
  failed: 'Could not analyze this attempt. Please retry with clear speech.'
};

var accentState = {
  isRecording: false,
  mediaStream: null,
  mediaRecorder: null,
  audioChunks: [],
  audioMimeType: 'audio/webm',
  recordingStartTime: null,
  clarityScore: 0,
  currentPassage: 0,
  audioContext: null,
  analyser: null,
  meterFrame: null,
  // Which recording the screen waits for (drillAttemptAwaited).
  attempt: 0
};

function accentPassages() {
  return typeof READING_PASSAGES !== 'undefined' && Array.isArray(READING_PASSAGES) ? READING_PASSAGES : [];
}

function currentAccentPassage() {
  return accentPassages()[accentState.currentPassage] || '';
}

function pickAccentPassage() {
  var count = accentPassages().length;
  accentState.currentPassage = count > 0 ? Math.floor(Math.random() * count) : 0;
  setText('accent-passage', '"' + currentAccentPassage() + '"');
}

// ---- theme and listener effort ----

function getAccentScoreTheme(score) {
  return ACCENT_THEMES.find(function (theme) { return score >= theme.min; });
}

function accentListenerEffort(score) {
  if (score > 90) return { color: '#22c55e', text: 'Easy to understand' };
  if (score > 75) return { color: '#eab308', text: 'Occasional focus needed' };
  return { color: '#ef4444', text: 'Requires listener focus' };
}

// ---- microphone ----

function setAccentRecordingControls(recording, status) {
  setText('accent-status', status);
  setElementHidden(byId('accent-recording-indicator'), !recording);
  var button = byId('accent-record-btn');
  if (button) {
    button.classList.toggle('recording', recording);
    button.setAttribute('aria-pressed', String(recording));
    button.setAttribute('aria-label', recording ? 'Stop recording' : 'Start recording');
  }
}

function stopAccentMic() {
  stopModuleMicrophone(accentState, 'accent-audio-meter');
}

function setupAccentAudioMeter() {
  startModuleLevelMeter(accentState, { meterId: 'accent-audio-meter', healthId: 'accent-mic-health' });
}

async function initAccentMic() {
  accentState.isRecording = false;
  setAccentRecordingControls(false, 'Tap to record');
  setMicHealthMessage('accent-mic-health', 'Allow microphone and speak to verify audibility.');
  stopAccentMic();
  pickAccentPassage();
  var stream = await startModuleMicrophone(accentState, {
    audio: ACCENT_MIC_CONSTRAINTS,
    meterId: 'accent-audio-meter',
    healthId: 'accent-mic-health',
    refusalMessage: ACCENT_MIC_REFUSED
  });
  setText('accent-status', stream ? '🎙️ Microphone ready. Tap to record.' : '❌ Microphone access denied');
  return stream;
}

// ---- recording ----

function handleAccentRecording() {
  if (accentState.isRecording) stopAccentRecording();
  else startAccentRecording();
}

async function startAccentRecording() {
  if (!accentState.mediaStream) {
    await initAccentMic();
    if (!accentState.mediaStream) {
      alert(ACCENT_MIC_ALERT);
      return;
    }
  }
  try {
    setupAccentAudioMeter();
    startDrillRecorder(accentState, accentState.mediaStream, processAccentRecording, { label: ACCENT_LABEL });
  } catch (error) {
    console.error('Accent recording could not start:', error);
    abandonModuleRecorder(accentState);
    alert(ACCENT_MIC_ALERT);
    return;
  }
  accentState.attempt += 1;
  accentState.recordingStartTime = Date.now();
  accentState.isRecording = true;
  setAccentRecordingControls(true, 'Recording... Tap microphone to stop');
  setMicHealthMessage('accent-mic-health', 'Recording in progress. Keep speaking clearly.');
}

function stopAccentRecording() {
  if (!accentState.isRecording) return;
  accentState.isRecording = false;
  setAccentRecordingControls(false, 'Processing...');
  if (!stopRecorder(accentState.mediaRecorder)) processAccentRecording();
}

function releaseAccentResources() {
  releaseTapToRecordModule('accent', accentState, stopAccentMic, { recordingFlag: true });
}

// ---- scoring ----

function accentSoundGroups(score, speech) {
  return ACCENT_SOUND_GROUPS.map(function (group) {
    return { label: group.label, value: speech ? clampPercent(score + group.offset) : 0 };
  });
}

// `report` is the drill report; `durationSeconds` the recording's length.
function scoreAccentAttempt(passage, report, durationSeconds) {
  var expected = tokenizeWords(passage);
  var spoken = tokenizeWords(extractTranscriptText(report));
  var aligned = alignReadingWords(expected, spoken);
  var E = expected.length;
  var rawAccuracy = E > 0 ? ((aligned.correct + 0.5 * aligned.partial) / E) * 100 : 0;
  var coverage = E > 0 ? spoken.length / E : 0;
  var rate = durationSeconds > 0 ? (spoken.length / durationSeconds) * 60 : 0;
  var speech = spoken.length >= ACCENT_MIN_SPOKEN_TOKENS;
  var pace = speech ? Math.max(0, 100 - Math.round(1.2 * Math.abs(rate - ACCENT_TARGET_WPM))) : 0;
  var score = speech ? clampPercent(Math.round(0.75 * rawAccuracy + 0.25 * pace)) : 0;
  var flags = [];
  if (!speech) {
    flags.push({ text: 'End sounds dropped', type: 'warning' });
  } else {
    if (coverage < ACCENT_PARTIAL_COVERAGE) flags.push({ text: 'End sounds dropped', type: 'warning' });
    if (pace < 60) flags.push({ text: 'Vowel length inconsistent', type: 'warning' });
    if (score >= 70) flags.push({ text: 'Stable pitch control', type: 'info' });
    if (score >= 75) flags.push({ text: 'Good word boundaries', type: 'info' });
  }
  var suggestion = !speech ? ACCENT_SUGGESTIONS.noSpeech
    : coverage < ACCENT_PARTIAL_COVERAGE ? ACCENT_SUGGESTIONS.partial
      : ACCENT_SUGGESTIONS.steady;
  return { score: score, bars: accentSoundGroups(score, speech), flags: flags, suggestion: suggestion };
}

function accentAttemptAwaited(attempt) {
  return drillAttemptAwaited(accentState, attempt, 'accentRecording');
}

async function processAccentRecording() {
  var attempt = accentState.attempt;
  var started = accentState.recordingStartTime;
  var seconds = started == null ? 0 : Math.max(1, Math.round((Date.now() - started) / 1000));
  stopAccentMic();
  var passage = currentAccentPassage();
  var blob = joinRecordedPieces(accentState.audioChunks, accentState.audioMimeType, 'audio/webm');
  var result;
  if (!hasUsableCapturedBlob(blob)) {
    result = {
      score: 0,
      bars: accentSoundGroups(0, false),
      flags: [{ text: 'No clear speech captured', type: 'warning' }],
      suggestion: buildCaptureIssueMessage(ACCENT_LABEL, blob.size)
    };
  } else {
    try {
      var report = await sendDrillAudio(blob, seconds, passage, '', DRILL_MAX_AUDIO_SECONDS);
      result = scoreAccentAttempt(passage, report, seconds);
    } catch (error) {
      console.error('Accent analysis failed:', error);
      result = {
        score: 0,
        bars: accentSoundGroups(0, false),
        flags: [{ text: 'End sounds dropped', type: 'warning' }],
        suggestion: ACCENT_SUGGESTIONS.failed
      };
    }
  }
  if (!accentAttemptAwaited(attempt)) return;
  accentState.clarityScore = result.score;
  displayAccentResults(result.score, result.bars, result.flags, result.suggestion);
}

// ---- display ----

function accentBarMarkup(bar, index) {
  var value = clampPercent(bar.value);
  return '<button type="button" class="accent-bar" data-bar-index="' + index + '">'
    + '<span class="accent-bar-label"><span class="accent-bar-name">' + escapeHtml(bar.label)
    + ' <span class="accent-info" aria-hidden="true">i</span></span>'
    + '<span class="accent-tip-hint">tap for tips</span></span>'
    + '<span class="accent-bar-track"><span class="accent-bar-fill" style="width: ' + value + '%"></span></span>'
    + '<span class="accent-bar-value">' + Math.round(value) + '%</span></button>';
}

function displayAccentResults(score, bars, flags, suggestion) {
  showView('accentResults');
  var value = clampPercent(score);
  var theme = getAccentScoreTheme(value);
  setText('accent-score-value', String(Math.round(value)));
  var orb = byId('accent-orb-fill');
  if (orb) orb.style.height = value + '%';
  var card = byId('accent-score-card');
  if (card) {
    card.style.setProperty('--accent-start', theme.start);
    card.style.setProperty('--accent-end', theme.end);
    card.style.setProperty('--accent-glow', theme.glow);
  }
  setText('accent-band', theme.label);
  var effort = accentListenerEffort(value);
  var dot = byId('accent-effort-dot');
  if (dot) dot.style.background = effort.color;
  setText('accent-effort-text', effort.text);

  var barHolder = byId('accent-sound-groups');
  if (barHolder) {
    barHolder.innerHTML = bars.map(accentBarMarkup).join('');
    barHolder.querySelectorAll('[data-bar-index]').forEach(function (button) {
      button.addEventListener('click', function () { showSoundGroupDetail(bars[Number(button.dataset.barIndex)].label); });
    });
  }
  var flagList = byId('accent-flags');
  if (flagList) {
    flagList.replaceChildren.apply(flagList, flags.map(function (flag) {
      var item = document.createElement('li');
      var button = drillButton('accent-flag ' + (flag.type === 'info' ? 'info' : 'warning'), flag.text);
      button.addEventListener('click', function () { showPatternDetail(flag.text); });
      item.appendChild(button);
      return item;
    }));
  }
  setText('accent-suggestion', suggestion);
  setupDetailPanelClose();
  recordFeatureProgress('accent', value);
}

function showSoundGroupDetail(label) {
  var detail = typeof SOUND_GROUP_DETAILS === 'object' ? SOUND_GROUP_DETAILS[label] : null;
  if (!detail) return;
  showDetailPanel({
    icon: '🔊',
    title: label + ' Sounds',
    summary: detail.simple,
    whatHappened: detail.whatHappened,
    whyText: detail.whyItMatters,
    example: null,
    improve: detail.howToImprove,
    practiceWords: detail.exampleWords
  });
}

function showPatternDetail(flagText) {
  var detail = typeof PATTERN_FLAG_DETAILS === 'object' ? PATTERN_FLAG_DETAILS[flagText] : null;
  if (!detail) return;
  var problem = detail.icon === '⚠️';
  showDetailPanel({
    icon: detail.icon,
    title: flagText,
    summary: detail.simple,
    whatHappened: detail.explanation,
    whyText: problem
      ? 'Addressing this will make your speech clearer and easier for others to understand.'
      : 'This is a strength! Keep up the good work in this area.',
    example: detail.example ? { heading: '📝 Example', text: detail.example } : null,
    improve: detail.tips,
    practiceWords: []
  });
}

// ---- reference audio ----

function setListenButton(button, label, disabled) {
  button.textContent = label;
  button.disabled = disabled;
}

function restoreListenButton(button) {
  setListenButton(button, '🔊 Listen', false);
}

function flashListenError(button) {
  setListenButton(button, '⚠️ Error', true);
  setTimeout(function () { restoreListenButton(button); }, ACCENT_ERROR_LABEL_MS);
}

async function playDeviceVoiceFallback(button, text) {
  setListenButton(button, '🗣️ Device voice...', true);
  var played = false;
  try {
    played = await playTTS(text, { preferIndianVoice: true, preferPreRecorded: true });
  } catch (error) {
    console.error('Device voice failed:', error);
  }
  if (played) restoreListenButton(button);
  else flashListenError(button);
}

function playBase64Wav(button, base64) {
  var audio = new Audio('data:audio/wav;base64,' + base64);
  setListenButton(button, '🔊 Playing...', true);
  audio.onended = function () { restoreListenButton(button); };
  audio.onerror = function () { flashListenError(button); };
  var started = audio.play();
  if (started && typeof started.catch === 'function') started.catch(function () { flashListenError(button); });
}

async function playReferenceAudio() {
  var button = byId('play-reference-audio');
  var passage = byId('accent-passage');
  var text = passage ? String(passage.textContent || '').trim() : '';
  if (!text) {
    console.log('No text to read');
    return;
  }
  if (!button || button.disabled) return;
  setListenButton(button, '⏳ Loading...', true);
  var result = null;
  try {
    result = typeof hostApi !== 'undefined' && hostApi ? await hostApi.play_reference_audio(text) : null;
  } catch (error) {
    console.error('Reference audio failed:', error);
    result = null;
  }
  if (result && result.success && result.audio) {
    playBase64Wav(button, result.audio);
  } else if (result && result.success) {
    restoreListenButton(button);
  } else {
    await playDeviceVoiceFallback(button, text);
  }
}

// ---- wiring ----

function leaveAccentForHome() {
  releaseAccentResources();
  showView('home');
}

function bindAccentControls() {
  bindOnce(byId('accent-start-btn'), 'click', function () {
    showView('accentRecording');
    initAccentMic();
  });
  bindOnce(byId('play-reference-audio'), 'click', function () { playReferenceAudio(); });
  bindOnce(byId('accent-record-btn'), 'click', handleAccentRecording);
  bindOnce(byId('accent-intro-home'), 'click', leaveAccentForHome);
  bindOnce(byId('accent-recording-home'), 'click', leaveAccentForHome);
  bindOnce(byId('accent-results-home'), 'click', leaveAccentForHome);
  bindOnce(byId('accent-again-btn'), 'click', function () {
    initAccentMic();
    showView('accentRecording');
  });
}

registerModule({
  key: 'accent',
  label: ACCENT_LABEL,
  editions: ['school', 'college'],
  views: {
    accentIntro: { section: 'accent-intro-view', back: 'home' },
    accentRecording: { section: 'accent-recording-view', back: 'accentIntro' },
    accentResults: { section: 'accent-results-view', back: 'accentRecording' }
  },
  card: { id: 'goto-accent', logo: 'Accent Clarity Meter', opens: 'accentIntro' },
  bind: bindAccentControls,
  release: releaseAccentResources
});
