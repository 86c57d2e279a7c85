// Pronunciation results: each listed entry scored against the spoken word at
// its position, letter chips, error patterns and practice tips, and the
// result screen with its three tabs.

var PRONUNCIATION_CHIP_LIMIT = 12;
var PRONUNCIATION_TABS = ['words', 'patterns', 'tips'];
var PRONUNCIATION_RESULT_BANDS = [
  { min: 80, color: '#10b981', title: 'Excellent! 🌟' },
  { min: 60, color: '#7c3aed', title: 'Good Progress! 👍' },
  { min: 40, color: '#f59e0b', title: 'Keep Practicing! 💪' },
  { min: -Infinity, color: '#ef4444', title: 'More Practice Needed 📚' }
];
var PRONUNCIATION_BASE_TIPS = [
  { title: 'Slow and Clear', description: 'Say each target word slowly once before normal speed.' },
  { title: 'Repeat Difficult Words', description: 'Repeat low-score words 3 to 5 times with clear mouth movement.' }
];
var PRONUNCIATION_TH_TIP = { title: 'Tongue Placement', description: 'For TH, place tongue lightly between teeth and release air.' };

// Pairing is by position, not content: a skipped or extra word shifts every
// later pairing, as reading a list out of order would.
function scorePronunciationPair(target, spoken) {
  if (!target || !spoken) return 0;
  if (target === spoken) return 100;
  if (spoken.startsWith(target.slice(0, 2)) || target.startsWith(spoken.slice(0, 2))) return 60;
  return 25;
}

function pronunciationFeedback(score) {
  if (score >= 80) return 'Well pronounced';
  if (score >= 50) return 'Close, refine this word';
  return 'Needs clearer pronunciation';
}

function buildPronunciationResults(transcript, entries, soundKey) {
  var spoken = tokenizeWords(transcript);
  var list = Array.isArray(entries) ? entries : [];
  var wordScores = list.map(function (entry, index) {
    var lower = String(entry == null ? '' : entry).toLowerCase();
    var target = tokenizeWords(lower).join(' ');
    var score = scorePronunciationPair(target, spoken[index] || '');
    var letters = Array.from(target || lower).slice(0, PRONUNCIATION_CHIP_LIMIT);
    return {
      word: entry,
      score: score,
      phonemes: letters.map(function (char) { return { char: char, correct: score >= 60 && /^[a-z]$/.test(char) }; }),
      feedback: pronunciationFeedback(score)
    };
  });
  var speechPresent = spoken.length >= 2;
  var total = wordScores.reduce(function (sum, item) { return sum + item.score; }, 0);
  var overall = speechPresent && wordScores.length > 0 ? Math.round(total / wordScores.length) : 0;
  var patterns = [];
  if (!speechPresent) {
    patterns.push({ title: 'No Speech Detected', description: 'We could not detect enough spoken audio for scoring.' });
  } else if (overall < 60) {
    patterns.push({ title: 'Sound Substitution', description: 'Some target sounds were replaced by nearby sounds.' });
  }
  var tips = PRONUNCIATION_BASE_TIPS.slice();
  if (soundKey === 'th') tips.push(PRONUNCIATION_TH_TIP);
  return { overall_score: overall, word_scores: wordScores, error_patterns: patterns, practice_tips: tips };
}

function pronunciationBand(score) {
  return PRONUNCIATION_RESULT_BANDS.find(function (band) { return score >= band.min; });
}

function pronunciationScoreClass(score) {
  if (score >= 70) return 'good';
  if (score >= 50) return 'medium';
  return 'poor';
}

function wordScoreMarkup(item) {
  return '<li class="pron-score-item ' + pronunciationScoreClass(item.score) + '">'
    + '<span class="pron-score-word">' + escapeHtml(item.word) + '</span>'
    + '<span class="pron-score-value">' + item.score + '%</span></li>';
}

function wordCardMarkup(item) {
  var chips = item.phonemes.map(function (chip) {
    return '<span class="pron-chip ' + (chip.correct ? 'correct' : 'incorrect') + '">' + escapeHtml(chip.char === ' ' ? '␣' : chip.char) + '</span>';
  }).join('');
  return '<div class="pron-word-card ' + pronunciationScoreClass(item.score) + '">'
    + '<div class="pron-word-card-top"><span class="pron-word-card-word">' + escapeHtml(item.word) + '</span>'
    + '<span class="pron-score-value">' + item.score + '%</span></div>'
    + '<div class="pron-chips">' + chips + '</div>'
    + '<p class="pron-word-feedback">' + escapeHtml(item.feedback) + '</p></div>';
}

function titledItemsMarkup(items, emptyText) {
  if (items.length === 0) return '<p class="pron-empty">' + escapeHtml(emptyText) + '</p>';
  return items.map(function (item) {
    return '<div class="pron-note"><h3 class="pron-note-title">' + escapeHtml(item.title) + '</h3>'
      + '<p class="pron-note-text">' + escapeHtml(item.description) + '</p></div>';
  }).join('');
}

function selectPronunciationTab(name) {
  var tab = PRONUNCIATION_TABS.indexOf(name) !== -1 ? name : 'words';
  selectDrillTab('pronunciation-results-view', tab);
}

function bindPronunciationResultTabs() {
  bindDrillTabs('pronunciation-results-view');
}

function displayPronunciationResults(results) {
  var score = clampPercent(results.overall_score);
  var band = pronunciationBand(score);
  var ring = byId('pronunciation-score-ring');
  if (ring) {
    ring.style.strokeDasharray = String(SCORE_RING_LENGTH);
    ring.style.strokeDashoffset = String(SCORE_RING_LENGTH - (score / 100) * SCORE_RING_LENGTH);
    ring.style.stroke = band.color;
  }
  var value = byId('pronunciation-score-value');
  if (value) {
    value.textContent = String(score);
    value.style.color = band.color;
  }
  var title = byId('pronunciation-result-title');
  if (title) {
    title.textContent = band.title;
    title.style.color = band.color;
  }
  var scores = byId('pronunciation-word-scores');
  if (scores) scores.innerHTML = results.word_scores.map(wordScoreMarkup).join('');
  var cards = byId('pronunciation-word-analysis');
  if (cards) {
    cards.classList.toggle('wide', pronunciationState.currentLevel >= 6);
    cards.innerHTML = results.word_scores.map(wordCardMarkup).join('');
  }
  var patterns = byId('pronunciation-error-patterns');
  if (patterns) patterns.innerHTML = titledItemsMarkup(results.error_patterns, 'No error patterns in this attempt.');
  var tips = byId('pronunciation-practice-tips');
  if (tips) tips.innerHTML = titledItemsMarkup(results.practice_tips, '');
  selectPronunciationTab('words');
  recordFeatureProgress('pronunciation', score);
  showView('pronunciationResults');
}
