// Pronunciation practice and the shared explanation panel, run from the real
// page and scripts against stand-in devices.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { bootPractice, click, drillReport, storedProgress, text } from './support/practice-page.mjs';

const plain = (value) => JSON.parse(JSON.stringify(value));
const SH_LIST = ['she', 'shy', 'show', 'shoe', 'shop', 'shed', 'shut', 'shin', 'wish', 'dash'];

describe('pronunciation scoring by position', () => {
  const cases = [
    { name: 'the worked example: shy she show against a list of ten', spoken: 'shy she show', entries: SH_LIST,
      scores: [60, 60, 100, 0, 0, 0, 0, 0, 0, 0], overall: 22 },
    { name: 'a missing word shifts every later pairing', spoken: 'ship shed', entries: ['ship', 'shop', 'shed'],
      scores: [100, 60, 0], overall: 53 },
    { name: 'an extra word shifts them the other way', spoken: 'ship ship shop shed', entries: ['ship', 'shop', 'shed'],
      scores: [100, 60, 60], overall: 73 },
    { name: 'a repeat of the first word', spoken: 'cat cat', entries: ['cat', 'dog'], scores: [100, 25], overall: 63 },
    { name: 'sharing only the first letter is not close', spoken: 'sat sun', entries: ['sit', 'set'], scores: [25, 25], overall: 25 },
    { name: 'one spoken word is no speech, even when it matches', spoken: 'she', entries: SH_LIST.slice(0, 3),
      scores: [100, 0, 0], overall: 0 },
    { name: 'a phrase is compared with one spoken word, so 60 at best', spoken: 'she sells seashells',
      entries: ['she sells seashells', 'sells shells'], scores: [60, 60], overall: 60 },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const { window } = await bootPractice();
      const result = plain(window.buildPronunciationResults(c.spoken, c.entries, 'sh'));
      assert.deepEqual(result.word_scores.map((item) => item.score), c.scores);
      assert.equal(result.overall_score, c.overall);
    });
  }

  test('feedback, chips, patterns and tips', async () => {
    const { window } = await bootPractice();
    const result = plain(window.buildPronunciationResults('thin those bath', ['thin', 'them', 'mathematically', 'x'], 'th'));
    assert.deepEqual(result.word_scores.map((item) => item.feedback),
      ['Well pronounced', 'Close, refine this word', 'Needs clearer pronunciation', 'Needs clearer pronunciation']);
    const long = result.word_scores[2];
    assert.equal(long.phonemes.length, 12);
    assert.ok(long.phonemes.every((chip) => !chip.correct));
    assert.ok(result.word_scores[0].phonemes.every((chip) => chip.correct));
    assert.deepEqual(result.error_patterns, [{ title: 'Sound Substitution', description: 'Some target sounds were replaced by nearby sounds.' }]);
    assert.deepEqual(result.practice_tips.map((tip) => tip.title), ['Slow and Clear', 'Repeat Difficult Words', 'Tongue Placement']);

    const phrase = plain(window.buildPronunciationResults('she sells', ['she sells seashells'], 's'));
    assert.equal(phrase.word_scores[0].phonemes.find((chip) => chip.char === ' ').correct, false);
    const silent = plain(window.buildPronunciationResults('', ['ship'], 'sh'));
    assert.deepEqual(silent.error_patterns.map((item) => item.title), ['No Speech Detected']);
    assert.equal(silent.practice_tips.length, 2);
  });
});

describe('highlighted sounds', () => {
  const cases = [
    ['church', 'ch', '<mark class="pron-sound">ch</mark>ur<mark class="pron-sound">ch</mark>'],
    ['judge', 'ch', '<mark class="pron-sound">j</mark>u<mark class="pron-sound">dge</mark>'],
    ['page', 'ch', 'pa<mark class="pron-sound">ge</mark>'],
    ['roses', 's', 'ro<mark class="pron-sound">s</mark>e<mark class="pron-sound">s</mark>'],
    ['Zoo', 's', '<mark class="pron-sound">Z</mark>oo'],
    ['sheep', 'long_e', 'sheep'],
    ['<b>', 'sh', '&lt;b&gt;'],
  ];
  for (const [entry, key, expected] of cases) {
    test(`${entry} under ${key}`, async () => {
      const { window } = await bootPractice();
      assert.equal(window.highlightSound(entry, key), expected);
    });
  }
});

