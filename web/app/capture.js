// Audio capture helpers shared by every recording module: recorder choice,
// usable-capture rules, the raw PCM side capture, level meters with their
// health line, device-access messages, Base64 conversion, the speaking
// session's camera and the uploaded-video path.

var AUDIO_RECORDER_MIME_CANDIDATES = [
  'audio/webm;codecs=opus',
  'audio/webm',
  'audio/mp4;codecs=mp4a.40.2',
  'audio/mp4',
];
var VIDEO_RECORDER_MIME_CANDIDATES = [
  'video/webm;codecs=vp8,opus',
  'video/webm;codecs=vp9,opus',
  'video/webm',
];
var MIN_CAPTURE_BLOB_BYTES = 2048;
var MIN_FALLBACK_WAV_BYTES = 1024;
var PCM_FALLBACK_BLOCK_FRAMES = 4096;
var DEFAULT_PCM_SAMPLE_RATE = 16000;
var WAV_HEADER_BYTES = 44;

var MIC_READY_MESSAGE = 'Speak now. Meter should move when your voice is heard.';
var MIC_TONE_CLASSES = ['good', 'warn', 'error'];
var PRACTICE_METER_FULL_SCALE = 96;
var SESSION_METER_FULL_SCALE = 128;
var METER_FFT_SIZE = 256;

var SESSION_CAMERA_CONSTRAINTS = {
  video: { width: { ideal: 1280 }, height: { ideal: 720 }, facingMode: 'user' },
  audio: true,
};
var UPLOAD_VIDEO_TYPES = ['video/mp4', 'video/webm', 'video/quicktime', 'video/x-matroska'];
var UPLOAD_VIDEO_NAME_PATTERN = /\.(mp4|webm|mov|mkv)$/i;
var UPLOAD_MAX_BYTES = 100 * 1024 * 1024;
var REPORT_REVEAL_DELAY_MS = 500;

// ---------------------------------------------------------------------------
// Recorder choice

function createBestEffortMediaRecorder(stream, kind = 'audio') {
  const Recorder = typeof MediaRecorder === 'function' ? MediaRecorder : null;
  if (!Recorder) throw new Error('MediaRecorder is not supported in this runtime.');
  const fallbackType = kind === 'video' ? 'video/webm' : 'audio/webm';
  const candidates = kind === 'video' ? VIDEO_RECORDER_MIME_CANDIDATES : AUDIO_RECORDER_MIME_CANDIDATES;
  if (typeof Recorder.isTypeSupported === 'function') {
    const chosen = createRecorderFromCandidates(Recorder, stream, candidates);
    if (chosen) return chosen;
  }
  // Some engines (WebKitGTK) record only a container they do not advertise
  // under our names, so the platform default is the last resort.
  const recorder = new Recorder(stream);
  return { recorder, mimeType: recorder.mimeType || fallbackType };
}

function createRecorderFromCandidates(Recorder, stream, candidates) {
  for (const candidate of candidates) {
    if (!safeIsTypeSupported(Recorder, candidate)) continue;
    try {
      const recorder = new Recorder(stream, { mimeType: candidate });
      return { recorder, mimeType: recorder.mimeType || candidate };
    } catch (error) {
      console.warn('MediaRecorder init failed for', candidate, error);
    }
  }
  return null;
}

function safeIsTypeSupported(Recorder, mimeType) {
  try {
    return Boolean(Recorder.isTypeSupported(mimeType));
  } catch (_) {
    return false;
  }
}

// ---------------------------------------------------------------------------
// Recording spans: the page's own account of what each recorder holds

// Each recording's span on the page's clock, from its recorder's start to the
// moment its stop was handled. A busy page may handle a Stop press seconds
// after it was made, and the recording then holds what was said until then:
// what an analysis receives is judged against this span, never against the
// clock of whoever pressed the button.
var RECORDING_SPANS_KEPT = 20;
var recordingSpans = [];
var recordingSpanOf = new WeakMap();

