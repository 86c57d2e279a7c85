// Start-up: fills the element cache, wires the screens and hands over to the
// sign-in flow. Loaded last, so every other UI script has been evaluated.
// Each module's own wiring comes from its registration (module-registry.js).

// Widgets looked up once; each entry tolerates a missing element.
var ELEMENT_IDS = {
  header: {
    feature: 'header-feature',
    featureBack: 'header-feature-back',
    featureIcon: 'header-feature-icon',
    featureName: 'header-feature-name',
    featureSub: 'header-feature-sub',
    score: 'header-score',
    scoreValue: 'header-score-val',
    avatar: 'header-avatar',
    avatarInitials: 'header-avatar-initials'
  },
  modeNav: {
    nav: 'feature-mode-nav',
    back: 'mode-nav-back-btn',
    backLabel: 'mode-nav-back-label',
    home: 'mode-nav-home-btn'
  },
  home: {
    badge: 'version-badge',
    cards: 'feature-cards'
  },
  session: {
    cameraPreview: 'camera-preview',
    cameraOverlay: 'camera-overlay',
    audioMeter: 'audio-meter'
  },
  dashboard: {
    refresh: 'refresh-dashboard-btn',
    backHome: 'dash-back-home',
    oldBackHome: 'back-from-dashboard',
    logout: 'dash-logout-btn'
  }
};

function initElements() {
  registerShellViews();
  Object.keys(ELEMENT_IDS).forEach(function (group) {
    var found = elements[group] && typeof elements[group] === 'object' ? elements[group] : {};
    Object.keys(ELEMENT_IDS[group]).forEach(function (key) {
      found[key] = byId(ELEMENT_IDS[group][key]);
    });
    elements[group] = found;
  });
  elements.main = document.querySelector('.main');
  applyModuleLogos();
}

function bindDashboardEntryPoints() {
  bindOnce(byId('header-avatar'), 'click', function () {
    showView('dashboard');
    callIfDefined('refreshDashboardData', { syncLocal: true, source: 'open_dashboard' });
  });
  bindOnce(byId('refresh-dashboard-btn'), 'click', function () {
    callIfDefined('refreshDashboardData', { syncLocal: true, source: 'dashboard_refresh' });
  });
  bindOnce(byId('dash-back-home'), 'click', function () { showView('home'); });
  bindOnce(byId('back-from-dashboard'), 'click', function () { showView('home'); });
  bindOnce(byId('dash-logout-btn'), 'click', function () { callIfDefined('signOutCurrentUser'); });
}

function initEventListeners() {
  bindRegisteredModules();
  bindModeNavigation();
  bindDashboardEntryPoints();
}

async function runSignInFlow() {
  var start = globalFunction('initAuth');
  if (!start) return;
  try {
    await start();
  } catch (error) {
    console.error('Sign-in could not start:', error);
  }
}

async function startVoxwellUi() {
  bindRuntimeRenderingHints();
  await initRuntimeConfig();
  initElements();
  initEventListeners();
  await runSignInFlow();
  initVersionSelector();
  callIfDefined('bindProgressSyncCadence');
  markStartupComplete();
}

// Lets diagnostics and tests read how long start-up took from the page itself.
function markStartupComplete() {
  try {
    if (window.performance && typeof window.performance.mark === 'function') window.performance.mark('voxwell-ui-ready');
  } catch (error) {
    // Timing marks are a diagnostic only.
  }
}

// Settles once start-up has run (successfully or not), so callers that need
// the wired page can wait for it.
function scheduleVoxwellStart() {
  return new Promise(function (resolve) {
    function start() {
      startVoxwellUi().then(resolve, function (error) {
        console.error('Voxwell UI start-up failed:', error);
        resolve();
      });
    }
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', start, { once: true });
    } else {
      start();
    }
  });
}

var voxwellStartup = scheduleVoxwellStart();
