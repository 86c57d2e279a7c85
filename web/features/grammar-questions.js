// Grammar GrandMaster's practice and test: the question screen for the five
// question types and grading. The screen can be drawn again at any time (the
// help language changes), so everything a learner did on the current question
// lives in `active.current` and the drawing only reads it: an answered
// question is shown answered and is never graded twice.

function startPractice(sid, tid) {
  var topic = gmTopic(gmSection(sid), tid);
  if (!topic) return;
  gmBeginRun({ mode: 'practice', sid: sid, tid: tid, qs: WordGames.shuffle(gmPracticeQuestions(topic)) });
}

function startTest(sid) {
  var section = gmSection(sid);
  if (!section) return;
  gmBeginRun({ mode: 'test', sid: sid, tid: null, qs: WordGames.shuffle(gmTestQuestions(section)) });
}

function gmBeginRun(run) {
  gmState.active = Object.assign(run, { idx: 0, correct: 0, score: 0, perTopic: {}, answered: false, current: null });
  gmPaintScore(0);
  if (run.qs.length) showQuestion();
  else gmFinishRun();
}

function gmFinishRun() {
  if (gmState.active.mode === 'practice') finishPractice();
  else finishTest();
}

function gmNextQuestion() {
  var active = gmState.active;
  if (!active || !active.answered) return;
  active.idx += 1;
  active.answered = false;
  active.current = null;
  if (active.idx < active.qs.length) showQuestion();
  else gmFinishRun();
}

// What the learner did on the question on screen: the options' shuffled
// order, the word tiles, the choice and whether it was right.
function gmQuestionView(question) {
  var view = { chosen: null, right: false, order: [], tiles: null };
  if (Array.isArray(question.options)) view.order = WordGames.shuffle(question.options);
  if (question.type === 'build_order') view.tiles = WordGames.createTileState(question.tokens || [], question.distractors || []);
  return view;
}

function gmQuestionTitle(active) {
  if (active.mode === 'test') return 'Section ' + active.sid + ' — Final Test';
  var topic = gmTopic(gmSection(active.sid), active.tid);
  return (gmLesson(topic).title || (topic && topic.name) || '') + ' — Practice';
}

function showQuestion(keepFocus) {
  var active = gmState.active;
  if (!active) return;
  var question = active.qs[active.idx];
  if (!active.current) active.current = gmQuestionView(question);
  var number = active.idx + 1;
  var count = active.qs.length;
  var body = grammarScreen({ name: 'question', sid: active.sid, tid: active.tid }, gmQuestionTitle(active),
    'Question ' + number + ' / ' + count, keepFocus);
  var row = gmNode('div', 'gm-question-row');
  var bar = gmNode('div', 'wg-progress gm-progress');
  var fill = gmNode('div', 'wg-bar gm-bar');
  fill.style.width = ((number - 1) / count * 100) + '%';
  bar.append(fill);
  row.append(gmNode('span', 'gm-pill', 'Q' + number + '/' + count), bar,
    gmNode('span', 'gm-pill gm-mode-pill ' + active.mode, active.mode === 'test' ? 'Test' : 'Practice'));
  var card = gmNode('div', 'gm-question');
  card.append(gmNode('p', 'gm-prompt', question.prompt || ''));
  var answerArea = gmNode('div', 'gm-answer-area');
  card.append(answerArea);
  var feedback = gmNode('div', 'wg-feedback');
  feedback.id = 'gm-feedback';
  feedback.hidden = true;
  feedback.setAttribute('role', 'status');
  var next = gmButton('wg-btn wg-btn-primary gm-next', 'Next →', gmNextQuestion);
  next.id = 'gm-next';
  next.hidden = true;
  card.append(feedback, next);
  body.append(row, card);
  (GM_QUESTION_BODIES[question.type] || gmDrawOptions)(answerArea, question, active.current);
  if (active.answered) gmShowVerdict(question, active.current.right);
}

// ---- the five question types ----

var GM_QUESTION_BODIES = {
  select_word: gmDrawSelectWord,
  identify: function (area, question, view) {
    area.append(gmHighlightedSentence(question.sentence || '', question.highlight));
    gmDrawOptions(area, question, view);
  },
  mcq: gmDrawOptions,
  fill_blank: function (area, question, view) {
    var sentence = gmNode('p', 'gm-sentence');
    var blank = gmNode('span', 'gm-blank', view.chosen === null ? '_____' : view.chosen);
    blank.classList.toggle('filled', view.chosen !== null);
    sentence.append(question.blankBefore || '', ' ', blank, ' ', question.blankAfter || '');
    area.append(sentence);
    gmDrawOptions(area, question, view);
  },
  build_order: gmDrawBuildOrder
};

function gmLowerList(list) {
  return (Array.isArray(list) ? list : []).map(function (item) { return String(item).toLowerCase(); });
}

// In a test the learner's choice is only marked as made: right and wrong
// marks would give the answers away before the result.
function gmMarkChoice(button, isChosen, isAnswer, view) {
  if (gmState.active.mode === 'test') {
    button.classList.toggle('chosen', isChosen);
    return;
  }
  button.classList.toggle('right', isAnswer && (isChosen || !view.right));
  button.classList.toggle('wrong', isChosen && !isAnswer);
}

