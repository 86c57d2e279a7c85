import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi } from './support/load-ui.mjs';
import { fakeStream, installAudioContext, installManualFrames, installMediaDevices } from './support/media-fakes.mjs';

const CAPTURE_SCRIPT = 'app/capture.js';

// ---------------------------------------------------------------------------
// Stand-ins for the platform's media interfaces

function installRecorder(window, { supported = [], failing = [], reportedType = null, canTest = true } = {}) {
  const created = [];
  class FakeMediaRecorder {
    constructor(stream, options = {}) {
      if (failing.includes(options.mimeType)) throw new Error('init failed');
      this.stream = stream;
      this.options = options;
      this.mimeType = reportedType === null ? (options.mimeType || '') : reportedType;
      created.push(this);
    }
  }
  if (canTest) FakeMediaRecorder.isTypeSupported = (type) => supported.includes(type);
  window.MediaRecorder = FakeMediaRecorder;
  return created;
}






function namedError(name) {
  const error = new Error(name);
  error.name = name;
  return error;
}

function quietConsole(window) {
  const logged = [];
  for (const level of ['log', 'warn', 'error']) {
    window.console[level] = (...args) => logged.push(args.map(String).join(' '));
  }
  return logged;
}

function load({ html, setup } = {}) {
  let logged;
  const window = loadUi({
    scripts: ['bridge/media-payload.js', 'app/progress.js', CAPTURE_SCRIPT],
    html,
    beforeScripts: (win) => {
      logged = quietConsole(win);
      if (setup) setup(win);
    },
  });
  return { window, logged };
}

