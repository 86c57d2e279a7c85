// The word game frame: what Tense Temple, Spelling Swamp and PictureSpeak
// share (ten-question rounds, points, streak, three hints a round, the
// progress bar, the feedback box, the summary and one progress record per
// finished round), and the pieces Grammar GrandMaster borrows (feedback box,
// escaping, the learner's name). Speech and the word tiles extend WordGames
// from their own files. Everything hangs off one global,
// WordGames, so no game-sized name lands in the page's global scope.
//
// A game describes itself once (defineWordGame) with its prefix, bank and
// three functions; the frame owns the round and its screen furniture, whose
// element ids carry the game's prefix: {prefix}-counter, -bar, -streak,
// -hint, -hints-left, -check, -next, -reset, -feedback, -play, and the top
// bar's -user-name, -avatar, -nav-score.

var WordGames = (function () {
  var ROUND = 10;
  var POINTS = 10;

  // ---- small helpers ----

  function shuffle(list) {
    var copy = Array.prototype.slice.call(list || []);
    for (var i = copy.length - 1; i > 0; i -= 1) {
      var j = Math.floor(Math.random() * (i + 1));
      var held = copy[i];
      copy[i] = copy[j];
      copy[j] = held;
    }
    return copy;
  }

  function sampleN(list, n) {
    var shuffled = shuffle(list);
    return shuffled.slice(0, Math.min(n, shuffled.length));
  }

  function cap(text) {
    var value = String(text == null ? '' : text);
    return value.charAt(0).toUpperCase() + value.slice(1);
  }

  function esc(text) {
    return escapeHtml(text);
  }

  function element(id) {
    return document.getElementById(id);
  }

  // ---- the learner in the top bar ----

  function userName() {
    var learner = stateUserRecord();
    var name = learner ? String(learner.name || learner.email || '').trim() : '';
    return name || 'Learner';
  }

  function userInitials(name) {
    var words = String(name == null ? '' : name).trim().split(/\s+/).filter(Boolean).slice(0, 2);
    var initials = words.map(function (word) { return word.charAt(0); }).join('').toUpperCase();
    return initials || 'L';
  }

  function paintTopnav(prefix, score) {
    var name = userName();
    var nameNode = element(prefix + '-user-name');
    var avatar = element(prefix + '-avatar');
    var chip = element(prefix + '-nav-score');
    var header = element('header-score-val');
    if (nameNode) nameNode.textContent = name;
    if (avatar) avatar.textContent = userInitials(name);
    if (chip) chip.textContent = String(score);
    if (header) header.textContent = String(score);
  }

  // ---- the feedback box ----

  var FEEDBACK_ICONS = { correct: '🌟', incorrect: '❌' };

  // `body` is markup: callers escape every bank text with esc() first.
  function feedback(box, kind, title, body) {
    if (!box) return;
    box.className = 'wg-feedback ' + kind;
    var icon = FEEDBACK_ICONS[kind] || '💡';
    var heading = title ? '<strong class="wg-feedback-title">' + esc(title) + '</strong> ' : '';
    box.innerHTML = '<span class="wg-feedback-icon" aria-hidden="true">' + icon + '</span>' +
      '<div class="wg-feedback-text">' + heading + '<span class="wg-feedback-body">' + (body || '') + '</span></div>';
    box.hidden = false;
    // On a short window the box sits below the fold: bring it into view.
    if (typeof box.scrollIntoView === 'function') box.scrollIntoView({ block: 'nearest', behavior: 'smooth' });
  }

  function hideFeedback(box) {
    if (!box) return;
    box.hidden = true;
    box.replaceChildren();
  }

  // ---- progress and navigation ----

  function record(featureKey, percent) {
    try {
      var pending = recordFeatureProgress(featureKey, percent);
      if (pending && typeof pending.catch === 'function') {
        pending.catch(function (error) { console.error('[word-games] record failed', error); });
      }
    } catch (error) {
      console.error('[word-games] record failed', error);
    }
  }

  function go(viewName) {
    registerShellViews();
    showView(viewName);
  }

  // ---- rounds ----

  function gameElement(game, part) {
    return element(game.prefix + '-' + part);
  }

  function setDisabled(node, disabled) {
    if (node) node.disabled = disabled;
  }

  function paintHints(game) {
    var round = game.round;
    var left = gameElement(game, 'hints-left');
    if (left) left.textContent = String(round.hints);
    setDisabled(gameElement(game, 'hint'), round.locked || round.hints <= 0);
  }

  function paintProgress(game, fraction) {
    var bar = gameElement(game, 'bar');
    if (bar) bar.style.width = (fraction * 100) + '%';
    var streak = gameElement(game, 'streak');
    if (streak) streak.textContent = String(game.round.streak);
  }

  function startRound(game) {
    var bank = game.bank();
    var box = gameElement(game, 'feedback');
    game.round = null;
    if (!Array.isArray(bank) || bank.length === 0) {
      go(game.view);
      setElementHidden(gameElement(game, 'play'), true);
      feedback(box, 'incorrect', 'Question bank not loaded',
        'Could not load ' + esc(game.label) + ' questions. Please restart the app.');
      return;
    }
    game.round = Object.assign({
      qs: sampleN(bank, ROUND), idx: 0, correct: 0, score: 0, streak: 0, hints: 3, locked: false
    }, game.newRound ? game.newRound() : {});
    setElementHidden(gameElement(game, 'play'), false);
    paintTopnav(game.prefix, 0);
    go(game.view);
    loadQuestion(game);
  }

  function loadQuestion(game) {
    var round = game.round;
    var count = round.qs.length;
    round.locked = false;
    var counter = gameElement(game, 'counter');
    if (counter) counter.textContent = 'Question ' + (round.idx + 1) + ' / ' + count;
    paintProgress(game, round.idx / count);
    paintTopnav(game.prefix, round.score);
    hideFeedback(gameElement(game, 'feedback'));
    var check = gameElement(game, 'check');
    setElementHidden(check, false);
    setDisabled(check, false);
    setElementHidden(gameElement(game, 'next'), true);
    setDisabled(gameElement(game, 'reset'), false);
    paintHints(game);
    game.render(round, round.qs[round.idx]);
  }

  function currentQuestion(game) {
    var round = game.round;
    return round ? round.qs[round.idx] : null;
  }

  // The game has judged a complete answer: lock, count, tell, offer Next.
  function settleAnswer(game, right, title, body) {
    var round = game.round;
    round.locked = true;
    setDisabled(gameElement(game, 'check'), true);
    setDisabled(gameElement(game, 'hint'), true);
    if (right) {
      round.correct += 1;
      round.score += POINTS;
      round.streak += 1;
      paintTopnav(game.prefix, round.score);
    } else {
      round.streak = 0;
    }
    feedback(gameElement(game, 'feedback'), right ? 'correct' : 'incorrect', title, body);
    paintProgress(game, (round.idx + 1) / round.qs.length);
    var next = gameElement(game, 'next');
    if (next) next.textContent = round.idx + 1 >= round.qs.length ? 'Finish ★' : 'Next →';
    setElementHidden(next, false);
  }

  // An incomplete answer: say what is missing and change nothing.
  function notYet(game, title, body) {
    feedback(gameElement(game, 'feedback'), 'info', title, body);
  }

  function spendHint(game) {
    var round = game.round;
    if (!round || round.locked || round.hints <= 0) return false;
    round.hints -= 1;
    paintHints(game);
    return true;
  }

  function nextQuestion(game) {
    var round = game.round;
    if (!round || !round.locked) return;
    round.idx += 1;
    if (round.idx >= round.qs.length) finishRound(game);
    else loadQuestion(game);
  }

  function finishRound(game) {
    var round = game.round;
    var count = round.qs.length;
    var percent = Math.round(round.correct / count * 100);
    round.finished = true;
    record(game.key, percent);
    paintProgress(game, 1);
    setElementHidden(gameElement(game, 'check'), true);
    setElementHidden(gameElement(game, 'next'), true);
    setDisabled(gameElement(game, 'reset'), true);
    setDisabled(gameElement(game, 'hint'), true);
    var box = gameElement(game, 'feedback');
    feedback(box, percent >= 60 ? 'correct' : 'info', 'Round complete!',
      '<span class="wg-summary-count">' + round.correct + ' / ' + count + '</span>' +
      '<span class="wg-summary-score">Score ' + percent + '% · ' + round.score + ' points</span>' +
      '<span class="wg-summary-actions">' +
      '<button type="button" class="wg-btn wg-btn-primary" data-wg-summary="again">↺ Play again</button>' +
      '<button type="button" class="wg-btn" data-wg-summary="home">⌂ Home</button></span>');
    box.querySelector('[data-wg-summary="again"]').addEventListener('click', function () { startRound(game); });
    box.querySelector('[data-wg-summary="home"]').addEventListener('click', function () { leaveGame(game); });
  }

  // Leaving drops the round: only a finished round is ever recorded.
  function leaveGame(game) {
    game.round = null;
    go('home');
  }

  // ---- games ----

  // definition: { key, label, logo, prefix, view, section, card, bank(),
  //   newRound(), render(round, question), check(), hint(), reset(),
  //   bindControls() }
  function defineWordGame(definition) {
    var game = Object.assign({ round: null }, definition);
    try {
      registerGame(game);
    } catch (error) {
      console.error('[word-games] global registration failed', error);
    }
    return game;
  }

  function registerGame(game) {
    registerModule({
      key: game.key,
      label: game.label,
      editions: ['school', 'college'],
      views: (function () {
        var views = {};
        views[game.view] = { section: game.section, back: 'home', modeNav: false, headerFeature: true };
        return views;
      })(),
      // The card starts a round rather than just opening the view.
      card: { id: game.card, logo: game.logo },
      bind: function () { bindGame(game); },
      release: function () { game.round = null; }
    });
  }

  function bindGame(game) {
    bindOnce(element(game.card), 'click', function () { startRound(game); });
    bindOnce(gameElement(game, 'back'), 'click', function () { leaveGame(game); });
    bindOnce(gameElement(game, 'check'), 'click', function () {
      if (game.round && !game.round.locked) game.check(game.round, currentQuestion(game));
    });
    bindOnce(gameElement(game, 'hint'), 'click', function () {
      if (game.round && !game.round.locked && game.round.hints > 0) game.hint(game.round, currentQuestion(game));
    });
    bindOnce(gameElement(game, 'reset'), 'click', function () {
      if (game.round && !game.round.locked) game.reset(game.round, currentQuestion(game));
    });
    bindOnce(gameElement(game, 'next'), 'click', function () { nextQuestion(game); });
    if (typeof game.bindControls === 'function') game.bindControls();
  }

  return {
    ROUND: ROUND,
    POINTS: POINTS,
    shuffle: shuffle,
    sampleN: sampleN,
    cap: cap,
    esc: esc,
    userName: userName,
    userInitials: userInitials,
    paintTopnav: paintTopnav,
    feedback: feedback,
    hideFeedback: hideFeedback,
    record: record,
    go: go,
    defineWordGame: defineWordGame,
    startRound: startRound,
    loadQuestion: loadQuestion,
    settleAnswer: settleAnswer,
    notYet: notYet,
    spendHint: spendHint,
    nextQuestion: nextQuestion,
    finishRound: finishRound,
    leaveGame: leaveGame
  };
})();
