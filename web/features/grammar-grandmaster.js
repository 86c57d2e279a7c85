// Grammar GrandMaster: a locked journey through four grammar sections, each
// topic a short lesson (English, with Hindi help on request) and a practice
// over all its questions, each section closed by a final test whose pass
// opens the next. This file holds the game's state, its top bar, the
// language switch, the back button and the registration with the shell; the
// journey, the screens and the question screen live beside it.

var gmState = {
  prog: null,
  lang: 'en',
  // What is on screen: { name: 'dashboard' | 'section' | 'lesson' | 'question'
  // | 'practiceResult' | 'testResult', sid, tid }.
  screen: { name: 'dashboard' },
  // The practice or test in play, or null.
  active: null
};

var GM_VIEW = 'grammar';
var GM_SECTION_ID = 'grammar-view';

// ---- page skeleton and top bar ----

function gmNode(tag, className, text) {
  var node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function gmButton(className, text, onClick) {
  var button = gmNode('button', className, text);
  button.type = 'button';
  if (onClick) button.addEventListener('click', onClick);
  return button;
}

function buildGrammarSkeleton() {
  var view = byId(GM_SECTION_ID);
  if (!view || byId('gm-body')) return;
  var bar = gmNode('div', 'wg-topbar gm-topbar');
  var back = gmButton('wg-back', '←', grammarBack);
  back.id = 'gm-back';
  back.setAttribute('aria-label', 'Back');
  var brand = gmNode('div', 'wg-brand gm-brand');
  var icon = gmNode('span', 'wg-icon gm-icon', '🏆');
  icon.setAttribute('aria-hidden', 'true');
  var titles = gmNode('div', 'wg-brand-text gm-titles');
  var title = gmNode('h1', 'wg-title gm-title');
  title.id = 'gm-title';
  title.tabIndex = -1;
  var subtitle = gmNode('p', 'wg-subtitle gm-subtitle');
  subtitle.id = 'gm-subtitle';
  titles.append(title, subtitle);
  brand.append(icon, titles);
  var langs = gmNode('div', 'gm-lang');
  langs.setAttribute('role', 'group');
  langs.setAttribute('aria-label', 'Help language');
  langs.append(gmLangButton('en', 'English'), gmLangButton('hi', 'हिंदी'));
  var chip = gmNode('div', 'wg-score-chip gm-score-chip');
  chip.title = 'Score this session';
  var star = gmNode('span', 'gm-score-star', '★');
  star.setAttribute('aria-hidden', 'true');
  var score = gmNode('span', 'gm-score-val', '0');
  score.id = 'gm-score-val';
  chip.append(star, score);
  var avatar = gmNode('span', 'wg-avatar gm-avatar');
  avatar.id = 'gm-avatar';
  avatar.setAttribute('aria-hidden', 'true');
  bar.append(back, brand, langs, chip, avatar);
  var body = gmNode('div', 'gm-body');
  body.id = 'gm-body';
  var page = gmNode('div', 'gm-page');
  page.append(bar, body);
  view.replaceChildren(page);
}

function gmLangButton(lang, label) {
  var button = gmButton('wg-btn gm-lang-btn', label, function () { setLang(lang); });
  button.id = 'gm-lang-' + lang;
  button.lang = lang;
  return button;
}

function gmPaintTopbar(title, subtitle) {
  var heading = byId('gm-title');
  if (heading) heading.textContent = title;
  var sub = byId('gm-subtitle');
  if (sub) sub.textContent = subtitle;
}

function gmPaintScore(score) {
  var value = byId('gm-score-val');
  if (value) value.textContent = String(score);
}

function gmPaintLangButtons() {
  ['en', 'hi'].forEach(function (lang) {
    var button = byId('gm-lang-' + lang);
    if (!button) return;
    button.classList.toggle('active', gmState.lang === lang);
    button.setAttribute('aria-pressed', String(gmState.lang === lang));
  });
}

function gmPaintAvatar() {
  var avatar = byId('gm-avatar');
  if (avatar) avatar.textContent = WordGames.userInitials(WordGames.userName());
}

// A fresh, empty body for the next screen; focus goes to the title so that
// keyboard and screen-reader users start at the top of the new screen.
function grammarScreen(screen, title, subtitle, keepFocus) {
  gmState.screen = screen;
  gmPaintTopbar(title, subtitle);
  var body = byId('gm-body');
  if (body) body.replaceChildren();
  if (!keepFocus) {
    var heading = byId('gm-title');
    if (heading && typeof heading.focus === 'function') heading.focus();
  }
  return body || gmNode('div');
}

// ---- navigation ----

// The shell builds its view table during start-up, possibly after this script
// registered, so the view is declared again before every navigation.
function grammarGo(viewName) {
  try {
    declareModuleView(GM_VIEW, GRAMMAR_VIEW_DEFINITION);
  } catch (error) {
    console.error('[grammar] view registration failed', error);
  }
  showView(viewName);
}

function openGrammar() {
  buildGrammarSkeleton();
  gmState.prog = loadProg();
  gmState.lang = gmState.prog.lang;
  gmPaintLangButtons();
  gmPaintAvatar();
  grammarGo(GM_VIEW);
  showDashboard();
}

function grammarBack() {
  var screen = gmState.screen;
  if (screen.name === 'dashboard') {
    grammarGo('home');
  } else if (screen.name === 'section') {
    showDashboard();
  } else {
    showSection(screen.sid);
  }
}

// The screens whose text depends on the help language are drawn again in it;
// a question keeps its answer through the redraw.
function setLang(lang) {
  gmState.lang = lang === 'hi' ? 'hi' : 'en';
  gmPaintLangButtons();
  if (gmState.prog) saveProg(gmState.prog);
  var screen = gmState.screen;
  if (screen.name === 'dashboard') showDashboard(true);
  else if (screen.name === 'section') showSection(screen.sid, true);
  else if (screen.name === 'lesson') showLesson(screen.sid, screen.tid, true);
  else if (screen.name === 'question') showQuestion(true);
}

// ---- registration ----

var GRAMMAR_VIEW_DEFINITION = { section: GM_SECTION_ID, back: 'home', modeNav: false };

try {
  registerModule({
    key: GM_FEATURE_KEY,
    label: 'Grammar GrandMaster',
    editions: ['school', 'college'],
    views: { grammar: GRAMMAR_VIEW_DEFINITION },
    card: { id: 'goto-grammar', logo: 'Grammar Grand Master', opens: GM_VIEW, onOpen: openGrammar }
  });
} catch (error) {
  console.error('[grammar] register failed', error);
}
