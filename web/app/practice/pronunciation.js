// Pronunciation practice: a phonemic chart whose cells speak sample words,
// ten target sounds at seven levels, a practice screen whose word tiles speak,
// and a recording of the learner reading the list, scored word by word on
// this side (pronunciation-report.js) from the drill analyzer's transcript.

var PRONUNCIATION_LEVELS = {
  1: { name: 'Beginner', description: 'Simple, common words', color: '#22c55e' },
  2: { name: 'Easy', description: 'Basic 1-2 syllable words', color: '#84cc16' },
  3: { name: 'Moderate', description: 'Clear sound positions', color: '#eab308' },
  4: { name: 'Intermediate', description: 'Multi-syllable words', color: '#f97316' },
  5: { name: 'Advanced', description: 'Consonant clusters', color: '#ef4444' },
  6: { name: 'Challenging', description: 'Complex combinations', color: '#dc2626' },
  7: { name: 'Expert', description: 'Tongue-twister level', color: '#991b1b' }
};
var PRONUNCIATION_LEVEL_FALLBACK_COLOR = '#6b7280';

var PRONUNCIATION_SOUNDS = [
  { key: 'sh', symbol: 'ʃ', name: 'SH Sound', examples: 'ship, she, wish', practiceName: 'SH Sound' },
  { key: 'th', symbol: 'θ/ð', name: 'TH Sound', examples: 'think, this, with', practiceName: 'TH Sound' },
  { key: 'r', symbol: 'r', name: 'R Sound', examples: 'red, run, car', practiceName: 'R Sound' },
  { key: 'l', symbol: 'l', name: 'L Sound', examples: 'light, look, all', practiceName: 'L Sound' },
  { key: 'v', symbol: 'v', name: 'V Sound', examples: 'very, voice, love', practiceName: 'V Sound' },
  { key: 'w', symbol: 'w', name: 'W Sound', examples: 'water, what, win', practiceName: 'W Sound' },
  { key: 's', symbol: 's/z', name: 'S/Z Sounds', examples: 'see, zoo, rose', practiceName: 'S/Z Sound' },
  { key: 'ch', symbol: 'tʃ/dʒ', name: 'CH/J Sounds', examples: 'chair, judge, match', practiceName: 'CH/J Sound' },
  { key: 'long_e', symbol: 'i:/ɪ', name: 'Long/Short I', examples: 'sheep, ship, hit', practiceName: 'Long/Short I' },
  { key: 'short_a', symbol: 'æ/ʌ', name: 'Short A/U', examples: 'cat, up, hat', practiceName: 'Short A/U' }
];

// The letters each sound is written with, marked in the word tiles. At one
// position `ch` takes the first of ch, j, ge, dge that matches.
var PRONUNCIATION_HIGHLIGHTS = {
  sh: /sh/gi,
  th: /th/gi,
  r: /r/gi,
  l: /l/gi,
  v: /v/gi,
  w: /w/gi,
  s: /s|z/gi,
  ch: /ch|j|ge|dge/gi
};

// Sample words are spoken whole: a bare consonant cannot be said on its own.
var PRONUNCIATION_IPA_CHART = [
  {
    title: 'Monophthongs',
    cells: [['i:', 'sheep'], ['I', 'ship'], ['ʊ', 'good'], ['u:', 'food'], ['e', 'bed'], ['ə', 'about'],
      ['ɜ:', 'bird'], ['ɔ:', 'door'], ['æ', 'cat'], ['ʌ', 'up'], ['ɑ:', 'far'], ['ɒ', 'hot']]
  },
  {
    title: 'Diphthongs',
    cells: [['Iə', 'here'], ['eI', 'wait'], ['ʊə', 'cure'], ['ɔI', 'boy'], ['əʊ', 'show'], ['eə', 'hair'],
      ['aI', 'my'], ['aʊ', 'cow']]
  },
  {
    title: 'Consonants',
    cells: [['p', 'pea'], ['f', 'fly'], ['t', 'tea'], ['θ', 'think'], ['tʃ', 'cheese'], ['s', 'see'],
      ['ʃ', 'shall'], ['k', 'car'], ['b', 'boat'], ['v', 'video'], ['d', 'dog'], ['ð', 'this'],
      ['dʒ', 'June'], ['z', 'zoo'], ['ʒ', 'vision'], ['g', 'go'], ['h', 'hat'], ['m', 'man'],
      ['n', 'now'], ['ŋ', 'sing'], ['r', 'red'], ['l', 'love'], ['w', 'wet'], ['j', 'yes']]
  }
].map(function (section) {
  return {
    title: section.title,
    cells: section.cells.map(function (cell) { return { symbol: cell[0], sample: cell[1], speak: cell[1] }; })
  };
});

