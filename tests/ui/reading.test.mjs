// The reading test and the drill text functions it shares with the other
// drills, run from the real page and scripts against stand-in devices.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { bootPractice, click, drillReport, storedLevels, storedProgress, text } from './support/practice-page.mjs';
import { feedSideCapture } from './support/media-fakes.mjs';

const plain = (value) => JSON.parse(JSON.stringify(value));

describe('drill text functions', () => {
  const alignments = [
    { spoken: 'the the cat sat', statuses: ['correct', 'partial', 'correct'] },
    { spoken: 'the dog sat', statuses: ['correct', 'missed', 'partial'] },
    { spoken: '', statuses: ['missed', 'missed', 'missed'] },
    { spoken: 'a b c the cat sat', statuses: ['missed', 'missed', 'missed'] },
    { spoken: 'the x cat', statuses: ['correct', 'partial', 'missed'] },
  ];
  for (const { spoken, statuses } of alignments) {
    test(`"the cat sat" read as "${spoken}"`, async () => {
      const { window } = await bootPractice();
      const result = plain(window.alignReadingWords(['the', 'cat', 'sat'], window.tokenizeWords(spoken)));
      assert.deepEqual(result.statuses, statuses);
      assert.equal(result.correct, statuses.filter((s) => s === 'correct').length);
      assert.equal(result.partial, statuses.filter((s) => s === 'partial').length);
    });
  }

  test('words are runs of a-z and the straight apostrophe only', async () => {
    const { window } = await bootPractice();
    const cases = [
      ['One-on-one, with my Grandmother\'s help!', ['one', 'on', 'one', 'with', 'my', 'grandmother\'s', 'help']],
      ['I don’t know', ['i', 'don', 't', 'know']],
      ['Room 101 café', ['room', 'caf']],
      ['', []],
    ];
    for (const [input, expected] of cases) assert.deepEqual(plain(window.tokenizeWords(input)), expected, input);
    // A typographic apostrophe from the recogniser cannot match the passage's "don't".
    const aligned = window.alignReadingWords(window.tokenizeWords("I don't know"), window.tokenizeWords('I don’t know'));
    assert.deepEqual(plain(aligned.statuses), ['correct', 'missed', 'partial']);
  });

  test('transcripts that stand for no speech are rejected', async () => {
    const { window } = await bootPractice();
    const cases = [
      [{ transcription: { transcript: '  Hello there  ' } }, 'Hello there'],
      [{ transcript: 'top level only' }, 'top level only'],
      [{ transcription: { transcript: '' }, transcript: 'fallback' }, 'fallback'],
      [{ transcript: 'Transcription error: model' }, ''],
      [{ transcript: 'Sorry, no speech detected.' }, ''],
      [{ transcript: 'The AUDIO APPEARS TO BE SILENT' }, ''],
      [{ transcript: 'could not load audio file' }, ''],
      [null, ''],
      [{ transcription: { transcript: 42 } }, ''],
    ];
    for (const [report, expected] of cases) assert.equal(window.extractTranscriptText(report), expected, JSON.stringify(report));
  });
});

// A 67-word passage, as the Easy ones are.
const PASSAGE_67 = Array.from({ length: 67 }, (_, i) => `w${String.fromCharCode(97 + (i % 26))}${String.fromCharCode(97 + Math.floor(i / 26))}`).join(' ');

describe('reading scores', () => {
  // A transcript that reads the whole passage correctly in `seconds`.
  const paceCases = [
    { words: 65, seconds: 30, pace: 100 },
    { words: 40, seconds: 30, pace: 40 },
    { words: 23, seconds: 30, pace: 0 },
  ];
  for (const c of paceCases) {
    test(`a rate of ${(c.words / c.seconds) * 60} words per minute gives pace ${c.pace}`, async () => {
      const { window } = await bootPractice();
      const passage = PASSAGE_67.split(' ').slice(0, c.words).join(' ');
      const result = window.scoreReadingAttempt(passage, drillReport({ transcript: passage, overall: 90 }), c.seconds);
      assert.equal(result.pace, c.pace);
      assert.equal(result.accuracy, 100);
      assert.equal(result.fluency, 90);
      assert.equal(result.overall, Math.round(50 + 27 + 0.2 * c.pace));
    });
  }

  test('seven words of a 67-word passage: partial speech, pace 0', async () => {
    const { window } = await bootPractice();
    const seven = PASSAGE_67.split(' ').slice(0, 7).join(' ');
    const result = window.scoreReadingAttempt(PASSAGE_67, drillReport({ transcript: seven, overall: 60 }), 4);
    assert.equal(result.partialSpeech, true);
    assert.equal(result.noSpeech, false);
    assert.equal(result.pace, 0);
    assert.equal(result.accuracy, 10);
    assert.equal(result.fluency, Math.round(60 * (7 / 67 + 0.15)));
    assert.equal(window.readingResultTitle(result), 'Partial speech captured. Read more of the passage 📖');
  });

  test('under 3 s counts as no speech: accuracy and overall 0, fluency and pace as computed', async () => {
    const { window } = await bootPractice();
    const result = window.scoreReadingAttempt('the cat sat', drillReport({ transcript: 'the cat sat', overall: 80 }), 2);
    assert.equal(result.noSpeech, true);
    assert.deepEqual([result.accuracy, result.overall], [0, 0]);
    assert.ok(result.fluency > 0 && result.pace > 0);
    assert.equal(window.readingResultTitle(result), 'Microphone audio not detected. Check mic access 🎙️');
  });

  test('without an analyzer fluency, fluency follows accuracy', async () => {
    const { window } = await bootPractice();
    const result = window.scoreReadingAttempt('the cat sat', { transcript: 'the dog sat' }, 30);
    assert.equal(result.accuracy, 50);
    assert.equal(result.fluency, 45);
  });

  test('a displayed word holding several scoring words is correct, missed or partial as its parts are', async () => {
    const { window } = await bootPractice();
    const passage = 'A well-being check, one-on-one — then end.';
    // Scoring words: a well being check one on one then end.
    const spoken = 'a well check one on one then';
    const result = window.scoreReadingAttempt(passage, drillReport({ transcript: spoken, overall: 80 }), 10);
    const cells = plain(window.displayedWordStatuses(passage, result.statuses)).flat();
    assert.deepEqual(cells.map((cell) => [cell.word, cell.status]), [
      ['A', 'correct'], ['well-being', 'partial'], ['check,', 'correct'], ['one-on-one', 'correct'],
      ['—', 'missed'], ['then', 'correct'], ['end.', 'missed'],
    ]);
  });
});

