// The document frame and navigation, run from the real page and scripts in a DOM.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadUi, webRoot, withModules } from './support/load-ui.mjs';

const PAGE = readFileSync(join(webRoot, 'index.html'), 'utf8');
const STYLES = readFileSync(join(webRoot, 'styles.css'), 'utf8');

const SCRIPTS = withModules([
  'bridge/media-payload.js',
  'vendor/purify.min.js',
  'app/runtime-config.js',
  'app/markup-safety.js',
  'app/progress.js',
  'app/capture.js',
  'app/speech.js',
  'app/shell.js',
  'app/startup.js',
]);

const LEARNER = { email: 'learner@example.org' };

// The real page, started the way the document starts it. A facade stand-in
// answers the configuration request at once so start-up does not wait for it.
async function boot({ url = 'http://localhost/index.html', storage = {}, standIns, scripts = SCRIPTS } = {}) {
  const window = loadUi({
    scripts,
    html: PAGE,
    url,
    beforeScripts(win) {
      for (const [key, value] of Object.entries(storage)) win.localStorage.setItem(key, value);
      win.hostApi = { get_runtime_config: async () => ({}) };
      if (standIns) standIns(win);
    },
  });
  await window.eval('voxwellStartup');
  return window;
}

function signIn(window) {
  window.eval('state.authReady = true; state.user = { email: "learner@example.org" };');
}

function activeViews(window) {
  return [...window.document.querySelectorAll('section.view.active')].map((section) => section.id);
}

const evalIn = (window, code) => window.eval(code);

describe('showView', () => {
  test('before sign-in every view lands on the sign-in view', async () => {
    const window = await boot();
    for (const target of ['home', 'dashboard', 'jamSetup', 'versionSelect', 'no-such-view']) {
      window.showView(target);
      assert.equal(evalIn(window, 'state.currentView'), 'auth', target);
      assert.deepEqual(activeViews(window), ['auth-view'], target);
      assert.ok(window.document.body.classList.contains('auth-view-active'), target);
    }
  });

  test('a learner without an e-mail or login id is not signed in', async () => {
    const window = await boot();
    for (const user of ['null', '{}', '{ name: "Asha" }']) {
      evalIn(window, `state.authReady = true; state.user = ${user};`);
      window.showView('home');
      assert.equal(evalIn(window, 'state.currentView'), 'auth', user);
    }
    evalIn(window, 'state.authReady = false; state.user = { email: "learner@example.org" };');
    window.showView('home');
    assert.equal(evalIn(window, 'state.currentView'), 'auth');
    evalIn(window, 'state.authReady = true; state.user = { login_uid: "INST42" };');
    window.showView('home');
    assert.equal(evalIn(window, 'state.currentView'), 'home');
  });

  test('after sign-in exactly the requested view is shown', async () => {
    const window = await boot();
    signIn(window);
    const cases = [
      ['home', 'home-view'],
      ['versionSelect', 'version-select-view'],
      ['jamRecording', 'jam-recording-view'],
      ['pronunciationProcessing', 'pronunciation-processing-view'],
      ['accentResults', 'accent-results-view'],
      ['auth', 'auth-view'],
    ];
    for (const [view, sectionId] of cases) {
      window.showView(view);
      assert.equal(evalIn(window, 'state.currentView'), view);
      assert.deepEqual(activeViews(window), [sectionId], view);
      assert.equal(window.document.body.classList.contains('auth-view-active'), view === 'auth', view);
    }
  });

  test('an unregistered view leaves no view visible', async () => {
    const window = await boot();
    signIn(window);
    window.showView('home');
    window.showView('nowhere');
    assert.deepEqual(activeViews(window), []);
    assert.equal(evalIn(window, 'state.currentView'), 'nowhere');
  });

  test('the dashboard marks the body and asks the dashboard to draw', async () => {
    const calls = [];
    const window = await boot({
      standIns(win) {
        win.setupDashboardShell = () => calls.push('shell');
        win.renderUserDashboard = () => calls.push('render');
      },
    });
    signIn(window);
    window.showView('dashboard');
    assert.ok(window.document.body.classList.contains('on-dashboard'));
    assert.deepEqual(calls, ['shell', 'render']);
    window.showView('home');
    assert.ok(!window.document.body.classList.contains('on-dashboard'));
  });

  test('every registered view has its section in the page', async () => {
    const window = await boot();
    const registered = evalIn(window, 'Object.keys(elements.views)');
    const sectionIds = evalIn(window, 'VIEW_SECTION_IDS');
    assert.equal(registered.length, Object.keys(sectionIds).length);
    for (const name of registered) {
      assert.equal(evalIn(window, `elements.views[${JSON.stringify(name)}].id`), sectionIds[name], name);
    }
  });
});

