// Vocabulary building: Greek and Latin roots in three levels of twelve, a
// two-sided flashcard per root, and a ten-question level test whose best
// score opens the next level.
//
// A question never offers two right answers: a word question leaves out
// every other root the word is also built on (VOCAB_WORD_ROOTS), and a
// meaning question leaves out meanings that say the same as the right one
// (VOCAB_SAME_MEANINGS).

var VOCAB_LEVEL_RANGES = { easy: [0, 12], medium: [12, 24], hard: [24, 36] };
var VOCAB_QUIZ_TOTAL = 10;
var VOCAB_OPTION_COUNT = 4;
var VOCAB_NEXT_QUESTION_MS = 1200;

var vocabState = {
  level: 'easy',
  currentCard: 0,
  isFlipped: false,
  quizIndex: 0,
  quizScore: 0,
  quizTotal: VOCAB_QUIZ_TOTAL,
  quizRecorded: false,
  // The question on screen, the pending move to the next one, and which test
  // it belongs to: leaving or retrying starts a new test, so a pending step
  // of the old one does nothing.
  question: null,
  nextTimer: null,
  quizId: 0,
  // The texts of the questions this test has asked: none is asked twice.
  asked: []
};

function vocabRange() {
  var range = VOCAB_LEVEL_RANGES[vocabState.level] || VOCAB_LEVEL_RANGES.easy;
  return [range[0], Math.min(range[1], ROOT_WORDS.length)];
}

function vocabPool() {
  var range = vocabRange();
  return ROOT_WORDS.slice(range[0], range[1]);
}

function vocabPoolOffset() {
  return vocabRange()[0];
}

// ---- root cards and the flashcard ----

function populateVocabCategories() {
  var holder = byId('vocab-categories');
  if (!holder) return;
  var offset = vocabPoolOffset();
  holder.replaceChildren.apply(holder, vocabPool().map(function (record, index) {
    var card = drillButton('vocab-root-card');
    card.dataset.rootIndex = String(offset + index);
    var root = drillElement('span', 'vocab-root', record.root);
    var origin = drillElement('span', 'vocab-origin', record.origin);
    var meaning = drillElement('span', 'vocab-meaning', '"' + record.meaning + '"');
    var words = drillElement('span', 'vocab-root-words', record.words.slice(0, 3).join(', ') + '...');
    card.append(root, origin, meaning, words);
    card.addEventListener('click', function () {
      vocabState.currentCard = offset + index;
      vocabState.isFlipped = false;
      updateVocabFlashcard();
      showView('vocabPractice');
    });
    return card;
  }));
}

function currentVocabRecord() {
  return ROOT_WORDS[vocabState.currentCard] || vocabPool()[0];
}

function updateVocabFlashcard() {
  var record = currentVocabRecord();
  if (!record) return;
  setText('vocab-card-root', record.root);
  setText('vocab-card-origin', record.origin);
  setText('vocab-card-meaning', '"' + record.meaning + '"');
  var words = byId('vocab-card-words');
  if (words) {
    words.replaceChildren.apply(words, record.words.map(function (word) {
      return drillElement('span', 'vocab-word-chip', word);
    }));
  }
  setText('vocab-card-counter', (vocabState.currentCard - vocabPoolOffset() + 1) + '/' + vocabPool().length);
  var card = byId('vocab-flashcard');
  if (card) {
    card.classList.toggle('flipped', vocabState.isFlipped);
    card.setAttribute('aria-pressed', String(vocabState.isFlipped));
  }
}

function moveVocabCard(step) {
  var offset = vocabPoolOffset();
  var size = vocabPool().length;
  vocabState.currentCard = offset + ((vocabState.currentCard - offset + step + size) % size);
  vocabState.isFlipped = false;
  updateVocabFlashcard();
}

// ---- the level test ----

function randomIndex(count) {
  return Math.floor(Math.random() * count);
}

function drawWithoutReplacement(items, count) {
  var pool = items.slice();
  var drawn = [];
  while (drawn.length < count && pool.length > 0) drawn.push(pool.splice(randomIndex(pool.length), 1)[0]);
  return drawn;
}

function shuffled(items) {
  return drawWithoutReplacement(items, items.length);
}

function rootsSharingMeaning(root) {
  var groups = typeof VOCAB_SAME_MEANINGS !== 'undefined' && Array.isArray(VOCAB_SAME_MEANINGS) ? VOCAB_SAME_MEANINGS : [];
  return groups.filter(function (group) { return group.indexOf(root) !== -1; })
    .reduce(function (all, group) { return all.concat(group); }, []);
}

