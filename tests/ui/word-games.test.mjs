// The word game frame, Tense Temple and Spelling Swamp on the real page, with
// small banks of our own so every question's answer is known.

import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { bootPractice, storedProgress, text } from './support/practice-page.mjs';

function tenseRecord(id, overrides = {}) {
  const tokens = overrides.tokens || ['Last', 'week', 'I', 'went', 'home'];
  const english = tokens.join(' ');
  return {
    id,
    hindi: `पिछले हफ़्ते मैं घर गया। ${id}`,
    tense: 'past',
    tokens,
    distractors: ['go', 'will', 'Tomorrow'],
    hint: "'गया' is a past form of the Hindi verb; choose the past tense and order the words.",
    english,
    accept: [english, 'I went home Last week'],
    model: 'Last week I went home.',
    ...overrides,
  };
}

const FUTURE = tenseRecord(90, {
  tense: 'future',
  tokens: ['Next', 'week', 'He', 'will', 'go', 'home'],
  distractors: ['went', 'Yesterday'],
  english: 'Next week He will go home',
  accept: ['Next week He will go home', 'He will go home Next week'],
  model: 'Next week he will go home.',
});

const OFTEN = tenseRecord(92, {
  hindi: 'अक्सर मैं सपने देखता हूँ।',
  tense: 'present',
  tokens: ['Often', 'I', 'dream'],
  distractors: ['dreamed', 'dreams'],
  english: 'Often I dream',
  accept: ['Often I dream', 'I dream Often', 'I often dream'],
  model: 'I often dream.',
});

const TWO_THE = tenseRecord(91, {
  tokens: ['Yesterday', 'I', 'saw', 'the', 'cat', 'on', 'the', 'wall'],
  distractors: ['see'],
  english: 'Yesterday I saw the cat on the wall',
  accept: ['Yesterday I saw the cat on the wall', 'I saw the cat on the wall Yesterday'],
  model: 'Yesterday I saw the cat on the wall.',
});

async function bootGame(globals) {
  const page = await bootPractice();
  const { window } = page;
  for (const [name, value] of Object.entries(globals)) window[name] = value;
  page.spoken = [];
  window.hostApi.synthesize_speech = async (text, lang) => {
    page.spoken.push([text, lang]);
    return { mimeType: 'audio/wav', audioBase64: 'UklGRg==' };
  };
  window.Audio = class {
    constructor(src) { page.audioSource = src; }
    play() { page.played = true; return Promise.resolve(); }
    pause() {}
  };
  return page;
}

const $ = (window, id) => window.document.getElementById(id);

function tileButtons(window, bankId) {
  return [...window.document.querySelectorAll(`#${bankId} .wg-tile`)];
}

// Taps the first free tile showing each word, in order.
function placeWords(window, bankId, words) {
  for (const word of words) {
    const tile = tileButtons(window, bankId).find((node) => node.textContent === word && !node.disabled);
    assert.ok(tile, `a free "${word}" tile`);
    tile.click();
  }
}

function slotWords(window, slotsId) {
  return [...window.document.querySelectorAll(`#${slotsId} .wg-slot`)].map((slot) => slot.textContent);
}

function chooseTense(window, tense) {
  window.document.querySelector(`#tense-chooser [data-tense="${tense}"]`).click();
}

function feedbackOf(window, prefix) {
  const box = $(window, `${prefix}-feedback`);
  return { hidden: box.hidden, kind: box.className, html: box.querySelector('.wg-feedback-body')?.innerHTML ?? '',
    title: box.querySelector('.wg-feedback-title')?.textContent ?? '', text: box.textContent };
}

function currentTenseQuestion(window) {
  return window.eval('tenseTemple.round.qs[tenseTemple.round.idx]');
}

// Answers the question on screen right or wrong, then moves on.
function answerTense(window, right) {
  const question = currentTenseQuestion(window);
  placeWords(window, 'tense-bank', question.tokens);
  chooseTense(window, right ? question.tense : (question.tense === 'past' ? 'future' : 'past'));
  $(window, 'tense-check').click();
  $(window, 'tense-next').click();
}