describe('mode navigation', () => {
  const backTargets = [
    ['accentResults', 'accentRecording'],
    ['pronunciationProcessing', 'pronunciationPractice'],
    ['setup', 'home'],
    ['recording', 'setup'],
    ['jamResults', 'jamSetup'],
    ['readingRecording', 'readingSetup'],
    ['vocabQuiz', 'vocabHome'],
    ['twisterResults', 'twisterPractice'],
    ['accentIntro', 'home'],
  ];

  for (const [from, to] of backTargets) {
    test(`Back on ${from} leads to ${to}`, async () => {
      const window = await boot();
      signIn(window);
      window.showView(from);
      window.document.getElementById('mode-nav-back-btn').click();
      assert.equal(evalIn(window, 'state.currentView'), to);
      assert.equal(window.document.getElementById('mode-nav-back-label').textContent, 'Back');
    });
  }

  test('Home leads home from any module view', async () => {
    const window = await boot();
    signIn(window);
    for (const from of ['setup', 'jamRecording', 'vocabPractice', 'accentResults']) {
      window.showView(from);
      window.document.getElementById('mode-nav-home-btn').click();
      assert.equal(evalIn(window, 'state.currentView'), 'home', from);
    }
  });

  const hiddenOn = ['home', 'dashboard', 'auth', 'versionSelect', 'tenseTemple', 'spellingSwamp', 'pictureSpeak', 'grammar'];
  test('the navigation is hidden on home, dashboard, sign-in, edition choice and the games', async () => {
    const window = await boot();
    // The game scripts add their views when they are evaluated.
    evalIn(window, `
      ['tenseTemple', 'spellingSwamp', 'pictureSpeak', 'grammar'].forEach(function (name) {
        if (MODE_NAV_HIDDEN_VIEWS.indexOf(name) === -1) MODE_NAV_HIDDEN_VIEWS.push(name);
        MODE_NAV_BACK_TARGETS[name] = 'home';
      });`);
    signIn(window);
    const nav = window.document.getElementById('feature-mode-nav');
    const main = window.document.querySelector('.main');
    for (const view of hiddenOn) {
      window.showView('jamSetup');
      assert.equal(nav.hidden, false);
      window.showView(view);
      assert.equal(nav.hidden, true, view);
      assert.ok(!main.classList.contains('mode-nav-active'), view);
      assert.equal(window.document.getElementById('mode-nav-back-btn').dataset.target, 'home', view);
    }
    window.showView('readingResults');
    assert.equal(nav.hidden, false);
    assert.ok(main.classList.contains('mode-nav-active'));
  });

  test('the header shows a game\'s name and score only on the games that ask for it', async () => {
    const window = await boot();
    const doc = window.document;
    evalIn(window, `
      (function () {
        var section = document.createElement('section');
        section.className = 'view';
        section.id = 'spelling-swamp-view';
        section.innerHTML = '<span class="wg-feature-icon">🐸</span><span class="wg-feature-name">Spelling Swamp</span>';
        document.querySelector('.main').appendChild(section);
        elements.views.spellingSwamp = section;
        var grammar = document.getElementById('grammar-view');
        grammar.innerHTML = '<span class="wg-feature-name">Grammar GrandMaster</span>';
        elements.views.grammar = grammar;
      })();`);
    signIn(window);
    window.showView('spellingSwamp');
    assert.equal(doc.getElementById('header-feature').hidden, false);
    assert.equal(doc.getElementById('header-score').hidden, false);
    assert.equal(doc.getElementById('header-feature-icon').textContent, '🐸');
    assert.equal(doc.getElementById('header-feature-name').textContent, 'Spelling Swamp');
    assert.equal(doc.getElementById('header-feature-sub').textContent, '');
    for (const view of ['grammar', 'home', 'jamSetup']) {
      window.showView(view);
      assert.equal(doc.getElementById('header-feature').hidden, true, view);
      assert.equal(doc.getElementById('header-score').hidden, true, view);
    }
  });
});

