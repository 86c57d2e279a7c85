// The speech model's first-run screen. Every analysis needs the on-device
// speech model, which is not shipped with the program. When an analysis fails
// because the model is missing, this screen says what is missing and how big
// it is, downloads it inside the program (with progress, cancel and resume),
// and then runs the analysis the learner was waiting for again, so a first
// recording is scored instead of lost.

var MODEL_SETUP_POLL_MS = 300;
var MODEL_SETUP_BYTES_PER_MB = 1024 * 1024;
// The start of the native failure text for a missing model.
var MODEL_MISSING_FAILURE = 'Speech model not ready';

var MODEL_SETUP_TEXTS = {
  summary: 'Voxwell scores your speaking on this computer with an English speech model. '
    + 'It is not installed yet, so recordings cannot be scored until it is downloaded.',
  sizeKnown: 'Download size: about {size}. It will be saved in {folder}.',
  sizeUnknown: 'The download size appears once it starts. It will be saved in {folder}.',
  download: 'Download the model',
  resume: 'Resume download',
  retry: 'Try again',
  progress: '{received} of {total} ({percent}%)',
  progressUnknownTotal: '{received} downloaded',
  paused: 'Paused at {received}. Resume to continue from there.',
  verifying: 'Checking the downloaded file…',
  commandLabel: 'To download it yourself, run this command in a terminal:',
  problems: {
    offline: 'This computer could not reach the download address. Check the internet connection and try again.',
    interrupted: 'The download was interrupted. Resume it to continue from where it stopped.',
    checksum: 'The downloaded file did not match its published checksum, so it was not installed. '
      + 'Try again to download it afresh.',
    server: 'The download address did not provide the model ({detail}). Try again later, '
      + 'or ask whoever set up Voxwell here.',
    disk: 'The model could not be saved in {folder}. Check that there is free space, then try again.'
  },
  unavailable: 'The speech model cannot be downloaded from here.'
};

// `checking`: the first failed analysis is asking whether to open the screen;
// any other that fails meanwhile joins it.
var modelSetup = { open: false, checking: false, waiting: [], timer: null, lastFocus: null, bound: false };

function modelSetupElement(id) {
  return document.getElementById(id);
}

function fillModelText(template, values) {
  return template.replace(/\{(\w+)\}/g, function (match, key) {
    return Object.prototype.hasOwnProperty.call(values, key) ? String(values[key]) : match;
  });
}

function formatModelSize(bytes) {
  return Math.round(bytes / MODEL_SETUP_BYTES_PER_MB) + ' MB';
}

function setModelText(id, text) {
  var element = modelSetupElement(id);
  if (element) element.textContent = text;
}

function showModelElement(id, shown) {
  var element = modelSetupElement(id);
  if (element) element.hidden = !shown;
}

function isModelMissingFailure(error) {
  var text = error && typeof error.message === 'string' ? error.message : String(error);
  return text.indexOf(MODEL_MISSING_FAILURE) === 0;
}

function modelSizeLine(status) {
  var size = status.sizeBytes || status.totalBytes;
  var values = { size: size ? formatModelSize(size) : '', folder: status.folder || '' };
  return fillModelText(size ? MODEL_SETUP_TEXTS.sizeKnown : MODEL_SETUP_TEXTS.sizeUnknown, values);
}

function modelProgressLine(status) {
  var received = formatModelSize(status.receivedBytes || 0);
  if (status.phase === 'verifying') return MODEL_SETUP_TEXTS.verifying;
  if (status.phase === 'paused') return fillModelText(MODEL_SETUP_TEXTS.paused, { received: received });
  if (!status.totalBytes) return fillModelText(MODEL_SETUP_TEXTS.progressUnknownTotal, { received: received });
  return fillModelText(MODEL_SETUP_TEXTS.progress, {
    received: received,
    total: formatModelSize(status.totalBytes),
    percent: Math.floor((100 * status.receivedBytes) / status.totalBytes)
  });
}

function renderModelProgress(status) {
  var bar = modelSetupElement('model-setup-progress');
  var moving = status.phase === 'downloading' || status.phase === 'verifying';
  var shown = moving || status.receivedBytes > 0;
  showModelElement('model-setup-progress', shown);
  setModelText('model-setup-progress-text', shown ? modelProgressLine(status) : '');
  if (!bar || !shown) return;
  var total = status.totalBytes || status.sizeBytes;
  if (total) bar.value = Math.min(100, (100 * status.receivedBytes) / total);
  else bar.removeAttribute('value');
}

function modelProblemText(status) {
  var template = MODEL_SETUP_TEXTS.problems[status.problem];
  if (!template) return '';
  return fillModelText(template, { detail: status.detail || status.problem, folder: status.folder || '' });
}

function modelStartLabel(status) {
  if (status.phase === 'paused' || (status.phase === 'failed' && status.receivedBytes > 0)) {
    return MODEL_SETUP_TEXTS.resume;
  }
  return status.phase === 'failed' ? MODEL_SETUP_TEXTS.retry : MODEL_SETUP_TEXTS.download;
}