describe('word game frame', () => {
  test('a bank of seven gives a round of seven, recorded over seven', async () => {
    const bank = Array.from({ length: 7 }, (_, i) => tenseRecord(i + 1));
    const { window } = await bootGame({ TENSE_TEMPLE_QUESTIONS: bank });
    $(window, 'goto-tense').click();
    assert.equal(window.eval('state.currentView'), 'tenseTemple');
    assert.equal(text(window, 'tense-counter'), 'Question 1 / 7');
    assert.equal(text(window, 'tense-user-name'), 'learner@example.org');
    assert.equal(text(window, 'tense-avatar'), 'L');
    const ids = new Set();
    for (let i = 0; i < 7; i += 1) {
      ids.add(currentTenseQuestion(window).id);
      if (i === 6) assert.equal(window.document.getElementById('tense-next').textContent, 'Next →', 'before the check');
      answerTense(window, i < 4);
    }
    assert.equal(ids.size, 7, 'a round never repeats a question');
    const summary = feedbackOf(window, 'tense');
    assert.equal(summary.title, 'Round complete!');
    assert.match(summary.text, /4 \/ 7/);
    assert.match(summary.text, /Score 57% · 40 points/);
    assert.equal(storedProgress(window).features.tense_temple.last_score, 57);
    assert.equal($(window, 'tense-bar').style.width, '100%');
    assert.ok($(window, 'tense-check').hidden && $(window, 'tense-next').hidden && $(window, 'tense-reset').disabled);
  });

  for (const [right, kind, line] of [[7, 'correct', 'Score 70% · 70 points'], [5, 'info', 'Score 50% · 50 points']]) {
    test(`${right} of ten is styled ${kind}; the header chip follows the score`, async () => {
      const bank = Array.from({ length: 12 }, (_, i) => tenseRecord(i + 1));
      const { window } = await bootGame({ TENSE_TEMPLE_QUESTIONS: bank });
      $(window, 'goto-tense').click();
      for (let i = 0; i < 10; i += 1) {
        if (i === 9) {
          const question = currentTenseQuestion(window);
          placeWords(window, 'tense-bank', question.tokens);
          chooseTense(window, question.tense);
          $(window, 'tense-check').click();
          assert.equal($(window, 'tense-next').textContent, 'Finish ★');
          $(window, 'tense-next').click();
        } else {
          answerTense(window, i < right - 1);
        }
      }
      const summary = feedbackOf(window, 'tense');
      assert.match(summary.kind, new RegExp(`\\b${kind}\\b`));
      assert.match(summary.text, new RegExp(`${right} / 10`));
      assert.match(summary.text, new RegExp(line));
      assert.equal(text(window, 'header-score-val'), String(right * 10));
      assert.equal(text(window, 'tense-nav-score'), String(right * 10));
      window.document.querySelector('[data-wg-summary="again"]').click();
      assert.equal(text(window, 'tense-counter'), 'Question 1 / 10');
      assert.equal(text(window, 'header-score-val'), '0');
    });
  }

  test('a missing or empty bank says so and starts nothing', async () => {
    for (const globals of [{}, { SPELLING_SWAMP_QUESTIONS: [] }]) {
      const { window } = await bootGame(globals);
      $(window, 'goto-spelling').click();
      const box = feedbackOf(window, 'spelling');
      assert.equal(box.title, 'Question bank not loaded');
      assert.match(box.kind, /incorrect/);
      assert.match(box.text, /Could not load Spelling Swamp questions\. Please restart the app\./);
      assert.ok($(window, 'spelling-play').hidden);
      assert.equal(window.eval('spellingSwamp.round'), null);
    }
  });

  test('a round left half-way records nothing, and the next one starts afresh', async () => {
    const bank = Array.from({ length: 10 }, (_, i) => tenseRecord(i + 1));
    const { window } = await bootGame({ TENSE_TEMPLE_QUESTIONS: bank });
    $(window, 'goto-tense').click();
    answerTense(window, true);
    $(window, 'tense-back').click();
    assert.equal(window.eval('state.currentView'), 'home');
    assert.equal(storedProgress(window).features?.tense_temple?.attempts ?? 0, 0);
    $(window, 'goto-tense').click();
    assert.equal(text(window, 'tense-counter'), 'Question 1 / 10');
    assert.equal(text(window, 'tense-nav-score'), '0');
  });

  test('three hints a round, not a question; the button shows what is left', async () => {
    const bank = Array.from({ length: 10 }, (_, i) => tenseRecord(i + 1));
    const { window } = await bootGame({ TENSE_TEMPLE_QUESTIONS: bank });
    $(window, 'goto-tense').click();
    $(window, 'tense-hint').click();
    $(window, 'tense-hint').click();
    assert.equal(text(window, 'tense-hints-left'), '1');
    answerTense(window, true);
    assert.equal(text(window, 'tense-hints-left'), '1');
    $(window, 'tense-hint').click();
    assert.equal(text(window, 'tense-hints-left'), '0');
    assert.ok($(window, 'tense-hint').disabled);
    answerTense(window, true);
    assert.ok($(window, 'tense-hint').disabled, 'still none on the next question');
  });
});

