// The accent clarity meter, run from the real page and scripts against
// stand-in devices: the clarity score and what is derived from it, the
// passage pick, whole attempts and the reference "Listen".

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { bootPractice, click, drillReport, storedProgress, text } from './support/practice-page.mjs';

const plain = (value) => JSON.parse(JSON.stringify(value));
const PASSAGE_24 = Array.from({ length: 24 }, (_, i) => `w${String.fromCharCode(97 + i)}`).join(' ');

describe('the clarity score', () => {
  test('a perfect reading of 24 words in 10 s', async () => {
    const { window } = await bootPractice();
    const result = plain(window.scoreAccentAttempt(PASSAGE_24, drillReport({ transcript: PASSAGE_24 }), 10));
    assert.equal(result.score, 96);
    assert.deepEqual(result.bars.map((bar) => [bar.label, bar.value]), [['S / Z', 92], ['SH / CH', 88], ['TH', 84], ['Plosives', 100]]);
    assert.deepEqual(result.flags.map((flag) => flag.text), ['Stable pitch control', 'Good word boundaries']);
    assert.equal(result.suggestion, 'Maintain clear endings and steady vowel length for better accent clarity.');
  });

  const cases = [
    { name: 'seven words, all right, are not speech', spoken: 7, seconds: 4,
      score: 0, flags: ['End sounds dropped'], suggestion: /^No clear speech detected\./ },
    { name: 'half the passage read well', spoken: 12, seconds: 5,
      flags: ['End sounds dropped'], suggestion: /^You read only part of the passage\./ },
    { name: 'the whole passage read slowly', spoken: 24, seconds: 40,
      flags: ['Vowel length inconsistent'], suggestion: /^Maintain clear endings/ },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const { window } = await bootPractice();
      const spoken = PASSAGE_24.split(' ').slice(0, c.spoken).join(' ');
      const result = plain(window.scoreAccentAttempt(PASSAGE_24, drillReport({ transcript: spoken }), c.seconds));
      if (c.score !== undefined) assert.equal(result.score, c.score);
      assert.deepEqual(result.flags.map((flag) => flag.text).filter((flag) => !/Stable|boundaries/.test(flag)), c.flags);
      assert.match(result.suggestion, c.suggestion);
    });
  }

  test('bands, listener effort, bars and flags at their edges', async () => {
    const { window } = await bootPractice();
    const bands = [[49, 'Needs focus'], [50, 'Developing clarity'], [69, 'Developing clarity'], [70, 'Strong clarity'],
      [84, 'Strong clarity'], [85, 'Crystal clear'], [100, 'Crystal clear']];
    for (const [score, label] of bands) assert.equal(window.getAccentScoreTheme(score).label, label, String(score));
    const efforts = [[75, 'Requires listener focus'], [76, 'Occasional focus needed'], [90, 'Occasional focus needed'], [91, 'Easy to understand']];
    for (const [score, label] of efforts) assert.equal(window.accentListenerEffort(score).text, label, String(score));
    assert.deepEqual(plain(window.accentSoundGroups(2, true)).map((bar) => bar.value), [0, 0, 0, 7]);
    assert.deepEqual(plain(window.accentSoundGroups(80, false)).map((bar) => bar.value), [0, 0, 0, 0]);
  });
});

async function openAccentRecording(window, clock) {
  window.showView('home');
  click(window, '#goto-accent');
  click(window, '#accent-start-btn');
  await clock.settle();
}

