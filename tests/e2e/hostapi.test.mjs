// The host API facade in real Chromium against `voxwell serve`: the browser's
// own decoder and offline renderer turn a WAV made in the page into the PCM
// the native analyzers read.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launchChromium } from './support/chromium.mjs';
import { fixedTextModel, startHost } from './support/voxwell_host.mjs';

const FIXED_TRANSCRIPT = 'The quick brown fox jumps over the lazy dog.';
const STEREO_48K = { seconds: 1.5, sampleRate: 48000, channels: 2, frequency: 220 };

// Runs one facade operation in the page on a WAV built there. The bridge is
// wrapped for the duration of the call so the test sees the exact arguments
// of the native command; the outcome comes back as plain data because an
// Error does not cross into Node intact.
function runFacade(page, { operation, wav, dataUrl = false, garbage = false, args = [] }) {
  return page.evaluate(async ({ operation, wav, dataUrl, garbage, args }) => {
    function wavBase64({ seconds, sampleRate, channels, frequency, amplitude }) {
      const frames = Math.round(seconds * sampleRate);
      const dataBytes = frames * channels * 2;
      const bytes = new Uint8Array(44 + dataBytes);
      const view = new DataView(bytes.buffer);
      const ascii = (at, text) => [...text].forEach((char, i) => view.setUint8(at + i, char.charCodeAt(0)));
      ascii(0, 'RIFF');
      view.setUint32(4, 36 + dataBytes, true);
      ascii(8, 'WAVE');
      ascii(12, 'fmt ');
      view.setUint32(16, 16, true);
      view.setUint16(20, 1, true);
      view.setUint16(22, channels, true);
      view.setUint32(24, sampleRate, true);
      view.setUint32(28, sampleRate * channels * 2, true);
      view.setUint16(32, channels * 2, true);
      view.setUint16(34, 16, true);
      ascii(36, 'data');
      view.setUint32(40, dataBytes, true);
      for (let frame = 0; frame < frames; frame += 1) {
        const value = Math.round(amplitude * 32767 * Math.sin((2 * Math.PI * frequency * frame) / sampleRate));
        for (let channel = 0; channel < channels; channel += 1) {
          view.setInt16(44 + (frame * channels + channel) * 2, value, true);
        }
      }
      let binary = '';
      for (const byte of bytes) binary += String.fromCharCode(byte);
      return btoa(binary);
    }

    function pcmStats(pcmBase64) {
      const binary = atob(pcmBase64);
      const view = new DataView(Uint8Array.from(binary, (char) => char.charCodeAt(0)).buffer);
      let peak = 0;
      for (let at = 0; at + 1 < binary.length; at += 2) peak = Math.max(peak, Math.abs(view.getInt16(at, true)));
      return { bytes: binary.length, peak };
    }

    const payload = garbage ? btoa('this is not a media file') : wavBase64(wav);
    const recording = dataUrl ? `data:audio/wav;base64,${payload}` : payload;
    const bridge = window.__VOXWELL_BRIDGE__;
    const invoke = bridge.invoke;
    let sent = null;
    bridge.invoke = (command, commandArgs) => {
      if (command.endsWith('_native')) sent = { command, args: commandArgs };
      return invoke.call(bridge, command, commandArgs);
    };
    const outcome = {};
    try {
      outcome.value = await window.hostApi[operation](recording, ...args);
      outcome.resolved = true;
    } catch (error) {
      outcome.resolved = false;
      outcome.message = String(error && error.message);
    } finally {
      bridge.invoke = invoke;
    }
    outcome.diag = { ...window.__VOXWELL_DIAG__ };
    if (sent) {
      outcome.command = sent.command;
      outcome.argKeys = Object.keys(sent.args);
      outcome.visual = sent.args.visual;
      outcome.pcm = pcmStats(sent.args.pcmBase64);
    }
    return outcome;
  }, { operation, wav, dataUrl, garbage, args });
}