function renderModelSetup(status) {
  var moving = status.phase === 'downloading' || status.phase === 'verifying';
  setModelText('model-setup-summary', MODEL_SETUP_TEXTS.summary);
  setModelText('model-setup-size', modelSizeLine(status));
  renderModelProgress(status);
  setModelText('model-setup-message', modelProblemText(status));
  // The command is the way round a network the program cannot get through.
  var offerCommand = status.phase === 'failed' && Boolean(status.manualCommand)
    && (status.problem === 'offline' || status.problem === 'server');
  setModelText('model-setup-command-label', offerCommand ? MODEL_SETUP_TEXTS.commandLabel : '');
  setModelText('model-setup-command', offerCommand ? status.manualCommand : '');
  showModelElement('model-setup-manual', offerCommand);
  setModelText('model-setup-start', modelStartLabel(status));
  showModelElement('model-setup-start', !moving && status.phase !== 'ready');
  showModelElement('model-setup-cancel', status.phase === 'downloading');
  showModelElement('model-setup-later', !moving);
}

// Keeps the keyboard inside the screen when the button it was on goes away.
function focusModelSetupAction() {
  var screen = modelSetupElement('model-setup');
  var current = document.activeElement;
  if (screen && current && current !== document.body && screen.contains(current) && !current.hidden) return;
  var ids = ['model-setup-start', 'model-setup-cancel', 'model-setup-later'];
  for (var i = 0; i < ids.length; i += 1) {
    var button = modelSetupElement(ids[i]);
    if (button && !button.hidden) {
      button.focus();
      return;
    }
  }
}

// Every analysis waiting on the model hears the outcome at once.
function settleModelWaiters(installed) {
  var waiting = modelSetup.waiting;
  modelSetup.waiting = [];
  waiting.forEach(function (resolve) { resolve(installed); });
}

function closeModelSetup(installed) {
  clearTimeout(modelSetup.timer);
  modelSetup.timer = null;
  if (modelSetup.open) {
    modelSetup.open = false;
    showModelElement('model-setup', false);
    var previous = modelSetup.lastFocus;
    modelSetup.lastFocus = null;
    if (previous && typeof previous.focus === 'function') previous.focus();
  }
  settleModelWaiters(installed);
}

function followModelStatus(status) {
  if (!modelSetup.open) return;
  if (status.phase === 'ready') {
    closeModelSetup(true);
    return;
  }
  renderModelSetup(status);
  focusModelSetupAction();
  clearTimeout(modelSetup.timer);
  modelSetup.timer = null;
  if (status.phase === 'downloading' || status.phase === 'verifying') {
    modelSetup.timer = setTimeout(refreshModelSetup, MODEL_SETUP_POLL_MS);
  }
}

function modelSetupFailed(error) {
  console.error('Speech model setup failed:', error);
  setModelText('model-setup-message', MODEL_SETUP_TEXTS.unavailable);
  showModelElement('model-setup-start', false);
  showModelElement('model-setup-cancel', false);
  showModelElement('model-setup-later', true);
}

function runModelCommand(command) {
  return Promise.resolve()
    .then(function () { return window.hostApi[command](); })
    .then(followModelStatus, modelSetupFailed);
}

function refreshModelSetup() {
  modelSetup.timer = null;
  return runModelCommand('model_status');
}

function bindModelSetup() {
  if (modelSetup.bound) return;
  modelSetup.bound = true;
  var start = modelSetupElement('model-setup-start');
  var cancel = modelSetupElement('model-setup-cancel');
  var later = modelSetupElement('model-setup-later');
  var screen = modelSetupElement('model-setup');
  if (start) start.addEventListener('click', function () { runModelCommand('start_model_download'); });
  if (cancel) cancel.addEventListener('click', function () { runModelCommand('cancel_model_download'); });
  if (later) later.addEventListener('click', function () { closeModelSetup(false); });
  if (screen) {
    screen.addEventListener('keydown', function (event) {
      if (event.key === 'Escape' && later && !later.hidden) closeModelSetup(false);
    });
  }
}

// Resolves true once the model is installed, false when the learner leaves the
// screen or the host cannot tell (then the analysis fails as it would have).
function awaitSpeechModel() {
  var waiting = new Promise(function (resolve) { modelSetup.waiting.push(resolve); });
  if (modelSetup.open || modelSetup.checking) return waiting;
  modelSetup.checking = true;
  return window.hostApi.model_status().then(
    function (status) {
      modelSetup.checking = false;
      if (status.phase === 'ready') {
        settleModelWaiters(true);
        return waiting;
      }
      bindModelSetup();
      modelSetup.open = true;
      modelSetup.lastFocus = document.activeElement;
      showModelElement('model-setup', true);
      followModelStatus(status);
      return waiting;
    },
    function (error) {
      modelSetup.checking = false;
      console.error('Speech model status unavailable:', error);
      settleModelWaiters(false);
      return waiting;
    }
  );
}

// An analysis that fails for want of the model waits for the screen, and runs
// once more when the model has been installed.
function retryAfterModelInstalled(analysis) {
  return function () {
    var self = this;
    var args = arguments;
    return analysis.apply(self, args).catch(function (error) {
      if (!isModelMissingFailure(error)) throw error;
      return awaitSpeechModel().then(function (installed) {
        if (!installed) throw error;
        return analysis.apply(self, args);
      });
    });
  };
}

function installModelSetup() {
  var api = window.hostApi;
  if (!api || typeof api.model_status !== 'function') return;
  api.analyze = retryAfterModelInstalled(api.analyze);
  api.analyze_speech = retryAfterModelInstalled(api.analyze_speech);
}

installModelSetup();
