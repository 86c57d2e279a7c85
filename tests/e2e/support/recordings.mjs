// A recording is judged by the page's own account of it: the span its
// recorder ran on the page's clock (capture.js keeps the last few), and the
// audio the native analysis was handed. A busy page may handle a Stop press
// seconds after the test made it; the recording then rightly runs until the
// press is handled, so the test's own clock says nothing about what it holds.

import assert from 'node:assert/strict';

// Audio reaches the analysis as 16-kHz mono 16-bit samples.
const PCM_BYTES_PER_SECOND = 32_000;
// The recorder starts, and hands over its last piece, a moment apart from
// the page's marks.
const SPAN_TOLERANCE_SECONDS = 1.5;

// Keeps every native analysis the page asks for (`window.__analyses`): its
// command, prompt, level and visual measures, how many seconds of audio it
// carried, and what it answered or the failure.
export function watchAnalyses(page) {
  return page.evaluate((bytesPerSecond) => {
    const bridge = window.__VOXWELL_BRIDGE__;
    const invoke = bridge.invoke.bind(bridge);
    window.__analyses = [];
    bridge.invoke = (command, args) => {
      const pending = invoke(command, args);
      if (command === 'analyze_native' || command === 'analyze_speech_native') {
        const text = String(args.pcmBase64 || '');
        const padding = text.endsWith('==') ? 2 : text.endsWith('=') ? 1 : 0;
        const call = {
          command,
          level: args.level,
          prompt: args.prompt,
          visual: args.visual,
          audioSeconds: ((text.length / 4) * 3 - padding) / bytesPerSecond,
        };
        window.__analyses.push(call);
        pending.then((report) => { call.report = report; }, (error) => { call.error = String(error); });
      }
      return pending;
    };
  }, PCM_BYTES_PER_SECOND);
}

export function analysisCalls(page, command) {
  return page.evaluate((wanted) => window.__analyses.filter((call) => !wanted || call.command === wanted), command);
}

// The page's spans of its recordings, oldest first, in seconds.
export function recordedSpans(page) {
  return page.evaluate(() => recordingSpans.map((span) => ({
    module: span.module,
    seconds: span.stoppedAt === null ? null : (span.stoppedAt - span.startedAt) / 1000,
  })));
}

// Waits until the newest recording has been running `seconds` on the page's clock.
export function waitUntilRecorded(page, seconds) {
  return page.waitForFunction((wanted) => {
    const span = recordingSpans[recordingSpans.length - 1];
    return Boolean(span) && span.stoppedAt === null && Date.now() - span.startedAt >= wanted * 1000;
  }, seconds, { timeout: seconds * 1000 + 60_000 });
}

// The analysis carried the audio of its own recording and of nothing else.
export function assertCarriesItsRecording(call, span, what = 'the recording') {
  assert.ok(span && span.seconds !== null, `${what} has not stopped`);
  assert.ok(Math.abs(call.audioSeconds - span.seconds) <= SPAN_TOLERANCE_SECONDS,
    `${what} ran ${span.seconds.toFixed(1)} s on the page's clock, and its analysis carried ${call.audioSeconds.toFixed(1)} s of audio`);
}