describe('hostApi in headless Chromium', () => {
  let host;
  let chromium;
  let page;

  before(async () => {
    host = await startHost({ VOXWELL_WHISPER_MODEL: fixedTextModel });
    chromium = await launchChromium();
    page = chromium.context.pages()[0] ?? (await chromium.context.newPage());
    await page.addInitScript(() => {
      window.__readyEventsSeen = [];
      window.addEventListener('hostapiready', () => window.__readyEventsSeen.push('window'));
      document.addEventListener('hostapiready', () => window.__readyEventsSeen.push('document'));
    });
    await page.goto(host.address);
  });

  after(async () => {
    await chromium?.close();
    await host?.stop();
  });

  test('the facade announces itself on the window and then the document', async () => {
    assert.deepEqual(await page.evaluate(() => window.__readyEventsSeen), ['window', 'document']);
    assert.deepEqual(await page.evaluate(() => Object.keys(window.hostApi).sort()), [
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

  test('a 1.5 s stereo 48 kHz WAV becomes 24,000 mono samples and a drill report', async () => {
    const outcome = await runFacade(page, {
      operation: 'analyze_speech',
      wav: { ...STEREO_48K, amplitude: 0.6 },
      args: [2, FIXED_TRANSCRIPT, 'audio/wav', 30],
    });
    assert.ok(outcome.resolved, outcome.message);
    assert.equal(outcome.value.transcript, FIXED_TRANSCRIPT);
    assert.equal(outcome.command, 'analyze_speech_native');
    assert.deepEqual(outcome.argKeys, ['pcmBase64', 'prompt']);
    assert.equal(outcome.pcm.bytes, 48000);
    assert.equal(outcome.diag.durS, 1.5);
    assert.equal(outcome.diag.inKB, Math.round((44 + 1.5 * 48000 * 2 * 2) / 1024));
    assert.equal(outcome.diag.decodeErr, '');
    assert.equal(outcome.diag.nativeErr, '');
    assert.equal(outcome.diag.gain, 1);
    assert.ok(Math.abs(outcome.diag.peak - 0.6) < 0.02, `peak ${outcome.diag.peak}`);
  });

  test('a quiet capture is lifted to a peak near 0.8', async () => {
    const outcome = await runFacade(page, {
      operation: 'analyze_speech',
      wav: { ...STEREO_48K, amplitude: 0.05 },
      args: [2, FIXED_TRANSCRIPT],
    });
    assert.ok(outcome.resolved, outcome.message);
    assert.ok(outcome.diag.peak > 0.045 && outcome.diag.peak < 0.055, `peak ${outcome.diag.peak}`);
    assert.ok(outcome.diag.gain > 14.5 && outcome.diag.gain < 17.8, `gain ${outcome.diag.gain}`);
    assert.ok(Math.abs(outcome.pcm.peak / 32767 - 0.8) < 0.001, `PCM peak ${outcome.pcm.peak}`);
  });

  test('a full analysis of a data-URL recording resolves with the speaking report, without visual data', async () => {
    const outcome = await runFacade(page, {
      operation: 'analyze',
      wav: { ...STEREO_48K, amplitude: 0.6 },
      dataUrl: true,
      args: ['professional', 30, 'Tell me about yourself.'],
    });
    assert.ok(outcome.resolved, outcome.message);
    assert.equal(outcome.value.transcript, FIXED_TRANSCRIPT);
    assert.equal(outcome.command, 'analyze_native');
    assert.deepEqual(outcome.argKeys, ['pcmBase64', 'prompt', 'level', 'visual']);
    assert.equal(outcome.visual, null);
    assert.equal(outcome.pcm.bytes, 48000);
  });

  test('media the browser cannot decode rejects before any native command', async () => {
    const outcome = await runFacade(page, { operation: 'analyze_speech', garbage: true, args: [2, ''] });
    assert.equal(outcome.resolved, false);
    assert.ok(outcome.message.length > 0);
    assert.equal(outcome.diag.decodeErr, outcome.message);
    assert.equal(outcome.command, undefined);
  });
});