function gmDrawSelectWord(area, question, view) {
  area.append(gmNode('p', 'gm-sentence', question.sentence || ''));
  var answers = gmLowerList(question.answer);
  var row = gmNode('div', 'gm-choices gm-tokens');
  (question.tokens || []).forEach(function (token, index) {
    var isAnswer = answers.indexOf(String(token).toLowerCase()) !== -1;
    var button = gmButton('gm-choice gm-token', token, function () {
      view.chosen = index;
      grade(isAnswer);
    });
    if (gmState.active.answered) {
      button.disabled = true;
      gmMarkChoice(button, view.chosen === index, isAnswer, view);
    }
    row.append(button);
  });
  area.append(row);
}

function gmDrawOptions(area, question, view) {
  var answer = Array.isArray(question.answer) ? question.answer[0] : undefined;
  var row = gmNode('div', 'gm-choices gm-options');
  view.order.forEach(function (option) {
    var button = gmButton('gm-choice gm-option', option, function () {
      view.chosen = option;
      grade(option === answer);
    });
    if (gmState.active.answered) {
      button.disabled = true;
      gmMarkChoice(button, view.chosen === option, option === answer, view);
    }
    row.append(button);
  });
  area.append(row);
}

var GM_HIGHLIGHT_STRIP = /[.,!?;:]/g;

function gmHighlightedSentence(sentence, highlight) {
  var line = gmNode('p', 'gm-sentence');
  sentence.split(/\s+/).filter(Boolean).forEach(function (word, index) {
    if (index > 0) line.append(' ');
    if (word.replace(GM_HIGHLIGHT_STRIP, '') === highlight) line.append(gmNode('mark', 'gm-highlight', word));
    else line.append(word);
  });
  return line;
}

function gmDrawBuildOrder(area, question, view) {
  var slots = gmNode('div', 'gm-slots');
  var bank = gmNode('div', 'gm-bank');
  var actions = gmNode('div', 'gm-tile-actions');
  var check = gmButton('wg-btn wg-btn-primary gm-check', '✓ Check', function () { gmCheckOrder(question, view); });
  var reset = gmButton('wg-btn gm-reset', '↺ Reset', function () {
    WordGames.resetTiles(view.tiles);
    WordGames.renderTiles(view.tiles, { slots: slots, bank: bank, drag: false });
  });
  var answered = gmState.active.answered;
  check.disabled = reset.disabled = answered;
  view.tiles.locked = answered;
  if (answered && gmState.active.mode === 'practice') slots.classList.add(view.right ? 'right' : 'wrong');
  actions.append(check, reset);
  area.append(slots, bank, actions);
  WordGames.renderTiles(view.tiles, { slots: slots, bank: bank, drag: false });
}

function gmCheckOrder(question, view) {
  if (gmState.active.answered) return;
  if (view.tiles.placed.length < view.tiles.numSlots) {
    gmShowNotice('Place all the words first.');
    return;
  }
  var built = WordGames.placedWords(view.tiles).join(' ').toLowerCase();
  view.chosen = built;
  grade(WordGames.sameSentence(built, question.answer && question.answer[0] || ''));
}

// An incomplete answer is only pointed out: a plain notice, no verdict icon.
function gmShowNotice(text) {
  var box = byId('gm-feedback');
  if (!box) return;
  box.className = 'wg-feedback info';
  box.textContent = text;
  box.hidden = false;
}

// ---- grading ----

function grade(right) {
  var active = gmState.active;
  if (!active || active.answered) return;
  var question = active.qs[active.idx];
  active.answered = true;
  active.current.right = right;
  var topic = question.topic || 'mixed';
  var tally = active.perTopic[topic] || (active.perTopic[topic] = { correct: 0, total: 0 });
  tally.total += 1;
  if (right) {
    tally.correct += 1;
    active.correct += 1;
    active.score += WordGames.POINTS;
    gmPaintScore(active.score);
  }
  showQuestion(true);
  var next = byId('gm-next');
  if (next && typeof next.focus === 'function') next.focus();
}

function gmAnswerText(question) {
  if (question.type === 'build_order') return String(question.answer && question.answer[0] || '');
  return (question.answer || []).join(' / ');
}

function gmShowVerdict(question, right) {
  var active = gmState.active;
  var box = byId('gm-feedback');
  var next = byId('gm-next');
  if (active.mode === 'test') {
    WordGames.feedback(box, 'info', '', 'Answer saved. Tap Next.');
  } else {
    var explain = question.explain || {};
    var answer = gmAnswerText(question);
    // A question keeps its own question mark; a statement is closed with a full stop.
    var close = /[.?!]$/.test(answer) ? ' ' : '. ';
    var body = right ? '' : 'Answer: <b>' + WordGames.esc(answer) + '</b>' + close;
    body += WordGames.esc(explain.en || '');
    if (gmState.lang === 'hi' && explain.hi) body += '<br><span lang="hi">' + WordGames.esc(explain.hi) + '</span>';
    WordGames.feedback(box, right ? 'correct' : 'incorrect', right ? 'Correct!' : 'Not quite.', body);
  }
  var last = active.idx === active.qs.length - 1;
  next.textContent = last ? (active.mode === 'test' ? 'See result ★' : 'Finish ★') : 'Next →';
  next.hidden = false;
}