var PRONUNCIATION_CELL_PLAYING_MS = 380;
var PRONUNCIATION_AUTO_STOP_MS = 15000;
var PRONUNCIATION_MIC_RETRY_MS = 500;
var PRONUNCIATION_LABEL = 'Pronunciation';
var PRONUNCIATION_MIC_CONSTRAINTS = { echoCancellation: true, noiseSuppression: true, autoGainControl: true };

var pronunciationState = {
  currentPhoneme: null,
  currentLevel: 1,
  words: [],
  mediaStream: null,
  mediaRecorder: null,
  audioChunks: [],
  audioMimeType: 'audio/webm',
  recordingStartTime: null,
  timerInterval: null,
  audioContext: null,
  analyser: null,
  meterFrame: null,
  // The automatic stop of the recording in progress, and which recording the
  // processing screen waits for (drillAttemptAwaited).
  autoStopTimer: null,
  attempt: 0
};

function pronunciationSound(key) {
  return PRONUNCIATION_SOUNDS.find(function (sound) { return sound.key === key; }) || null;
}

// ---- the phonemic chart ----

function getIpaSoundPrompt(cell) {
  if (!cell) return '';
  return cell.speak || cell.sample || '';
}

function playIpaCell(button, cell) {
  playTTS(getIpaSoundPrompt(cell), { preferIndianVoice: true, preferPreRecorded: true, rate: 0.86, pitch: 1 });
  button.classList.add('playing');
  setTimeout(function () { button.classList.remove('playing'); }, PRONUNCIATION_CELL_PLAYING_MS);
  setText('pronunciation-chart-status', 'Playing sound: ' + cell.symbol);
}

function initPronunciationIpaChart() {
  var chart = byId('pronunciation-ipa-chart');
  if (!chart) return;
  var fragment = document.createDocumentFragment();
  PRONUNCIATION_IPA_CHART.forEach(function (section) {
    var block = drillElement('div', 'pron-chart-section');
    var title = drillElement('h3', 'pron-chart-title', section.title);
    var grid = drillElement('div', 'pron-chart-grid');
    section.cells.forEach(function (cell) {
      var button = drillButton('pron-chart-cell');
      button.setAttribute('aria-label', 'Play sound ' + cell.symbol);
      button.dataset.speak = getIpaSoundPrompt(cell);
      var symbol = drillElement('span', 'pron-chart-symbol', cell.symbol);
      var sample = drillElement('span', 'pron-chart-sample', cell.sample);
      button.append(symbol, sample);
      button.addEventListener('click', function () { playIpaCell(button, cell); });
      grid.appendChild(button);
    });
    block.append(title, grid);
    fragment.appendChild(block);
  });
  chart.replaceChildren(fragment);
  setText('pronunciation-chart-status', 'Tap any symbol to hear its sound');
}

// ---- sound cards ----

function renderPronunciationSoundCards() {
  var holder = byId('pronunciation-sound-cards');
  if (!holder) return;
  holder.replaceChildren.apply(holder, PRONUNCIATION_SOUNDS.map(function (sound) {
    var card = drillButton('pron-sound-card');
    card.dataset.phoneme = sound.key;
    var symbol = drillElement('span', 'pron-sound-symbol', sound.symbol);
    var name = drillElement('span', 'pron-sound-name', sound.name);
    var examples = drillElement('span', 'pron-sound-examples', sound.examples);
    card.append(symbol, name, examples);
    return card;
  }));
}

