// Tense Temple: translate a Hindi sentence into English with word tiles and
// name its tense. A question is right only when both the order and the tense
// are; the time phrase may stand wherever it naturally does.

var TENSE_BUTTON_SELECTOR = '#tense-chooser [data-tense]';

function tenseBank() {
  return typeof TENSE_TEMPLE_QUESTIONS !== 'undefined' && Array.isArray(TENSE_TEMPLE_QUESTIONS)
    ? TENSE_TEMPLE_QUESTIONS : [];
}

function tenseButtons() {
  return Array.prototype.slice.call(document.querySelectorAll(TENSE_BUTTON_SELECTOR));
}

function paintTenseChooser(round) {
  tenseButtons().forEach(function (button) {
    var chosen = button.dataset.tense === round.tense;
    button.classList.toggle('selected', chosen);
    button.setAttribute('aria-pressed', chosen ? 'true' : 'false');
    button.disabled = round.locked;
  });
}

function drawTenseTiles(round) {
  WordGames.renderTiles(round, { slots: byId('tense-slots'), bank: byId('tense-bank'), drag: true });
}

function renderTense(round, question) {
  Object.assign(round, WordGames.createTileState(question.tokens, question.distractors));
  round.tense = null;
  var hindi = byId('tense-hindi');
  if (hindi) hindi.textContent = question.hindi;
  drawTenseTiles(round);
  paintTenseChooser(round);
}

function chooseTense(tense) {
  var round = tenseTemple.round;
  if (!round || round.locked) return;
  round.tense = tense;
  paintTenseChooser(round);
}

function acceptedTenseSentences(question) {
  return Array.isArray(question.accept) && question.accept.length > 0
    ? question.accept : [question.tokens.join(' ')];
}

// Whether the built sentence is one of the accepted orders: letter case and a
// final full stop never count against the learner.
function tenseOrderRight(question, built) {
  return acceptedTenseSentences(question).some(function (sentence) {
    return WordGames.sameSentence(built, sentence);
  });
}

function checkTense(round, question) {
  if (round.placed.length < round.numSlots) {
    WordGames.notYet(tenseTemple, 'Almost there', 'Place all the words into the sentence first.');
    return;
  }
  if (!round.tense) {
    WordGames.notYet(tenseTemple, 'Pick a tense', 'Choose Present, Past, or Future before checking.');
    return;
  }
  var orderRight = tenseOrderRight(question, WordGames.builtSentence(round));
  var tenseRight = round.tense === question.tense;
  // The tiles keep the bank's capitals and order; the learner is shown the
  // answer written as a sentence, full stop included.
  var model = '<strong>' + WordGames.esc(question.model || question.english + '.') + '</strong>';
  if (orderRight && tenseRight) {
    WordGames.settleAnswer(tenseTemple, true, 'Great!',
      WordGames.esc(WordGames.cap(question.tense)) + ' tense selected correctly. ' + model);
  } else {
    var reasons = [];
    if (!tenseRight) reasons.push('the tense is <strong>' + WordGames.esc(question.tense) + '</strong>');
    if (!orderRight) reasons.push('the correct sentence is ' + model);
    WordGames.settleAnswer(tenseTemple, false, 'Not quite',
      'Here, ' + reasons.join(', and ') + (orderRight ? '.' : ''));
  }
  drawTenseTiles(round);
  paintTenseChooser(round);
}

// A hint names the tense, never the order: the tiles stay the learner's.
function hintTense(round, question) {
  if (!WordGames.spendHint(tenseTemple)) return;
  chooseTense(question.tense);
  WordGames.feedback(byId('tense-feedback'), 'info', 'Hint', WordGames.esc(question.hint));
}

function resetTense(round) {
  WordGames.resetTiles(round);
  round.tense = null;
  drawTenseTiles(round);
  paintTenseChooser(round);
  WordGames.hideFeedback(byId('tense-feedback'));
}

function bindTenseControls() {
  tenseButtons().forEach(function (button) {
    bindOnce(button, 'click', function () { chooseTense(button.dataset.tense); });
  });
  var speaker = byId('tense-speak');
  bindOnce(speaker, 'click', function () {
    var round = tenseTemple.round;
    if (round) WordGames.speak(round.qs[round.idx].hindi, 'hi-IN', speaker);
  });
}

var tenseTemple = WordGames.defineWordGame({
  key: 'tense_temple',
  label: 'Tense Temple',
  logo: 'Tense Temple',
  prefix: 'tense',
  view: 'tenseTemple',
  section: 'tense-temple-view',
  card: 'goto-tense',
  bank: tenseBank,
  newRound: function () { return { bank: [], placed: [], numSlots: 0, tense: null }; },
  render: renderTense,
  check: checkTense,
  hint: hintTense,
  reset: resetTense,
  bindControls: bindTenseControls
});
