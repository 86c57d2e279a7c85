// The sign-in screen: its tabs, the shared message line, busy forms, the
// field checks made before any request, and the clearing of everything one
// person typed before the next person sits down at the same computer.
//
// Each kind of sign-in (e-mail accounts, institute logins, profiles on this
// computer) registers the tabs it owns; the screen works only from that
// table, so another kind is one more file that registers its tab, plus its
// markup. The runtime configuration decides which kinds are offered.

var SIGN_IN_TABS = {};
var SIGN_IN_TAB_ORDER = [];
var DEFAULT_SIGN_IN_TAB = 'login';
// Which kind of sign-in this computer used last: a classroom PC that always
// signs in institute learners opens on their tab. Not a credential.
var SIGN_IN_TAB_STORAGE_KEY = 'voxwell_sign_in_tab';
var MIN_PASSWORD_LENGTH = 6;
var EMAIL_ADDRESS_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

var FIELD_PROBLEMS = {
  emailMissing: 'Enter your email address.',
  emailShape: 'Enter a full email address, like name@example.com.',
  passwordMissing: 'Enter your password.',
  passwordShort: 'The password has at least 6 characters.',
  newPasswordShort: 'Use at least 6 characters.',
  loginIdMissing: 'Enter your Login ID or email.',
  loginIdShape: 'Enter your Login ID, or a full email address.',
  required: 'Please fill this in.'
};

// `tab`: { title, sub, form (form id), busyLabel, fields (ids of every field
// whose content belongs to the person typing), submit (the form's handler),
// bind (optional extra wiring), remembered (a sign-in from this tab makes it
// the first tab shown next time on this computer), enabled (optional: whether
// the configuration offers this kind), needsHost (it cannot work without the
// program behind the page), shown (optional: called each time it is chosen) }.
function registerSignInTab(name, tab) {
  if (!Object.prototype.hasOwnProperty.call(SIGN_IN_TABS, name)) SIGN_IN_TAB_ORDER.push(name);
  SIGN_IN_TABS[name] = tab;
}

function signInTab(name) {
  return Object.prototype.hasOwnProperty.call(SIGN_IN_TABS, name) ? SIGN_IN_TABS[name] : null;
}

// The tabs the configuration enables. A page that enables none (nothing
// configured and no program behind it) keeps every tab that can say why
// signing in cannot work, rather than an empty card.
function enabledSignInTabs() {
  var enabled = SIGN_IN_TAB_ORDER.filter(function (name) {
    var check = SIGN_IN_TABS[name].enabled;
    return typeof check !== 'function' || check();
  });
  if (enabled.length) return enabled;
  return SIGN_IN_TAB_ORDER.filter(function (name) { return !SIGN_IN_TABS[name].needsHost; });
}

// ---- fields ----

function fieldValue(id) {
  var field = byId(id);
  return field ? String(field.value || '') : '';
}

function setFieldValue(id, value) {
  var field = byId(id);
  if (field) field.value = value;
}

function fillLoginEmailIfEmpty(email) {
  if (!fieldValue('login-email').trim()) setFieldValue('login-email', email || '');
}

function isEmailAddress(text) {
  return EMAIL_ADDRESS_PATTERN.test(String(text == null ? '' : text));
}

// ---- the checks made before any request ----

function emailFieldProblem(value) {
  var text = String(value).trim();
  if (!text) return FIELD_PROBLEMS.emailMissing;
  return isEmailAddress(text) ? '' : FIELD_PROBLEMS.emailShape;
}

function passwordFieldProblem(value) {
  if (!value) return FIELD_PROBLEMS.passwordMissing;
  return value.length < MIN_PASSWORD_LENGTH ? FIELD_PROBLEMS.passwordShort : '';
}

function newPasswordFieldProblem(value) {
  if (!value) return FIELD_PROBLEMS.passwordMissing;
  return value.length < MIN_PASSWORD_LENGTH ? FIELD_PROBLEMS.newPasswordShort : '';
}

// A Login ID is anything the institute issued; only something that looks
// like an e-mail address is held to an address's shape.
function loginIdFieldProblem(value) {
  var text = String(value).trim();
  if (!text) return FIELD_PROBLEMS.loginIdMissing;
  return text.indexOf('@') === -1 || isEmailAddress(text) ? '' : FIELD_PROBLEMS.loginIdShape;
}

function filledFieldProblem(value) {
  return String(value).trim() ? '' : FIELD_PROBLEMS.required;
}

function fieldProblemNote(field, create) {
  var id = field.id + '-problem';
  var note = byId(id);
  if (note || !create) return note;
  note = document.createElement('span');
  note.className = 'auth-field-problem';
  note.id = id;
  field.insertAdjacentElement('afterend', note);
  return note;
}

function showFieldProblem(id, text) {
  var field = byId(id);
  if (!field) return;
  var note = fieldProblemNote(field, Boolean(text));
  if (note) {
    note.textContent = text || '';
    note.hidden = !text;
  }
  if (text) {
    field.setAttribute('aria-invalid', 'true');
    field.setAttribute('aria-describedby', note.id);
  } else {
    field.removeAttribute('aria-invalid');
    field.removeAttribute('aria-describedby');
  }
}

