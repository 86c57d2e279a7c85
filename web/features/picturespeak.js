// PictureSpeak Puzzle: look at a scene and build the sentence whose
// preposition matches it. Each hint fixes one more word from the left.

function pictureBank() {
  return typeof PICTURESPEAK_QUESTIONS !== 'undefined' && Array.isArray(PICTURESPEAK_QUESTIONS)
    ? PICTURESPEAK_QUESTIONS : [];
}

function drawPictureTiles(round) {
  WordGames.renderTiles(round, { slots: byId('ps-slots'), bank: byId('ps-bank'), drag: true });
}

function renderPicture(round, question) {
  Object.assign(round, WordGames.createTileState(question.tokens, question.distractors));
  var image = byId('ps-image');
  if (image) {
    image.src = question.image;
    image.alt = question.scene_name || 'Picture scene';
  }
  setText('ps-caption', question.scene_name || '');
  drawPictureTiles(round);
}

// Which accepted sentence the built one is: the record's own, one of its
// true converses ("The bench is beside the bike" for "The bike is beside the
// bench"), or none.
function pictureVerdict(question, built) {
  if (WordGames.sameSentence(built, question.answer)) return 'answer';
  var converses = Array.isArray(question.converses) ? question.converses : [];
  return converses.some(function (sentence) { return WordGames.sameSentence(built, sentence); }) ? 'converse' : '';
}

function checkPicture(round, question) {
  if (round.placed.length < round.numSlots) {
    WordGames.notYet(pictureSpeak, 'Almost there', 'Place all the words into the sentence first.');
    return;
  }
  var built = WordGames.builtSentence(round);
  var verdict = pictureVerdict(question, built);
  var answer = '<strong>' + WordGames.esc(question.answer) + '</strong>';
  if (verdict === 'answer') {
    WordGames.settleAnswer(pictureSpeak, true, 'Great!',
      answer + '. The preposition <strong>' + WordGames.esc(question.prep) + '</strong> matches the picture.');
  } else if (verdict === 'converse') {
    // The learner's tiles keep the bank's capitals; show what they built as a sentence.
    WordGames.settleAnswer(pictureSpeak, true, 'Great!',
      '<strong>' + WordGames.esc(WordGames.cap(built.toLowerCase())) + '</strong> is right too. ' +
      'Another way to say it: ' + answer + '.');
  } else {
    WordGames.settleAnswer(pictureSpeak, false, 'Not quite', 'The correct sentence is ' + answer + '.');
  }
  drawPictureTiles(round);
}

// Keeps the right words from the left, frees the rest, and places the next
// right word: the first free tile with that word in bank order.
function hintPicture(round, question) {
  if (!WordGames.spendHint(pictureSpeak)) return;
  var words = WordGames.placedWords(round);
  var at = 0;
  while (at < question.tokens.length && at < words.length &&
    words[at].toLowerCase() === String(question.tokens[at]).toLowerCase()) {
    at += 1;
  }
  if (at < question.tokens.length) {
    round.placed = round.placed.slice(0, at);
    var wanted = String(question.tokens[at]).toLowerCase();
    var tile = round.bank.filter(function (candidate) {
      return round.placed.indexOf(candidate.id) === -1 && candidate.word.toLowerCase() === wanted;
    })[0];
    if (tile) round.placed.push(tile.id);
    drawPictureTiles(round);
  }
  WordGames.feedback(byId('ps-feedback'), 'info', 'Hint', WordGames.esc(question.hint));
}

function resetPicture(round) {
  WordGames.resetTiles(round);
  drawPictureTiles(round);
  WordGames.hideFeedback(byId('ps-feedback'));
}

var pictureSpeak = WordGames.defineWordGame({
  key: 'picture_speak',
  label: 'PictureSpeak Puzzle',
  logo: 'Picture Speak Puzzle',
  prefix: 'ps',
  view: 'pictureSpeak',
  section: 'picturespeak-view',
  card: 'goto-picturespeak',
  bank: pictureBank,
  newRound: function () { return { bank: [], placed: [], numSlots: 0 }; },
  render: renderPicture,
  check: checkPicture,
  hint: hintPicture,
  reset: resetPicture
});