describe('word tiles', () => {
  test('tap, remove with shift, the last free slot and drops', async () => {
    const { window } = await bootGame({ TENSE_TEMPLE_QUESTIONS: [tenseRecord(1)] });
    $(window, 'goto-tense').click();
    assert.deepEqual(slotWords(window, 'tense-slots'), ['…', '', '', '', '']);
    placeWords(window, 'tense-bank', ['Last', 'week', 'I', 'went']);
    window.document.querySelectorAll('#tense-slots .wg-slot')[1].click();
    assert.deepEqual(slotWords(window, 'tense-slots'), ['Last', 'I', 'went', '…', '']);
    placeWords(window, 'tense-bank', ['week', 'home']);
    assert.deepEqual(slotWords(window, 'tense-slots'), ['Last', 'I', 'went', 'week', 'home']);
    const free = tileButtons(window, 'tense-bank').find((node) => !node.disabled);
    free.click();
    assert.equal(window.eval('tenseTemple.round.placed.length'), 5, 'no slot is free');

    window.document.querySelectorAll('#tense-slots .wg-slot')[4].click();
    const drop = (id) => {
      const event = new window.Event('drop', { bubbles: true, cancelable: true });
      event.dataTransfer = { getData: () => String(id) };
      $(window, 'tense-slots').dispatchEvent(event);
    };
    const placed = window.eval('tenseTemple.round.placed[0]');
    drop(placed);
    assert.equal(window.eval('tenseTemple.round.placed.length'), 4, 'a placed tile dropped again is ignored');
    const home = window.eval('tenseTemple.round.bank.find((tile) => tile.word === "home").id');
    drop(home);
    assert.deepEqual(slotWords(window, 'tense-slots'), ['Last', 'I', 'went', 'week', 'home']);
  });
});

