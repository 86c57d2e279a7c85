// One registration per practice module or game. A module file calls
// registerModule once, when it is evaluated, and the shell's tables (views,
// back targets, hidden navigation, header context, labels, dashboard lists,
// logos) are extended from it; start-up binds every registered module, the
// home cards open them and the mode navigation releases them. Adding a module
// is therefore one file and one script tag.
//
// A registration:
//   key        feature key used by progress and the dashboard ("jam")
//   label      display label ("JAM")
//   editions   editions whose dashboard lists the feature (["school"])
//   views      view name -> { section: id, back: view, modeNav: false?, headerFeature: true? }
//   card       { id, logo, opens: view, onOpen(): extra work after the view shows }
//   bind()     wires the module's controls once at start-up
//   release()  lets go of everything the module holds; run when the mode
//              navigation leaves one of its views

var REGISTERED_MODULES = [];

function registerModule(definition) {
  var module = Object.assign({ views: {}, editions: [] }, definition);
  REGISTERED_MODULES.push(module);
  if (module.key && module.label) FEATURE_LABELS[module.key] = module.label;
  module.editions.forEach(function (edition) {
    var list = DASHBOARD_FEATURES_BY_EDITION[edition] || (DASHBOARD_FEATURES_BY_EDITION[edition] = []);
    if (list.indexOf(module.key) === -1) list.push(module.key);
  });
  Object.keys(module.views).forEach(function (name) { declareModuleView(name, module.views[name]); });
  if (module.card && module.card.logo) MODULE_LOGOS[module.card.id] = module.card.logo;
  return module;
}

function declareModuleView(name, view) {
  VIEW_SECTION_IDS[name] = view.section;
  if (view.back) MODE_NAV_BACK_TARGETS[name] = view.back;
  if (view.modeNav === false && MODE_NAV_HIDDEN_VIEWS.indexOf(name) === -1) MODE_NAV_HIDDEN_VIEWS.push(name);
  if (view.headerFeature && HEADER_FEATURE_VIEWS.indexOf(name) === -1) HEADER_FEATURE_VIEWS.push(name);
  // Views may be registered after start-up filled the registry (games bind
  // their cards at load), so the section is looked up now too.
  var section = byId(view.section);
  if (section) registeredViews()[name] = section;
}

function moduleOwningView(viewName) {
  for (var i = 0; i < REGISTERED_MODULES.length; i += 1) {
    if (Object.prototype.hasOwnProperty.call(REGISTERED_MODULES[i].views, viewName)) return REGISTERED_MODULES[i];
  }
  return null;
}

// A module whose binding fails must not keep the others, or start-up, from running.
function runModuleStep(module, step) {
  if (typeof module[step] !== 'function') return;
  try {
    module[step]();
  } catch (error) {
    console.error((module.key || 'module') + ' ' + step + ' failed:', error);
  }
}

function bindRegisteredModules() {
  REGISTERED_MODULES.forEach(function (module) {
    runModuleStep(module, 'bind');
    bindModuleCard(module);
  });
}

// Home cards only navigate: a module's devices are released by the mode
// navigation or by its own exit buttons, never by entering another module.
function bindModuleCard(module) {
  var card = module.card;
  if (!card || !card.opens) return;
  bindOnce(byId(card.id), 'click', function () {
    showView(card.opens);
    if (typeof card.onOpen === 'function') card.onOpen();
  });
}

function releaseModuleOfView(viewName) {
  var module = moduleOwningView(viewName);
  if (module) runModuleStep(module, 'release');
}

// ---- release helpers shared by the recording modules ----

// Stops a recording without letting its stop handler start an analysis.
function abandonModuleRecorder(moduleState) {
  if (!moduleState) return;
  var recorder = moduleState.mediaRecorder;
  if (recorder && recorder.state === 'recording') {
    recorder.onstop = null;
    stopRecorder(recorder);
  }
  moduleState.mediaRecorder = null;
}

function clearModuleTimer(moduleState, field) {
  if (!moduleState || moduleState[field] == null) return;
  clearInterval(moduleState[field]);
  clearTimeout(moduleState[field]);
  moduleState[field] = null;
}

// The record button and "recording" light of a module whose controls follow
// the <prefix>-record-btn / <prefix>-recording-indicator naming.
function settleRecordingControls(prefix) {
  setElementHidden(byId(prefix + '-recording-indicator'), true);
  var button = byId(prefix + '-record-btn');
  if (button) button.classList.remove('recording');
}

// The release every tap-to-record module shares: the recorder stopped without
// analysis, the flag and timer cleared, the microphone released, the controls
// back to idle.
function releaseTapToRecordModule(prefix, moduleState, stopMicrophone, options) {
  if (!moduleState) return;
  abandonModuleRecorder(moduleState);
  if (options.timer) clearModuleTimer(moduleState, 'timerInterval');
  if (options.recordingFlag) moduleState.isRecording = false;
  stopMicrophone();
  settleRecordingControls(prefix);
}