function startRecorder(recorder, label, timeSliceMs) {
  const span = { module: label, startedAt: Date.now(), stoppedAt: null };
  if (timeSliceMs == null) recorder.start();
  else recorder.start(timeSliceMs);
  recordingSpans.push(span);
  if (recordingSpans.length > RECORDING_SPANS_KEPT) recordingSpans.shift();
  recordingSpanOf.set(recorder, span);
  return span;
}

// Stops a recorder that is still recording; true when it will hand over its
// last piece and fire its stop event.
function stopRecorder(recorder) {
  if (!recorder || recorder.state !== 'recording') return false;
  const span = recordingSpanOf.get(recorder);
  if (span && span.stoppedAt === null) span.stoppedAt = Date.now();
  try {
    recorder.stop();
    return true;
  } catch (error) {
    console.warn('Recorder stop failed:', error);
    return false;
  }
}

// Empty pieces arrive when a recorder flushes with nothing buffered; they
// would only pad the joined file.
function joinRecordedPieces(pieces, mimeType, fallbackType = 'audio/webm') {
  const usablePieces = (pieces || []).filter((piece) => piece && piece.size > 0);
  return new Blob(usablePieces, { type: mimeType || fallbackType });
}

// ---------------------------------------------------------------------------
// Usable-capture rules

function hasUsableCapturedBlob(blob, minBytes = MIN_CAPTURE_BLOB_BYTES) {
  return Boolean(blob) && Number(blob.size) >= minBytes;
}

function formatKilobytes(bytes) {
  const size = Number.isFinite(Number(bytes)) ? Math.max(0, Number(bytes)) : 0;
  return String(Math.round((size / 1024) * 10) / 10);
}

function buildCaptureIssueMessage(label, bytes) {
  return `${label}: we could not capture clear audio (${formatKilobytes(bytes)} KB). `
    + 'Check microphone permissions/device and speak closer, then retry.';
}

// The side-capture WAV is uncompressed, so a smaller file still holds
// enough speech to be worth analysing.
function chooseCaptureForAnalysis(recording, fallbackWav) {
  if (hasUsableCapturedBlob(recording)) return { blob: recording, size: recording.size };
  if (hasUsableCapturedBlob(fallbackWav, MIN_FALLBACK_WAV_BYTES)) {
    return { blob: fallbackWav, size: fallbackWav.size };
  }
  const size = Math.max(recording ? recording.size : 0, fallbackWav ? fallbackWav.size : 0);
  return { blob: null, size };
}

// ---------------------------------------------------------------------------
// WAV building

function floatToInt16(sample) {
  const clamped = Math.max(-1, Math.min(1, Number(sample) || 0));
  return Math.trunc(clamped < 0 ? clamped * 32768 : clamped * 32767);
}

function writeAscii(view, offset, text) {
  for (let i = 0; i < text.length; i += 1) view.setUint8(offset + i, text.charCodeAt(i));
}