describe('leaving a recording through the mode navigation', () => {
  // A recorder whose stop handler would start the analysis, as the modules wire it.
  function recorderStandIn(win, log) {
    return {
      state: 'recording',
      onstop() { log.push('analysis started'); },
      stop() {
        log.push('recorder stopped');
        this.state = 'inactive';
        if (typeof this.onstop === 'function') this.onstop();
      },
    };
  }

  function streamStandIn(log) {
    return { getTracks: () => [{ stop: () => log.push('mic stopped') }] };
  }

  const modules = [
    { prefix: 'jam', view: 'jamRecording', record: 'jamState', timer: true },
    { prefix: 'reading', view: 'readingRecording', record: 'readingState', flag: true },
    { prefix: 'pronunciation', view: 'pronunciationPractice', record: 'pronunciationState', timer: true },
    { prefix: 'twister', view: 'twisterPractice', record: 'twisterState', flag: true },
    { prefix: 'accent', view: 'accentRecording', record: 'accentState', flag: true },
  ];

  for (const mod of modules) {
    for (const button of ['mode-nav-home-btn', 'mode-nav-back-btn']) {
      test(`${mod.view} via ${button}: stops the recorder without analysing and releases the mic`, async () => {
        const log = [];
        const window = await boot();
        const doc = window.document;
        doc.body.insertAdjacentHTML('beforeend',
          `<div id="${mod.prefix}-recording-indicator"></div><button id="${mod.prefix}-record-btn" class="recording"></button>`);
        const record = window[mod.record];
        Object.assign(record, {
          mediaRecorder: recorderStandIn(window, log),
          mediaStream: streamStandIn(log),
          isRecording: true,
          timerInterval: window.setInterval(() => log.push('timer ticked'), 60_000),
        });
        signIn(window);
        window.showView(mod.view);
        doc.getElementById(button).click();

        window.clearInterval(record.timerInterval);
        assert.deepEqual(log, ['recorder stopped', 'mic stopped']);
        assert.equal(record.mediaRecorder, null);
        assert.equal(record.mediaStream, null);
        if (mod.flag) assert.equal(record.isRecording, false);
        if (mod.timer) assert.equal(record.timerInterval, null);
        if (mod.prefix !== 'jam') {
          assert.equal(doc.getElementById(`${mod.prefix}-recording-indicator`).hidden, true);
          assert.ok(!doc.getElementById(`${mod.prefix}-record-btn`).classList.contains('recording'));
        }
      });
    }
  }

  test('leaving JAM also stops the mic check, drops its stream and context and empties the meter', async () => {
    const log = [];
    const window = await boot();
    Object.assign(window.jamState, {
      mediaRecorder: recorderStandIn(window, log),
      mediaStream: { getTracks: () => [{ stop: () => log.push('track stopped') }, { stop: () => log.push('track stopped') }] },
      micCheckStream: { getTracks: () => [{ stop: () => log.push('check track stopped') }] },
      audioContext: { state: 'running', close: async () => log.push('context closed') },
      analyser: {},
      meterFrame: 7,
    });
    window.document.getElementById('jam-audio-meter').style.width = '64%';
    signIn(window);
    window.showView('jamRecording');
    window.document.getElementById('mode-nav-home-btn').click();
    assert.equal(log.filter((entry) => entry === 'track stopped').length, 2);
    assert.ok(log.includes('check track stopped'));
    assert.ok(log.includes('context closed'));
    assert.ok(!log.includes('analysis started'));
    assert.equal(log.indexOf('recorder stopped') < log.indexOf('track stopped'), true);
    for (const field of ['mediaStream', 'micCheckStream', 'audioContext', 'analyser', 'meterFrame']) {
      assert.equal(evalIn(window, `jamState.${field}`), null, field);
    }
    assert.equal(window.document.getElementById('jam-audio-meter').style.width, '0%');
    assert.equal(evalIn(window, 'state.currentView'), 'home');
  });

  test('a recorder that is not recording is left alone but forgotten', async () => {
    const log = [];
    const window = await boot();
    window.readingState.mediaRecorder = { state: 'inactive', stop: () => log.push('stopped') };
    signIn(window);
    window.showView('readingResults');
    window.document.getElementById('mode-nav-home-btn').click();
    assert.deepEqual(log, []);
    assert.equal(evalIn(window, 'readingState.mediaRecorder'), null);
  });

  test('a module whose release fails still lets the learner leave', async () => {
    const window = await boot();
    evalIn(window, `registerModule({ key: 'broken', views: { brokenView: { section: 'home-view', back: 'home' } },
      release: function () { throw new Error('device gone'); } });`);
    signIn(window);
    window.showView('brokenView');
    window.document.getElementById('mode-nav-back-btn').click();
    assert.equal(evalIn(window, 'state.currentView'), 'home');
  });

  test('leaving the mock interview releases its camera and microphone', async () => {
    const log = [];
    const window = await boot();
    evalIn(window, 'state.mediaStream = { getTracks: function () { return [{ stop: function () { window.__trackStops = (window.__trackStops || 0) + 1; } }]; } };');
    signIn(window);
    window.showView('recording');
    window.document.getElementById('mode-nav-back-btn').click();
    assert.equal(window.__trackStops, 1);
    assert.equal(evalIn(window, 'state.mediaStream'), null);
    assert.equal(evalIn(window, 'state.currentView'), 'setup');
    assert.deepEqual(log, []);
  });

  test('the home cards navigate without releasing anything', async () => {
    const log = [];
    const window = await boot();
    window.jamState.mediaRecorder = recorderStandIn(window, log);
    signIn(window);
    evalIn(window, 'applyVersion("school")');
    window.showView('home');
    window.document.getElementById('goto-reading').click();
    assert.equal(evalIn(window, 'state.currentView'), 'readingSetup');
    assert.deepEqual(log, []);
  });
});