// Every card selects its sound; a card whose sound has an explanation also
// opens it over the practice screen.
function initPhonemeClickHandlers() {
  document.querySelectorAll('#pronunciation-sound-cards [data-phoneme]').forEach(function (card) {
    var key = card.dataset.phoneme;
    var explained = typeof PHONEME_DETAILS === 'object' && Boolean(PHONEME_DETAILS[key]);
    if (explained && !card.querySelector('.pron-tip-hint')) {
      var hint = drillElement('span', 'pron-tip-hint', 'tap for tips');
      card.appendChild(hint);
    }
    bindOnce(card, 'click', function () {
      selectPhoneme(key);
      if (explained) showPhonemeDetail(key);
    });
  });
}

function showPhonemeDetail(key) {
  var detail = typeof PHONEME_DETAILS === 'object' ? PHONEME_DETAILS[key] : null;
  if (!detail) return;
  showDetailPanel({
    icon: '🔊',
    title: detail.name,
    summary: detail.simple,
    whatHappened: detail.whatItIs,
    whyLabel: 'Common Mistakes:',
    whyLines: detail.commonMistakes,
    example: { heading: '📝 Practice Sentences', text: (detail.practiceSentences || []).join(' | ') },
    improve: detail.howToMake,
    practiceWords: detail.practiceWords
  });
}

// ---- choosing a sound and a level ----

function pronunciationWordsFor(key, level) {
  var levels = typeof PRONUNCIATION_WORDS === 'object' && PRONUNCIATION_WORDS[key];
  var words = levels && levels[level];
  return Array.isArray(words) ? words.slice() : [];
}

function selectPhoneme(key) {
  pronunciationState.currentPhoneme = key;
  pronunciationState.words = pronunciationWordsFor(key, pronunciationState.currentLevel);
  var sound = pronunciationSound(key);
  setText('pronunciation-practice-title', (sound ? sound.practiceName : key) + ' Practice');
  updatePronunciationLevelUI();
  updatePronunciationWords();
  showView('pronunciationPractice');
  setPronunciationRecordingControls(false, 'Tap to record');
  initPronunciationMic();
}

function selectPronunciationLevel(level) {
  pronunciationState.currentLevel = level;
  if (pronunciationState.currentPhoneme) {
    pronunciationState.words = pronunciationWordsFor(pronunciationState.currentPhoneme, level);
    updatePronunciationWords();
  }
  updatePronunciationLevelUI();
}

function pronunciationLevelColor(level) {
  return PRONUNCIATION_LEVELS[level] ? PRONUNCIATION_LEVELS[level].color : PRONUNCIATION_LEVEL_FALLBACK_COLOR;
}

function updatePronunciationLevelUI() {
  var current = pronunciationState.currentLevel;
  document.querySelectorAll('[data-pron-level]').forEach(function (button) {
    var level = Number(button.dataset.pronLevel);
    button.style.setProperty('--level-color', pronunciationLevelColor(level));
    button.classList.toggle('active', level === current);
    button.setAttribute('aria-pressed', String(level === current));
  });
  var name = byId('pronunciation-level-name');
  if (name) {
    name.textContent = PRONUNCIATION_LEVELS[current] ? PRONUNCIATION_LEVELS[current].name : '';
    name.style.color = pronunciationLevelColor(current);
  }
}

function highlightSound(entry, key) {
  var text = String(entry == null ? '' : entry);
  var pattern = PRONUNCIATION_HIGHLIGHTS[key];
  if (!pattern) return escapeHtml(text);
  var marked = '';
  var last = 0;
  text.replace(pattern, function (match, offset) {
    marked += escapeHtml(text.slice(last, offset)) + '<mark class="pron-sound">' + escapeHtml(match) + '</mark>';
    last = offset + match.length;
    return match;
  });
  return marked + escapeHtml(text.slice(last));
}

