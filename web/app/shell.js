// The document frame: the state record, the view registry, the one way to
// change screens, the floating mode navigation with its resource clean-up,
// the header's feature context and the edition choice.
//
// Later scripts (module files, word games, the mobile skin) extend the tables
// below and may wrap showView, so everything here is reached by global name.

// ---- tables ----

// View name -> section id, and each view's mode-navigation back target. The
// shell owns the first four views; every module adds its own when it
// registers (module-registry.js).
var VIEW_SECTION_IDS = {
  auth: 'auth-view',
  versionSelect: 'version-select-view',
  home: 'home-view',
  dashboard: 'dashboard-view'
};

var MODE_NAV_BACK_TARGETS = {};

var MODE_NAV_HIDDEN_VIEWS = ['auth', 'versionSelect', 'home', 'dashboard'];

// The games that put their name and running score into the header. Grammar
// GrandMaster has its own banner, so it is deliberately not listed.
var HEADER_FEATURE_VIEWS = ['tenseTemple', 'spellingSwamp', 'pictureSpeak'];

// Feature key -> label, edition -> dashboard feature keys, and home card id ->
// logo name: filled by the module registrations, in script order.
var FEATURE_LABELS = {};

var DASHBOARD_FEATURES_BY_EDITION = { school: [], college: [] };

var MODULE_LOGOS = {};

// Logo name -> drawing shipped with the UI.
var MODULE_LOGO_FILES = {
  'JAM': 'jam.svg',
  'Reading Test': 'reading-test.svg',
  'Pronunciation Assessment': 'pronunciation.svg',
  'Vocabulary Building': 'vocabulary.svg',
  'Tongue Twister Lab': 'tongue-twister.svg',
  'Accent Clarity Meter': 'accent-clarity.svg',
  'Tense Temple': 'tense-temple.svg',
  'Spelling Swamp': 'spelling-swamp.svg',
  'Picture Speak Puzzle': 'picture-speak.svg',
  'Grammar Grand Master': 'grammar-grandmaster.svg',
  'Mock Interview': 'mock-interview.svg'
};

var EDITION_BADGE_TEXT = { school: '🏫 School Edition', college: '🎓 College Edition' };
var EDITION_STORAGE_KEY = 'voxwell_version';

// ---- state ----

function isEditionName(value) {
  return value === 'school' || value === 'college';
}

function storedEditionChoice() {
  var stored = String(readStoredValue(EDITION_STORAGE_KEY) || '').trim().toLowerCase();
  return isEditionName(stored) ? stored : null;
}

var state = {
  appVersion: FORCED_QUERY_EDITION || storedEditionChoice() || null,
  softwareVersion: CLIENT_SOFTWARE_VERSION,
  currentView: 'auth',
  authReady: false,
  user: null,
  versionSelectorBound: false,
  // Speaking session: the markup starts on Intermediate, 45 s, question 1.
  level: 'learner',
  duration: 45,
  promptIndex: 0,
  mediaStream: null,
  mediaRecorder: null,
  audioContext: null,
  analyser: null
};

var elements = { views: {} };

// ---- small helpers ----

function byId(id) {
  return typeof document !== 'undefined' && document ? document.getElementById(id) : null;
}

function setText(id, text) {
  var element = byId(id);
  if (element) element.textContent = text;
}

// Keeps `button` pressed-in while `work` runs, so a second press cannot start
// the same request twice; answers what `work` answers.
async function runBusy(button, work) {
  if (button) {
    button.disabled = true;
    button.setAttribute('aria-busy', 'true');
  }
  try {
    return await work();
  } finally {
    if (button) {
      button.disabled = false;
      button.removeAttribute('aria-busy');
    }
  }
}

function globalFunction(name) {
  var candidate = typeof window !== 'undefined' ? window[name] : undefined;
  return typeof candidate === 'function' ? candidate : null;
}