describe('edition', () => {
  const forcedCases = [
    ['?edition=COLLEGE', 'college'],
    ['?edition=college', 'college'],
    ['?edition=School', 'school'],
    ['?edition=university', null],
    ['?edition=', null],
    ['', null],
  ];
  for (const [query, forced] of forcedCases) {
    test(`start address "${query}" forces ${forced ?? 'nothing'}`, async () => {
      const window = await boot({ url: `http://localhost/index.html${query}`, storage: { voxwell_version: 'school' } });
      assert.equal(evalIn(window, 'FORCED_QUERY_EDITION'), forced);
      assert.equal(evalIn(window, 'state.appVersion'), forced ?? 'school');
    });
  }

  test('a forced edition wins over the stored choice and over the learner\'s pick', async () => {
    const window = await boot({ url: 'http://localhost/index.html?edition=COLLEGE', storage: { voxwell_version: 'school' } });
    signIn(window);
    window.initVersionSelector();
    assert.equal(evalIn(window, 'state.currentView'), 'home');
    assert.equal(window.document.getElementById('version-badge').textContent, '🎓 College Edition');
    assert.ok(window.document.getElementById('feature-cards').classList.contains('version-college'));
    window.selectVersion('school');
    assert.equal(evalIn(window, 'state.appVersion'), 'college');
    assert.equal(window.localStorage.getItem('voxwell_version'), 'college');
  });

  test('with no edition known the learner is asked, and the choice is kept', async () => {
    const window = await boot();
    const doc = window.document;
    assert.equal(evalIn(window, 'state.appVersion'), null);
    signIn(window);
    window.initVersionSelector();
    assert.equal(evalIn(window, 'state.currentView'), 'versionSelect');
    doc.getElementById('select-school').click();
    assert.equal(window.localStorage.getItem('voxwell_version'), 'school');
    assert.equal(evalIn(window, 'state.appVersion'), 'school');
    assert.equal(evalIn(window, 'state.currentView'), 'home');
    assert.equal(doc.getElementById('version-badge').textContent, '🏫 School Edition');
    assert.ok(doc.getElementById('version-badge').classList.contains('school-badge'));
  });

  test('a stored edition goes straight home; before sign-in the selector shows sign-in', async () => {
    const window = await boot({ storage: { voxwell_version: 'college' } });
    window.initVersionSelector();
    assert.equal(evalIn(window, 'state.currentView'), 'auth');
    signIn(window);
    window.initVersionSelector();
    assert.equal(evalIn(window, 'state.currentView'), 'home');
    assert.equal(window.document.getElementById('version-badge').textContent, '🎓 College Edition');
  });

  const homeCards = {
    school: ['goto-jam', 'goto-reading', 'goto-pronunciation', 'goto-vocabulary', 'goto-twister', 'goto-accent',
      'goto-tense', 'goto-spelling', 'goto-picturespeak', 'goto-grammar'],
    college: ['goto-reading', 'goto-pronunciation', 'goto-vocabulary', 'goto-twister', 'goto-accent',
      'goto-tense', 'goto-spelling', 'goto-picturespeak', 'goto-grammar', 'goto-mock'],
  };
  for (const [edition, expected] of Object.entries(homeCards)) {
    test(`the ${edition} home screen shows its cards in order`, async () => {
      const window = await boot();
      const doc = window.document;
      // The page's own style sheet decides which cards show.
      const style = doc.createElement('style');
      style.textContent = STYLES;
      doc.head.appendChild(style);
      signIn(window);
      window.selectVersion(edition);
      const cards = [...doc.querySelectorAll('#feature-cards .feature-card')];
      const shown = cards.filter((card) => window.getComputedStyle(card).display !== 'none').map((card) => card.id);
      assert.deepEqual(shown, expected);
      const container = doc.getElementById('feature-cards');
      assert.ok(container.classList.contains(`version-${edition}`));
      assert.ok(!container.classList.contains(`version-${edition === 'school' ? 'college' : 'school'}`));
    });
  }

  test('every home card shows its logo; registered modules get theirs from the registration', async () => {
    const window = await boot();
    const cards = [...window.document.querySelectorAll('#feature-cards .feature-card')];
    assert.equal(cards.length, 11);
    const logos = JSON.parse(evalIn(window, 'JSON.stringify(MODULE_LOGOS)'));
    for (const card of cards) {
      const logo = card.querySelector('img.card-icon-logo');
      assert.ok(logo, card.id);
      assert.match(logo.getAttribute('src'), /^assets\/logos\/[a-z-]+\.svg$/, card.id);
      if (logos[card.id]) assert.equal(card.querySelector('.card-icon'), null, card.id);
    }
    assert.deepEqual(Object.keys(logos).sort(), ['goto-accent', 'goto-grammar', 'goto-jam', 'goto-mock',
      'goto-picturespeak', 'goto-pronunciation', 'goto-reading', 'goto-spelling', 'goto-tense', 'goto-twister',
      'goto-vocabulary']);
  });
});