function writeWavHeader(view, sampleRate, dataBytes) {
  writeAscii(view, 0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  writeAscii(view, 8, 'WAVE');
  writeAscii(view, 12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, 1, true);
  view.setUint32(24, sampleRate, true);
  view.setUint32(28, sampleRate * 2, true);
  view.setUint16(32, 2, true);
  view.setUint16(34, 16, true);
  writeAscii(view, 36, 'data');
  view.setUint32(40, dataBytes, true);
}

function buildWavBlobFromFloatChunks(chunks, sampleRate = DEFAULT_PCM_SAMPLE_RATE) {
  const blocks = (chunks || []).filter(Boolean);
  const sampleCount = blocks.reduce((total, block) => total + block.length, 0);
  if (sampleCount === 0) return new Blob([], { type: 'audio/wav' });
  const dataBytes = sampleCount * 2;
  const view = new DataView(new ArrayBuffer(WAV_HEADER_BYTES + dataBytes));
  writeWavHeader(view, sampleRate, dataBytes);
  let offset = WAV_HEADER_BYTES;
  for (const block of blocks) {
    for (let i = 0; i < block.length; i += 1) {
      view.setInt16(offset, floatToInt16(block[i]), true);
      offset += 2;
    }
  }
  return new Blob([view.buffer], { type: 'audio/wav' });
}

// ---------------------------------------------------------------------------
// PCM side capture: a silent processor chain that keeps raw samples in case
// the compressed recorder delivers nothing usable.

function audioContextConstructor() {
  if (typeof AudioContext === 'function') return AudioContext;
  if (typeof webkitAudioContext === 'function') return webkitAudioContext;
  return null;
}

function resetPcmFallbackFields(moduleState) {
  moduleState.pcmContext = null;
  moduleState.pcmSource = null;
  moduleState.pcmProcessor = null;
  moduleState.pcmMuteGain = null;
  moduleState.pcmChunks = [];
  moduleState.pcmSampleRate = DEFAULT_PCM_SAMPLE_RATE;
}

function disconnectSafe(node) {
  if (!node) return;
  try {
    node.disconnect();
  } catch (_) {
    // A node that was never connected has nothing to release.
  }
}

function startPcmFallbackCapture(moduleState, stream, label = 'Audio') {
  if (!moduleState) return;
  stopPcmFallbackCapture(moduleState, false);
  const ContextClass = audioContextConstructor();
  if (!ContextClass) return;
  try {
    wirePcmFallbackChain(moduleState, new ContextClass(), stream);
  } catch (error) {
    console.error(`${label} PCM fallback capture failed to start`, error);
    stopPcmFallbackCapture(moduleState, false);
  }
}

// The samples land in this capture's own list, so a block the engine hands
// over late can never join the next capture's.
function wirePcmFallbackChain(moduleState, context, stream) {
  const chunks = [];
  moduleState.pcmContext = context;
  moduleState.pcmChunks = chunks;
  moduleState.pcmSampleRate = context.sampleRate || DEFAULT_PCM_SAMPLE_RATE;
  moduleState.pcmSource = context.createMediaStreamSource(stream);
  moduleState.pcmProcessor = context.createScriptProcessor(PCM_FALLBACK_BLOCK_FRAMES, 1, 1);
  moduleState.pcmMuteGain = context.createGain();
  moduleState.pcmMuteGain.gain.value = 0;
  moduleState.pcmProcessor.onaudioprocess = (event) => {
    const channel = event.inputBuffer.getChannelData(0);
    chunks.push(new Float32Array(channel));
  };
  moduleState.pcmSource.connect(moduleState.pcmProcessor);
  moduleState.pcmProcessor.connect(moduleState.pcmMuteGain);
  moduleState.pcmMuteGain.connect(context.destination);
  if (context.state === 'suspended' && typeof context.resume === 'function') {
    Promise.resolve().then(() => context.resume()).catch(() => {});
  }
}

function stopPcmFallbackCapture(moduleState, buildWav = false) {
  if (!moduleState) return undefined;
  const chunks = moduleState.pcmChunks || [];
  const wav = buildWav && chunks.length > 0
    ? buildWavBlobFromFloatChunks(chunks, moduleState.pcmSampleRate || DEFAULT_PCM_SAMPLE_RATE)
    : undefined;
  if (moduleState.pcmProcessor) moduleState.pcmProcessor.onaudioprocess = null;
  disconnectSafe(moduleState.pcmProcessor);
  disconnectSafe(moduleState.pcmSource);
  disconnectSafe(moduleState.pcmMuteGain);
  closeAudioContextSafe(moduleState.pcmContext);
  resetPcmFallbackFields(moduleState);
  return wav;
}

function closeAudioContextSafe(context) {
  if (!context || typeof context.close !== 'function') return;
  try {
    Promise.resolve(context.close()).catch(() => {});
  } catch (_) {
    // Closing an already closed context throws on some engines.
  }
}

// ---------------------------------------------------------------------------
// Mic health line

function classifyMicLevel(level) {
  const value = Number.isFinite(Number(level)) ? Number(level) : 0;
  if (value < 6) {
    return { tone: 'error', text: 'No voice detected. Check microphone, input device, or permissions.' };
  }
  if (value < 16) {
    return { tone: 'warn', text: 'Voice is very low. Speak closer or increase mic input volume.' };
  }
  if (value > 85) {
    return { tone: 'warn', text: 'Input is very loud. Move slightly away from the microphone.' };
  }
  return { tone: 'good', text: 'Voice is clearly audible.' };
}

function setMicHealthMessage(elementId, message, tone = '') {
  const element = document.getElementById(elementId);
  if (!element) return;
  element.textContent = message;
  element.classList.remove(...MIC_TONE_CLASSES);
  if (MIC_TONE_CLASSES.includes(tone)) element.classList.add(tone);
}

function updateMicHealthFromLevel(elementId, level) {
  const { tone, text } = classifyMicLevel(level);
  setMicHealthMessage(elementId, text, tone);
}

// ---------------------------------------------------------------------------
// Device-access messages

function getDesktopMicPermissionHint() {
  if (typeof hostApi === 'undefined' || !hostApi) return '';
  return ' Windows: Settings > Privacy & security > Microphone > enable both '
    + '"Microphone access" and "Let desktop apps access your microphone".';
}

function buildMediaAccessErrorMessage(error, target = 'microphone') {
  const name = String((error && error.name) || '').toLowerCase();
  if (['notallowed', 'permission', 'security'].some((part) => name.includes(part))) {
    return `Access to ${target} was denied.${getDesktopMicPermissionHint()}`;
  }
  if (name.includes('notfound') || name.includes('overconstrained')) {
    return `No usable ${target} device was found. Check input device settings and try again.`;
  }
  return `Could not access ${target}. Check permissions and selected input device, then retry.`;
}

// ---------------------------------------------------------------------------
// Base64 and timing


function blobToBase64(blob) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(extractBase64FromDataUrl(reader.result));
    reader.onerror = () => reject(reader.error || new Error('Could not read the recording.'));
    reader.readAsDataURL(blob);
  });
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// ---------------------------------------------------------------------------
// Level meters