// Calls a function owned by another script when that script is present; a
// module that is missing or failing must never stop navigation.
function callIfDefined(name) {
  var fn = globalFunction(name);
  if (!fn) return undefined;
  var args = Array.prototype.slice.call(arguments, 1);
  try {
    var result = fn.apply(null, args);
    if (result && typeof result.then === 'function') {
      result.then(null, function (error) { console.error(name + ' failed:', error); });
    }
    return result;
  } catch (error) {
    console.error(name + ' failed:', error);
    return undefined;
  }
}

function setElementHidden(element, hidden) {
  if (element) element.hidden = Boolean(hidden);
}

function bindOnce(element, eventName, handler) {
  if (!element || !element.addEventListener) return false;
  var marker = '__voxwellBound_' + eventName;
  if (element[marker]) return false;
  element[marker] = true;
  element.addEventListener(eventName, handler);
  return true;
}

function registeredViews() {
  if (!elements.views || typeof elements.views !== 'object') elements.views = {};
  return elements.views;
}

// ---- view registry and navigation ----

function registerShellViews() {
  var views = registeredViews();
  Object.keys(VIEW_SECTION_IDS).forEach(function (name) {
    var section = byId(VIEW_SECTION_IDS[name]);
    if (section) views[name] = section;
  });
  return views;
}

function showView(viewName) {
  var target = String(viewName == null ? '' : viewName);
  if (target !== 'auth' && !isLearnerSignedIn()) target = 'auth';

  var views = registeredViews();
  Object.keys(views).forEach(function (name) {
    var section = views[name];
    if (section && section.classList) section.classList.toggle('active', name === target);
  });

  if (document.body) {
    document.body.classList.toggle('auth-view-active', target === 'auth');
    document.body.classList.toggle('on-dashboard', target === 'dashboard');
  }

  state.currentView = target;
  updateFeatureModeNavigation(target);
  updateHeaderFeatureContext(target);

  if (target === 'dashboard') {
    callIfDefined('setupDashboardShell');
    callIfDefined('renderUserDashboard');
  }
}

function modeNavigationBackTarget(viewName) {
  return Object.prototype.hasOwnProperty.call(MODE_NAV_BACK_TARGETS, viewName) ? MODE_NAV_BACK_TARGETS[viewName] : null;
}

function updateFeatureModeNavigation(viewName) {
  var nav = byId('feature-mode-nav');
  var backButton = byId('mode-nav-back-btn');
  var main = document.querySelector('.main');
  if (!nav || !backButton || !main) return;

  var hidden = MODE_NAV_HIDDEN_VIEWS.indexOf(viewName) !== -1;
  nav.hidden = hidden;
  main.classList.toggle('mode-nav-active', !hidden);
  backButton.dataset.target = hidden ? 'home' : (modeNavigationBackTarget(viewName) || 'home');
  var label = byId('mode-nav-back-label');
  if (label) label.textContent = 'Back';
}

function bindModeNavigation() {
  bindOnce(byId('mode-nav-back-btn'), 'click', function (event) {
    var stored = event.currentTarget && event.currentTarget.dataset ? event.currentTarget.dataset.target : '';
    navigateByModeButtons(stored || modeNavigationBackTarget(state.currentView) || 'home');
  });
  bindOnce(byId('mode-nav-home-btn'), 'click', function () {
    navigateByModeButtons('home');
  });
}

function navigateByModeButtons(target) {
  try {
    cleanupFeatureViewResources(state.currentView);
  } catch (error) {
    // Leaving a screen must always work, even if releasing its devices failed.
    console.error('Releasing module resources failed:', error);
  }
  showView(target || 'home');
}

// ---- releasing a module's devices when it is left ----

function cleanupFeatureViewResources(viewName) {
  var name = String(viewName == null ? '' : viewName);
  if (name) releaseModuleOfView(name);
}

// ---- header feature context ----

function textInside(section, selector, fallback) {
  var node = section && section.querySelector ? section.querySelector(selector) : null;
  var text = node ? String(node.textContent || '').trim() : '';
  return text || fallback;
}

