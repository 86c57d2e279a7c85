// Stand-ins for the platform's media and timing interfaces, shared by the UI
// tests: a clock the test moves by hand, display frames that run on request,
// microphone/camera streams, an audio context whose analyser and side-capture
// processor the test controls, an engine-like recorder whose output the test
// chooses, and a speech synthesiser that finishes when the test says so.

// Timers run only when the test advances the clock; between timers every
// pending promise settles, so awaited waits inside the UI move on.
export function installManualClock(win) {
  const clock = { now: 1_000_000, nextId: 1, timers: new Map() };
  const add = (callback, delay, repeat) => {
    const id = clock.nextId++;
    clock.timers.set(id, { callback, at: clock.now + Math.max(0, Number(delay) || 0), every: repeat ? delay : 0 });
    return id;
  };
  win.setTimeout = (callback, delay) => add(callback, delay, false);
  win.setInterval = (callback, delay) => add(callback, delay, true);
  win.clearTimeout = (id) => clock.timers.delete(id);
  win.clearInterval = (id) => clock.timers.delete(id);
  win.Date.now = () => clock.now;
  clock.settle = async () => {
    for (let i = 0; i < 20; i += 1) await new Promise((resolve) => setImmediate(resolve));
  };
  // A page busy elsewhere: time passes and no timer runs; those that fell due
  // run late, on the next advance.
  clock.stall = (ms) => {
    clock.now += ms;
    for (const timer of clock.timers.values()) timer.at = Math.max(timer.at, clock.now);
  };
  clock.advance = async (ms) => {
    const target = clock.now + ms;
    await clock.settle();
    for (;;) {
      let nextId = null;
      let next = null;
      for (const [id, timer] of clock.timers) {
        if (timer.at <= target && (!next || timer.at < next.at)) {
          next = timer;
          nextId = id;
        }
      }
      if (!next) break;
      clock.now = next.at;
      if (next.every) next.at += next.every;
      else clock.timers.delete(nextId);
      next.callback();
      await clock.settle();
    }
    clock.now = target;
    await clock.settle();
  };
  return clock;
}

// Display frames run only when a test asks, so meters are checked without timing.
export function installManualFrames(win) {
  const pending = new Map();
  let nextId = 1;
  win.requestAnimationFrame = (callback) => {
    pending.set(nextId, callback);
    return nextId++;
  };
  win.cancelAnimationFrame = (id) => pending.delete(id);
  return {
    get count() { return pending.size; },
    runOne() {
      const [id, callback] = pending.entries().next().value;
      pending.delete(id);
      callback();
    },
  };
}

export function fakeStream(trackCount = 2) {
  const tracks = Array.from({ length: trackCount }, () => ({
    stopped: false,
    readyState: 'live',
    stop() {
      this.stopped = true;
      this.readyState = 'ended';
    },
  }));
  return { tracks, getTracks: () => tracks };
}

// getUserMedia answers `answer` (a stream, or an Error to refuse with); a
// function is called per request. Every request's constraints are kept.
export function installMediaDevices(win, answer) {
  const requests = [];
  Object.defineProperty(win.navigator, 'mediaDevices', {
    configurable: true,
    value: {
      getUserMedia: async (constraints) => {
        requests.push(constraints);
        const result = typeof answer === 'function' ? answer(constraints) : answer;
        if (result instanceof Error) throw result;
        return result;
      },
    },
  });
  return requests;
}

function fakeNode(extra = {}) {
  return {
    connections: [],
    disconnected: false,
    connect(target) { this.connections.push(target); },
    disconnect() { this.disconnected = true; },
    ...extra,
  };
}