function meterLevelFromBins(bins, fullScale) {
  if (!bins || bins.length === 0) return 0;
  let total = 0;
  for (let i = 0; i < bins.length; i += 1) total += bins[i];
  const level = (total / bins.length / fullScale) * 100;
  return Math.max(0, Math.min(100, level));
}

function setMeterWidth(meterId, level) {
  const meter = document.getElementById(meterId);
  if (meter) meter.style.width = `${level}%`;
}

function createMeterAnalyser(stream) {
  const ContextClass = audioContextConstructor();
  if (!ContextClass) return null;
  const context = new ContextClass();
  try {
    const analyser = context.createAnalyser();
    analyser.fftSize = METER_FFT_SIZE;
    context.createMediaStreamSource(stream).connect(analyser);
    return { context, analyser };
  } catch (error) {
    closeAudioContextSafe(context);
    throw error;
  }
}

function cancelFrameSafe(frameId) {
  if (frameId && typeof cancelAnimationFrame === 'function') cancelAnimationFrame(frameId);
}

// Runs one display-frame loop until `isLive` turns false; `onFrame` receives
// the level and `setFrame` the id to cancel.
function runMeterLoop({ analyser, fullScale, isLive, onFrame, setFrame }) {
  const bins = new Uint8Array(analyser.frequencyBinCount || METER_FFT_SIZE / 2);
  const tick = () => {
    if (!isLive()) {
      setFrame(null);
      return;
    }
    analyser.getByteFrequencyData(bins);
    onFrame(meterLevelFromBins(bins, fullScale));
    setFrame(requestAnimationFrame(tick));
  };
  setFrame(requestAnimationFrame(tick));
}

// Builds a meter on `stream`, records its audio graph on `holder` (so the
// owner's clean-up can close it) and starts the display loop.
function attachLevelMeter(holder, stream, loop) {
  try {
    const meter = createMeterAnalyser(stream);
    if (!meter) return;
    holder.audioContext = meter.context;
    holder.analyser = meter.analyser;
    runMeterLoop({ ...loop, analyser: meter.analyser });
  } catch (error) {
    console.error('Level meter failed to start:', error);
  }
}

