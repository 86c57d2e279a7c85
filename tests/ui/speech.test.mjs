import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi } from './support/load-ui.mjs';
import { installSynthesizer } from './support/media-fakes.mjs';

// ---------------------------------------------------------------------------
// Stand-ins: clip elements whose fate is set per address, and a synthesiser
// that finishes an utterance only when the test says so.

function installClips(window, outcomes = {}) {
  const created = [];
  class FakeAudio {
    constructor() {
      this.paused = true;
      this.currentTime = 0;
      created.push(this);
    }
    get src() { return this.url; }
    set src(url) {
      this.url = url;
      const outcome = outcomes[url] || 'missing';
      queueMicrotask(() => {
        if (outcome === 'missing' && this.onerror) this.onerror();
        if ((outcome === 'playable' || outcome === 'refused') && this.oncanplaythrough) this.oncanplaythrough();
      });
    }
    play() {
      if ((outcomes[this.url] || 'missing') === 'refused') return Promise.reject(new Error('NotAllowedError'));
      this.paused = false;
      return Promise.resolve();
    }
    pause() { this.paused = true; }
  }
  window.Audio = FakeAudio;
  return created;
}


function load({ voices, outcomes, withSynth = true } = {}) {
  let clips;
  let synth = null;
  const logged = [];
  const window = loadUi({
    scripts: ['app/speech.js'],
    beforeScripts: (win) => {
      win.console.error = (...args) => logged.push(args.map(String).join(' '));
      clips = installClips(win, outcomes);
      if (withSynth) synth = installSynthesizer(win, voices);
    },
  });
  return { window, clips, synth, logged };
}

const voice = (name, lang) => ({ name, lang });

// Settles pending microtasks and the awaited clip look-ups between steps.
const settle = () => new Promise((resolve) => setImmediate(resolve));

// ---------------------------------------------------------------------------

describe('clip keys', () => {
  // Independent reference: 32-bit FNV-1a over UTF-16 code units in BigInt arithmetic.
  function referenceKey(text) {
    let hash = 2166136261n;
    for (const unit of text) hash = ((hash ^ BigInt(unit.charCodeAt(0))) * 16777619n) % 4294967296n;
    return hash.toString(36);
  }

  it('matches published FNV-1a values for ASCII texts', () => {
    const { window } = load();
    const cases = [['abc', '7aigaz'], ['a', (0xe40c292c).toString(36)], ['foobar', (0xbf9cf968).toString(36)]];
    for (const [text, key] of cases) assert.equal(window.computeTTSAssetKey(text), key, text);
  });

  it('folds case and white space before hashing', () => {
    const { window } = load();
    const key = window.computeTTSAssetKey('hello world');
    assert.equal(window.computeTTSAssetKey('  Hello \t World\n '), key);
    assert.equal(window.normalizeTTSInput('  Hello \t World\n '), 'hello world');
    assert.notEqual(window.computeTTSAssetKey('helloworld'), key);
  });

  it('hashes code units above one byte whole', () => {
    const { window } = load();
    for (const text of ['ā', 'नमस्ते', 'θink ðis']) {
      assert.equal(window.computeTTSAssetKey(text), referenceKey(text), text);
    }
  });

  it('has no key for blank text', () => {
    const { window } = load();
    assert.equal(window.computeTTSAssetKey('   '), '');
    assert.equal(window.computeTTSAssetKey(null), '');
  });

  it('writes unsigned base 36 without padding', () => {
    const { window } = load();
    const cases = [[0, '0'], [35, 'z'], [36, '10'], [-1, (2 ** 32 - 1).toString(36)]];
    for (const [value, text] of cases) assert.equal(window.toBase36(value), text, String(value));
  });
});

describe('voice choice', () => {
  const cases = [
    {
      name: 'exact Indian English first',
      voices: [voice('US', 'en-US'), voice('Heera', 'en_in'), voice('India Two', 'en-IN')],
      preferIndian: true,
      expect: 'Heera',
    },
    {
      name: 'then a voice named Indian',
      voices: [voice('UK', 'en-GB'), voice('Indian English', 'en')],
      preferIndian: true,
      expect: 'Indian English',
    },
    {
      name: 'en-GB over a Hindi voice when no Indian English exists',
      voices: [voice('Hindi', 'hi-IN'), voice('UK', 'en-GB')],
      preferIndian: true,
      expect: 'UK',
    },
    {
      name: 'the Indian voice is not sought when not asked for',
      voices: [voice('Ravi', 'hi'), voice('Ravi India', 'en-ZA'), voice('Aussie', 'en_AU')],
      preferIndian: false,
      expect: 'Aussie',
    },
    {
      name: 'the common locales beat other English',
      voices: [voice('Kiwi', 'en-NZ'), voice('US', 'EN-us')],
      preferIndian: false,
      expect: 'US',
    },
    {
      name: 'any English before other languages',
      voices: [voice('German', 'de-DE'), voice('Kiwi', 'en-NZ')],
      preferIndian: true,
      expect: 'Kiwi',
    },
    {
      name: 'the first voice when none is English',
      voices: [voice('German', 'de-DE'), voice('French', 'fr-FR')],
      preferIndian: true,
      expect: 'German',
    },
  ];

  for (const { name, voices, preferIndian, expect } of cases) {
    it(name, () => {
      const { window } = load({ voices });
      assert.equal(window.pickSpeechVoice(preferIndian).name, expect);
    });
  }

  it('gives none without voices or a synthesiser', () => {
    assert.equal(load({ voices: [] }).window.pickSpeechVoice(true), null);
    assert.equal(load({ withSynth: false }).window.pickSpeechVoice(true), null);
  });
});