function updateHeaderFeatureContext(viewName) {
  // The header's own back arrow is a plain way home: the games it appears on
  // hold no microphone, so nothing needs releasing.
  bindOnce(byId('header-feature-back'), 'click', function () { showView('home'); });

  var feature = byId('header-feature');
  var score = byId('header-score');
  var section = HEADER_FEATURE_VIEWS.indexOf(viewName) !== -1 ? registeredViews()[viewName] : null;
  if (!section) {
    setElementHidden(feature, true);
    setElementHidden(score, true);
    return;
  }
  var icon = byId('header-feature-icon');
  var name = byId('header-feature-name');
  var sub = byId('header-feature-sub');
  if (icon) icon.textContent = textInside(section, '.wg-feature-icon', '🎯');
  if (name) name.textContent = textInside(section, '.wg-feature-name', 'Feature');
  if (sub) sub.textContent = textInside(section, '.wg-feature-sub', '');
  setElementHidden(feature, false);
  setElementHidden(score, false);
}

// ---- edition choice ----

function initVersionSelector() {
  if (!state.versionSelectorBound) {
    state.versionSelectorBound = true;
    bindOnce(byId('select-school'), 'click', function () { selectVersion('school'); });
    bindOnce(byId('select-college'), 'click', function () { selectVersion('college'); });
  }
  if (!isLearnerSignedIn()) {
    showView('auth');
    return;
  }
  if (FORCED_QUERY_EDITION && FORCED_QUERY_EDITION !== state.appVersion) {
    state.appVersion = FORCED_QUERY_EDITION;
    storeValue(EDITION_STORAGE_KEY, FORCED_QUERY_EDITION);
  }
  if (state.appVersion) {
    applyVersion(state.appVersion);
    showView('home');
  } else {
    showView('versionSelect');
  }
}

function selectVersion(edition) {
  var chosen = FORCED_QUERY_EDITION || (isEditionName(edition) ? edition : null);
  if (!chosen) return;
  state.appVersion = chosen;
  storeValue(EDITION_STORAGE_KEY, chosen);
  applyVersion(chosen);
  showView('home');
}

function applyVersion(edition) {
  var name = edition === 'school' ? 'school' : 'college';
  var cards = byId('feature-cards');
  if (cards) {
    cards.classList.remove('version-school', 'version-college');
    cards.classList.add('version-' + name);
  }
  var badge = byId('version-badge');
  if (badge) {
    badge.classList.remove('school-badge', 'college-badge');
    badge.classList.add(name + '-badge');
    badge.textContent = EDITION_BADGE_TEXT[name];
  }
  if (document.body) {
    document.body.classList.toggle('edition-school', name === 'school');
    document.body.classList.toggle('edition-college', name === 'college');
  }
}

// ---- start-up pieces ----

function moduleLogoSource(logoName) {
  var file = MODULE_LOGO_FILES[logoName] || (encodeURIComponent(logoName) + '.svg');
  return 'assets/logos/' + file;
}

function applyModuleLogos() {
  Object.keys(MODULE_LOGOS).forEach(function (cardId) {
    var card = byId(cardId);
    var holder = card ? card.querySelector('.card-icon') : null;
    if (!holder || !holder.parentNode) return;
    var image = document.createElement('img');
    image.className = 'card-icon-logo';
    image.alt = '';
    image.src = moduleLogoSource(MODULE_LOGOS[cardId]);
    holder.parentNode.replaceChild(image, holder);
  });
}

function bindRuntimeRenderingHints() {
  function mark() {
    if (document.body) document.body.classList.add('hostapi-runtime');
    window.removeEventListener('hostapiready', mark);
    document.removeEventListener('hostapiready', mark);
  }
  if (typeof window.hostApi === 'object' && window.hostApi !== null) {
    mark();
    return;
  }
  window.addEventListener('hostapiready', mark);
  document.addEventListener('hostapiready', mark);
}
