// The host API facade in jsdom: a recording stand-in for the host bridge and
// stand-ins for the web view's audio decoding and offline rendering, so the
// PCM the facade sends can be checked byte for byte.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { loadUi, webRoot } from './support/load-ui.mjs';

const SCRIPT = 'bridge/hostapi-shim.js';
const MEDIA = Buffer.from('RIFF-pretend-media-container-bytes');

function deferred() {
  let resolve;
  let reject;
  const promise = new Promise((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const flush = () => new Promise((resolve) => setImmediate(resolve));

// Objects made inside the page carry the page's prototypes, which strict deep
// equality tells apart from ours.
const plain = (value) => JSON.parse(JSON.stringify(value));

// Decoding yields a buffer of `duration` seconds; rendering yields `samples`
// (a Float32Array like the web view's, unless a test needs exact doubles).
function installFakeAudio(window, audio) {
  window.AudioContext = class {
    constructor() {
      audio.contexts.push(this);
      this.closed = false;
    }

    decodeAudioData(buffer) {
      audio.decodedBytes.push(Buffer.from(new Uint8Array(buffer)));
      if (audio.decodeError !== undefined) return Promise.reject(audio.decodeError);
      const decoded = { duration: audio.duration, numberOfChannels: 2 };
      return audio.decodeGate ? audio.decodeGate.then(() => decoded) : Promise.resolve(decoded);
    }

    close() {
      this.closed = true;
      return Promise.resolve();
    }
  };
  window.OfflineAudioContext = class {
    constructor(channels, length, sampleRate) {
      this.render = { channels, length, sampleRate, started: [] };
      audio.renders.push(this.render);
      this.destination = { isDestination: true };
    }

    createBufferSource() {
      const render = this.render;
      return {
        connect(node) {
          render.connectedToDestination = node.isDestination === true;
        },
        start(when) {
          render.started.push({ when, buffer: this.buffer });
        },
      };
    }

    startRendering() {
      const samples = audio.samples ?? new Float32Array(this.render.length);
      return Promise.resolve({ getChannelData: () => samples });
    }
  };
}

function installBridge(window, calls, respond) {
  window.__VOXWELL_BRIDGE__ = {
    invoke(command, args) {
      calls.push({ command, args: plain(args) });
      if (command === 'frontend_log') return Promise.resolve(null);
      return Promise.resolve().then(() => respond(command, args));
    },
  };
}

const answerEveryCommand = (command) => ({ answeredBy: command });

function startFacade({ duration = 1, samples, decodeError, respond = answerEveryCommand, setUp } = {}) {
  const calls = [];
  const audio = { duration, samples, decodeError, contexts: [], decodedBytes: [], renders: [] };
  const window = loadUi({
    scripts: ['bridge/media-payload.js', SCRIPT],
    beforeScripts(win) {
      installBridge(win, calls, respond);
      installFakeAudio(win, audio);
      setUp?.(win, audio);
    },
  });
  return {
    window,
    audio,
    nativeCalls: () => calls.filter((call) => call.command !== 'frontend_log'),
    logLines: () => calls.filter((call) => call.command === 'frontend_log').map((call) => call.args.msg),
    diag: () => window.__VOXWELL_DIAG__,
  };
}

function pcmInt16(pcmBase64) {
  const bytes = Buffer.from(pcmBase64, 'base64');
  return Array.from({ length: bytes.length / 2 }, (_, i) => bytes.readInt16LE(i * 2));
}

async function drillPcm(facade, media = MEDIA.toString('base64')) {
  await facade.window.hostApi.analyze_speech(media, 10, 'prompt');
  const drill = facade.nativeCalls().find((call) => call.command === 'analyze_speech_native');
  return drill.args.pcmBase64;
}

describe('recording to PCM', () => {
  test('a data URL and its bare Base64 payload decode the same media into the same PCM', async () => {
    const samples = new Float32Array([0.5, -0.25, 0.75]);
    const bare = startFacade({ samples });
    const prefixed = startFacade({ samples });
    const bareSent = await drillPcm(bare, MEDIA.toString('base64'));
    const prefixedSent = await drillPcm(prefixed, `data:video/webm;codecs=opus;base64,${MEDIA.toString('base64')}`);
    assert.deepEqual(bare.audio.decodedBytes, [MEDIA]);
    assert.deepEqual(prefixed.audio.decodedBytes, [MEDIA]);
    assert.equal(prefixedSent, bareSent);
  });

  test('a recorder type with a comma of its own does not cut the payload short', async () => {
    const samples = new Float32Array([0.5, -0.25, 0.75]);
    const facade = startFacade({ samples });
    await drillPcm(facade, `data:video/webm;codecs=vp8,opus;base64,${MEDIA.toString('base64')}`);
    assert.deepEqual(facade.audio.decodedBytes, [MEDIA]);
  });

  test('the decoded media is played once through a 16 kHz mono offline render of its full length', async () => {
    const facade = startFacade({ duration: 1.5 });
    await drillPcm(facade);
    const [render] = facade.audio.renders;
    assert.deepEqual(
      { channels: render.channels, length: render.length, sampleRate: render.sampleRate },
      { channels: 1, length: 24000, sampleRate: 16000 },
    );
    assert.ok(render.connectedToDestination);
    assert.equal(render.started.length, 1);
    assert.equal(render.started[0].when, 0);
    assert.equal(render.started[0].buffer.duration, 1.5);
    assert.ok(facade.audio.contexts.every((context) => context.closed));
  });

  test('a partial last frame is kept and an empty recording still renders one frame', async () => {
    const partial = startFacade({ duration: 1.00005 });
    const empty = startFacade({ duration: 0 });
    await drillPcm(partial);
    await drillPcm(empty);
    assert.equal(partial.audio.renders[0].length, 16001);
    assert.equal(empty.audio.renders[0].length, 1);
  });

  test('samples become clamped, truncated 16-bit little-endian values', async () => {
    const samples = new Float32Array([1, -1, 0.5, -0.5, 1.7, -3, 0.00002, -0.00002, 0, 0.25, -0.75]);
    const facade = startFacade({ samples });
    const pcm = await drillPcm(facade);
    assert.deepEqual(pcmInt16(pcm), [32767, -32768, 16383, -16384, 32767, -32768, 0, 0, 0, 8191, -24576]);
    assert.deepEqual([...Buffer.from(pcm, 'base64').subarray(4, 6)], [0xff, 0x3f]);
  });

  describe('Base64 built slice by slice equals Base64 of the whole', () => {
    // Half a step away from each target value, so single precision cannot
    // push the scaled sample across an integer.
    const sampleFor = (value) => (value < 0 ? (value - 0.5) / 32768 : (value + 0.5) / 32767);
    const targetValue = (i) => ((i * 7919) % 65536) - 32768;

    for (const sampleCount of [16383, 16384, 16385, 40000]) {
      test(`${sampleCount * 2} bytes of PCM`, async () => {
        const expected = Buffer.alloc(sampleCount * 2);
        const samples = new Float32Array(sampleCount);
        for (let i = 0; i < sampleCount; i += 1) {
          expected.writeInt16LE(targetValue(i), i * 2);
          samples[i] = sampleFor(targetValue(i));
        }
        const facade = startFacade({ samples });
        assert.equal(await drillPcm(facade), expected.toString('base64'));
      });
    }
  });

  describe('quiet-capture rescue', () => {
    test('a peak of 0.05 is lifted 16 times to 0.8 and logged', async () => {
      const facade = startFacade({ samples: new Float32Array([0.05, -0.025, 0]) });
      const values = pcmInt16(await drillPcm(facade));
      assert.ok(Math.abs(values[0] - 0.8 * 32767) <= 1, `got ${values[0]}`);
      assert.ok(Math.abs(values[1] + 0.4 * 32768) <= 1, `got ${values[1]}`);
      assert.equal(facade.diag().gain, 16);
      assert.ok(facade.logLines().includes('pcm: normalized quiet capture (peak=0.0500, gain=16.0)'));
    });

    test('the gain stops at 24, so a peak of 0.02 reaches only 0.48', async () => {
      const facade = startFacade({ samples: new Float32Array([-0.02, 0.01]) });
      const values = pcmInt16(await drillPcm(facade));
      assert.ok(Math.abs(values[0] + 0.48 * 32768) <= 1, `got ${values[0]}`);
      assert.equal(facade.diag().gain, 24);
      assert.ok(facade.logLines().includes('pcm: normalized quiet capture (peak=0.0200, gain=24.0)'));
    });

    test('the reported gain has one decimal', async () => {
      const facade = startFacade({ samples: new Float64Array([0.3]) });
      await drillPcm(facade);
      assert.equal(facade.diag().gain, 2.7);
      assert.ok(facade.logLines().includes('pcm: normalized quiet capture (peak=0.3000, gain=2.7)'));
    });

    // Exact boundary peaks need double precision; single precision has no 0.001.
    for (const peak of [0.0008, 0.001, 0.35, 0.9]) {
      test(`a peak of ${peak} is left alone`, async () => {
        const facade = startFacade({ samples: new Float64Array([peak, -peak / 2]) });
        const values = pcmInt16(await drillPcm(facade));
        assert.equal(values[0], Math.trunc(peak * 32767));
        assert.equal(facade.diag().gain, 1);
        assert.ok(!facade.logLines().some((line) => line.startsWith('pcm:')));
      });
    }

    test('a peak just above the floor is rescued at the gain cap', async () => {
      const facade = startFacade({ samples: new Float64Array([0.0011]) });
      await drillPcm(facade);
      assert.equal(facade.diag().gain, 24);
    });
  });

  describe('diagnostics record', () => {
    test('a decoded recording leaves its size, duration, peak and gain', async () => {
      const media = Buffer.alloc(1536, 7).toString('base64');
      const facade = startFacade({ duration: 1.26, samples: new Float32Array([0.5123456, -0.1]) });
      await drillPcm(facade, media);
      assert.deepEqual(
        plain(facade.diag()),
        { inKB: 2, decodeErr: '', durS: 1.3, peak: 0.5123, gain: 1, nativeErr: '' },
      );
      assert.equal(facade.window.__VOXWELL_LAST_PEAK__, Math.fround(0.5123456));
    });

    test('fields written by others stay in the shared record', async () => {
      const facade = startFacade({
        setUp(win) {
          win.__VOXWELL_DIAG__ = { gum: 'ok', decodeErr: 'old failure' };
        },
      });
      await drillPcm(facade);
      assert.equal(facade.diag().gum, 'ok');
      assert.equal(facade.diag().decodeErr, '');
    });

    test('undecodable media rejects with the decoder error, kept as decodeErr, and nothing is sent', async () => {
      const decodeError = new Error('Unable to decode audio data');
      const facade = startFacade({ decodeError });
      const isDecodeError = (error) => error === decodeError;
      await assert.rejects(facade.window.hostApi.analyze_speech(MEDIA.toString('base64')), isDecodeError);
      await assert.rejects(facade.window.hostApi.analyze(MEDIA.toString('base64'), 'simple', 30), isDecodeError);
      assert.equal(facade.diag().decodeErr, 'Unable to decode audio data');
      assert.equal(facade.diag().nativeErr, undefined);
      assert.equal(facade.diag().durS, undefined);
      assert.deepEqual(facade.nativeCalls(), []);
      assert.ok(facade.audio.contexts.every((context) => context.closed));
    });

    test('a decoder failure without a message is recorded as "decode failed"', async () => {
      const facade = startFacade({ decodeError: null });
      await assert.rejects(facade.window.hostApi.analyze_speech(MEDIA.toString('base64')), /decode failed/);
      assert.equal(facade.diag().decodeErr, 'decode failed');
    });
  });
});

describe('native commands', () => {
  test('get_runtime_config sends no arguments and passes the answer and failures through', async () => {
    const config = { authApiUrl: 'https://gateway.test', firebase: { apiKey: 'k' } };
    const ok = startFacade({ respond: () => config });
    assert.deepEqual(plain(await ok.window.hostApi.get_runtime_config()), config);
    assert.deepEqual(ok.nativeCalls(), [{ command: 'get_runtime_config', args: {} }]);

    const failing = startFacade({
      respond: () => {
        throw new Error('runtime config: not an object');
      },
    });
    await assert.rejects(failing.window.hostApi.get_runtime_config(), { message: 'runtime config: not an object' });
  });

  test('synthesize_speech sends the text and the language tag and passes the WAV and failures through', async () => {
    const wav = { mimeType: 'audio/wav', audioBase64: 'UklGRg==' };
    const ok = startFacade({ respond: () => wav });
    assert.deepEqual(plain(await ok.window.hostApi.synthesize_speech('कल', 'hi-IN')), wav);
    assert.deepEqual(ok.nativeCalls(), [{ command: 'synthesize_speech', args: { text: 'कल', lang: 'hi-IN' } }]);
    const failing = startFacade({ respond: () => { throw new Error('no voice for the language zz'); } });
    await assert.rejects(failing.window.hostApi.synthesize_speech('x', 'zz'), { message: 'no voice for the language zz' });
  });

  test('the model commands send no arguments and pass the status and failures through', async () => {
    const status = { phase: 'downloading', receivedBytes: 10 };
    const ok = startFacade({ respond: () => status });
    for (const command of ['model_status', 'start_model_download', 'cancel_model_download']) {
      assert.deepEqual(plain(await ok.window.hostApi[command]()), status);
    }
    assert.deepEqual(ok.nativeCalls().map((call) => [call.command, call.args]), [
      ['model_status', {}], ['start_model_download', {}], ['cancel_model_download', {}],
    ]);
    const failing = startFacade({ respond: () => { throw new Error('model_status is not available in this host'); } });
    await assert.rejects(failing.window.hostApi.model_status(), { message: 'model_status is not available in this host' });
  });

  test('device_account sends the request text and the token and passes the answer through', async () => {
    const answer = { status: 401, body: { success: false, message: 'Session expired.' } };
    const ok = startFacade({ respond: () => answer });
    assert.deepEqual(plain(await ok.window.hostApi.device_account('{"action":"list_device_profiles"}', 'tok')), answer);
    await ok.window.hostApi.device_account('{}');
    assert.deepEqual(ok.nativeCalls(), [
      { command: 'device_account', args: { body: '{"action":"list_device_profiles"}', token: 'tok' } },
      { command: 'device_account', args: { body: '{}', token: '' } },
    ]);
  });

  describe('analyze_speech', () => {
    test('sends only the PCM and the prompt and resolves with the drill report', async () => {
      const report = { transcript: 'hello there', overall_score: 70 };
      const facade = startFacade({ samples: new Float32Array([0.5]), respond: () => report });
      const answer = await facade.window.hostApi.analyze_speech(MEDIA.toString('base64'), 12, 'Say hello', 'audio/webm', 30);
      assert.equal(answer, report);
      const [call] = facade.nativeCalls();
      assert.equal(call.command, 'analyze_speech_native');
      assert.deepEqual(Object.keys(call.args), ['pcmBase64', 'prompt']);
      assert.deepEqual(call.args, { pcmBase64: Buffer.from([0xff, 0x3f]).toString('base64'), prompt: 'Say hello' });
      assert.equal(facade.diag().nativeErr, '');
    });

    test('a missing prompt is sent as the empty text', async () => {
      const facade = startFacade();
      await facade.window.hostApi.analyze_speech(MEDIA.toString('base64'));
      assert.equal(facade.nativeCalls()[0].args.prompt, '');
    });

    test('a native failure is passed through, logged whole and kept shortened', async () => {
      const failure = `empty audio ${'x'.repeat(120)}`;
      const facade = startFacade({
        respond: () => {
          throw new Error(failure);
        },
      });
      await assert.rejects(facade.window.hostApi.analyze_speech(MEDIA.toString('base64'), 5, 'p'), { message: failure });
      assert.equal(facade.diag().nativeErr, failure.slice(0, 90));
      assert.ok(facade.logLines().includes(`analyze_speech_native failed: ${failure}`));
    });

    test('a success after a failure clears nativeErr', async () => {
      let attempts = 0;
      const facade = startFacade({
        respond: () => {
          attempts += 1;
          if (attempts === 1) throw new Error('speech model missing');
          return {};
        },
      });
      await assert.rejects(facade.window.hostApi.analyze_speech(MEDIA.toString('base64')));
      assert.equal(facade.diag().nativeErr, 'speech model missing');
      await facade.window.hostApi.analyze_speech(MEDIA.toString('base64'));
      assert.equal(facade.diag().nativeErr, '');
    });
  });

  describe('analyze', () => {
    function withTracker(tracker) {
      return (win) => {
        win.computeVisualMetrics = tracker;
      };
    }

    test('sends PCM, prompt, level and visual metrics and resolves with the report', async () => {
      const metrics = { attention: 81.5, stability: 70, posture: 90.1, gesture: 40 };
      const speakingReport = { overall_score: 77 };
      const trackerCalls = [];
      const facade = startFacade({
        samples: new Float32Array([0.5]),
        respond: () => speakingReport,
        setUp: withTracker((...args) => {
          trackerCalls.push(args);
          return Promise.resolve(metrics);
        }),
      });
      const recording = `data:video/webm;base64,${MEDIA.toString('base64')}`;
      const report = await facade.window.hostApi.analyze(recording, 'professional', 60, 'Tell me about yourself');
      assert.equal(report, speakingReport);
      const [call] = facade.nativeCalls();
      assert.equal(call.command, 'analyze_native');
      assert.deepEqual(Object.keys(call.args), ['pcmBase64', 'prompt', 'level', 'visual']);
      assert.deepEqual(call.args, {
        pcmBase64: Buffer.from([0xff, 0x3f]).toString('base64'),
        prompt: 'Tell me about yourself',
        level: 'professional',
        visual: metrics,
      });
      assert.deepEqual(trackerCalls, [[recording, 60]]);
      const logs = facade.logLines();
      assert.ok(logs.includes('visual: start (durationHint=60)'));
      assert.ok(logs.includes('visual: module loaded'));
      assert.ok(logs.includes(`visual: metrics ${JSON.stringify(metrics)}`));
    });

    test('an empty or missing level is sent as learner and a missing prompt as the empty text', async () => {
      const facade = startFacade();
      await facade.window.hostApi.analyze(MEDIA.toString('base64'), '', 30);
      await facade.window.hostApi.analyze(MEDIA.toString('base64'));
      for (const call of facade.nativeCalls()) {
        assert.equal(call.args.level, 'learner');
        assert.equal(call.args.prompt, '');
      }
    });

    test('without a tracker the visual metrics are null', async () => {
      const facade = startFacade();
      await facade.window.hostApi.analyze(MEDIA.toString('base64'), 'simple', 30, 'q');
      assert.ok('visual' in facade.nativeCalls()[0].args);
      assert.equal(facade.nativeCalls()[0].args.visual, null);
    });

    test('a tracker that finds no usable video gives null', async () => {
      const facade = startFacade({ setUp: withTracker(async () => null) });
      await facade.window.hostApi.analyze(MEDIA.toString('base64'), 'simple', 30, 'q');
      assert.equal(facade.nativeCalls()[0].args.visual, null);
      assert.ok(facade.logLines().includes('visual: metrics null'));
    });

    test('a duration that is not a number reaches the tracker as 0', async () => {
      const durations = [];
      const facade = startFacade({
        setUp: withTracker((_, seconds) => {
          durations.push(seconds);
          return null;
        }),
      });
      await facade.window.hostApi.analyze(MEDIA.toString('base64'), 'simple', 'about a minute');
      assert.deepEqual(durations, [0]);
      assert.ok(facade.logLines().includes('visual: start (durationHint=about a minute)'));
    });

    for (const [name, tracker] of [
      ['throws', () => {
        throw new Error('no video track');
      }],
      ['rejects', () => Promise.reject(new Error('no video track'))],
    ]) {
      test(`a tracker that ${name} is logged and the analysis goes on without visual data`, async () => {
        const warnings = [];
        const facade = startFacade({
          setUp(win) {
            withTracker(tracker)(win);
            win.console.warn = (...args) => warnings.push(args);
          },
        });
        await facade.window.hostApi.analyze(MEDIA.toString('base64'), 'simple', 30, 'q');
        assert.equal(facade.nativeCalls()[0].args.visual, null);
        assert.ok(facade.logLines().some((line) => /^visual: ERROR .*no video track/.test(line)));
        assert.equal(warnings.length, 1);
      });
    }

    test('audio conversion and the tracker run at the same time', async () => {
      const trackerResult = deferred();
      const decodeGate = deferred();
      let trackerStarted = false;
      const facade = startFacade({
        setUp(win, audio) {
          audio.decodeGate = decodeGate.promise;
          withTracker(() => {
            trackerStarted = true;
            return trackerResult.promise;
          })(win);
        },
      });
      const analysis = facade.window.hostApi.analyze(MEDIA.toString('base64'), 'simple', 30, 'q');
      await flush();
      assert.ok(trackerStarted, 'tracker not started while decoding');
      assert.equal(facade.audio.decodedBytes.length, 1, 'decoding not started while tracking');
      decodeGate.resolve();
      await flush();
      assert.deepEqual(facade.nativeCalls(), [], 'sent before the tracker finished');
      trackerResult.resolve({ attention: 1, stability: 2, posture: 3, gesture: 4 });
      await analysis;
      assert.equal(facade.nativeCalls()[0].args.visual.posture, 3);
    });

    test('a native failure is passed through without touching the drill diagnostics', async () => {
      const facade = startFacade({
        respond: () => {
          throw new Error('serialize: bad number');
        },
      });
      await assert.rejects(facade.window.hostApi.analyze(MEDIA.toString('base64'), 'simple', 30), {
        message: 'serialize: bad number',
      });
      assert.equal(facade.diag().nativeErr, undefined);
      assert.ok(!facade.logLines().some((line) => line.includes('failed')));
    });
  });

  describe('log sending', () => {
    for (const [name, failingLog] of [
      ['throws', () => {
        throw new Error('channel closed');
      }],
      ['rejects', () => Promise.reject(new Error('channel closed'))],
    ]) {
      test(`a log channel that ${name} does not disturb the analysis`, async () => {
        const rejections = [];
        const onRejection = (reason) => rejections.push(reason);
        process.on('unhandledRejection', onRejection);
        try {
          const facade = startFacade({
            samples: new Float32Array([0.05]),
            respond: () => ({ transcript: 'ok' }),
            setUp(win) {
              const invoke = win.__VOXWELL_BRIDGE__.invoke;
              win.__VOXWELL_BRIDGE__.invoke = (command, args) =>
                command === 'frontend_log' ? failingLog() : invoke(command, args);
            },
          });
          assert.deepEqual(await facade.window.hostApi.analyze_speech(MEDIA.toString('base64')), { transcript: 'ok' });
          await flush();
          assert.deepEqual(rejections, []);
        } finally {
          process.off('unhandledRejection', onRejection);
        }
      });
    }
  });
});

describe('reference audio', () => {
  function speechStandIn(win, { voices = [], outcome = 'end' } = {}) {
    const speech = { spoken: [], cancelled: 0 };
    win.SpeechSynthesisUtterance = class {
      constructor(text) {
        this.text = text;
      }
    };
    win.speechSynthesis = {
      getVoices: () => voices,
      cancel() {
        speech.cancelled += 1;
      },
      speak(utterance) {
        speech.spoken.push({ utterance, cancelledBefore: speech.cancelled });
        setImmediate(() => (outcome === 'end' ? utterance.onend() : utterance.onerror({ error: 'synthesis-failed' })));
      },
    };
    return speech;
  }

  describe('with the shared player', () => {
    test('the text goes to playTTS and its outcome becomes the result record', async () => {
      const texts = [];
      let played = true;
      const facade = startFacade({
        setUp(win) {
          win.playTTS = (text) => {
            texts.push(text);
            return Promise.resolve(played);
          };
        },
      });
      assert.deepEqual(plain(await facade.window.hostApi.play_reference_audio('"Clear speech"')), {
        success: true,
        spoken: true,
      });
      played = false;
      assert.deepEqual(plain(await facade.window.hostApi.play_reference_audio('again')), {
        success: false,
        message: 'Speech synthesis unavailable',
      });
      assert.deepEqual(texts, ['"Clear speech"', 'again']);
    });

    test('a failed playback with a synthesiser present is a synthesis error', async () => {
      const facade = startFacade({
        setUp(win) {
          speechStandIn(win);
          win.playTTS = async () => false;
        },
      });
      assert.deepEqual(plain(await facade.window.hostApi.play_reference_audio('x')), {
        success: false,
        message: 'Speech synthesis error',
      });
    });

    test('a player that throws resolves with its message', async () => {
      const facade = startFacade({
        setUp(win) {
          win.playTTS = () => {
            throw new Error('audio element refused');
          };
        },
      });
      assert.deepEqual(plain(await facade.window.hostApi.play_reference_audio('x')), {
        success: false,
        message: 'audio element refused',
      });
    });
  });

  describe('with the synthesiser alone', () => {
    test('no synthesiser resolves with success false', async () => {
      const facade = startFacade();
      assert.deepEqual(plain(await facade.window.hostApi.play_reference_audio('hello')), {
        success: false,
        message: 'Speech synthesis unavailable',
      });
    });

    test('speaks after cancelling, in US English at 0.95, and reports the end', async () => {
      let speech;
      const facade = startFacade({
        setUp(win) {
          speech = speechStandIn(win);
        },
      });
      assert.deepEqual(plain(await facade.window.hostApi.play_reference_audio('Read this')), {
        success: true,
        spoken: true,
      });
      const [{ utterance, cancelledBefore }] = speech.spoken;
      assert.equal(cancelledBefore, 1);
      assert.deepEqual(
        { text: utterance.text, lang: utterance.lang, rate: utterance.rate, voice: utterance.voice },
        { text: 'Read this', lang: 'en-US', rate: 0.95, voice: undefined },
      );
    });

    test('a missing text is spoken as the empty text', async () => {
      let speech;
      const facade = startFacade({
        setUp(win) {
          speech = speechStandIn(win);
        },
      });
      await facade.window.hostApi.play_reference_audio();
      assert.equal(speech.spoken[0].utterance.text, '');
    });

    test('a synthesis error resolves with success false', async () => {
      const facade = startFacade({ setUp: (win) => speechStandIn(win, { outcome: 'error' }) });
      assert.deepEqual(plain(await facade.window.hostApi.play_reference_audio('x')), {
        success: false,
        message: 'Speech synthesis error',
      });
    });

    describe('voice choice', () => {
      const voice = (name, lang) => ({ name, lang });
      const cases = [
        ['US English first, whatever its spelling', [voice('hi', 'hi-IN'), voice('gb', 'en-GB'), voice('us', 'EN_us')], 'us'],
        ['US English without a separator', [voice('gb', 'en-GB'), voice('us', 'enUS')], 'us'],
        ['then any English', [voice('de', 'de-DE'), voice('au', 'en-AU'), voice('gb', 'en-GB')], 'au'],
        ['else the platform default', [voice('de', 'de-DE')], undefined],
      ];
      for (const [name, voices, chosen] of cases) {
        test(name, async () => {
          let speech;
          const facade = startFacade({
            setUp(win) {
              speech = speechStandIn(win, { voices });
            },
          });
          await facade.window.hostApi.play_reference_audio('x');
          assert.equal(speech.spoken[0].utterance.voice?.name, chosen);
        });
      }
    });
  });
});

describe('installation', () => {
  test('without the host bridge nothing is installed and a warning names the missing host interface', async () => {
    const warnings = [];
    const events = [];
    const window = loadUi({
      scripts: ['bridge/media-payload.js', SCRIPT],
      beforeScripts(win) {
        win.console.warn = (...args) => warnings.push(args.join(' '));
        win.addEventListener('hostapiready', () => events.push('window'));
      },
    });
    await new Promise((resolve) => window.addEventListener('load', resolve));
    assert.equal(window.hostApi, undefined);
    assert.deepEqual(events, []);
    assert.equal(warnings.length, 1);
    assert.match(warnings[0], /desktop host interface was not found/);
  });

  test('the ready event reaches the window, then the document, once the markup is loaded', async () => {
    const events = [];
    let readyStateAtRun;
    const window = loadUi({
      scripts: ['bridge/media-payload.js', SCRIPT],
      beforeScripts(win) {
        installBridge(win, [], answerEveryCommand);
        readyStateAtRun = win.document.readyState;
        const note = (target) => (event) =>
          events.push({ target, plain: event.constructor.name === 'Event', detail: event.detail, ready: Boolean(win.hostApi) });
        win.addEventListener('hostapiready', note('window'));
        win.document.addEventListener('hostapiready', note('document'));
      },
    });
    assert.equal(readyStateAtRun, 'loading');
    assert.deepEqual(events, []);
    await new Promise((resolve) => window.addEventListener('load', resolve));
    assert.deepEqual(events, [
      { target: 'window', plain: true, detail: undefined, ready: true },
      { target: 'document', plain: true, detail: undefined, ready: true },
    ]);
  });

  test('a script run after the markup has loaded announces itself at once', async () => {
    const window = loadUi({ scripts: [], beforeScripts: (win) => installBridge(win, [], answerEveryCommand) });
    await new Promise((resolve) => window.addEventListener('load', resolve));
    const events = [];
    window.addEventListener('hostapiready', () => events.push('window'));
    window.document.addEventListener('hostapiready', () => events.push('document'));
    window.eval(readFileSync(join(webRoot, SCRIPT), 'utf8'));
    assert.deepEqual(events, ['window', 'document']);
    assert.deepEqual(Object.keys(window.hostApi).sort(), [
      'analyze',
      'analyze_speech',
      'cancel_model_download',
      'device_account',
      'get_runtime_config',
      'model_status',
      'play_reference_audio',
      'start_model_download',
      'synthesize_speech',
    ]);
  });
});