// `checks`: [{ id, problem(value) }]. Every problem is shown beside its
// field and the first such field takes the focus; answers whether all passed.
function checkSignInFields(checks) {
  var first = '';
  checks.forEach(function (check) {
    var problem = check.problem(fieldValue(check.id));
    showFieldProblem(check.id, problem);
    if (problem && !first) first = check.id;
  });
  var field = first ? byId(first) : null;
  if (field && typeof field.focus === 'function') field.focus();
  return !first;
}

// ---- message line, tabs, busy forms ----

function setAuthMessage(text, isError) {
  var line = byId('auth-message');
  if (!line) return;
  var message = String(text == null ? '' : text);
  line.textContent = message;
  line.classList.toggle('error', Boolean(message) && Boolean(isError));
  line.classList.toggle('success', Boolean(message) && !isError);
  line.hidden = !message;
}

function setAuthTab(tab) {
  var enabled = enabledSignInTabs();
  var fallback = enabled.indexOf(DEFAULT_SIGN_IN_TAB) !== -1 ? DEFAULT_SIGN_IN_TAB : enabled[0];
  var chosen = enabled.indexOf(tab) !== -1 ? tab : fallback;
  SIGN_IN_TAB_ORDER.forEach(function (name) {
    var button = byId('auth-tab-' + name);
    var selected = name === chosen;
    if (button) {
      button.hidden = enabled.indexOf(name) === -1;
      button.classList.toggle('active', selected);
      button.setAttribute('aria-selected', selected ? 'true' : 'false');
      button.tabIndex = selected ? 0 : -1;
    }
    setElementHidden(byId('auth-panel-' + name), !selected);
  });
  var copy = signInTab(chosen) || {};
  setText('auth-card-title', copy.title || '');
  setText('auth-card-sub', copy.sub || '');
  state.authTab = chosen;
  if (typeof copy.shown === 'function') copy.shown();
}

function formSubmitButton(tab) {
  var entry = signInTab(tab);
  var form = entry ? byId(entry.form) : null;
  return form ? form.querySelector('button[type="submit"]') : null;
}

function setAuthSubmitBusy(busy, tab) {
  var button = formSubmitButton(tab);
  if (document.body) document.body.classList.toggle('auth-submitting', Boolean(busy));
  state.authBusyForm = busy ? tab : '';
  if (!button) return;
  if (busy) {
    if (!button.dataset.idleLabel) button.dataset.idleLabel = button.textContent;
    button.textContent = (signInTab(tab) || {}).busyLabel || 'Signing in...';
  } else if (button.dataset.idleLabel) {
    button.textContent = button.dataset.idleLabel;
    delete button.dataset.idleLabel;
  }
  button.disabled = Boolean(busy);
  button.setAttribute('aria-busy', busy ? 'true' : 'false');
}

function releaseAuthForms() {
  SIGN_IN_TAB_ORDER.forEach(function (tab) { setAuthSubmitBusy(false, tab); });
}

// ---- the next person at this computer ----

// Every field of every tab is emptied and every note and message goes:
// nothing one learner typed is left for whoever signs in next.
function clearSignInForms() {
  SIGN_IN_TAB_ORDER.forEach(function (name) {
    (SIGN_IN_TABS[name].fields || []).forEach(function (id) {
      setFieldValue(id, '');
      showFieldProblem(id, '');
    });
  });
  setAuthMessage('', false);
}

function rememberSignInTab(tab) {
  var entry = signInTab(tab);
  if (entry && entry.remembered) storeValue(SIGN_IN_TAB_STORAGE_KEY, tab);
}

function rememberedSignInTab() {
  var stored = String(readStoredValue(SIGN_IN_TAB_STORAGE_KEY) || '');
  var entry = signInTab(stored);
  return entry && entry.remembered ? stored : DEFAULT_SIGN_IN_TAB;
}

// ---- wiring ----

// Arrow keys move between the tabs, as in any tab list.
function moveAuthTabFocus(event) {
  var step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
  if (!step) return;
  var tabs = enabledSignInTabs();
  var index = tabs.indexOf(state.authTab || DEFAULT_SIGN_IN_TAB);
  var next = tabs[(index + step + tabs.length) % tabs.length];
  setAuthTab(next);
  var button = byId('auth-tab-' + next);
  if (button) button.focus();
  event.preventDefault();
}

function bindSignInTab(name) {
  var tab = SIGN_IN_TABS[name];
  bindOnce(byId('auth-tab-' + name), 'click', function () {
    setAuthTab(name);
    setAuthMessage('', false);
  });
  bindOnce(byId(tab.form), 'submit', tab.submit);
  // A note about a field goes as soon as the learner changes that field.
  (tab.fields || []).forEach(function (id) {
    bindOnce(byId(id), 'input', function () { showFieldProblem(id, ''); });
  });
  if (typeof tab.bind === 'function') tab.bind();
}

function bindAuthForms() {
  SIGN_IN_TAB_ORDER.forEach(bindSignInTab);
  bindOnce(byId('auth-tabs'), 'keydown', moveAuthTabFocus);
}