function rootsOfWord(word) {
  var table = typeof VOCAB_WORD_ROOTS === 'object' && VOCAB_WORD_ROOTS ? VOCAB_WORD_ROOTS : {};
  return Array.isArray(table[word]) ? table[word] : [];
}

// One question about a root drawn from the level: its meaning, or the root
// of one of its words, and none of the `asked` texts again. The wrong options
// are other roots of the level that cannot also be right.
function buildVocabQuestion(pool, asked) {
  // A level of twelve roots holds 72 questions and a test asks ten, so a
  // fresh one comes in a draw or two; the bound only keeps a tiny level from
  // spinning forever.
  var question = drawVocabQuestion(pool);
  for (var tries = 0; tries < 200 && (asked || []).indexOf(question.text) !== -1; tries += 1) {
    question = drawVocabQuestion(pool);
  }
  return question;
}

function drawVocabQuestion(pool) {
  var subject = pool[randomIndex(pool.length)];
  var others = pool.filter(function (record) { return record !== subject; });
  var question;
  if (Math.random() > 0.5) {
    var sameMeaning = rootsSharingMeaning(subject.root);
    var meanings = others.filter(function (record) {
      return sameMeaning.indexOf(record.root) === -1 && record.meaning !== subject.meaning;
    });
    question = {
      kind: 'meaning',
      text: 'What does the root "' + subject.root + '" mean?',
      answer: subject.meaning,
      options: [subject.meaning].concat(drawWithoutReplacement(meanings, VOCAB_OPTION_COUNT - 1).map(function (r) { return r.meaning; }))
    };
  } else {
    var word = subject.words[randomIndex(subject.words.length)];
    var builtOn = rootsOfWord(word);
    var roots = others.filter(function (record) { return builtOn.indexOf(record.root) === -1; });
    question = {
      kind: 'word',
      text: 'Which root does the word "' + word + '" come from?',
      answer: subject.root,
      options: [subject.root].concat(drawWithoutReplacement(roots, VOCAB_OPTION_COUNT - 1).map(function (r) { return r.root; }))
    };
  }
  question.options = shuffled(question.options);
  return question;
}

function clearVocabQuizTimer() {
  clearTimeout(vocabState.nextTimer);
  vocabState.nextTimer = null;
}

function startVocabQuiz() {
  clearVocabQuizTimer();
  vocabState.quizId += 1;
  vocabState.quizIndex = 0;
  vocabState.quizScore = 0;
  vocabState.quizRecorded = false;
  vocabState.asked = [];
  showView('vocabQuiz');
  showQuizQuestion();
}

function showQuizQuestion() {
  var question = buildVocabQuestion(vocabPool(), vocabState.asked);
  vocabState.asked.push(question.text);
  vocabState.question = question;
  setText('vocab-quiz-counter', (vocabState.quizIndex + 1) + '/' + VOCAB_QUIZ_TOTAL);
  var progress = byId('vocab-quiz-progress');
  if (progress) progress.style.width = (vocabState.quizIndex / VOCAB_QUIZ_TOTAL) * 100 + '%';
  setText('vocab-quiz-question', question.text);
  setElementHidden(byId('vocab-quiz-feedback'), true);
  var holder = byId('vocab-quiz-options');
  if (!holder) return;
  var quizId = vocabState.quizId;
  holder.replaceChildren.apply(holder, question.options.map(function (option) {
    var button = drillButton('vocab-option', option);
    button.addEventListener('click', function () { answerVocabQuestion(quizId, button); });
    return button;
  }));
}

function answerVocabQuestion(quizId, chosen) {
  if (quizId !== vocabState.quizId || !vocabState.question) return;
  var question = vocabState.question;
  vocabState.question = null;
  var buttons = Array.prototype.slice.call(document.querySelectorAll('#vocab-quiz-options .vocab-option'));
  var right = chosen.textContent === question.answer;
  if (right) vocabState.quizScore += 1;
  chosen.classList.add(right ? 'correct' : 'wrong');
  buttons.forEach(function (button) {
    if (button.textContent === question.answer) button.classList.add('correct');
    button.disabled = true;
  });
  var feedback = byId('vocab-quiz-feedback');
  if (feedback) {
    feedback.textContent = right ? 'Correct!' : 'The answer is ' + question.answer + '.';
    feedback.classList.toggle('wrong', !right);
    feedback.hidden = false;
  }
  vocabState.quizIndex += 1;
  if (vocabState.quizIndex >= VOCAB_QUIZ_TOTAL) recordVocabTest();
  vocabState.nextTimer = setTimeout(function () {
    vocabState.nextTimer = null;
    if (quizId !== vocabState.quizId) return;
    if (vocabState.quizIndex >= VOCAB_QUIZ_TOTAL) showVocabQuizComplete();
    else showQuizQuestion();
  }, VOCAB_NEXT_QUESTION_MS);
}