describe('an accent attempt', () => {
  test('a random passage is read, scored, shown and recorded; bars and flags explain themselves', async () => {
    const { window, devices, clock } = await bootPractice();
    window.Math.random = () => 0.99;
    await openAccentRecording(window, clock);
    const passages = window.READING_PASSAGES;
    assert.equal(window.accentState.currentPassage, passages.length - 1);
    assert.equal(text(window, 'accent-passage'), `"${passages.at(-1)}"`);
    assert.equal(text(window, 'accent-status'), '🎙️ Microphone ready. Tap to record.');
    devices.analyzeSpeech = async () => drillReport({ transcript: passages.at(-1) });
    click(window, '#accent-record-btn');
    assert.equal(text(window, 'accent-status'), 'Recording... Tap microphone to stop');
    assert.equal(text(window, 'accent-mic-health'), 'Recording in progress. Keep speaking clearly.');
    await clock.advance(10_000);
    click(window, '#accent-record-btn');
    assert.equal(text(window, 'accent-status'), 'Processing...');
    await clock.settle();
    assert.equal(window.state.currentView, 'accentResults');
    const [, seconds, prompt, mimeType, maxSeconds] = devices.speechCalls[0];
    assert.deepEqual([seconds, prompt, mimeType, maxSeconds], [10, passages.at(-1), '', 30]);
    const score = Number(text(window, 'accent-score-value'));
    assert.equal(storedProgress(window).features.accent.last_score, score);
    assert.equal(window.accentState.mediaStream, null);

    window.document.querySelectorAll('#accent-sound-groups .accent-bar')[2].click();
    assert.equal(text(window, 'detail-panel-title'), 'TH Sounds');
    assert.equal(window.document.getElementById('detail-words-section').hidden, false);
    click(window, '#detail-panel-close');
    const flags = [...window.document.querySelectorAll('#accent-flags .accent-flag')];
    if (flags.length) {
      flags[0].click();
      assert.equal(text(window, 'detail-panel-title'), flags[0].textContent);
    }
  });

  test('a recording too small scores 0 with the capture message; a failed analysis says so', async () => {
    const { window, devices, clock } = await bootPractice();
    devices.recordingBytes = 20;
    await openAccentRecording(window, clock);
    click(window, '#accent-record-btn');
    await clock.advance(3000);
    click(window, '#accent-record-btn');
    await clock.settle();
    assert.equal(text(window, 'accent-score-value'), '0');
    assert.deepEqual([...window.document.querySelectorAll('.accent-flag')].map((flag) => flag.textContent), ['No clear speech captured']);
    assert.match(text(window, 'accent-suggestion'), /^Accent Clarity: we could not capture clear audio/);
    window.document.querySelector('.accent-flag').click();
    assert.equal(window.document.getElementById('detail-panel').hidden, true, 'a flag without an explanation does nothing');
    assert.equal(devices.speechCalls.length, 0);

    devices.recordingBytes = 4096;
    devices.analyzeSpeech = async () => { throw new Error('Speech model not ready'); };
    click(window, '#accent-again-btn');
    await clock.settle();
    click(window, '#accent-record-btn');
    await clock.advance(3000);
    click(window, '#accent-record-btn');
    await clock.settle();
    assert.equal(text(window, 'accent-suggestion'), 'Could not analyze this attempt. Please retry with clear speech.');
    assert.deepEqual([...window.document.querySelectorAll('.accent-flag')].map((flag) => flag.textContent), ['End sounds dropped']);
    assert.equal(storedProgress(window).features.accent.attempts, 2);
  });

  test('Listen: a host that spoke itself, and the device-voice fallback that fails', async () => {
    const { window, clock } = await bootPractice();
    await openAccentRecording(window, clock);
    const button = window.document.getElementById('play-reference-audio');
    const asked = [];
    window.hostApi.play_reference_audio = async (passage) => { asked.push(passage); return { success: true }; };
    click(window, '#play-reference-audio');
    await clock.settle();
    assert.equal(asked[0], text(window, 'accent-passage'));
    assert.equal(button.textContent, '🔊 Listen');
    assert.equal(button.disabled, false);

    window.hostApi.play_reference_audio = async () => ({ success: false });
    window.playTTS = async () => false;
    click(window, '#play-reference-audio');
    await clock.settle();
    assert.equal(button.textContent, '⚠️ Error');
    assert.equal(button.disabled, true);
    await clock.advance(2000);
    assert.equal(button.textContent, '🔊 Listen');
    assert.equal(button.disabled, false);
  });

  test('Home while recording abandons the recording unanalysed', async () => {
    const { window, devices, clock } = await bootPractice();
    await openAccentRecording(window, clock);
    click(window, '#accent-record-btn');
    await clock.advance(3000);
    click(window, '#accent-recording-home');
    await clock.settle();
    assert.equal(window.state.currentView, 'home');
    assert.equal(devices.speechCalls.length, 0);
    assert.equal(window.accentState.isRecording, false);
    assert.equal(window.accentState.mediaStream, null);
    assert.equal(window.document.getElementById('accent-recording-indicator').hidden, true);
  });
});