describe('the sound chart', () => {
  test('every cell speaks its whole sample word and says so', async () => {
    const { window } = await bootPractice();
    const spoken = [];
    window.playTTS = async (words, options) => { spoken.push([words, plain(options)]); return true; };
    const cells = [...window.document.querySelectorAll('#pronunciation-ipa-chart .pron-chart-cell')];
    assert.equal(cells.length, 44);
    assert.deepEqual([...window.document.querySelectorAll('.pron-chart-title')].map((title) => title.textContent),
      ['Monophthongs', 'Diphthongs', 'Consonants']);
    const cheese = cells.find((cell) => cell.getAttribute('aria-label') === 'Play sound tʃ');
    cheese.click();
    assert.deepEqual(spoken, [['cheese', { preferIndianVoice: true, preferPreRecorded: true, rate: 0.86, pitch: 1 }]]);
    assert.equal(text(window, 'pronunciation-chart-status'), 'Playing sound: tʃ');
    assert.ok(cheese.classList.contains('playing'));
    for (const cell of window.PRONUNCIATION_IPA_CHART.flatMap((section) => section.cells)) {
      assert.equal(window.getIpaSoundPrompt(cell), cell.sample);
    }
    assert.equal(window.getIpaSoundPrompt({ symbol: 'x' }), '');
  });
});

function soundCard(window, key) {
  return window.document.querySelector(`#pronunciation-sound-cards [data-phoneme="${key}"]`);
}

