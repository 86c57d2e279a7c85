// The real page and scripts, started signed in, with stand-in devices for a
// practice drill: a microphone, an audio context (meter and side capture), an
// engine-like recorder, display frames and a clock the test moves, and a
// facade whose drill analysis the test answers.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadUi, webRoot, withModules } from './load-ui.mjs';
import {
  fakeStream, installAudioContext, installManualClock, installManualFrames, installMediaDevices, installRecorder,
} from './media-fakes.mjs';

const PAGE = readFileSync(join(webRoot, 'index.html'), 'utf8');

export const PRACTICE_SCRIPTS = withModules([
  'bridge/media-payload.js',
  'vendor/purify.min.js',
  'app/runtime-config.js',
  'app/markup-safety.js',
  'app/progress.js',
  'app/capture.js',
  'app/speech.js',
  'app/shell.js',
  'app/skill-levels.js',
  'app/startup.js',
]);

export const LEARNER = 'learner@example.org';

// `devices.analyzeSpeech(...args)` answers the facade (default: a report with
// no transcript); `devices.recordingBytes` sets what the recorder yields;
// `levels` seeds the learner's stored level results; `microphone` is the
// getUserMedia answer (an Error refuses); `query` adds to the start address and
// `lastScripts` run after start-up, as the page's last scripts do; an edition
// of null leaves the choice to the learner.
export async function bootPractice({ edition = 'school', levels, microphone, query = '', lastScripts = [] } = {}) {
  const devices = { recorders: [], speechCalls: [], alerts: [], recordingBytes: 4096 };
  const window = loadUi({
    scripts: [...PRACTICE_SCRIPTS, ...lastScripts],
    html: PAGE,
    url: `http://localhost/index.html?${edition ? `edition=${edition}` : ''}${query}`,
    beforeScripts(win) {
      for (const level of ['log', 'warn', 'error']) win.console[level] = () => {};
      if (levels) win.localStorage.setItem(`voxwell_levels_${LEARNER}`, JSON.stringify(levels));
      win.hostApi = {
        get_runtime_config: async () => ({}),
        analyze_speech: (...args) => {
          devices.speechCalls.push(args);
          return devices.analyzeSpeech ? devices.analyzeSpeech(...args) : Promise.resolve({ overall_score: 0 });
        },
      };
      win.alert = (message) => devices.alerts.push(String(message));
      devices.microphoneRequests = installMediaDevices(win, microphone === undefined ? () => fakeStream(1) : microphone);
      devices.frames = installManualFrames(win);
      devices.contexts = installAudioContext(win, { sampleRate: 16000, binLevel: 40 });
      installRecorder(win, devices);
    },
  });
  await window.eval('voxwellStartup');
  // Installed after start-up, which awaits real timers of its own.
  const clock = installManualClock(window);
  window.eval(`state.authReady = true; state.user = { email: '${LEARNER}' }; initVersionSelector();`);
  return { window, devices, clock };
}

export function text(window, id) {
  return window.document.getElementById(id).textContent;
}

export function click(window, selector) {
  window.document.querySelector(selector).click();
}

export function listItems(window, id) {
  return [...window.document.querySelectorAll(`#${id} li`)].map((item) => item.textContent);
}

export function storedProgress(window) {
  return JSON.parse(window.localStorage.getItem(`voxwell_progress_${LEARNER}`) || '{}');
}

export function storedLevels(window) {
  return JSON.parse(window.localStorage.getItem(`voxwell_levels_${LEARNER}`) || '{}');
}

// A drill report as the native analyzer shapes it.
export function drillReport({ transcript = '', overall = 0, strengths = [], improvements = [] } = {}) {
  const words = transcript.trim() ? transcript.trim().split(/\s+/).length : 0;
  return {
    overall_score: overall,
    scores: { fluency: overall, vocal_stability: overall, clarity_structure: overall, engagement: 0 },
    transcription: { transcript, word_count: words, duration_seconds: 30, words_per_minute: 0, confidence: 0.8 },
    transcript,
    strengths,
    improvements,
  };
}

export function words(count, word = 'word') {
  return Array.from({ length: count }, () => word).join(' ');
}