describe('runtime marker', () => {
  test('the body is marked when the facade exists at start', async () => {
    const window = await boot();
    assert.ok(window.document.body.classList.contains('hostapi-runtime'));
  });

  test('the body is marked when the facade announces itself later', () => {
    const window = loadUi({ scripts: SCRIPTS.filter((path) => path !== 'app/startup.js'), html: PAGE });
    window.bindRuntimeRenderingHints();
    assert.ok(!window.document.body.classList.contains('hostapi-runtime'));
    window.document.dispatchEvent(new window.Event('hostapiready'));
    assert.ok(window.document.body.classList.contains('hostapi-runtime'));
  });
});

describe('feature tables', () => {
  test('labels and dashboard lists in script order, the games after the drills', async () => {
    const window = await boot();
    assert.deepEqual(evalIn(window, 'JSON.stringify(FEATURE_LABELS)'), JSON.stringify({
      mock_interview: 'Mock Interview', jam: 'JAM', reading: 'Reading Test', pronunciation: 'Pronunciation',
      twister: 'Tongue Twister Lab', accent: 'Accent Clarity', etymology: 'Vocabulary Builder',
      tense_temple: 'Tense Temple', spelling_swamp: 'Spelling Swamp', picture_speak: 'PictureSpeak Puzzle',
      grammar_grandmaster: 'Grammar GrandMaster',
    }));
    assert.deepEqual(JSON.parse(evalIn(window, 'JSON.stringify(DASHBOARD_FEATURES_BY_EDITION)')), {
      school: ['jam', 'reading', 'pronunciation', 'twister', 'accent', 'etymology', 'tense_temple', 'spelling_swamp',
        'picture_speak', 'grammar_grandmaster'],
      college: ['mock_interview', 'reading', 'pronunciation', 'twister', 'accent', 'etymology', 'tense_temple',
        'spelling_swamp', 'picture_speak', 'grammar_grandmaster'],
    });
    assert.deepEqual(JSON.parse(evalIn(window, 'JSON.stringify(HEADER_FEATURE_VIEWS)')), ['tenseTemple', 'spellingSwamp', 'pictureSpeak']);
  });
});

