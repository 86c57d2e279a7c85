// The mobile skin: on phones and tablets the device's back button replaces
// the on-screen Back and Home, a bottom tab bar appears, the screen stays
// awake while recording, microphone requests ask for voice processing, the
// sign-in card offers the edition, the scene picture zooms and Log out
// becomes a chip. On a desktop it does nothing at all. It is the page's last
// script, so everything it wraps already exists, or soon will.

(function () {
  var TAB_VIEWS = ['home', 'dashboard'];
  var RECORDING_VIEWS = ['recording', 'jamRecording', 'readingRecording', 'pronunciationPractice',
    'twisterPractice', 'accentRecording'];
  var NO_BACK_TARGET = ['home', 'auth', 'versionSelect'];
  var BOOT_RETRY_MS = 120;
  var CHIP_SHOWN_MS = 12000;
  var SILENT_PEAK = 0.005;

  function isMobileDevice() {
    var query = new URLSearchParams(window.location.search);
    if (query.get('mobileUi') === '1') return true;
    if (/Android/i.test(navigator.userAgent || '')) return true;
    var coarse = typeof window.matchMedia === 'function' && window.matchMedia('(pointer: coarse)').matches;
    return coarse && Math.min(window.innerWidth, window.innerHeight) <= 900;
  }

  if (!isMobileDevice()) return;

  var backMove = false;
  var wakeLock = null;
  var chipTimer = null;

  function diagnostics() {
    if (!window.__VOXWELL_DIAG__ || typeof window.__VOXWELL_DIAG__ !== 'object') window.__VOXWELL_DIAG__ = {};
    return window.__VOXWELL_DIAG__;
  }

  function currentView() {
    return typeof state === 'object' && state ? state.currentView : '';
  }

  function signedIn() {
    return typeof isLearnerSignedIn === 'function' && isLearnerSignedIn();
  }

  // ---- history and the device back button ----

  function pushEntry(view) {
    try {
      window.history.pushState({ voxwellView: view }, '');
    } catch (error) {
      console.warn('[mobile] history entry failed', error);
    }
  }

  function backTarget(view) {
    if (view === 'dashboard') return 'home';
    if (typeof MODE_NAV_BACK_TARGETS === 'object' && Object.prototype.hasOwnProperty.call(MODE_NAV_BACK_TARGETS, view)) {
      return MODE_NAV_BACK_TARGETS[view];
    }
    return NO_BACK_TARGET.indexOf(view) === -1 ? 'home' : null;
  }

  function onDeviceBack() {
    var from = currentView();
    var target = backTarget(from);
    // No target: the pop is the system's, which leaves the app.
    if (!target) return;
    backMove = true;
    try {
      navigateByModeButtons(target);
    } finally {
      backMove = false;
    }
    // A screen that asked first and was kept (the learner cancelled) needs
    // its entry back, or the next press would leave the app.
    if (currentView() === from) pushEntry(from);
  }

  function wrapShowView() {
    var original = window.showView;
    window.showView = function (viewName) {
      var before = currentView();
      var result = original.apply(this, arguments);
      var after = currentView();
      if (after !== before && !backMove && after !== 'auth') pushEntry(after);
      afterViewChange(after);
      return result;
    };
  }

  function afterViewChange(view) {
    paintTabBar(view);
    holdWakeLock(view);
    if (String(view || '').indexOf('Results') !== -1) showDiagnosticsChip();
  }

  // ---- tab bar ----

  function tabButton(name, label, icon, onTap) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'm-tab';
    button.dataset.tab = name;
    var glyph = document.createElement('span');
    glyph.className = 'm-tab-icon';
    glyph.setAttribute('aria-hidden', 'true');
    glyph.textContent = icon;
    var text = document.createElement('span');
    text.textContent = label;
    button.append(glyph, text);
    button.addEventListener('click', onTap);
    return button;
  }

  function buildTabBar() {
    var bar = document.createElement('nav');
    bar.className = 'm-tabbar';
    bar.id = 'm-tabbar';
    bar.setAttribute('aria-label', 'Main');
    bar.append(
      tabButton('home', 'Home', '⌂', function () { showView('home'); }),
      tabButton('dashboard', 'Dashboard', '▦', function () { showView('dashboard'); }),
      tabButton('support', 'Support', '?', function () {
        showView('dashboard');
        if (typeof setDashNav === 'function') setDashNav('help');
      })
    );
    document.body.appendChild(bar);
  }

  function paintTabBar(view) {
    var bar = document.getElementById('m-tabbar');
    if (!bar) return;
    var open = TAB_VIEWS.indexOf(view) !== -1 && signedIn();
    bar.classList.toggle('is-open', open);
    document.body.classList.toggle('m-tabs-on', open);
    var active = view === 'dashboard' ? 'dashboard' : 'home';
    Array.prototype.forEach.call(bar.querySelectorAll('.m-tab'), function (button) {
      var on = button.dataset.tab === active;
      button.classList.toggle('is-active', on);
      if (on) button.setAttribute('aria-current', 'page');
      else button.removeAttribute('aria-current');
    });
  }

  // ---- wake lock ----

  function holdWakeLock(view) {
    var recording = RECORDING_VIEWS.indexOf(view) !== -1;
    if (recording && !wakeLock && navigator.wakeLock && typeof navigator.wakeLock.request === 'function') {
      navigator.wakeLock.request('screen').then(function (lock) {
        if (RECORDING_VIEWS.indexOf(currentView()) === -1) {
          lock.release();
          return;
        }
        wakeLock = lock;
        lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
      }, function () {
        // Refused (battery saver, hidden page): recording works without it.
      });
    } else if (!recording && wakeLock) {
      var held = wakeLock;
      wakeLock = null;
      held.release();
    }
  }

  // ---- microphone requests ----

  var VOICE_OPTIONS = { echoCancellation: true, noiseSuppression: true, autoGainControl: true, channelCount: 1 };

  function withVoiceOptions(constraints) {
    if (!constraints || !constraints.audio) return constraints;
    var audio = constraints.audio === true ? {} : Object.assign({}, constraints.audio);
    Object.keys(VOICE_OPTIONS).forEach(function (key) {
      if (!Object.prototype.hasOwnProperty.call(audio, key)) audio[key] = VOICE_OPTIONS[key];
    });
    return Object.assign({}, constraints, { audio: audio });
  }

  function noteStream(stream) {
    var diag = diagnostics();
    diag.gum = 'ok';
    var track = stream && typeof stream.getAudioTracks === 'function' ? stream.getAudioTracks()[0] : null;
    if (!track) return;
    diag.muted = Boolean(track.muted);
    var settings = typeof track.getSettings === 'function' ? track.getSettings() : {};
    diag.sr = settings.sampleRate;
    diag.agc = settings.autoGainControl;
  }

  function wrapMicrophone() {
    var devices = navigator.mediaDevices;
    if (!devices || typeof devices.getUserMedia !== 'function') return;
    var original = devices.getUserMedia.bind(devices);
    devices.getUserMedia = function (constraints) {
      var asked = constraints;
      try {
        asked = withVoiceOptions(constraints);
      } catch (error) {
        asked = constraints;
      }
      return original(asked).then(function (stream) {
        try {
          noteStream(stream);
        } catch (error) {
          console.warn('[mobile] diagnostics failed', error);
        }
        return stream;
      }, function (error) {
        diagnostics().gum = 'FAIL:' + (error && error.name ? error.name : String(error));
        throw error;
      });
    };
  }

  // ---- diagnostics chip ----

  function diagnosticsLine() {
    var diag = diagnostics();
    var items = [];
    if (diag.gum) items.push(diag.gum + (diag.muted ? ' MUTED' : ''));
    if (diag.sr) items.push(String(diag.sr));
    if (diag.agc !== undefined && diag.agc !== null && diag.agc !== '') items.push(String(diag.agc));
    if (diag.inKB !== undefined) items.push('in:' + diag.inKB + 'KB');
    if (diag.decodeErr) items.push('DECODE-ERR:' + String(diag.decodeErr).slice(0, 40));
    if (diag.nativeErr) items.push('NATIVE-ERR:' + String(diag.nativeErr).slice(0, 60));
    if (diag.durS !== undefined) items.push('dur:' + diag.durS + 's');
    if (diag.peak !== undefined) items.push('peak:' + diag.peak + (Number(diag.peak) < SILENT_PEAK ? ' SILENT' : ''));
    if (Number(diag.gain) > 1) items.push('gain:' + diag.gain + 'x');
    return '🎙️ ' + items.join(' · ');
  }

  function showDiagnosticsChip() {
    var chip = document.getElementById('m-peak-chip');
    if (!chip) {
      chip = document.createElement('div');
      chip.id = 'm-peak-chip';
      chip.className = 'm-peak-chip';
      chip.setAttribute('role', 'status');
      document.body.appendChild(chip);
    }
    chip.textContent = diagnosticsLine();
    chip.hidden = false;
    clearTimeout(chipTimer);
    chipTimer = setTimeout(function () { chip.hidden = true; }, CHIP_SHOWN_MS);
  }

  // ---- edition picker on the sign-in card ----

  // An edition the start address insists on wins, as everywhere else.
  function forcedEdition() {
    return typeof FORCED_QUERY_EDITION === 'string' ? FORCED_QUERY_EDITION : null;
  }

  function storedEdition() {
    try {
      return window.localStorage.getItem('voxwell_version') === 'college' ? 'college' : 'school';
    } catch (error) {
      return 'school';
    }
  }

  function chooseEdition(edition, picker) {
    try {
      window.localStorage.setItem('voxwell_version', edition);
    } catch (error) {
      console.warn('[mobile] the edition could not be stored', error);
    }
    state.appVersion = edition;
    if (typeof applyVersion === 'function') applyVersion(edition);
    if (picker) paintEditionPicker(picker, edition);
  }

  function paintEditionPicker(picker, edition) {
    Array.prototype.forEach.call(picker.querySelectorAll('[data-edition]'), function (button) {
      var on = button.dataset.edition === edition;
      button.classList.toggle('is-active', on);
      button.setAttribute('aria-checked', on ? 'true' : 'false');
    });
  }

  function buildEditionPicker() {
    var tabs = document.getElementById('auth-tabs');
    var picker = document.createElement('div');
    picker.className = 'm-edition';
    picker.id = 'm-edition';
    picker.setAttribute('role', 'radiogroup');
    picker.setAttribute('aria-labelledby', 'm-edition-label');
    var label = document.createElement('span');
    label.className = 'm-edition-label';
    label.id = 'm-edition-label';
    label.textContent = 'Edition';
    picker.appendChild(label);
    [['school', '🏫 School'], ['college', '🎓 College']].forEach(function (choice) {
      var button = document.createElement('button');
      button.type = 'button';
      button.className = 'm-edition-option';
      button.setAttribute('role', 'radio');
      button.dataset.edition = choice[0];
      button.textContent = choice[1];
      button.disabled = Boolean(forcedEdition());
      button.addEventListener('click', function () { chooseEdition(choice[0], picker); });
      picker.appendChild(button);
    });
    if (tabs && tabs.parentNode) tabs.parentNode.insertBefore(picker, tabs.nextSibling);
    chooseEdition(forcedEdition() || storedEdition(), picker);
  }

  // ---- picture zoom and the log-out chip ----

  function closeZoom() {
    var overlay = document.getElementById('m-zoom');
    if (overlay) overlay.remove();
  }

  function openZoom(image) {
    closeZoom();
    var overlay = document.createElement('div');
    overlay.className = 'm-zoom';
    overlay.id = 'm-zoom';
    overlay.setAttribute('role', 'dialog');
    overlay.setAttribute('aria-label', image.alt || 'Picture');
    var close = document.createElement('button');
    close.type = 'button';
    close.className = 'm-zoom-close';
    close.setAttribute('aria-label', 'Close');
    close.textContent = '✕';
    var copy = document.createElement('img');
    copy.src = image.src;
    copy.alt = image.alt;
    copy.className = 'm-zoom-image';
    overlay.append(close, copy);
    overlay.addEventListener('click', function (event) {
      if (event.target !== copy) closeZoom();
    });
    document.body.appendChild(overlay);
  }

  function enablePictureZoom() {
    var image = document.getElementById('ps-image');
    if (image) image.addEventListener('click', function () { openZoom(image); });
  }

  // The button moves with its handler: same node, new place.
  function moveLogOut() {
    var button = document.getElementById('dash-logout-btn');
    var strip = document.querySelector('.dash-nav');
    if (!button || !strip) return;
    button.classList.add('m-logout-chip');
    strip.appendChild(button);
  }

  // ---- boot ----

  function boot() {
    if (typeof window.showView !== 'function' || typeof state !== 'object') {
      setTimeout(boot, BOOT_RETRY_MS);
      return;
    }
    document.body.classList.add('is-mobile');
    wrapShowView();
    buildTabBar();
    buildEditionPicker();
    moveLogOut();
    enablePictureZoom();
    window.addEventListener('popstate', onDeviceBack);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') {
        wakeLock = null;
        holdWakeLock(currentView());
      }
    });
    var view = currentView();
    paintTabBar(view);
    holdWakeLock(view);
    if (view && view !== 'auth') pushEntry(view);
  }

  wrapMicrophone();
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', boot, { once: true });
  else boot();
})();