describe('Tense Temple', () => {
  const bold = (sentence) => `<strong>${sentence}</strong>`;
  const cases = [
    { name: 'time phrase last, right tense', record: tenseRecord(1), words: ['I', 'went', 'home', 'Last', 'week'],
      tense: 'past', right: true, html: `Past tense selected correctly. ${bold('Last week I went home.')}` },
    { name: 'a wrong order', record: tenseRecord(1), words: ['home', 'I', 'went', 'Last', 'week'], tense: 'past',
      right: false, html: `Here, the correct sentence is ${bold('Last week I went home.')}` },
    { name: 'an adverb inside the sentence, its tile capitalised', record: OFTEN, words: ['I', 'Often', 'dream'],
      tense: 'present', right: true, html: `Present tense selected correctly. ${bold('I often dream.')}` },
    { name: 'an adverb where no accepted order has it', record: OFTEN, words: ['dream', 'I', 'Often'],
      tense: 'present', right: false, html: `Here, the correct sentence is ${bold('I often dream.')}` },
    { name: 'right order, wrong tense', record: tenseRecord(1), words: ['Last', 'week', 'I', 'went', 'home'],
      tense: 'present', right: false, html: `Here, the tense is ${bold('past')}.` },
    { name: 'wrong order and tense', record: FUTURE, words: ['Next', 'week', 'He', 'go', 'will', 'home'],
      tense: 'past', right: false,
      html: `Here, the tense is ${bold('future')}, and the correct sentence is ${bold('Next week he will go home.')}` },
    { name: 'a distractor placed', record: tenseRecord(1), words: ['Last', 'week', 'I', 'go', 'home'], tense: 'past',
      right: false, html: `Here, the correct sentence is ${bold('Last week I went home.')}` },
    { name: 'two "the" tiles either way round', record: TWO_THE,
      words: ['Yesterday', 'I', 'saw', 'the', 'cat', 'on', 'the', 'wall'], swapThe: true, tense: 'past', right: true,
      html: `Past tense selected correctly. ${bold('Yesterday I saw the cat on the wall.')}` },
  ];
  for (const c of cases) {
    test(`check: ${c.name}`, async () => {
      const { window } = await bootGame({ TENSE_TEMPLE_QUESTIONS: [c.record] });
      $(window, 'goto-tense').click();
      if (c.swapThe) {
        // Place the second "the" tile first: tiles are told apart by id, compared by word.
        const ids = window.eval('tenseTemple.round.bank.filter((tile) => tile.word === "the").map((tile) => tile.id)');
        window.eval(`tenseTemple.round.placed = []`);
        const order = c.words.map((word, i) => (word === 'the' ? ids[i === 3 ? 1 : 0]
          : window.eval(`tenseTemple.round.bank.find((tile) => tile.word === ${JSON.stringify(word)}).id`)));
        for (const id of order) tileButtons(window, 'tense-bank').find((node) => node.dataset.tileId === String(id)).click();
      } else {
        placeWords(window, 'tense-bank', c.words);
      }
      window.eval('tenseTemple.round.streak = 2');
      chooseTense(window, c.tense);
      $(window, 'tense-check').click();
      const box = feedbackOf(window, 'tense');
      assert.equal(box.title, c.right ? 'Great!' : 'Not quite');
      assert.equal(box.html, c.html);
      assert.equal(text(window, 'tense-streak'), c.right ? '3' : '0');
      assert.equal(text(window, 'tense-nav-score'), c.right ? '10' : '0');
      assert.ok($(window, 'tense-check').disabled && $(window, 'tense-hint').disabled);
      assert.ok([...window.document.querySelectorAll('#tense-chooser [data-tense]')].every((b) => b.disabled));
      assert.ok(tileButtons(window, 'tense-bank').every((node) => node.disabled), 'the tiles are locked');
    });
  }

  test('an incomplete answer is told what is missing and stays open', async () => {
    const { window } = await bootGame({ TENSE_TEMPLE_QUESTIONS: [tenseRecord(1)] });
    $(window, 'goto-tense').click();
    placeWords(window, 'tense-bank', ['Last', 'week']);
    chooseTense(window, 'past');
    $(window, 'tense-check').click();
    assert.equal(feedbackOf(window, 'tense').title, 'Almost there');
    assert.match(feedbackOf(window, 'tense').kind, /info/);
    placeWords(window, 'tense-bank', ['I', 'went', 'home']);
    window.document.querySelector('#tense-chooser .selected').click();
    window.eval('tenseTemple.round.tense = null; paintTenseChooser(tenseTemple.round)');
    $(window, 'tense-check').click();
    assert.equal(feedbackOf(window, 'tense').title, 'Pick a tense');
    assert.equal(feedbackOf(window, 'tense').html, 'Choose Present, Past, or Future before checking.');
    assert.equal(window.eval('tenseTemple.round.locked'), false);
    assert.equal($(window, 'tense-check').disabled, false);
  });

  test('a hint chooses the tense and places nothing; Reset clears the choice, not the spent hint', async () => {
    const { window } = await bootGame({ TENSE_TEMPLE_QUESTIONS: [tenseRecord(1)] });
    $(window, 'goto-tense').click();
    chooseTense(window, 'future');
    $(window, 'tense-hint').click();
    const selected = [...window.document.querySelectorAll('#tense-chooser .selected')].map((b) => b.dataset.tense);
    assert.deepEqual(selected, ['past']);
    assert.equal(feedbackOf(window, 'tense').html, tenseRecord(1).hint);
    assert.equal(window.eval('tenseTemple.round.placed.length'), 0);
    placeWords(window, 'tense-bank', ['Last']);
    $(window, 'tense-reset').click();
    assert.equal(window.eval('tenseTemple.round.placed.length'), 0);
    assert.equal(window.document.querySelectorAll('#tense-chooser .selected').length, 0);
    assert.equal(window.eval('tenseTemple.round.tense'), null);
    assert.ok($(window, 'tense-feedback').hidden);
    assert.equal(text(window, 'tense-hints-left'), '2');
  });

  test('the speaker reads the Hindi with the host voice when no installed voice speaks Hindi', async () => {
    const page = await bootGame({ TENSE_TEMPLE_QUESTIONS: [tenseRecord(1)] });
    const { window } = page;
    $(window, 'goto-tense').click();
    await window.eval('WordGames.speak(tenseTemple.round.qs[0].hindi, "hi-IN", document.getElementById("tense-speak"))');
    assert.deepEqual(page.spoken, [[tenseRecord(1).hindi, 'hi-IN']]);
    assert.equal(page.audioSource, 'data:audio/wav;base64,UklGRg==');
    assert.ok(page.played);
    assert.ok($(window, 'tense-speak').classList.contains('playing'));

    window.hostApi.synthesize_speech = async () => { throw new Error('speech synthesis is not available'); };
    await window.eval('WordGames.speak("कल", "hi-IN", document.getElementById("tense-speak"))');
    assert.equal(text(window, 'tense-speak'), 'No Hindi voice on this computer');
  });
});