describe('module registry', () => {
  // A game-like module: no mode navigation, the header shows its name.
  const REGISTRATION = `(function () {
    var section = document.createElement('section');
    section.className = 'view';
    section.id = 'quiz-view';
    section.innerHTML = '<span class="wg-feature-name">Word Quiz</span>';
    document.querySelector('.main').appendChild(section);
    var card = document.createElement('button');
    card.id = 'goto-quiz';
    document.getElementById('feature-cards').appendChild(card);
    window.__released = 0;
    window.__opened = 0;
    registerModule({
      key: 'word_quiz', label: 'Word Quiz', editions: ['college'],
      views: { quiz: { section: 'quiz-view', back: 'home', modeNav: false, headerFeature: true },
               quizEnd: { section: 'home-view', back: 'quiz' } },
      card: { id: 'goto-quiz', logo: 'Tense Temple', opens: 'quiz', onOpen: function () { window.__opened += 1; } },
      bind: function () { window.__bound = true; },
      release: function () { window.__released += 1; }
    });
  })();`;

  test('one registration fills every table, and the card, back target and release follow it', async () => {
    const window = await boot();
    // Registered after start-up, as a late script would: its card is bound by the next binding pass.
    evalIn(window, REGISTRATION);
    evalIn(window, 'bindRegisteredModules()');
    assert.equal(evalIn(window, 'FEATURE_LABELS.word_quiz'), 'Word Quiz');
    assert.deepEqual(JSON.parse(evalIn(window, 'JSON.stringify(DASHBOARD_FEATURES_BY_EDITION.college)')).at(-1), 'word_quiz');
    assert.ok(!evalIn(window, 'DASHBOARD_FEATURES_BY_EDITION.school').includes('word_quiz'));
    assert.ok(evalIn(window, 'MODE_NAV_HIDDEN_VIEWS').includes('quiz'));
    assert.ok(evalIn(window, 'HEADER_FEATURE_VIEWS').includes('quiz'));
    assert.equal(evalIn(window, 'MODE_NAV_BACK_TARGETS.quizEnd'), 'quiz');
    assert.equal(evalIn(window, 'window.__bound'), true);

    signIn(window);
    window.showView('home');
    window.document.getElementById('goto-quiz').click();
    assert.equal(evalIn(window, 'state.currentView'), 'quiz');
    assert.equal(evalIn(window, 'window.__opened'), 1);
    assert.equal(window.document.getElementById('header-feature-name').textContent, 'Word Quiz');
    assert.equal(window.document.getElementById('feature-mode-nav').hidden, true);
    assert.equal(evalIn(window, 'window.__released'), 0, 'entering releases nothing');

    window.showView('quizEnd');
    window.document.getElementById('mode-nav-back-btn').click();
    assert.equal(evalIn(window, 'state.currentView'), 'quiz');
    assert.equal(evalIn(window, 'window.__released'), 1);
  });

  test('the interview registers like any module: its card starts the camera and leaving releases it', async () => {
    const log = [];
    const window = await boot();
    evalIn(window, 'applyVersion("college")');
    Object.defineProperty(window.navigator, 'mediaDevices', {
      configurable: true,
      value: { getUserMedia: async () => { log.push('camera on'); return { getTracks: () => [{ stop: () => log.push('camera off') }] }; } },
    });
    signIn(window);
    window.showView('home');
    window.document.getElementById('goto-mock').click();
    assert.equal(evalIn(window, 'state.currentView'), 'setup');
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual(log, ['camera on']);
    window.document.getElementById('mode-nav-home-btn').click();
    assert.deepEqual(log, ['camera on', 'camera off']);
    assert.equal(evalIn(window, 'state.currentView'), 'home');
  });
});