function updatePronunciationWords() {
  var grid = byId('pronunciation-words');
  if (!grid) return;
  var key = pronunciationState.currentPhoneme;
  grid.classList.toggle('wide', pronunciationState.currentLevel >= 6);
  grid.innerHTML = pronunciationState.words.map(function (entry, index) {
    return '<button type="button" class="pron-word-tile" data-word-index="' + index + '">'
      + '<span class="pron-word-text">' + highlightSound(entry, key) + '</span>'
      + '<span class="pron-word-hint">Tap to hear pronunciation</span></button>';
  }).join('');
  grid.querySelectorAll('[data-word-index]').forEach(function (tile) {
    tile.addEventListener('click', function () {
      speakPronunciationWord(pronunciationState.words[Number(tile.dataset.wordIndex)], tile);
    });
  });
}

async function speakPronunciationWord(entry, tile) {
  if (tile) tile.classList.add('playing');
  try {
    await playTTS(entry, { preferIndianVoice: true, preferPreRecorded: true, rate: 0.84, pitch: 1 });
  } finally {
    if (tile) tile.classList.remove('playing');
  }
}

// ---- microphone ----

function stopPronunciationMic() {
  stopModuleMicrophone(pronunciationState, 'pronunciation-audio-meter');
}

async function initPronunciationMic() {
  var stream = await startModuleMicrophone(pronunciationState, {
    audio: PRONUNCIATION_MIC_CONSTRAINTS,
    meterId: 'pronunciation-audio-meter',
    healthId: 'pronunciation-mic-health',
    refusalMessage: function (error) { return buildMediaAccessErrorMessage(error, 'microphone'); }
  });
  setText('pronunciation-status', stream ? '🎙️ Microphone Ready' : '❌ Microphone access denied');
  return stream;
}

// ---- recording ----

function setPronunciationRecordingControls(recording, status) {
  setText('pronunciation-status', status);
  setElementHidden(byId('pronunciation-recording-indicator'), !recording);
  var button = byId('pronunciation-record-btn');
  if (button) {
    button.classList.toggle('recording', recording);
    button.setAttribute('aria-pressed', String(recording));
    button.setAttribute('aria-label', recording ? 'Stop recording' : 'Start recording');
  }
}

function formatPronunciationClock(totalSeconds) {
  var seconds = Math.max(0, Math.floor(totalSeconds));
  var pad = function (value) { return String(value).padStart(2, '0'); };
  return pad(Math.floor(seconds / 60)) + ':' + pad(seconds % 60);
}

function updatePronunciationTimer() {
  var started = pronunciationState.recordingStartTime;
  setText('pronunciation-timer', formatPronunciationClock(started == null ? 0 : (Date.now() - started) / 1000));
}

function pronunciationIsRecording() {
  var recorder = pronunciationState.mediaRecorder;
  return Boolean(recorder) && recorder.state === 'recording';
}

function stopPronunciationTimers() {
  clearModuleTimer(pronunciationState, 'timerInterval');
  clearModuleTimer(pronunciationState, 'autoStopTimer');
}

function stopPronunciationRecorder() {
  stopPronunciationTimers();
  setPronunciationRecordingControls(false, 'Tap to record');
  stopRecorder(pronunciationState.mediaRecorder);
}

async function startPronunciationRecording() {
  if (pronunciationIsRecording()) {
    stopPronunciationRecorder();
    return;
  }
  if (!pronunciationState.mediaStream) {
    setText('pronunciation-status', '⏳ Initializing microphone...');
    await initPronunciationMic();
    await sleep(PRONUNCIATION_MIC_RETRY_MS);
    if (!pronunciationState.mediaStream) {
      setText('pronunciation-status', '❌ Microphone access failed');
      return;
    }
  }
  var recorder;
  try {
    recorder = startDrillRecorder(pronunciationState, pronunciationState.mediaStream, processPronunciationRecording,
      { label: PRONUNCIATION_LABEL });
  } catch (error) {
    console.error('Pronunciation recorder could not start:', error);
    abandonModuleRecorder(pronunciationState);
    setText('pronunciation-status', '❌ Recording could not start');
    return;
  }
  pronunciationState.attempt += 1;
  pronunciationState.recordingStartTime = Date.now();
  setPronunciationRecordingControls(true, 'Recording... Tap to stop');
  updatePronunciationTimer();
  pronunciationState.timerInterval = setInterval(updatePronunciationTimer, 1000);
  if (pronunciationState.currentLevel < 7) {
    // This stop belongs to this recording only; a later one is never cut short by it.
    pronunciationState.autoStopTimer = setTimeout(function () {
      if (pronunciationState.mediaRecorder === recorder) stopPronunciationRecorder();
    }, PRONUNCIATION_AUTO_STOP_MS);
  }
}

