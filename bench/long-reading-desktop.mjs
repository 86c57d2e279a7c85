// The ten-minute reading in the desktop window (WebKitGTK under a virtual
// display, its mock microphone): a Hard story is recorded for
// LONG_READING_SECONDS, converted to PCM in the page, carried over the bridge,
// recognised with a model whose fixed text is the story, aligned and drawn.
// Prints the time from stop to results, the longest page stall, and the peak
// memory of the program and of its web process. Run by bench/long-reading.sh.

import assert from 'node:assert/strict';
import { readFileSync, readdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { readingPassage, writeFixedTextModel } from '../tests/e2e/support/drill_content.mjs';
import { binary, launchApp } from '../tests/desktop/app.mjs';

const SECONDS = Number(process.env.LONG_READING_SECONDS || 600);
const STORY = readingPassage('hard', 0);

// The largest peak resident size among processes whose command line holds `marker`.
function peakMegabytes(marker) {
  let peak = 0;
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (!readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes(marker)) continue;
      const status = readFileSync(`/proc/${entry}/status`, 'utf8');
      peak = Math.max(peak, Number((status.match(/^VmHWM:\s+(\d+) kB/m) || [])[1] || 0));
    } catch {
      // The process ended while being read.
    }
  }
  return Math.round(peak / 1024);
}

async function waitFor(session, body, limitMs, what) {
  const deadline = Date.now() + limitMs;
  for (;;) {
    const value = await session.run(body).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(250);
  }
}

const scratch = mkdtempSync(join(tmpdir(), 'voxwell-long-reading-desktop-'));
const model = join(scratch, 'story.bin');
await writeFixedTextModel(model, STORY);
const app = await launchApp(undefined, { model });
try {
  const { session } = app;
  await session.run(`window.__alerts = [];
    window.alert = (message) => window.__alerts.push(String(message));
    localStorage.setItem('voxwell_levels_learner@example.org', JSON.stringify({
      reading: { easy: { p0: 90, p1: 90, p2: 90 }, medium: { p0: 90, p1: 90, p2: 90 } } }));
    state.authReady = true;
    state.user = { email: 'learner@example.org' };
    state.appVersion = 'school';
    initVersionSelector();
    repaintDrillLevelTabs('reading', 'readingDiff');
    document.getElementById('goto-reading').click();
    document.querySelector('[data-reading-diff="hard"]').click();
    document.getElementById('reading-start-btn').click();`);
  await waitFor(session, 'return Boolean(readingState.mediaStream);', 30_000, 'the microphone');
  await session.run("document.getElementById('reading-record-btn').click();");
  console.log(`reading aloud in the window for ${SECONDS} s …`);
  await sleep(SECONDS * 1000);
  await session.run(`window.__longestStall = 0;
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      window.__longestStall = Math.max(window.__longestStall, now - last - 50);
      last = now;
    }, 50);`);
  const stoppedAt = Date.now();
  await session.run("document.getElementById('reading-record-btn').click();");
  const shown = await waitFor(session, `return state.currentView !== 'readingResults' ? null : {
      stall: Math.round(window.__longestStall),
      cells: document.querySelectorAll('#reading-word-grid .reading-word').length,
      score: document.getElementById('reading-score-value').textContent,
      seconds: readingState.lastRecordingSeconds,
      alerts: window.__alerts,
    };`, 30 * 60_000, 'the results');
  const stopToResults = (Date.now() - stoppedAt) / 1000;
  assert.deepEqual(shown.alerts, []);
  assert.equal(shown.cells, STORY.trim().split(/\s+/).length);
  console.log('\nTen-minute reading (desktop window, generated model):');
  console.log(`  recorded                      ${shown.seconds} s`);
  console.log(`  stop to results               ${stopToResults.toFixed(1)} s`);
  console.log(`  longest page stall            ${shown.stall} ms`);
  console.log(`  word grid                     ${shown.cells} words, score ${shown.score}`);
  console.log(`  web process peak memory       ${peakMegabytes('WebKitWebProcess')} MB`);
  console.log(`  program peak memory           ${peakMegabytes(binary)} MB`);
} finally {
  await app.close();
  rmSync(scratch, { recursive: true, force: true });
}