describe('playTTS', () => {
  it('speaks with the defaults when no clip exists', async () => {
    const { window, synth, clips } = load({ voices: [voice('UK', 'en-GB'), voice('Heera', 'en-IN')] });
    const result = window.playTTS('  Tell me about yourself  ');
    await settle();
    assert.deepEqual(clips.map((clip) => clip.src), [
      `assets/audio/tts/${window.computeTTSAssetKey('tell me about yourself')}.mp3`,
      `assets/audio/tts/${window.computeTTSAssetKey('tell me about yourself')}.wav`,
    ]);
    const [utterance] = synth.spoken;
    assert.equal(utterance.text, 'Tell me about yourself');
    assert.deepEqual([utterance.rate, utterance.pitch, utterance.voice.name, utterance.lang], [0.9, 1, 'Heera', 'en-IN']);
    assert.ok(synth.voiceRequests >= 1);
    synth.finish();
    assert.equal(await result, true);
  });

  it('passes the caller options through', async () => {
    const { window, synth, clips } = load({ voices: [voice('Ravi India', 'en-ZA'), voice('US', 'en-US')] });
    const result = window.playTTS('thin', { rate: 0.84, pitch: 1.2, preferIndianVoice: false, preferPreRecorded: false });
    await settle();
    assert.equal(clips.length, 0);
    const [utterance] = synth.spoken;
    assert.deepEqual([utterance.rate, utterance.pitch, utterance.voice.name, utterance.lang], [0.84, 1.2, 'US', 'en-US']);
    synth.finish();
    assert.equal(await result, true);
  });

  it('asks for en-IN with the default voice when the list is empty', async () => {
    const { window, synth } = load({ voices: [] });
    window.playTTS('ship');
    await settle();
    assert.equal(synth.spoken[0].lang, 'en-IN');
    assert.equal(synth.spoken[0].voice, undefined);

    const plain = load({ voices: [] });
    plain.window.playTTS('ship', { preferIndianVoice: false });
    await settle();
    assert.equal(plain.synth.spoken[0].lang, undefined);
  });

  it('remembers a missing clip and never requests it again', async () => {
    const { window, synth, clips } = load({ voices: [] });
    window.playTTS('Hello world');
    await settle();
    synth.finish();
    window.playTTS('  HELLO   world ');
    await settle();
    assert.equal(clips.length, 2);
    assert.equal(synth.spoken.length, 2);
    assert.equal(window.ttsAssetAvailability.get(clips[0].src), false);
  });

  it('plays a shipped clip instead of speaking', async () => {
    const key = '7aigaz';
    const { window, synth, clips } = load({ voices: [], outcomes: { [`assets/audio/tts/${key}.wav`]: 'playable' } });
    assert.equal(await window.playTTS('ABC'), true);
    assert.deepEqual(clips.map((clip) => clip.url), [`assets/audio/tts/${key}.mp3`, `assets/audio/tts/${key}.wav`]);
    assert.equal(synth.spoken.length, 0);
    assert.equal(window.activeTTSAudio, clips[1]);
    assert.equal(clips[1].paused, false);
  });

  it('a clip the platform refuses to play falls through to speech', async () => {
    const { window, synth, clips } = load({ voices: [], outcomes: { 'assets/audio/tts/7aigaz.mp3': 'refused' } });
    const result = window.playTTS('abc');
    await settle();
    assert.equal(clips.length, 2);
    assert.equal(window.activeTTSAudio, null);
    synth.finish();
    assert.equal(await result, true);
  });

  it('resolves false without a clip or a synthesiser, and for blank text', async () => {
    const { window, clips } = load({ withSynth: false });
    assert.equal(await window.playTTS('no voice here'), false);
    assert.equal(clips.length, 2);
    assert.equal(await window.playTTS('   '), false);
    assert.equal(await window.playTTS(undefined), false);
    assert.equal(clips.length, 2);
  });

  it('resolves false when speaking fails', async () => {
    const { window, synth, logged } = load({ voices: [] });
    synth.speak = () => { throw new Error('engine gone'); };
    assert.equal(await window.playTTS('hello'), false);
    assert.ok(logged.some((line) => line.startsWith('Browser speech synthesis failed:')));
  });

  it('a second request cuts the first utterance off', async () => {
    const { window, synth } = load({ voices: [] });
    const first = window.playTTS('first topic');
    await settle();
    const second = window.playTTS('second topic');
    assert.equal(await first, false);
    await settle();
    assert.equal(synth.spoken.at(-1).text, 'second topic');
    synth.finish();
    assert.equal(await second, true);
  });
});

describe('stopping playback', () => {
  it('cancels speech and rewinds the active clip', async () => {
    const { window, synth, clips } = load({ voices: [], outcomes: { 'assets/audio/tts/7aigaz.mp3': 'playable' } });
    await window.playTTS('abc');
    clips[0].currentTime = 3.5;
    const cancelsBefore = synth.cancelled;
    window.stopActiveTTSPlayback();
    assert.equal(synth.cancelled, cancelsBefore + 1);
    assert.equal(clips[0].paused, true);
    assert.equal(clips[0].currentTime, 0);
    assert.equal(window.activeTTSAudio, null);
  });

  it('is safe with nothing playing and no synthesiser', () => {
    const { window } = load({ withSynth: false });
    assert.doesNotThrow(() => window.stopActiveTTSPlayback());
  });

  it('a clip that never loads fails and cannot start late', async () => {
    const { window, clips } = load({ outcomes: { 'late.mp3': 'silent' } });
    assert.equal(await window.tryPlayAudioURL('late.mp3', 1), false);
    assert.equal(clips[0].oncanplaythrough, null);
    assert.equal(clips[0].paused, true);
  });
});