function releasePronunciationResources() {
  clearModuleTimer(pronunciationState, 'autoStopTimer');
  releaseTapToRecordModule('pronunciation', pronunciationState, stopPronunciationMic, { timer: true });
}

function pronunciationAttemptAwaited(attempt) {
  return drillAttemptAwaited(pronunciationState, attempt, 'pronunciationProcessing');
}

async function processPronunciationRecording() {
  var attempt = pronunciationState.attempt;
  var entries = pronunciationState.words.slice();
  var key = pronunciationState.currentPhoneme;
  showView('pronunciationProcessing');
  resetProcessingSteps('pronunciation-processing-steps');
  var steps = drillProcessingSteps('pronunciation-processing-steps');
  if (steps[0]) steps[0].classList.add('active');
  var started = pronunciationState.recordingStartTime;
  var seconds = started == null ? 0 : Math.max(1, Math.round((Date.now() - started) / 1000));
  var recording = joinRecordedPieces(pronunciationState.audioChunks, pronunciationState.audioMimeType, 'audio/webm');
  var results;
  try {
    if (!hasUsableCapturedBlob(recording)) throw new Error(buildCaptureIssueMessage(PRONUNCIATION_LABEL, recording.size));
    var report = await sendDrillAudio(recording, seconds, entries.join(', '), '', DRILL_SHORT_MAX_AUDIO_SECONDS);
    results = buildPronunciationResults(extractTranscriptText(report), entries, key);
    steps.forEach(function (step) {
      step.classList.remove('active');
      step.classList.add('complete');
    });
    await sleep(500);
  } catch (error) {
    console.error('Pronunciation analysis failed:', error);
    var message = (error && error.message) || String(error);
    if (/could not capture clear audio/i.test(message) && pronunciationAttemptAwaited(attempt)) alert(message);
    results = buildPronunciationResults('', entries, key);
  }
  if (pronunciationAttemptAwaited(attempt)) displayPronunciationResults(results);
}

// ---- wiring ----

function bindPronunciationControls() {
  renderPronunciationSoundCards();
  initPronunciationIpaChart();
  initPhonemeClickHandlers();
  setupDetailPanelClose();
  document.querySelectorAll('[data-pron-level]').forEach(function (button) {
    bindOnce(button, 'click', function () { selectPronunciationLevel(Number(button.dataset.pronLevel)); });
  });
  updatePronunciationLevelUI();
  bindOnce(byId('pronunciation-record-btn'), 'click', function () { startPronunciationRecording(); });
  bindOnce(byId('pronunciation-back-to-sounds'), 'click', function () {
    releasePronunciationResources();
    showView('pronunciationSelect');
  });
  bindOnce(byId('pronunciation-retry-btn'), 'click', function () {
    showView('pronunciationPractice');
    setPronunciationRecordingControls(false, 'Tap to record');
    initPronunciationMic();
  });
  bindOnce(byId('pronunciation-different-btn'), 'click', function () {
    releasePronunciationResources();
    showView('pronunciationSelect');
  });
  bindOnce(byId('pronunciation-home-btn'), 'click', function () { showView('home'); });
  bindPronunciationResultTabs();
}

registerModule({
  key: 'pronunciation',
  label: PRONUNCIATION_LABEL,
  editions: ['school', 'college'],
  views: {
    pronunciationSelect: { section: 'pronunciation-select-view', back: 'home' },
    pronunciationPractice: { section: 'pronunciation-practice-view', back: 'pronunciationSelect' },
    pronunciationProcessing: { section: 'pronunciation-processing-view', back: 'pronunciationPractice' },
    pronunciationResults: { section: 'pronunciation-results-view', back: 'pronunciationPractice' }
  },
  card: { id: 'goto-pronunciation', logo: 'Pronunciation Assessment', opens: 'pronunciationSelect' },
  bind: bindPronunciationControls,
  release: releasePronunciationResources
});