async function openReading(window) {
  window.showView('home');
  click(window, '#goto-reading');
}

async function readFor(window, clock, seconds) {
  click(window, '#reading-start-btn');
  await clock.settle();
  click(window, '#reading-record-btn');
  await clock.advance(seconds * 1000);
  click(window, '#reading-record-btn');
  await clock.advance(4 * 700);
}

describe('a reading attempt', () => {
  test('the whole road: passage, recording, analysis, coloured grid, progress and level statistics', async () => {
    const { window, devices, clock } = await bootPractice();
    await openReading(window);
    assert.equal(text(window, 'reading-passage-counter'), '1/5');
    click(window, '#reading-next-passage');
    assert.equal(text(window, 'reading-passage-counter'), '2/5');
    const passage = window.READING_PASSAGES_DATA.easy[1];
    assert.equal(text(window, 'reading-passage-words'), `${passage.trim().split(/\s+/).length} words`);
    const spoken = passage.split(/\s+/).slice(0, -3).join(' ');
    devices.analyzeSpeech = async () => drillReport({ transcript: spoken, overall: 95 });

    click(window, '#reading-start-btn');
    await clock.settle();
    assert.equal(window.state.currentView, 'readingRecording');
    assert.deepEqual(plain(devices.microphoneRequests.at(-1)),
      { audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true } });
    assert.equal(text(window, 'reading-record-status'), 'Tap to record');
    click(window, '#reading-record-btn');
    assert.equal(text(window, 'reading-record-status'), 'Tap to stop');
    assert.equal(window.document.getElementById('reading-recording-indicator').hidden, false);
    await clock.advance(30_000);
    click(window, '#reading-record-btn');
    assert.equal(text(window, 'reading-record-status'), 'Processing...');
    await clock.advance(4 * 700);

    assert.equal(window.state.currentView, 'readingResults');
    const [, seconds, prompt, , maxSeconds] = devices.speechCalls[0];
    assert.deepEqual([seconds, prompt, maxSeconds], [30, passage, 30]);
    const cells = [...window.document.querySelectorAll('#reading-word-grid .reading-word')];
    assert.equal(cells.length, passage.trim().split(/\s+/).length);
    assert.deepEqual(cells.slice(-3).map((cell) => cell.className), Array(3).fill('reading-word missed'));
    assert.equal(cells[0].className, 'reading-word correct');
    const score = Number(text(window, 'reading-score-value'));
    assert.ok(score >= 80, `score ${score}`);
    assert.equal(text(window, 'reading-result-title'), 'Great Reading! 📖');
    assert.equal(storedProgress(window).features.reading.last_score, score);
    assert.equal(storedLevels(window).reading.easy.p1, score);
    assert.equal(window.readingState.mediaStream, null);

    click(window, '#retry-reading-btn');
    await clock.settle();
    assert.equal(window.state.currentView, 'readingRecording');
    assert.equal(text(window, 'reading-record-status'), 'Tap to record');
    assert.ok(window.readingState.mediaStream);
  });

  test('a recording the engine cannot decode is analysed from the side capture instead', async () => {
    const { window, devices, clock } = await bootPractice();
    await openReading(window);
    const passage = window.READING_PASSAGES_DATA.easy[0];
    devices.analyzeSpeech = async (audio, seconds, prompt, mimeType) => {
      if (mimeType !== 'audio/wav') throw new Error('decoding error: Unexpected channel configuration change');
      return drillReport({ transcript: passage, overall: 90 });
    };
    click(window, '#reading-start-btn');
    await clock.settle();
    click(window, '#reading-record-btn');
    feedSideCapture(devices.contexts, 2);
    await clock.advance(30_000);
    click(window, '#reading-record-btn');
    await clock.advance(4 * 700);
    assert.deepEqual(devices.speechCalls.map((call) => call[3]), ['audio/webm;codecs=opus', 'audio/wav']);
    assert.equal(text(window, 'reading-accuracy-score'), '100');
    assert.equal(storedProgress(window).features.reading.last_score, Number(text(window, 'reading-score-value')));
  });

  test('a recording too small to use alerts, then shows the no-speech state and records 0', async () => {
    const { window, devices, clock } = await bootPractice();
    devices.recordingBytes = 0;
    await openReading(window);
    await readFor(window, clock, 5);
    assert.equal(devices.speechCalls.length, 0);
    assert.equal(devices.alerts.length, 1);
    assert.match(devices.alerts[0], /^Reading Test: we could not capture clear audio \(0 KB\)\./);
    assert.equal(window.state.currentView, 'readingResults');
    assert.equal(text(window, 'reading-result-title'), 'Microphone audio not detected. Check mic access 🎙️');
    assert.match(text(window, 'reading-word-grid'), /^No usable speech was captured\. Check mic permission\/input device, speak closer, and retry\./);
    assert.equal(storedProgress(window).features.reading.last_score, 0);
  });

  test('a rejected transcript shows the analyzer\'s first improvement as the tip', async () => {
    const { window, devices, clock } = await bootPractice();
    devices.analyzeSpeech = async () => drillReport({ transcript: '[BLANK_AUDIO] no speech detected', improvements: ['', 'Very little speech was detected. Try speaking closer to the microphone.'] });
    await openReading(window);
    await readFor(window, clock, 10);
    assert.equal(text(window, 'reading-word-grid'), 'Very little speech was detected. Try speaking closer to the microphone.');
    assert.equal(text(window, 'reading-score-value'), '0');
  });

  test('Back while recording abandons the recording unanalysed and lets the microphone go', async () => {
    const { window, devices, clock } = await bootPractice();
    await openReading(window);
    click(window, '#reading-start-btn');
    await clock.settle();
    click(window, '#reading-record-btn');
    await clock.advance(5000);
    click(window, '#reading-recording-back');
    await clock.advance(5000);
    assert.equal(window.state.currentView, 'readingSetup');
    assert.equal(devices.speechCalls.length, 0);
    assert.equal(window.readingState.isRecording, false);
    assert.equal(window.readingState.mediaStream, null);
    assert.equal(window.document.getElementById('reading-recording-indicator').hidden, true);
  });

  test('an analysis that ends after the learner went back does not close the next attempt\'s microphone', async () => {
    const { window, devices, clock } = await bootPractice();
    const answers = [];
    devices.analyzeSpeech = () => new Promise((resolve) => { answers.push(resolve); });
    await openReading(window);
    await readFor(window, clock, 10);
    assert.equal(window.state.currentView, 'readingProcessing');
    click(window, '#mode-nav-back-btn');
    click(window, '#reading-start-btn');
    await clock.settle();
    const nextStream = window.readingState.mediaStream;
    answers[0](drillReport({ transcript: 'some words here', overall: 90 }));
    await clock.settle();
    assert.equal(window.state.currentView, 'readingRecording');
    assert.equal(window.readingState.mediaStream, nextStream);
    assert.ok(nextStream.tracks.every((track) => !track.stopped));
    assert.equal(storedProgress(window).features, undefined);
  });

  test('the record button without a microphone says so and asks again', async () => {
    const refusal = Object.assign(new Error('denied'), { name: 'NotAllowedError' });
    const { window, devices, clock } = await bootPractice({ microphone: refusal });
    await openReading(window);
    click(window, '#reading-start-btn');
    await clock.settle();
    assert.equal(devices.alerts.length, 1);
    assert.match(devices.alerts[0], /^Access to microphone was denied\. Windows: /);
    click(window, '#reading-record-btn');
    await clock.settle();
    assert.equal(devices.microphoneRequests.length, 2);
    assert.ok(window.document.getElementById('reading-mic-health').classList.contains('error'));
  });

  test('switching difficulty starts at its first passage; a locked one explains itself', async () => {
    const { window } = await bootPractice({ levels: { reading: { easy: { p0: 80, p1: 70, p2: 75 } } } });
    await openReading(window);
    click(window, '#reading-next-passage');
    click(window, '[data-reading-diff="medium"]');
    assert.equal(window.readingState.difficulty, 'medium');
    assert.equal(window.readingState.passageIndex, 0);
    assert.equal(text(window, 'reading-passage-counter'), '1/5');
    click(window, '[data-reading-diff="hard"]');
    assert.equal(window.readingState.difficulty, 'medium');
    assert.match(text(window, 'reading-level-hint'), /^Locked — score 70%\+ average on 3 medium items \(now 0\/3 done\)$/);
  });
});
