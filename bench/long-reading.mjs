// A Hard story read aloud for ten minutes, through the whole road in the
// browser host: Chromium's fake microphone plays generated speech, the reading
// test records it, the page converts it to PCM, the bridge carries it to
// `voxwell serve`, the recogniser transcribes it with a model whose fixed text
// is the story (so every 30-s window yields the whole story again: the worst
// case for alignment), and the page aligns and draws the grid of the story's
// words. Prints the time from stop to results, the longest stall of the page
// while it worked, and the peak memory of the page and of the native side.
//
// Run by bench/long-reading.sh; LONG_READING_SECONDS shortens the reading.
// LONG_READING_MODEL names another model to recognise with (one of the English
// base model's shape, for what a learner waits with the real model's cost).

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { copyFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { readingPassage } from '../tests/e2e/support/drill_content.mjs';
import { openDrillPage } from '../tests/e2e/support/drill_page.mjs';

const run = promisify(execFile);
const SECONDS = Number(process.env.LONG_READING_SECONDS || 600);
const STORY = readingPassage('hard', 0);
const MODEL = process.env.LONG_READING_MODEL;

// The story spoken over and over until the recording is long enough.
async function writeLongSpeech(wavPath, seconds) {
  const single = `${wavPath}.once.wav`;
  await run('espeak-ng', ['-v', 'en-us', '-s', '150', '-w', single, STORY]);
  const { stdout } = await run('soxi', ['-D', single]).catch(() => ({ stdout: '' }));
  const once = Number(stdout) || 540;
  const copies = Math.max(1, Math.ceil(seconds / once));
  await run('sox', [...Array(copies).fill(single), wavPath]);
}

function peakKilobytes(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/status`, 'utf8');
    return Number((status.match(/^VmHWM:\s+(\d+) kB/m) || [])[1] || 0);
  } catch {
    return 0;
  }
}

// Chromium's renderer processes: the page is the one with the largest peak.
function rendererPeakKilobytes() {
  let peak = 0;
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let command = '';
    try {
      command = readFileSync(`/proc/${entry}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    if (command.includes('chromium') && command.includes('--type=renderer')) peak = Math.max(peak, peakKilobytes(entry));
  }
  return peak;
}

const scratch = await mkdtemp(path.join(tmpdir(), 'voxwell-long-reading-'));
const wav = path.join(scratch, 'story.wav');
await writeLongSpeech(wav, SECONDS);
const drill = await openDrillPage({
  scratch,
  name: 'story',
  words: STORY,
  speech: wav,
  levels: { reading: { easy: { p0: 90, p1: 90, p2: 90 }, medium: { p0: 90, p1: 90, p2: 90 } } },
});
try {
  const { page, host, pageErrors } = drill;
  // The program loads its model afresh for every analysis, so the file can be
  // replaced under the running host.
  if (MODEL) await copyFile(MODEL, path.join(scratch, 'story.bin'));
  await page.evaluate(() => repaintDrillLevelTabs('reading', 'readingDiff'));
  await page.click('#goto-reading');
  await page.click('[data-reading-diff="hard"]');
  await page.click('#reading-start-btn');
  await page.waitForFunction(() => Boolean(readingState.mediaStream));
  await page.click('#reading-record-btn');
  console.log(`reading aloud for ${SECONDS} s …`);
  await page.waitForTimeout(SECONDS * 1000);

  // A heartbeat every 50 ms: the longest gap is how long the page froze.
  await page.evaluate(() => {
    window.__longestStall = 0;
    let last = performance.now();
    window.__heartbeat = setInterval(() => {
      const now = performance.now();
      window.__longestStall = Math.max(window.__longestStall, now - last - 50);
      last = now;
    }, 50);
  });
  const stoppedAt = Date.now();
  await page.click('#reading-record-btn');
  await page.waitForFunction(() => state.currentView === 'readingResults', null, { timeout: 30 * 60_000, polling: 250 });
  const stopToResults = (Date.now() - stoppedAt) / 1000;
  const shown = await page.evaluate(() => ({
    stall: Math.round(window.__longestStall),
    cells: document.querySelectorAll('#reading-word-grid .reading-word').length,
    score: document.getElementById('reading-score-value').textContent,
    title: document.getElementById('reading-result-title').textContent,
    seconds: readingState.lastRecordingSeconds,
    heap: performance.memory ? Math.round(performance.memory.usedJSHeapSize / 1048576) : null,
  }));
  await page.screenshot({ path: path.join(scratch, '..', 'voxwell-long-reading.png') });
  assert.deepEqual(pageErrors, []);
  assert.equal(shown.cells, STORY.trim().split(/\s+/).length);

  console.log(`\nTen-minute reading (browser host, ${MODEL ? path.basename(MODEL) : 'the story\'s own tiny model'}):`);
  console.log(`  recorded                      ${shown.seconds} s`);
  console.log(`  stop to results               ${stopToResults.toFixed(1)} s`);
  console.log(`  longest page stall            ${shown.stall} ms`);
  console.log(`  word grid                     ${shown.cells} words, score ${shown.score} (${shown.title})`);
  console.log(`  page peak memory (renderer)   ${Math.round(rendererPeakKilobytes() / 1024)} MB` +
    (shown.heap === null ? '' : `, script heap after ${shown.heap} MB`));
  console.log(`  native peak memory (serve)    ${Math.round(peakKilobytes(host.pid) / 1024)} MB`);
} finally {
  await drill.close();
  await rm(scratch, { recursive: true, force: true });
}