// ---------------------------------------------------------------------------
// Practice-module microphone: start, meter, stop. Modules keep `mediaStream`,
// `audioContext`, `analyser` and `meterFrame` on their own state record.

async function startModuleMicrophone(moduleState, options) {
  const { audio = true, meterId, healthId, refusalMessage } = options;
  stopModuleMicrophone(moduleState, meterId);
  try {
    moduleState.mediaStream = await navigator.mediaDevices.getUserMedia({ audio });
  } catch (error) {
    console.error('Microphone access failed:', error);
    const message = typeof refusalMessage === 'function' ? refusalMessage(error) : refusalMessage;
    if (healthId) setMicHealthMessage(healthId, message, 'error');
    return null;
  }
  startModuleLevelMeter(moduleState, { meterId, healthId });
  if (healthId) setMicHealthMessage(healthId, MIC_READY_MESSAGE);
  return moduleState.mediaStream;
}

// `keepRunning` lets a module end the loop earlier than stream release
// (the JAM recording meter stops with its recorder).
function startModuleLevelMeter(moduleState, { meterId, healthId, keepRunning = () => true }) {
  releaseModuleMeter(moduleState);
  const stream = moduleState.mediaStream;
  if (!stream) return;
  attachLevelMeter(moduleState, stream, {
    fullScale: PRACTICE_METER_FULL_SCALE,
    isLive: () => moduleState.mediaStream === stream && keepRunning(),
    onFrame: (level) => {
      setMeterWidth(meterId, level);
      if (healthId) updateMicHealthFromLevel(healthId, level);
    },
    setFrame: (frameId) => { moduleState.meterFrame = frameId; },
  });
}

function stopStreamTracks(stream) {
  if (!stream || typeof stream.getTracks !== 'function') return;
  for (const track of stream.getTracks()) {
    try {
      track.stop();
    } catch (_) {
      // An ended track cannot be stopped twice on some engines.
    }
  }
}

function releaseModuleMeter(moduleState) {
  cancelFrameSafe(moduleState.meterFrame);
  moduleState.meterFrame = null;
  closeAudioContextSafe(moduleState.audioContext);
  moduleState.audioContext = null;
  moduleState.analyser = null;
}

function stopModuleMicrophone(moduleState, meterId) {
  if (!moduleState) return;
  releaseModuleMeter(moduleState);
  stopStreamTracks(moduleState.mediaStream);
  moduleState.mediaStream = null;
  if (meterId) setMeterWidth(meterId, 0);
}

// ---------------------------------------------------------------------------
// Speaking session camera and meter

var sessionMeterFrame = null;

function setCameraOverlay(visible, message) {
  const overlay = document.getElementById('camera-overlay');
  if (!overlay) return;
  overlay.hidden = !visible;
  if (message === undefined) return;
  // The overlay may hold an icon beside its text; only the text changes.
  const textHolder = overlay.querySelector('.camera-overlay-text') || overlay;
  textHolder.textContent = message;
}

async function initCamera() {
  const session = sharedAppState();
  if (!session) return;
  stopCamera();
  try {
    session.mediaStream = await navigator.mediaDevices.getUserMedia(SESSION_CAMERA_CONSTRAINTS);
  } catch (error) {
    console.error('Camera/microphone access failed:', error);
    setCameraOverlay(true, buildMediaAccessErrorMessage(error, 'camera/microphone'));
    return;
  }
  const preview = document.getElementById('camera-preview');
  if (preview) preview.srcObject = session.mediaStream;
  setCameraOverlay(false);
  setupAudioMeter(session.mediaStream);
}

function setupAudioMeter(stream) {
  const session = sharedAppState();
  if (!session || !stream) return;
  cancelFrameSafe(sessionMeterFrame);
  closeAudioContextSafe(session.audioContext);
  attachLevelMeter(session, stream, {
    fullScale: SESSION_METER_FULL_SCALE,
    isLive: () => session.mediaStream === stream,
    onFrame: (level) => setMeterWidth('audio-meter', level),
    setFrame: (frameId) => { sessionMeterFrame = frameId; },
  });
}