// A finished test is recorded once, whatever happens on screen after it.
function recordVocabTest() {
  if (vocabState.quizRecorded) return;
  vocabState.quizRecorded = true;
  var percent = Math.round((vocabState.quizScore / VOCAB_QUIZ_TOTAL) * 100);
  recordFeatureProgress('etymology', percent);
  recordLevelResult('etymology', vocabState.level, 'test', percent);
  repaintDrillLevelTabs('etymology', 'vocabLevel');
}

function showVocabQuizComplete() {
  setText('vocab-quiz-counter', VOCAB_QUIZ_TOTAL + '/' + VOCAB_QUIZ_TOTAL);
  var progress = byId('vocab-quiz-progress');
  if (progress) progress.style.width = '100%';
  setText('vocab-quiz-question', 'Quiz Finished!');
  setElementHidden(byId('vocab-quiz-feedback'), true);
  var holder = byId('vocab-quiz-options');
  if (!holder) return;
  var message = drillElement('p', 'vocab-quiz-complete', 'Quiz Complete! You scored ' + vocabState.quizScore + '/' + VOCAB_QUIZ_TOTAL + ' 🎉');
  var back = drillButton('btn btn-secondary', 'Back to Vocabulary');
  back.addEventListener('click', function () { leaveVocabQuiz(); });
  var retry = drillButton('btn btn-primary', 'Retry Quiz');
  retry.addEventListener('click', startVocabQuiz);
  var actions = drillElement('div', 'vocab-quiz-actions');
  actions.append(back, retry);
  holder.replaceChildren(message, actions);
}

// Leaving a test unfinished records nothing: its pending step is dropped.
function abandonVocabQuiz() {
  clearVocabQuizTimer();
  vocabState.quizId += 1;
  vocabState.question = null;
}

function leaveVocabQuiz() {
  abandonVocabQuiz();
  populateVocabCategories();
  showView('vocabHome');
}

// ---- wiring ----

function openVocabHome() {
  populateVocabCategories();
}

function bindVocabControls() {
  bindDrillLevelTabs('etymology', 'vocabLevel', 'vocab-level-hint', function (level) {
    vocabState.level = level;
    vocabState.currentCard = vocabPoolOffset();
    vocabState.isFlipped = false;
    populateVocabCategories();
  });
  populateVocabCategories();
  var card = byId('vocab-flashcard');
  bindOnce(card, 'click', function () {
    vocabState.isFlipped = !vocabState.isFlipped;
    updateVocabFlashcard();
  });
  bindOnce(byId('vocab-prev-card'), 'click', function () { moveVocabCard(-1); });
  bindOnce(byId('vocab-next-card'), 'click', function () { moveVocabCard(1); });
  bindOnce(byId('vocab-play-word'), 'click', function () { playTTS(currentVocabRecord().words.join(', ')); });
  bindOnce(byId('vocab-quiz-btn'), 'click', startVocabQuiz);
  bindOnce(byId('vocab-home-btn'), 'click', function () { showView('home'); });
  bindOnce(byId('vocab-back-to-roots'), 'click', function () { showView('vocabHome'); });
  bindOnce(byId('vocab-quiz-back'), 'click', leaveVocabQuiz);
}

registerModule({
  key: 'etymology',
  label: 'Vocabulary Builder',
  editions: ['school', 'college'],
  views: {
    vocabHome: { section: 'vocab-home-view', back: 'home' },
    vocabPractice: { section: 'vocab-practice-view', back: 'vocabHome' },
    vocabQuiz: { section: 'vocab-quiz-view', back: 'vocabHome' }
  },
  card: { id: 'goto-vocabulary', logo: 'Vocabulary Building', opens: 'vocabHome', onOpen: openVocabHome },
  bind: bindVocabControls,
  release: abandonVocabQuiz
});
