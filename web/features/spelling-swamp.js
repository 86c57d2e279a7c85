// Spelling Swamp: one blank, two to four easily confused words. After a
// check every candidate's meaning is shown, so a wrong pick still teaches.

var SPELLING_MISSPELLING_NOTE = 'a common misspelling (not a real word here)';

function spellingBank() {
  return typeof SPELLING_SWAMP_QUESTIONS !== 'undefined' && Array.isArray(SPELLING_SWAMP_QUESTIONS)
    ? SPELLING_SWAMP_QUESTIONS : [];
}

function spellingMeaning(question, word) {
  var meanings = question.meanings || {};
  return Object.prototype.hasOwnProperty.call(meanings, word) ? meanings[word] : '';
}

function renderSentence(round, question) {
  var holder = byId('spelling-sentence');
  if (!holder) return;
  var before = String(question.before || '');
  var blank = document.createElement('span');
  blank.className = 'spell-blank';
  blank.classList.toggle('filled', Boolean(round.selected));
  // An opening blank shows its word with a capital, as the sentence needs;
  // the option buttons keep the word as written.
  blank.classList.toggle('sentence-start', before.trim() === '');
  blank.textContent = round.selected || '____';
  holder.replaceChildren(document.createTextNode(before), blank, document.createTextNode(String(question.after || '')));
}

function spellingOptionButtons() {
  return Array.prototype.slice.call(document.querySelectorAll('#spelling-options .spell-option'));
}

function chooseSpelling(word) {
  var round = spellingSwamp.round;
  if (!round || round.locked) return;
  round.selected = word;
  spellingOptionButtons().forEach(function (button) {
    button.classList.toggle('selected', button.dataset.word === word);
  });
  renderSentence(round, round.qs[round.idx]);
}

function fillSpellingMeanings(question) {
  var panel = byId('spelling-meanings');
  if (!panel) return;
  panel.hidden = true;
  panel.replaceChildren.apply(panel, question.options.map(function (word) {
    var row = document.createElement('div');
    row.className = 'spell-meaning';
    row.dataset.word = word;
    var term = document.createElement('strong');
    term.textContent = word;
    row.append(term, ' — ' + (spellingMeaning(question, word) || SPELLING_MISSPELLING_NOTE));
    return row;
  }));
}

function updateSpellStats() {
  var round = spellingSwamp.round;
  if (!round) return;
  var accuracy = round.attempts > 0 ? Math.round(round.correct / round.attempts * 100) : 0;
  setText('spelling-stat-score', String(round.score));
  setText('spelling-stat-accuracy', accuracy + '%');
  setText('spelling-stat-streak', String(round.streak));
}

function loadSpelling(round, question) {
  round.selected = null;
  round.eliminated = [];
  renderSentence(round, question);
  var options = byId('spelling-options');
  if (options) {
    options.replaceChildren.apply(options, WordGames.shuffle(question.options).map(function (word) {
      var button = document.createElement('button');
      button.type = 'button';
      button.className = 'spell-option';
      button.dataset.word = word;
      button.textContent = word;
      button.addEventListener('click', function () {
        if (!button.disabled) chooseSpelling(word);
      });
      return button;
    }));
  }
  fillSpellingMeanings(question);
  updateSpellStats();
}

function checkSpelling(round, question) {
  if (!round.selected) {
    WordGames.notYet(spellingSwamp, 'Pick a word', 'Choose the word that fits the blank.');
    return;
  }
  round.attempts += 1;
  var chosen = round.selected;
  var right = chosen === question.answer;
  spellingOptionButtons().forEach(function (button) {
    button.disabled = true;
    button.classList.remove('selected');
    button.classList.toggle('correct', button.dataset.word === question.answer);
    button.classList.toggle('wrong', !right && button.dataset.word === chosen);
  });
  var panel = byId('spelling-meanings');
  if (panel) {
    panel.hidden = false;
    Array.prototype.forEach.call(panel.querySelectorAll('.spell-meaning'), function (row) {
      row.classList.toggle('answer', row.dataset.word === question.answer);
    });
  }
  var answer = '<strong>' + WordGames.esc(question.answer) + '</strong>';
  var meaning = WordGames.esc(spellingMeaning(question, question.answer));
  if (right) WordGames.settleAnswer(spellingSwamp, true, 'Correct!', answer + ' — ' + meaning);
  else WordGames.settleAnswer(spellingSwamp, false, 'Not quite', 'The right word is ' + answer + ' — ' + meaning + '.');
  updateSpellStats();
}

// A hint strikes out one wrong option at random; when none is left to
// strike it only repeats the clue and costs nothing.
function hintSpelling(round, question) {
  var candidates = spellingOptionButtons().filter(function (button) {
    var word = button.dataset.word;
    return word !== question.answer && !button.disabled && round.eliminated.indexOf(word) === -1;
  });
  var box = byId('spelling-feedback');
  if (candidates.length === 0) {
    WordGames.feedback(box, 'info', 'Hint', WordGames.esc(question.hint));
    return;
  }
  if (!WordGames.spendHint(spellingSwamp)) return;
  var struck = candidates[Math.floor(Math.random() * candidates.length)];
  struck.disabled = true;
  struck.classList.add('eliminated');
  struck.classList.remove('selected');
  round.eliminated.push(struck.dataset.word);
  if (round.selected === struck.dataset.word) {
    round.selected = null;
    renderSentence(round, question);
  }
  WordGames.feedback(box, 'info', 'Hint', 'Removed one wrong option. ' + WordGames.esc(question.hint));
}

// Try Again: the same question afresh; hints already spent stay spent.
function resetSpelling(round, question) {
  loadSpelling(round, question);
  WordGames.hideFeedback(byId('spelling-feedback'));
}

function spokenSpellingSentence(question) {
  return (String(question.before || '') + question.answer + String(question.after || '')).replace(/\s+/g, ' ').trim();
}

function bindSpellingControls() {
  var speaker = byId('spelling-speak');
  bindOnce(speaker, 'click', function () {
    var round = spellingSwamp.round;
    if (round) WordGames.speak(spokenSpellingSentence(round.qs[round.idx]), 'en-IN', speaker);
  });
}

var spellingSwamp = WordGames.defineWordGame({
  key: 'spelling_swamp',
  label: 'Spelling Swamp',
  logo: 'Spelling Swamp',
  prefix: 'spelling',
  view: 'spellingSwamp',
  section: 'spelling-swamp-view',
  card: 'goto-spelling',
  bank: spellingBank,
  newRound: function () { return { attempts: 0, selected: null, eliminated: [] }; },
  render: loadSpelling,
  check: checkSpelling,
  hint: hintSpelling,
  reset: resetSpelling,
  bindControls: bindSpellingControls
});
