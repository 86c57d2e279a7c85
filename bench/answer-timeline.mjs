// Where the wait for an interview report goes, as the page lives it: from the
// answer's stop to the report's first drawn frame. The page is left as it is;
// its global functions are wrapped from outside so that each step notes when
// it began or ended (performance.now(), in the page). Used by the interview
// benchmarks of both hosts.

import { readFileSync, readdirSync } from 'node:fs';

// The kernel counts processor time in ticks of 1/100 s on Linux.
const TICKS_PER_SECOND = 100;

// Runs in the page before the answer starts. Only the first call of each step
// counts: the benchmark's own later calls must not move the marks. The
// desktop host's bridge object is frozen, so the request is pieced together
// from what the page hands to it: the PCM text, the presence measures, and
// the level and question given to hostApi.analyze.
export function instrumentAnswer() {
  const marks = {};
  const request = {};
  window.__answerMarks = marks;
  window.__answerRequest = request;
  const note = (name) => {
    if (!(name in marks)) marks[name] = performance.now();
  };
  const wrap = (owner, name, before, after) => {
    const original = owner[name];
    owner[name] = function wrapped(...args) {
      before?.(args);
      const result = original.apply(this, args);
      if (after) Promise.resolve(result).then((value) => after(value), () => {});
      return result;
    };
  };
  // The answer stops by itself when its time is up, through the same function
  // as the stop button.
  wrap(window, 'stopRecording', () => note('stop'));
  // The recorder has handed over its last piece (the page waits at least half a second for it).
  wrap(window, 'processRecording', () => note('processing'));
  // The PCM text is the last thing the conversion makes, with one large btoa.
  const btoa = window.btoa;
  window.btoa = (text) => {
    const encoded = btoa(text);
    if (text.length > 65536 && !('pcmText' in marks)) {
      marks.pcmText = performance.now();
      request.pcmBase64 = encoded;
    }
    return encoded;
  };
  wrap(window, 'computeVisualMetrics', () => note('presenceStart'), (metrics) => {
    note('presenceEnd');
    request.visual = metrics ?? null;
  });
  // The request leaves as soon as both the PCM text and the presence measures are ready.
  wrap(window.hostApi, 'analyze', ([, level, , prompt]) => {
    request.prompt = String(prompt ?? '');
    request.level = String(level);
  }, () => note('answered'));
  wrap(window, 'displayResults', () => note('drawStart'), () => {
    requestAnimationFrame(() => setTimeout(() => note('drawn')));
  });
}

// Runs in the page once the report is on screen: the bridge's own cost of
// carrying this answer, measured as the same request with its `level` left
// out, which the native side reads in full and then refuses without analysing.
export async function refusedRequestMilliseconds(runs = 5) {
  const { level, ...withoutLevel } = window.__answerRequest;
  const times = [];
  for (let run = 0; run < runs; run += 1) {
    const start = performance.now();
    await window.__VOXWELL_BRIDGE__.invoke('analyze_native', withoutLevel).then(
      () => { throw new Error('the request without its level was accepted'); },
      (error) => { if (!/level/.test(String(error && error.message))) throw error; });
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

// The marks as figures in milliseconds, summing to `total`: each step is the
// gap from the previous mark, so nothing is counted twice. Presence tracking
// runs beside the conversion; the page waits for whichever ends last.
export function answerFigures(marks, bridgeMs) {
  for (const name of ['stop', 'processing', 'pcmText', 'answered', 'drawStart', 'drawn']) {
    if (!(name in marks)) throw new Error(`the page never reached ${name}: ${JSON.stringify(marks)}`);
  }
  const invoke = Math.max(marks.pcmText, marks.presenceEnd ?? 0);
  const roundTrip = marks.answered - invoke;
  return {
    total: marks.drawn - marks.stop,
    last_piece: marks.processing - marks.stop,
    conversion: marks.pcmText - marks.processing,
    presence: 'presenceEnd' in marks ? marks.presenceEnd - marks.presenceStart : 0,
    presence_wait: invoke - marks.pcmText,
    round_trip: roundTrip,
    bridge: bridgeMs,
    native: roundTrip - bridgeMs,
    reveal: marks.drawStart - marks.answered,
    drawing: marks.drawn - marks.drawStart,
  };
}

// One `PREFIX_KEY VALUE` line per figure, the format bench/run.sh collects.
export function figureLines(prefix, figures) {
  return Object.entries(figures).map(([key, value]) => `${prefix}_${key} ${value.toFixed(2)}\n`).join('');
}

function processes() {
  const table = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.push({
        pid: Number(entry),
        name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')),
        parent: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]),
      });
    } catch {
      // The process ended while being read.
    }
  }
  return table;
}

// Processor seconds used so far by this benchmark's own descendants whose
// name matches `name` (other runs on the machine have their own browsers).
export function processorSeconds(name) {
  const table = processes();
  const ours = new Set([process.pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const entry of table) {
      if (!ours.has(entry.pid) && ours.has(entry.parent)) {
        ours.add(entry.pid);
        grown = true;
      }
    }
  }
  return table.filter((entry) => entry.pid !== process.pid && ours.has(entry.pid) && name.test(entry.name))
    .reduce((sum, entry) => sum + entry.ticks, 0) / TICKS_PER_SECOND;
}

// How many of the machine's processors the page and the program kept busy
// while the learner waited, on average: the recogniser's threads share the
// cores with whatever the page keeps doing.
export function processorShare(pageName, programName) {
  const start = { wall: Date.now(), page: processorSeconds(pageName), program: processorSeconds(programName) };
  return () => {
    const seconds = (Date.now() - start.wall) / 1000;
    return {
      page_cores: (processorSeconds(pageName) - start.page) / seconds,
      program_cores: (processorSeconds(programName) - start.program) / seconds,
    };
  };
}