function stopCamera() {
  const session = sharedAppState();
  cancelFrameSafe(sessionMeterFrame);
  sessionMeterFrame = null;
  if (!session) return;
  stopStreamTracks(session.mediaStream);
  closeAudioContextSafe(session.audioContext);
  session.mediaStream = null;
  session.audioContext = null;
  session.analyser = null;
}

// ---------------------------------------------------------------------------
// Uploaded video as a speaking-session answer

function isAcceptedVideoFile(file) {
  if (!file) return false;
  return UPLOAD_VIDEO_TYPES.includes(file.type) || UPLOAD_VIDEO_NAME_PATTERN.test(file.name || '');
}

function markSessionProcessingSteps(mode) {
  const list = document.getElementById('processing-steps');
  if (!list) return;
  Array.from(list.children).forEach((step, index) => {
    step.classList.remove('active', 'complete');
    if (mode === 'complete') step.classList.add('complete');
    else if (index === 0) step.classList.add('active');
  });
}

function currentSessionPromptText() {
  const session = sharedAppState();
  if (typeof PROMPTS === 'undefined' || !Array.isArray(PROMPTS) || !session) return '';
  const prompt = PROMPTS[session.promptIndex] || PROMPTS[0];
  return (prompt && (prompt.question || prompt.text)) || '';
}

function showViewIfAvailable(viewName) {
  if (typeof showView === 'function') showView(viewName);
}

// The upload whose report the processing screen is waiting for. A learner who
// left that screen, or started another upload, must not be pulled back to an
// older answer's report or error when its analysis finally ends.
var activeUpload = null;

function uploadStillAwaited(upload) {
  const session = sharedAppState();
  return activeUpload === upload && (!session || session.currentView === 'processing');
}

async function handleFileUpload(file) {
  if (!isAcceptedVideoFile(file)) {
    alert('Please upload a valid video file (MP4, WebM, MOV, MKV)');
    return;
  }
  if (file.size > UPLOAD_MAX_BYTES) {
    alert('File size exceeds 100MB limit');
    return;
  }
  const upload = {};
  activeUpload = upload;
  showViewIfAvailable('processing');
  markSessionProcessingSteps('start');
  try {
    const session = sharedAppState() || {};
    if (typeof hostApi === 'undefined' || !hostApi) throw new Error('Analysis service is not available.');
    const base64 = await blobToBase64(file);
    const report = await hostApi.analyze(base64, session.level, session.duration, currentSessionPromptText());
    if (!uploadStillAwaited(upload)) return;
    markSessionProcessingSteps('complete');
    await sleep(REPORT_REVEAL_DELAY_MS);
    if (!uploadStillAwaited(upload)) return;
    if (typeof displayResults === 'function') displayResults(report);
  } catch (error) {
    console.error('Upload analysis failed:', error);
    if (!uploadStillAwaited(upload)) return;
    alert(`Analysis failed: ${(error && error.message) || error}`);
    showViewIfAvailable('setup');
  }
}

// Wired from the start-up listeners: click opens the hidden chooser, and a
// file dropped on the button counts as chosen.
function bindVideoUploadControls() {
  const button = document.getElementById('upload-btn');
  const input = document.getElementById('video-upload-input');
  if (input) {
    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      input.value = '';
      if (file) handleFileUpload(file);
    });
  }
  if (!button) return;
  button.addEventListener('click', () => { if (input) input.click(); });
  button.addEventListener('dragover', (event) => {
    event.preventDefault();
    button.classList.add('drag-over');
  });
  button.addEventListener('dragleave', () => button.classList.remove('drag-over'));
  button.addEventListener('drop', (event) => {
    event.preventDefault();
    button.classList.remove('drag-over');
    const file = event.dataTransfer && event.dataTransfer.files && event.dataTransfer.files[0];
    if (file) handleFileUpload(file);
  });
}