describe('Spelling Swamp', () => {
  const THEIR = {
    id: 1, group: 'their/there/they\'re', before: 'The children packed ', after: ' bags for the trip.',
    answer: 'their', options: ['their', 'there', 'they\'re', 'thier'],
    meanings: { their: 'belonging to them', there: 'in that place', 'they\'re': 'they are' },
    hint: '\'their\' means: belonging to them.',
  };
  const OPENING = {
    id: 2, group: 'to/too/two', before: '', after: ' birds sat on the wall.', answer: 'two',
    options: ['to', 'too', 'two'], meanings: { to: 'towards', too: 'also; more than enough', two: 'the number 2' },
    hint: '\'two\' means: the number 2.',
  };
  const ROAD = {
    id: 3, group: 'road/rode', before: 'Cross the ', after: '  carefully near the market.', answer: 'road',
    options: ['road', 'rode'], meanings: { road: 'a way for vehicles', rode: 'past of \'ride\'' },
    hint: '\'road\' means: a way for vehicles.',
  };

  function option(window, word) {
    return [...window.document.querySelectorAll('#spelling-options .spell-option')].find((b) => b.dataset.word === word);
  }

  test('an opening blank shows the chosen word capitalised; the buttons keep lower case', async () => {
    const { window } = await bootGame({ SPELLING_SWAMP_QUESTIONS: [OPENING] });
    $(window, 'goto-spelling').click();
    assert.equal(text(window, 'spelling-sentence'), '____ birds sat on the wall.');
    option(window, 'two').click();
    const blank = window.document.querySelector('#spelling-sentence .spell-blank');
    assert.equal(blank.textContent, 'two');
    assert.ok(blank.classList.contains('sentence-start') && blank.classList.contains('filled'));
    assert.equal(option(window, 'two').textContent, 'two');
    assert.ok(option(window, 'two').classList.contains('selected'));
  });

  test('checking the misspelling marks it wrong, shows every meaning and the answer', async () => {
    const { window } = await bootGame({ SPELLING_SWAMP_QUESTIONS: [THEIR] });
    $(window, 'goto-spelling').click();
    $(window, 'spelling-check').click();
    assert.equal(feedbackOf(window, 'spelling').title, 'Pick a word');
    assert.ok($(window, 'spelling-meanings').hidden);
    option(window, 'thier').click();
    $(window, 'spelling-check').click();
    assert.ok(option(window, 'thier').classList.contains('wrong'));
    assert.ok(option(window, 'their').classList.contains('correct'));
    assert.ok([...window.document.querySelectorAll('.spell-option')].every((b) => b.disabled && !b.classList.contains('selected')));
    const rows = [...window.document.querySelectorAll('#spelling-meanings .spell-meaning')];
    assert.deepEqual(rows.map((row) => row.textContent), [
      'their — belonging to them', 'there — in that place', 'they\'re — they are',
      'thier — a common misspelling (not a real word here)']);
    assert.deepEqual(rows.filter((row) => row.classList.contains('answer')).map((row) => row.dataset.word), ['their']);
    assert.equal($(window, 'spelling-meanings').hidden, false);
    assert.equal(feedbackOf(window, 'spelling').html, 'The right word is <strong>their</strong> — belonging to them.');
    assert.equal(text(window, 'spelling-stat-streak'), '0');
  });

  test('hints strike wrong options one by one, then only repeat the clue for free; Try Again restores them', async () => {
    const { window } = await bootGame({ SPELLING_SWAMP_QUESTIONS: [OPENING] });
    $(window, 'goto-spelling').click();
    option(window, 'to').click();
    $(window, 'spelling-hint').click();
    $(window, 'spelling-hint').click();
    const struck = ['to', 'too'].filter((word) => option(window, word).classList.contains('eliminated'));
    assert.deepEqual(struck, ['to', 'too']);
    assert.ok(option(window, 'to').disabled && !option(window, 'two').disabled);
    assert.equal(window.eval('spellingSwamp.round.selected'), null, 'a struck choice is unchosen');
    assert.equal(text(window, 'spelling-sentence'), '____ birds sat on the wall.');
    assert.equal(feedbackOf(window, 'spelling').html, "Removed one wrong option. 'two' means: the number 2.");
    $(window, 'spelling-hint').click();
    assert.equal(text(window, 'spelling-hints-left'), '1');
    assert.equal(feedbackOf(window, 'spelling').html, "'two' means: the number 2.");

    $(window, 'spelling-reset').click();
    assert.ok([...window.document.querySelectorAll('.spell-option')].every((b) => !b.disabled && !b.classList.contains('eliminated')));
    assert.ok($(window, 'spelling-feedback').hidden);
    assert.equal(text(window, 'spelling-hints-left'), '1');
  });

  test('accuracy counts checks: two right of three is 67%', async () => {
    const { window } = await bootGame({ SPELLING_SWAMP_QUESTIONS: [THEIR, OPENING, ROAD] });
    $(window, 'goto-spelling').click();
    for (let i = 0; i < 3; i += 1) {
      const question = window.eval('spellingSwamp.round.qs[spellingSwamp.round.idx]');
      option(window, i === 1 ? question.options.find((word) => word !== question.answer) : question.answer).click();
      $(window, 'spelling-check').click();
      if (i < 2) $(window, 'spelling-next').click();
    }
    assert.equal(text(window, 'spelling-stat-accuracy'), '67%');
    assert.equal(text(window, 'spelling-stat-score'), '20');
    assert.equal(text(window, 'spelling-stat-streak'), '1');
  });

  test('the speaker reads the whole sentence with the answer, spaces collapsed', async () => {
    const page = await bootGame({ SPELLING_SWAMP_QUESTIONS: [ROAD] });
    $(page.window, 'goto-spelling').click();
    $(page.window, 'spelling-speak').click();
    await new Promise((resolve) => setImmediate(resolve));
    assert.deepEqual(page.spoken, [['Cross the road carefully near the market.', 'en-IN']]);
  });
});