// Every context made is listed in the returned array; `binLevel` is what the
// analyser reports in every frequency bin, and a context's `processor` is the
// side-capture node a test feeds with `feedProcessor`.
export function installAudioContext(win, { sampleRate = 48000, binLevel = 0, failProcessor = false } = {}) {
  const contexts = [];
  class FakeAudioContext {
    constructor() {
      this.sampleRate = sampleRate;
      this.state = 'suspended';
      this.closed = false;
      this.resumed = false;
      this.destination = fakeNode();
      contexts.push(this);
    }
    createMediaStreamSource(stream) { return (this.source = fakeNode({ stream })); }
    createScriptProcessor(frames, inputs, outputs) {
      if (failProcessor) throw new Error('no processor');
      return (this.processor = fakeNode({ frames, inputs, outputs }));
    }
    createGain() { return (this.gain = fakeNode({ gain: { value: 1 } })); }
    createAnalyser() {
      return (this.analyser = fakeNode({
        fftSize: 2048,
        frequencyBinCount: 128,
        getByteFrequencyData: (bins) => bins.fill(binLevel),
      }));
    }
    resume() { this.resumed = true; return Promise.resolve(); }
    close() { this.closed = true; this.state = 'closed'; return Promise.resolve(); }
  }
  win.AudioContext = FakeAudioContext;
  return contexts;
}

// The latest side capture hears `seconds` of a steady tone in 4096-frame blocks.
export function feedSideCapture(contexts, seconds, rate = 16000) {
  const processor = contexts.filter((context) => context.processor).at(-1)?.processor;
  if (!processor || !processor.onaudioprocess) return;
  const blocks = Math.ceil((seconds * rate) / 4096);
  for (let i = 0; i < blocks; i += 1) {
    const samples = new Float32Array(4096).fill(0.25);
    processor.onaudioprocess({ inputBuffer: { getChannelData: () => samples } });
  }
}

// A recorder that behaves like an engine's: the last piece and the stop
// event (listeners and `onstop`) arrive a moment after stop().
// `devices.recordingBytes` sets the size of that piece (0: an empty piece);
// every recorder made is listed in `devices.recorders`.
export function installRecorder(win, devices) {
  devices.recorders = devices.recorders || [];
  class FakeRecorder extends win.EventTarget {
    static isTypeSupported(type) {
      return type.startsWith('video/webm') || type.startsWith('audio/webm');
    }

    constructor(stream, options = {}) {
      super();
      this.stream = stream;
      this.mimeType = options.mimeType || 'video/webm';
      this.state = 'inactive';
      devices.recorders.push(this);
    }

    start(slice) {
      this.slice = slice;
      this.state = 'recording';
    }

    stop() {
      if (this.state === 'inactive') return;
      this.state = 'inactive';
      Promise.resolve().then(() => {
        const bytes = devices.recordingBytes ?? 4096;
        const piece = new win.Event('dataavailable');
        piece.data = new win.Blob(bytes > 0 ? [new Uint8Array(bytes)] : [], { type: this.mimeType });
        if (this.ondataavailable) this.ondataavailable(piece);
        const stopped = new win.Event('stop');
        this.dispatchEvent(stopped);
        if (typeof this.onstop === 'function') this.onstop(stopped);
      });
    }
  }
  win.MediaRecorder = FakeRecorder;
  return FakeRecorder;
}

// A synthesiser that finishes an utterance only when the test calls finish().
export function installSynthesizer(win, voices = []) {
  const synth = {
    spoken: [],
    cancelled: 0,
    voiceRequests: 0,
    current: null,
    getVoices() { this.voiceRequests += 1; return voices; },
    speak(utterance) { this.spoken.push(utterance); this.current = utterance; },
    cancel() {
      this.cancelled += 1;
      const interrupted = this.current;
      this.current = null;
      if (interrupted && interrupted.onerror) interrupted.onerror({ error: 'interrupted' });
    },
    finish() {
      const done = this.current;
      this.current = null;
      done.onend();
    },
  };
  win.speechSynthesis = synth;
  win.SpeechSynthesisUtterance = class {
    constructor(text) { this.text = text; }
  };
  return synth;
}