describe('a pronunciation attempt', () => {
  test('a sound card opens its practice with the explanation over it; the level reloads the words', async () => {
    const { window } = await bootPractice();
    window.showView('home');
    click(window, '#goto-pronunciation');
    assert.equal(window.state.currentView, 'pronunciationSelect');
    soundCard(window, 'sh').click();
    assert.equal(window.state.currentView, 'pronunciationPractice');
    assert.equal(text(window, 'pronunciation-practice-title'), 'SH Sound Practice');
    const tiles = () => [...window.document.querySelectorAll('#pronunciation-words .pron-word-text')];
    assert.equal(tiles().length, 10);
    assert.ok(tiles().every((tile) => tile.querySelector('mark')));
    assert.equal(window.document.getElementById('detail-panel').hidden, false);
    assert.equal(text(window, 'detail-panel-title'), 'SH Sound');
    assert.equal(text(window, 'detail-example-heading'), '📝 Practice Sentences');
    assert.match(text(window, 'detail-why-matters'), /^Common Mistakes:• /);
    click(window, '#detail-panel-close');

    click(window, '[data-pron-level="4"]');
    assert.deepEqual(tiles().map((tile) => tile.textContent), plain(window.PRONUNCIATION_WORDS.sh[4]));
    assert.equal(text(window, 'pronunciation-level-name'), 'Intermediate');
    soundCard(window, 'long_e').click();
    assert.equal(text(window, 'pronunciation-practice-title'), 'Long/Short I Practice');
    assert.equal(window.pronunciationState.currentLevel, 4, 'the level survives a change of sound');
    assert.equal(window.document.querySelector('#pronunciation-words mark'), null);
    assert.equal(window.document.getElementById('detail-panel').hidden, true, 'no explanation for long_e');
  });

  test('a level 1-6 recording stops by itself after 15 s and is scored, shown and recorded', async () => {
    const { window, devices, clock } = await bootPractice();
    window.showView('pronunciationSelect');
    soundCard(window, 'sh').click();
    click(window, '#detail-panel-close');
    await clock.settle();
    assert.equal(text(window, 'pronunciation-status'), '🎙️ Microphone Ready');
    const list = window.PRONUNCIATION_WORDS.sh[1];
    devices.analyzeSpeech = async () => drillReport({ transcript: list.join(' ') });
    click(window, '#pronunciation-record-btn');
    assert.equal(text(window, 'pronunciation-status'), 'Recording... Tap to stop');
    await clock.advance(3000);
    assert.equal(text(window, 'pronunciation-timer'), '00:03');
    await clock.advance(12_000);
    assert.equal(window.state.currentView, 'pronunciationProcessing');
    await clock.advance(600);
    assert.equal(window.state.currentView, 'pronunciationResults');
    const [, seconds, prompt, mimeType, maxSeconds] = devices.speechCalls[0];
    assert.deepEqual([seconds, prompt, mimeType, maxSeconds], [15, list.join(', '), '', 8]);
    assert.equal(text(window, 'pronunciation-score-value'), '100');
    assert.equal(text(window, 'pronunciation-result-title'), 'Excellent! 🌟');
    assert.equal(window.document.querySelectorAll('#pronunciation-word-scores li.good').length, 10);
    assert.equal(storedProgress(window).features.pronunciation.last_score, 100);
  });

  test('level 7 has no automatic stop; a stop timer never cuts a later recording short', async () => {
    const { window, clock } = await bootPractice();
    window.showView('pronunciationSelect');
    soundCard(window, 'v').click();
    await clock.settle();
    click(window, '#pronunciation-record-btn');
    await clock.advance(10_000);
    click(window, '#pronunciation-record-btn');
    await clock.settle();
    assert.equal(window.state.currentView, 'pronunciationProcessing');
    click(window, '#mode-nav-back-btn');
    assert.equal(window.state.currentView, 'pronunciationPractice');
    click(window, '[data-pron-level="7"]');
    await window.initPronunciationMic();
    click(window, '#pronunciation-record-btn');
    await clock.advance(20_000);
    assert.equal(window.pronunciationState.mediaRecorder.state, 'recording');
  });

  test('a recording too small alerts and scores an empty transcript; leaving while recording analyses nothing', async () => {
    const { window, devices, clock } = await bootPractice();
    devices.recordingBytes = 100;
    window.showView('pronunciationSelect');
    soundCard(window, 'r').click();
    await clock.settle();
    click(window, '#pronunciation-record-btn');
    await clock.advance(2000);
    click(window, '#pronunciation-record-btn');
    await clock.advance(600);
    assert.match(devices.alerts[0], /^Pronunciation: we could not capture clear audio \(0\.1 KB\)/);
    assert.equal(devices.speechCalls.length, 0);
    assert.equal(text(window, 'pronunciation-score-value'), '0');
    assert.equal(window.document.querySelector('#pronunciation-error-patterns .pron-note-title').textContent, 'No Speech Detected');
    assert.equal(storedProgress(window).features.pronunciation.last_score, 0);

    devices.recordingBytes = 4096;
    click(window, '#pronunciation-retry-btn');
    await clock.settle();
    click(window, '#pronunciation-record-btn');
    await clock.advance(2000);
    click(window, '#pronunciation-back-to-sounds');
    await clock.advance(20_000);
    assert.equal(window.state.currentView, 'pronunciationSelect');
    assert.equal(devices.speechCalls.length, 0);
    assert.equal(window.pronunciationState.mediaStream, null);
    assert.equal(window.pronunciationState.timerInterval, null);
  });
});

describe('the explanation panel', () => {
  test('Escape and the backdrop close it, a click inside does not, Tab stays inside, focus returns', async () => {
    const { window } = await bootPractice();
    const doc = window.document;
    window.showView('pronunciationSelect');
    const card = soundCard(window, 'th');
    card.focus();
    card.click();
    const panel = doc.getElementById('detail-panel');
    assert.equal(panel.hidden, false);
    assert.equal(doc.activeElement.id, 'detail-panel-close');

    // The close button is the only control inside: Tab and Shift+Tab stay on it.
    for (const shiftKey of [false, true]) {
      doc.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'Tab', shiftKey, bubbles: true }));
      assert.equal(doc.activeElement.id, 'detail-panel-close');
    }
    doc.getElementById('detail-panel-summary').click();
    assert.equal(panel.hidden, false);
    doc.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    assert.equal(panel.hidden, true);
    assert.equal(doc.activeElement, card);

    window.showPhonemeDetail('s');
    panel.dispatchEvent(new window.MouseEvent('click', { bubbles: true }));
    assert.equal(panel.hidden, true);
  });
});