describe('PictureSpeak Puzzle', () => {
  const DOG = {
    id: 1, scene: 16, scene_name: 'Construction site', image: 'assets/picturespeak/img-16.jpg',
    tokens: ['The', 'dog', 'is', 'beside', 'the', 'cone'], distractors: ['above', 'under', 'in'],
    answer: 'The dog is beside the cone', prep: 'beside',
    hint: 'Look at the picture: which word shows where it is? (the preposition is \'beside\')',
  };

  async function bootPicture(record = DOG) {
    const page = await bootGame({ PICTURESPEAK_QUESTIONS: [record] });
    $(page.window, 'goto-picturespeak').click();
    return page.window;
  }

  // Places tiles by word; `the` and `The` name the tiles exactly.
  const place = (window, words) => placeWords(window, 'ps-bank', words);
  const slots = (window) => slotWords(window, 'ps-slots').filter((word) => word && word !== '…');

  test('the scene, its caption and alternative text', async () => {
    const window = await bootPicture();
    assert.equal($(window, 'ps-image').getAttribute('src'), 'assets/picturespeak/img-16.jpg');
    assert.equal($(window, 'ps-image').alt, 'Construction site');
    assert.equal(text(window, 'ps-caption'), 'Construction site');
    const unnamed = await bootPicture({ ...DOG, scene_name: '' });
    assert.equal($(unnamed, 'ps-image').alt, 'Picture scene');
  });

  const CONVERSE = { ...DOG, converses: ['The cone is beside the dog'] };
  const checks = [
    { name: 'the two articles swapped', words: ['the', 'dog', 'is', 'beside', 'The', 'cone'], right: true,
      html: '<strong>The dog is beside the cone</strong>. The preposition <strong>beside</strong> matches the picture.' },
    { name: 'a distractor placed', words: ['The', 'dog', 'is', 'under', 'the', 'cone'], right: false,
      html: 'The correct sentence is <strong>The dog is beside the cone</strong>.' },
    { name: 'a listed converse, built with the capital "The" last', record: CONVERSE,
      words: ['the', 'cone', 'is', 'beside', 'The', 'dog'], right: true,
      html: '<strong>The cone is beside the dog</strong> is right too. ' +
        'Another way to say it: <strong>The dog is beside the cone</strong>.' },
    { name: 'a converse the record does not list', words: ['The', 'cone', 'is', 'beside', 'the', 'dog'], right: false,
      html: 'The correct sentence is <strong>The dog is beside the cone</strong>.' },
    { name: 'a wrong preposition in the converse order', record: CONVERSE,
      words: ['The', 'cone', 'is', 'under', 'the', 'dog'], right: false,
      html: 'The correct sentence is <strong>The dog is beside the cone</strong>.' },
  ];
  for (const c of checks) {
    test(`check: ${c.name}`, async () => {
      const window = await bootPicture(c.record);
      place(window, c.words);
      $(window, 'ps-check').click();
      assert.equal(feedbackOf(window, 'ps').title, c.right ? 'Great!' : 'Not quite');
      assert.equal(feedbackOf(window, 'ps').html, c.html);
      assert.equal(text(window, 'ps-nav-score'), c.right ? '10' : '0');
    });
  }

  const hints = [
    { name: 'a wrong fourth word is replaced', placed: ['The', 'dog', 'is', 'under'], after: ['The', 'dog', 'is', 'beside'] },
    { name: 'a word freed by the hint is placed again', placed: ['the', 'cone', 'is', 'dog'], after: ['the', 'dog'] },
    { name: 'all right so far: the next word is added', placed: ['The', 'dog'], after: ['The', 'dog', 'is'] },
  ];
  for (const h of hints) {
    test(`hint: ${h.name}`, async () => {
      const window = await bootPicture();
      place(window, h.placed);
      $(window, 'ps-hint').click();
      assert.deepEqual(slots(window), h.after);
      assert.equal(feedbackOf(window, 'ps').title, 'Hint');
    });
  }

  test('hint: a wrong first word clears the row and the first article in bank order goes first', async () => {
    const window = await bootPicture();
    place(window, ['cone']);
    const firstArticle = window.eval('pictureSpeak.round.bank.find((tile) => tile.word.toLowerCase() === "the").word');
    $(window, 'ps-hint').click();
    assert.deepEqual(slots(window), [firstArticle]);
    assert.ok(tileButtons(window, 'ps-bank').some((node) => node.textContent === 'cone' && !node.disabled));
  });

  test('three hints fix the first three words; the rest is the learner\'s', async () => {
    const window = await bootPicture();
    for (let i = 0; i < 3; i += 1) $(window, 'ps-hint').click();
    assert.deepEqual(slots(window).map((word) => word.toLowerCase()), ['the', 'dog', 'is']);
    assert.ok($(window, 'ps-hint').disabled);
    $(window, 'ps-reset').click();
    assert.deepEqual(slots(window), []);
  });
});