// jsdom's Blob has no arrayBuffer(); FileReader is the portable way in.
function blobBytes(window, blob) {
  const reader = new window.FileReader();
  return new Promise((resolve, reject) => {
    reader.onload = () => resolve(new Uint8Array(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

// ---------------------------------------------------------------------------

describe('recorder choice', () => {
  const cases = [
    {
      name: 'first supported audio candidate wins',
      kind: 'audio',
      recorder: { supported: ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4'] },
      expectType: 'audio/webm;codecs=opus',
      expectRequested: 'audio/webm;codecs=opus',
    },
    {
      name: 'an engine without WebM records AAC in MP4',
      kind: 'audio',
      recorder: { supported: ['audio/mp4'] },
      expectType: 'audio/mp4',
      expectRequested: 'audio/mp4',
    },
    {
      name: 'a candidate whose creation fails is skipped',
      kind: 'audio',
      recorder: { supported: ['audio/webm;codecs=opus', 'audio/webm'], failing: ['audio/webm;codecs=opus'] },
      expectType: 'audio/webm',
      expectRequested: 'audio/webm',
    },
    {
      name: 'the type the recorder reports beats the candidate name',
      kind: 'audio',
      recorder: { supported: ['audio/webm'], reportedType: 'audio/webm;codecs=opus' },
      expectType: 'audio/webm;codecs=opus',
      expectRequested: 'audio/webm',
    },
    {
      name: 'no supported audio candidate falls back to the default recorder',
      kind: 'audio',
      recorder: { supported: ['audio/ogg'] },
      expectType: 'audio/webm',
      expectRequested: undefined,
    },
    {
      name: 'no supported video candidate is named video/webm',
      kind: 'video',
      recorder: { supported: ['audio/mp4'] },
      expectType: 'video/webm',
      expectRequested: undefined,
    },
    {
      name: 'video prefers vp8 over vp9',
      kind: 'video',
      recorder: { supported: ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus'] },
      expectType: 'video/webm;codecs=vp8,opus',
      expectRequested: 'video/webm;codecs=vp8,opus',
    },
    {
      name: 'a platform that cannot test support keeps its default type',
      kind: 'audio',
      recorder: { canTest: false, reportedType: 'audio/mp4' },
      expectType: 'audio/mp4',
      expectRequested: undefined,
    },
  ];

  for (const { name, kind, recorder, expectType, expectRequested } of cases) {
    it(name, () => {
      let created;
      const { window } = load({ setup: (win) => { created = installRecorder(win, recorder); } });
      const stream = fakeStream();
      const result = window.createBestEffortMediaRecorder(stream, kind);
      assert.equal(result.mimeType, expectType);
      assert.equal(created.length, 1);
      assert.equal(result.recorder, created[0]);
      assert.equal(result.recorder.stream, stream);
      assert.equal(created[0].options.mimeType, expectRequested);
    });
  }

  it('logs the candidate whose creation failed', () => {
    const { window, logged } = load({
      setup: (win) => installRecorder(win, { supported: ['audio/webm;codecs=opus', 'audio/mp4'], failing: ['audio/webm;codecs=opus'] }),
    });
    window.createBestEffortMediaRecorder(fakeStream());
    assert.ok(logged.some((line) => line.includes('MediaRecorder init failed for audio/webm;codecs=opus')));
  });

  it('fails with a plain message when the platform has no recorder', () => {
    const { window } = load();
    assert.throws(() => window.createBestEffortMediaRecorder(fakeStream()),
      { message: 'MediaRecorder is not supported in this runtime.' });
  });

  it('joins recorded pieces without the empty or missing ones', async () => {
    const { window } = load();
    const pieces = [new window.Blob([new Uint8Array([1, 2])]), new window.Blob([]), undefined, new window.Blob([new Uint8Array([3])])];
    const joined = window.joinRecordedPieces(pieces, '', 'video/webm');
    assert.equal(joined.type, 'video/webm');
    assert.deepEqual([...await blobBytes(window, joined)], [1, 2, 3]);
  });
});

describe('usable capture', () => {
  it('needs 2048 bytes from the recorder, or a custom minimum', () => {
    const { window } = load();
    const blobOf = (size) => new window.Blob([new Uint8Array(size)]);
    assert.equal(window.hasUsableCapturedBlob(blobOf(2047)), false);
    assert.equal(window.hasUsableCapturedBlob(blobOf(2048)), true);
    assert.equal(window.hasUsableCapturedBlob(blobOf(1024), 1024), true);
    assert.equal(window.hasUsableCapturedBlob(null), false);
  });

  it('names the size in kilobytes with one decimal at most', () => {
    const { window } = load();
    assert.equal(window.buildCaptureIssueMessage('JAM', 1536),
      'JAM: we could not capture clear audio (1.5 KB). Check microphone permissions/device and speak closer, then retry.');
    const sizes = [[0, '0'], [2048, '2'], [1100, '1.1'], [1023, '1']];
    for (const [bytes, kb] of sizes) {
      assert.ok(window.buildCaptureIssueMessage('Reading Test', bytes).includes(`(${kb} KB)`), `${bytes} bytes`);
    }
  });

  it('falls back to a side-capture WAV of 1024 bytes and reports the larger size otherwise', () => {
    const { window } = load();
    const blobOf = (size) => new window.Blob([new Uint8Array(size)]);
    const recording = blobOf(2048);
    assert.equal(window.chooseCaptureForAnalysis(recording, blobOf(5000)).blob, recording);
    const wav = blobOf(1024);
    assert.equal(window.chooseCaptureForAnalysis(blobOf(100), wav).blob, wav);
    assert.deepEqual({ ...window.chooseCaptureForAnalysis(blobOf(1500), blobOf(1023)) }, { blob: null, size: 1500 });
    assert.deepEqual({ ...window.chooseCaptureForAnalysis(null, undefined) }, { blob: null, size: 0 });
  });
});

describe('WAV building', () => {
  it('writes the canonical 44-byte header and the samples little-endian', async () => {
    const { window } = load();
    const chunks = [new window.Float32Array([0, 0.5]), new window.Float32Array([-0.5])];
    const wav = window.buildWavBlobFromFloatChunks(chunks, 22050);
    assert.equal(wav.type, 'audio/wav');
    const bytes = await blobBytes(window, wav);
    const view = new DataView(bytes.buffer);
    const ascii = (offset) => String.fromCharCode(...bytes.slice(offset, offset + 4));
    assert.equal(bytes.length, 50);
    assert.equal(ascii(0), 'RIFF');
    assert.equal(view.getUint32(4, true), 42);
    assert.equal(ascii(8), 'WAVE');
    assert.equal(ascii(12), 'fmt ');
    assert.equal(view.getUint32(16, true), 16);
    assert.equal(view.getUint16(20, true), 1);
    assert.equal(view.getUint16(22, true), 1);
    assert.equal(view.getUint32(24, true), 22050);
    assert.equal(view.getUint32(28, true), 44100);
    assert.equal(view.getUint16(32, true), 2);
    assert.equal(view.getUint16(34, true), 16);
    assert.equal(ascii(36), 'data');
    assert.equal(view.getUint32(40, true), 6);
    assert.deepEqual([...bytes.slice(44)], [0x00, 0x00, 0xff, 0x3f, 0x00, 0xc0]);
  });

  it('sizes one second at 16 kHz as 32044 bytes', async () => {
    const { window } = load();
    const wav = window.buildWavBlobFromFloatChunks([new window.Float32Array(16000)]);
    const bytes = await blobBytes(window, wav);
    assert.equal(bytes.length, 32044);
    assert.equal(new DataView(bytes.buffer).getUint32(4, true), 32036);
    assert.equal(new DataView(bytes.buffer).getUint32(24, true), 16000);
  });

  it('gives an empty blob for no samples', () => {
    const { window } = load();
    assert.equal(window.buildWavBlobFromFloatChunks([]).size, 0);
    assert.equal(window.buildWavBlobFromFloatChunks([new window.Float32Array(0)]).size, 0);
  });

  it('converts to 16 bits with asymmetric scaling, truncation and clamping', async () => {
    const { window } = load();
    const samples = [-1, 1, 2.5, -3, 0.5, -0.5, -0.00001, 0.99999];
    const expected = [-32768, 32767, 32767, -32768, 16383, -16384, 0, 32766];
    const bytes = await blobBytes(window, window.buildWavBlobFromFloatChunks([new window.Float32Array(samples)]));
    const view = new DataView(bytes.buffer);
    const written = samples.map((_, i) => view.getInt16(44 + i * 2, true));
    assert.deepEqual(written, expected);
  });
});

describe('PCM side capture', () => {
  function startCapture(options) {
    let contexts;
    const { window, logged } = load({ setup: (win) => { contexts = installAudioContext(win, options); } });
    const moduleState = {};
    const stream = fakeStream();
    window.startPcmFallbackCapture(moduleState, stream, 'JAM');
    return { window, logged, contexts, moduleState, stream };
  }

  const block = (samples) => ({ inputBuffer: { getChannelData: (channel) => (channel === 0 ? samples : null) } });

  it('wires a silent 4096-frame processor chain at the context rate', () => {
    const { contexts, moduleState, stream } = startCapture({ sampleRate: 44100 });
    const [context] = contexts;
    assert.equal(moduleState.pcmContext, context);
    assert.equal(moduleState.pcmSampleRate, 44100);
    assert.equal(context.source.stream, stream);
    assert.deepEqual([context.processor.frames, context.processor.inputs, context.processor.outputs], [4096, 1, 1]);
    assert.deepEqual(context.source.connections, [context.processor]);
    assert.deepEqual(context.processor.connections, [context.gain]);
    assert.deepEqual(context.gain.connections, [context.destination]);
    assert.equal(context.gain.gain.value, 0);
  });

  it('returns a WAV of the copied blocks and releases everything', async () => {
    const { contexts, moduleState, window } = startCapture({ sampleRate: 8000 });
    const [context] = contexts;
    const live = new window.Float32Array([0.5, -0.5]);
    context.processor.onaudioprocess(block(live));
    live.fill(0); // the engine reuses its buffers
    context.processor.onaudioprocess(block(new window.Float32Array([1])));
    const wav = window.stopPcmFallbackCapture(moduleState, true);
    const bytes = await blobBytes(window, wav);
    const view = new DataView(bytes.buffer);
    assert.equal(view.getUint32(24, true), 8000);
    assert.deepEqual([0, 1, 2].map((i) => view.getInt16(44 + i * 2, true)), [16383, -16384, 32767]);
    assert.ok(context.closed && context.processor.disconnected && context.source.disconnected && context.gain.disconnected);
    assert.deepEqual({ ...moduleState, pcmChunks: [...moduleState.pcmChunks] }, {
      pcmContext: null, pcmSource: null, pcmProcessor: null, pcmMuteGain: null, pcmChunks: [], pcmSampleRate: 16000,
    });
  });

  it('yields nothing when no WAV is asked for or no block arrived', () => {
    const first = startCapture();
    first.contexts[0].processor.onaudioprocess(block(new first.window.Float32Array([0.1])));
    assert.equal(first.window.stopPcmFallbackCapture(first.moduleState, false), undefined);
    const second = startCapture();
    assert.equal(second.window.stopPcmFallbackCapture(second.moduleState, true), undefined);
    assert.ok(second.contexts[0].closed);
  });

  it('a second start releases the first capture', () => {
    const { window, contexts, moduleState } = startCapture();
    window.startPcmFallbackCapture(moduleState, fakeStream(), 'JAM');
    assert.equal(contexts.length, 2);
    assert.ok(contexts[0].closed);
    assert.equal(moduleState.pcmContext, contexts[1]);
  });

  it('a failing start is logged and leaves nothing open', () => {
    const { logged, contexts, moduleState, window } = startCapture({ failProcessor: true });
    assert.ok(logged.some((line) => line.includes('JAM PCM fallback capture failed to start')));
    assert.ok(contexts[0].closed);
    assert.equal(moduleState.pcmContext, null);
    assert.equal(window.stopPcmFallbackCapture(moduleState, true), undefined);
  });

  it('without an audio context the capture quietly yields no WAV', () => {
    const { window } = load();
    const moduleState = {};
    window.startPcmFallbackCapture(moduleState, fakeStream());
    assert.equal(window.stopPcmFallbackCapture(moduleState, true), undefined);
  });
});

describe('mic health', () => {
  it('classifies levels at the exact boundaries', () => {
    const { window } = load();
    const none = 'No voice detected. Check microphone, input device, or permissions.';
    const low = 'Voice is very low. Speak closer or increase mic input volume.';
    const loud = 'Input is very loud. Move slightly away from the microphone.';
    const fine = 'Voice is clearly audible.';
    const cases = [
      [5.9, 'error', none], [6, 'warn', low], [15.9, 'warn', low], [16, 'good', fine],
      [85, 'good', fine], [85.1, 'warn', loud], [100, 'warn', loud], [Number.NaN, 'error', none], [undefined, 'error', none],
    ];
    for (const [level, tone, text] of cases) {
      assert.deepEqual({ ...window.classifyMicLevel(level) }, { tone, text }, `level ${level}`);
    }
  });

  it('keeps exactly one tone class on the health line', () => {
    const { window } = load({ html: '<p id="jam-mic-health" class="mic-health-text error"></p>' });
    const line = window.document.getElementById('jam-mic-health');
    window.updateMicHealthFromLevel('jam-mic-health', 50);
    assert.equal(line.textContent, 'Voice is clearly audible.');
    assert.equal(line.className, 'mic-health-text good');
    window.setMicHealthMessage('jam-mic-health', 'Run mic test and speak to verify audibility.');
    assert.equal(line.className, 'mic-health-text');
    assert.doesNotThrow(() => window.updateMicHealthFromLevel('missing-health', 3));
  });
});

describe('media access messages', () => {
  const hint = ' Windows: Settings > Privacy & security > Microphone > enable both '
    + '"Microphone access" and "Let desktop apps access your microphone".';
  const cases = [
    ['NotAllowedError', 'microphone', 'Access to microphone was denied.'],
    ['PermissionDeniedError', 'camera/microphone', 'Access to camera/microphone was denied.'],
    ['SecurityError', 'microphone', 'Access to microphone was denied.'],
    ['NotFoundError', 'microphone', 'No usable microphone device was found. Check input device settings and try again.'],
    ['OverconstrainedError', 'microphone', 'No usable microphone device was found. Check input device settings and try again.'],
    ['AbortError', 'microphone', 'Could not access microphone. Check permissions and selected input device, then retry.'],
  ];

  it('words each error family for the browser host', () => {
    const { window } = load();
    for (const [name, target, message] of cases) {
      assert.equal(window.buildMediaAccessErrorMessage(namedError(name), target), message, name);
    }
    assert.equal(window.buildMediaAccessErrorMessage(null),
      'Could not access microphone. Check permissions and selected input device, then retry.');
  });

  it('adds the desktop settings hint to denials only', () => {
    const { window } = load({ setup: (win) => { win.hostApi = {}; } });
    assert.equal(window.buildMediaAccessErrorMessage(namedError('NotAllowedError')), `Access to microphone was denied.${hint}`);
    assert.ok(!window.buildMediaAccessErrorMessage(namedError('NotFoundError')).includes('Windows'));
  });
});

describe('Base64', () => {
  it('encodes a recording without the data-URL prefix', async () => {
    const { window } = load();
    const blob = new window.Blob([new Uint8Array([0, 1, 2, 250, 255])], { type: 'audio/webm;codecs=opus' });
    assert.equal(await window.blobToBase64(blob), 'AAEC+v8=');
  });

  it('takes the text after the marker, the first comma, or the whole text', () => {
    const { window } = load();
    assert.equal(window.extractBase64FromDataUrl('data:audio/mp4;codecs="a,b";BASE64,QUJD'), 'QUJD');
    assert.equal(window.extractBase64FromDataUrl('data:text/plain,a,b'), 'a,b');
    assert.equal(window.extractBase64FromDataUrl('QUJD'), 'QUJD');
  });
});

describe('practice-module microphone', () => {
  const html = '<div id="reading-audio-meter" style="width: 40%"></div><p id="reading-mic-health" class="mic-health-text"></p>';

  function setupModule({ answer = fakeStream(), binLevel = 48 } = {}) {
    let frames;
    let contexts;
    let requests;
    const { window, logged } = load({
      html,
      setup: (win) => {
        frames = installManualFrames(win);
        contexts = installAudioContext(win, { binLevel });
        requests = installMediaDevices(win, answer);
      },
    });
    return { window, logged, frames, contexts, requests, stream: answer };
  }

  const options = {
    audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
    meterId: 'reading-audio-meter',
    healthId: 'reading-mic-health',
  };

  it('starts the meter and scales the mean bin level by 96', async () => {
    const { window, frames, contexts, requests, stream } = setupModule({ binLevel: 48 });
    const moduleState = {};
    const health = window.document.getElementById('reading-mic-health');
    await window.startModuleMicrophone(moduleState, { ...options, refusalMessage: 'refused' });
    assert.deepEqual(JSON.parse(JSON.stringify(requests)), [{ audio: options.audio }]);
    assert.equal(moduleState.mediaStream, stream);
    assert.equal(contexts[0].analyser.fftSize, 256);
    assert.equal(health.textContent, 'Speak now. Meter should move when your voice is heard.');
    frames.runOne();
    assert.equal(window.document.getElementById('reading-audio-meter').style.width, '50%');
    assert.equal(health.className, 'mic-health-text good');
  });

  it('stop releases tracks, meter context and frame, and empties the meter', async () => {
    const { window, frames, contexts, stream } = setupModule();
    const moduleState = {};
    await window.startModuleMicrophone(moduleState, { ...options, refusalMessage: 'refused' });
    window.stopModuleMicrophone(moduleState, 'reading-audio-meter');
    assert.ok(stream.tracks.every((track) => track.stopped));
    assert.ok(contexts[0].closed);
    assert.equal(frames.count, 0);
    assert.deepEqual([moduleState.mediaStream, moduleState.audioContext, moduleState.analyser], [null, null, null]);
    assert.equal(window.document.getElementById('reading-audio-meter').style.width, '0%');
  });

  it('a restarted meter closes the earlier context and its loop ends with the stream', async () => {
    const { window, frames, contexts } = setupModule();
    const moduleState = {};
    await window.startModuleMicrophone(moduleState, { ...options, refusalMessage: 'refused' });
    window.startModuleLevelMeter(moduleState, { meterId: options.meterId });
    assert.ok(contexts[0].closed);
    assert.equal(frames.count, 1);
    moduleState.mediaStream = null;
    frames.runOne();
    assert.equal(frames.count, 0);
  });

  it('a recording meter leaves the health line alone and stops with its recorder', async () => {
    const { window, frames } = setupModule({ binLevel: 0 });
    const moduleState = {};
    await window.startModuleMicrophone(moduleState, { ...options, refusalMessage: 'refused' });
    const health = window.document.getElementById('reading-mic-health');
    let recording = true;
    window.startModuleLevelMeter(moduleState, { meterId: options.meterId, keepRunning: () => recording });
    frames.runOne();
    assert.equal(health.className, 'mic-health-text');
    assert.equal(frames.count, 1);
    recording = false;
    frames.runOne();
    assert.equal(frames.count, 0);
    assert.ok(moduleState.mediaStream, 'the stream outlives the recording meter');
  });

  it('a refusal writes the module message with the error tone', async () => {
    const { window, logged } = setupModule({ answer: namedError('NotFoundError') });
    const moduleState = {};
    const result = await window.startModuleMicrophone(moduleState, {
      ...options,
      refusalMessage: (error) => window.buildMediaAccessErrorMessage(error, 'microphone'),
    });
    assert.equal(result, null);
    const health = window.document.getElementById('reading-mic-health');
    assert.equal(health.textContent, 'No usable microphone device was found. Check input device settings and try again.');
    assert.equal(health.className, 'mic-health-text error');
    assert.ok(logged.length > 0);
  });
});

describe('speaking-session camera', () => {
  const html = '<video id="camera-preview"></video><div id="camera-overlay" hidden><span class="camera-overlay-text"></span></div>'
    + '<div id="audio-meter"></div>';

  function setupSession(answer, binLevel = 64) {
    let frames;
    let contexts;
    let requests;
    const { window } = load({
      html,
      setup: (win) => {
        win.state = { mediaStream: null, audioContext: null, analyser: null };
        frames = installManualFrames(win);
        contexts = installAudioContext(win, { binLevel });
        requests = installMediaDevices(win, answer);
      },
    });
    return { window, frames, contexts, requests };
  }

  it('shows the stream, hides the overlay and scales the meter by 128', async () => {
    const stream = fakeStream();
    const { window, frames, requests } = setupSession(stream);
    window.document.getElementById('camera-overlay').hidden = false;
    await window.initCamera();
    const constraints = requests[0];
    assert.equal(constraints.audio, true);
    assert.equal(constraints.video.facingMode, 'user');
    assert.equal(window.state.mediaStream, stream);
    assert.equal(window.document.getElementById('camera-preview').srcObject, stream);
    assert.equal(window.document.getElementById('camera-overlay').hidden, true);
    frames.runOne();
    assert.equal(window.document.getElementById('audio-meter').style.width, '50%');
  });

  it('caps a loud session meter at 100%', async () => {
    const { window, frames } = setupSession(fakeStream(), 200);
    await window.initCamera();
    frames.runOne();
    assert.equal(window.document.getElementById('audio-meter').style.width, '100%');
  });

  it('stopCamera releases the stream, the meter context and its loop', async () => {
    const stream = fakeStream();
    const { window, frames, contexts } = setupSession(stream);
    await window.initCamera();
    window.stopCamera();
    assert.ok(stream.tracks.every((track) => track.stopped));
    assert.ok(contexts[0].closed);
    assert.equal(frames.count, 0);
    assert.deepEqual([window.state.mediaStream, window.state.audioContext, window.state.analyser], [null, null, null]);
  });

  it('a refusal shows the access message on the overlay', async () => {
    const { window } = setupSession(namedError('NotAllowedError'));
    await window.initCamera();
    const overlay = window.document.getElementById('camera-overlay');
    assert.equal(overlay.hidden, false);
    assert.equal(overlay.querySelector('.camera-overlay-text').textContent, 'Access to camera/microphone was denied.');
    assert.equal(window.state.mediaStream, null);
  });
});

describe('uploaded video', () => {
  const html = '<ol id="processing-steps"><li class="complete"></li><li class="active"></li><li></li></ol>';

  function setupUpload(analyze) {
    const calls = { views: [], alerts: [], analyze: [], displayed: [] };
    const { window } = load({
      html,
      setup: (win) => {
        win.state = { level: 'newbie', duration: 60, promptIndex: 1 };
        win.PROMPTS = [{ question: 'First?' }, { question: 'Second?' }];
        win.showView = (name) => {
          calls.views.push(name);
          win.state.currentView = name;
        };
        win.alert = (message) => calls.alerts.push(message);
        win.displayResults = (report) => calls.displayed.push(report);
        win.hostApi = {
          analyze: async (...args) => {
            calls.analyze.push(args);
            return analyze(...args);
          },
        };
      },
    });
    return { window, calls };
  }

  it('analyses an accepted file as a recorded answer', async () => {
    const report = { overall_score: 71 };
    const { window, calls } = setupUpload(() => report);
    const file = new window.File([new Uint8Array([1, 2, 3])], 'talk.MKV', { type: '' });
    await window.handleFileUpload(file);
    assert.deepEqual(calls.analyze, [['AQID', 'newbie', 60, 'Second?']]);
    assert.deepEqual(calls.views, ['processing']);
    assert.deepEqual(calls.displayed, [report]);
    const steps = [...window.document.querySelectorAll('#processing-steps li')].map((li) => li.className);
    assert.deepEqual(steps, ['complete', 'complete', 'complete']);
  });

  it('refuses wrong types and files over 100 MiB before any view changes', async () => {
    const { window, calls } = setupUpload(() => ({}));
    await window.handleFileUpload({ name: 'notes.txt', type: 'text/plain', size: 10 });
    await window.handleFileUpload({ name: 'talk.mp4', type: 'video/mp4', size: 101 * 1024 * 1024 });
    assert.deepEqual(calls.alerts, ['Please upload a valid video file (MP4, WebM, MOV, MKV)', 'File size exceeds 100MB limit']);
    assert.deepEqual(calls.views, []);
    assert.deepEqual(calls.analyze, []);
  });

  it('a failed analysis is reported and returns to setup', async () => {
    let stepsDuringAnalysis;
    const { window, calls } = setupUpload(() => {
      stepsDuringAnalysis = [...window.document.querySelectorAll('#processing-steps li')].map((li) => li.className);
      throw new Error('Speech model not ready');
    });
    const file = new window.File([new Uint8Array([9])], 'answer', { type: 'video/quicktime' });
    await window.handleFileUpload(file);
    assert.deepEqual(stepsDuringAnalysis, ['active', '', '']);
    assert.deepEqual(calls.alerts, ['Analysis failed: Speech model not ready']);
    assert.deepEqual(calls.views, ['processing', 'setup']);
    assert.deepEqual(calls.displayed, []);
  });

  it('an analysis that ends after the learner moved on changes nothing on screen', async () => {
    const pending = [];
    const { window, calls } = setupUpload(() => new Promise((resolve, reject) => pending.push({ resolve, reject })));
    const video = () => new window.File([new Uint8Array([7])], 'talk.mp4', { type: 'video/mp4' });
    // Reading the file takes a few turns of the event loop before the analysis starts.
    const analysesStarted = async (count) => {
      while (pending.length < count) await new Promise((resolve) => setTimeout(resolve, 1));
    };

    const left = window.handleFileUpload(video());
    await analysesStarted(1);
    window.showView('home');
    pending[0].resolve({ overall_score: 10 });
    await left;

    const superseded = window.handleFileUpload(video());
    const current = window.handleFileUpload(video());
    await analysesStarted(2);
    pending[1].reject(new Error('late failure'));
    await superseded;
    pending[2].resolve({ overall_score: 80 });
    await current;

    assert.deepEqual(calls.displayed, [{ overall_score: 80 }]);
    assert.deepEqual(calls.alerts, []);
    assert.deepEqual(calls.views, ['processing', 'home', 'processing', 'processing']);
  });

  it('the upload button opens the chooser and takes a dropped file', () => {
    const { window } = load({
      html: '<button id="upload-btn"></button><input id="video-upload-input" type="file" accept="video/*">',
    });
    const uploaded = [];
    window.handleFileUpload = (file) => uploaded.push(file);
    const button = window.document.getElementById('upload-btn');
    const input = window.document.getElementById('video-upload-input');
    let chooserOpened = false;
    input.click = () => { chooserOpened = true; };
    window.bindVideoUploadControls();
    button.click();
    assert.ok(chooserOpened);
    button.dispatchEvent(new window.Event('dragover'));
    assert.ok(button.classList.contains('drag-over'));
    const drop = new window.Event('drop');
    const dropped = [{ name: 'a.mp4' }, { name: 'b.mp4' }];
    Object.defineProperty(drop, 'dataTransfer', { value: { files: dropped } });
    button.dispatchEvent(drop);
    assert.ok(!button.classList.contains('drag-over'));
    assert.deepEqual(uploaded, [dropped[0]]);
  });
});
