// The console's account cards: Profile (photo kept on this device, display
// name saved on the account gateway), Change password and Contact support.
// Gateway calls go through postAuthRequest; a build without the gateway
// client reports each form's own failure text instead of hanging.

var AVATAR_MAX_SIDE = 320;
var AVATAR_JPEG_QUALITY = 0.85;
var PROFILE_NAME_MAX = 60;
var SUPPORT_MESSAGE_MAX = 2000;
var SUPPORT_MESSAGE_MIN = 5;
var NEW_PASSWORD_MIN = 6;

var SUPPORT_ISSUE_TYPES = [
  { value: 'suggestion', label: 'Suggestion' },
  { value: 'score', label: 'Score / progress issue' },
  { value: 'bug', label: 'Bug report' }
];

// ---- the photo on this device ----

function avatarStorageKey() {
  return avatarStorageKeyFor(stateUserRecord());
}

function loadStoredAvatar() {
  var stored = readStoredValue(avatarStorageKey());
  return typeof stored === 'string' && stored.indexOf('data:image/') === 0 ? stored : '';
}

function saveStoredAvatar(dataUrl) {
  window.localStorage.setItem(avatarStorageKey(), dataUrl);
}

function removeStoredAvatar() {
  try {
    window.localStorage.removeItem(avatarStorageKey());
  } catch (error) {
    console.warn('Could not remove the stored photo:', error);
  }
}

function readImageScaled(file, maxSide) {
  return new Promise(function (resolve, reject) {
    var address;
    try {
      address = URL.createObjectURL(file);
    } catch (error) {
      reject(new Error('That file is not a valid image.'));
      return;
    }
    var image = new Image();
    image.onload = function () {
      URL.revokeObjectURL(address);
      try {
        var size = scaledImageSize(image.naturalWidth || image.width, image.naturalHeight || image.height, maxSide);
        var canvas = document.createElement('canvas');
        canvas.width = size.width;
        canvas.height = size.height;
        var context = canvas.getContext('2d');
        // JPEG has no transparency: clear areas of a PNG would otherwise turn black.
        context.fillStyle = '#ffffff';
        context.fillRect(0, 0, size.width, size.height);
        context.drawImage(image, 0, 0, size.width, size.height);
        resolve(canvas.toDataURL('image/jpeg', AVATAR_JPEG_QUALITY));
      } catch (error) {
        reject(error);
      }
    };
    image.onerror = function () {
      URL.revokeObjectURL(address);
      reject(new Error('That file is not a valid image.'));
    };
    image.src = address;
  });
}

// ---- shared form plumbing ----

function setFormStatus(id, text, isError) {
  var line = byId(id);
  if (!line) return;
  line.textContent = text;
  line.classList.toggle('is-error', Boolean(isError));
  line.classList.toggle('is-ok', Boolean(text) && !isError);
}

function learnerLoginId() {
  var learner = stateUserRecord();
  return learner && learner.login_uid ? String(learner.login_uid) : '';
}

function learnerEmail() {
  var learner = stateUserRecord();
  return learner && learner.email ? String(learner.email) : '';
}

function isInstituteLearner() {
  return Boolean(stateUserRecord() && state.authMode === 'uid');
}

function gatewayRequest(request) {
  if (typeof postAuthRequest !== 'function') {
    console.error('Account gateway client is not loaded; ' + request.action + ' was not sent.');
    return Promise.reject(new Error(''));
  }
  return postAuthRequest(request);
}

// Only the account gateway's own messages are shown; any other error's text
// (the identity service's, the platform's) goes to the log, not the learner.
function failureText(error, fallback) {
  return learnerFacingFailure(error, fallback);
}

function successText(response, fallback) {
  return response && typeof response.message === 'string' && response.message.trim() ? response.message.trim() : fallback;
}

// ---- cards ----

function dashCard(id, title, intro, bodyMarkup) {
  var card = document.createElement('div');
  card.className = 'db-card db-form-card';
  card.id = id;
  card.innerHTML = '<div class="db-card-head"><h2 class="db-card-title">' + escapeHtml(title) + '</h2></div>' +
    (intro ? '<p class="db-card-intro">' + escapeHtml(intro) + '</p>' : '') + bodyMarkup;
  return card;
}

function buildProfileCard() {
  return dashCard('profile-card', 'Profile', '',
    '<div class="db-profile">' +
    '<div class="dash-avatar dash-avatar-lg" id="profile-avatar" aria-hidden="true">' +
    '<span class="dash-avatar-initials">U</span><img class="dash-avatar-photo" alt="" hidden></div>' +
    '<div class="db-profile-photo-actions">' +
    '<button type="button" class="btn btn-secondary" id="profile-photo-btn">Upload photo</button>' +
    '<input type="file" id="profile-photo-input" accept="image/png,image/jpeg,image/webp" hidden>' +
    '<button type="button" class="btn btn-ghost" id="profile-photo-remove">Remove photo</button>' +
    '<p class="db-hint">PNG, JPEG or WEBP. Kept only on this device.</p></div></div>' +
    '<form class="db-form" id="profile-form" novalidate>' +
    '<label class="db-field"><span class="db-field-label">Display name</span>' +
    '<input type="text" id="profile-name-input" maxlength="' + PROFILE_NAME_MAX + '" placeholder="Your name" autocomplete="name"></label>' +
    '<div class="db-form-actions"><button type="submit" class="btn btn-primary" id="profile-save-btn">Save changes</button>' +
    '<p class="db-status" id="profile-status" role="status" aria-live="polite"></p></div></form>');
}

function buildPasswordCard() {
  return dashCard('password-card', 'Change password', '',
    '<form class="db-form" id="pw-uid-block" novalidate>' +
    '<p class="db-card-intro">Update your institute login password.</p>' +
    '<label class="db-field"><span class="db-field-label">Current password</span>' +
    '<input type="password" id="pw-current" autocomplete="current-password"></label>' +
    '<label class="db-field"><span class="db-field-label">New password</span>' +
    '<input type="password" id="pw-new" autocomplete="new-password" minlength="' + NEW_PASSWORD_MIN + '"></label>' +
    '<div class="db-form-actions"><button type="submit" class="btn btn-primary" id="pw-update-btn">Update password</button></div></form>' +
    '<div class="db-form" id="pw-email-block">' +
    '<p class="db-card-intro">We\'ll email you a secure password-reset link (verified via Firebase).</p>' +
    '<div class="db-form-actions"><button type="button" class="btn btn-primary" id="pw-reset-btn">Send reset email</button></div></div>' +
    '<p class="db-status" id="pw-status" role="status" aria-live="polite"></p>');
}

function buildSupportCard() {
  var options = SUPPORT_ISSUE_TYPES.map(function (type) {
    return '<option value="' + escapeHtmlAttr(type.value) + '">' + escapeHtml(type.label) + '</option>';
  }).join('');
  return dashCard('support-card', 'Contact support', 'Your name and email are filled in automatically.',
    '<form class="db-form" id="support-form" novalidate><div class="db-field-row">' +
    '<label class="db-field"><span class="db-field-label">Name</span><input type="text" id="support-name" disabled></label>' +
    '<label class="db-field"><span class="db-field-label">Email / Login ID</span><input type="text" id="support-login" disabled></label>' +
    '</div><label class="db-field"><span class="db-field-label">Issue type</span><select id="support-type">' + options + '</select></label>' +
    '<label class="db-field"><span class="db-field-label">Description</span>' +
    '<textarea id="support-message" rows="5" maxlength="' + SUPPORT_MESSAGE_MAX + '" placeholder="What happened?"></textarea></label>' +
    '<div class="db-form-actions"><button type="submit" class="btn btn-primary" id="support-submit-btn">Submit ticket</button>' +
    '<p class="db-status" id="help-status" role="status" aria-live="polite"></p></div></form>');
}

var SIGN_IN_METHOD_LABELS = { uid: 'Institute login', email: 'Email and password' };

function buildSignInDetailsCard() {
  return dashCard('sign-in-details-card', 'Signed in as', '',
    '<dl class="db-details">' +
    '<div class="db-detail"><dt>Email</dt><dd id="account-email"></dd></div>' +
    '<div class="db-detail" id="account-login-id-row"><dt>Login ID</dt><dd id="account-login-id"></dd></div>' +
    '<div class="db-detail"><dt>Signed in with</dt><dd id="account-method"></dd></div>' +
    '</dl>');
}

function syncSignInDetails() {
  var institute = isInstituteLearner();
  setText('account-email', learnerEmail() || 'No email linked');
  setText('account-login-id', learnerLoginId());
  setElementHidden(byId('account-login-id-row'), !learnerLoginId());
  setText('account-method', SIGN_IN_METHOD_LABELS[institute ? 'uid' : 'email']);
}

function syncPasswordCardMode() {
  var institute = isInstituteLearner();
  setElementHidden(byId('pw-uid-block'), !institute);
  setElementHidden(byId('pw-email-block'), institute);
}

function createDashboardAccountCards(sections) {
  if (sections.profile) sections.profile.appendChild(buildProfileCard());
  if (sections.creds) {
    sections.creds.insertBefore(buildPasswordCard(), sections.creds.firstChild);
    sections.creds.insertBefore(buildSignInDetailsCard(), sections.creds.firstChild);
  }
  if (sections.help) sections.help.insertBefore(buildSupportCard(), sections.help.firstChild);
  bindProfileCard();
  bindPasswordCard();
  bindSupportCard();
  syncPasswordCardMode();
  syncSignInDetails();
}

// Whatever one learner typed or was told stays with them: the next learner
// on this device starts with clean forms.
function resetDashboardAccountForms() {
  ['pw-current', 'pw-new', 'support-message'].forEach(function (id) {
    var field = byId(id);
    if (field) field.value = '';
  });
  ['profile-status', 'pw-status', 'help-status', 'sync-status'].forEach(function (id) { setFormStatus(id, '', false); });
}

// ---- profile ----

function refreshIdentityEverywhere() {
  syncDashIdentity();
  callIfDefined('updateIdentityUI');
}

async function choosePhoto(input) {
  var file = input.files && input.files[0];
  // Cleared at once so picking the same file again still fires a change.
  input.value = '';
  if (!file) return;
  var dataUrl;
  try {
    dataUrl = await readImageScaled(file, AVATAR_MAX_SIDE);
  } catch (error) {
    console.warn('Photo could not be read:', error);
    setFormStatus('profile-status', 'That file is not a valid image.', true);
    return;
  }
  try {
    saveStoredAvatar(dataUrl);
  } catch (error) {
    console.warn('Photo could not be stored:', error);
    setFormStatus('profile-status', 'Could not save the photo on this device.', true);
    return;
  }
  setFormStatus('profile-status', 'Photo saved on this device ✓', false);
  refreshIdentityEverywhere();
}

function removePhoto() {
  removeStoredAvatar();
  setFormStatus('profile-status', 'Photo removed.', false);
  refreshIdentityEverywhere();
}

function mergeLearnerRecord(update) {
  var learner = stateUserRecord();
  if (!learner || !isJsonRecord(update)) return;
  Object.keys(update).forEach(function (field) {
    if (field !== 'avatar_local' && update[field] !== undefined && update[field] !== null) learner[field] = update[field];
  });
}

async function saveProfileName() {
  var field = byId('profile-name-input');
  var name = field ? field.value.trim().slice(0, PROFILE_NAME_MAX) : '';
  setFormStatus('profile-status', 'Saving…', false);
  try {
    var response = await gatewayRequest({ action: 'update_profile', uid: learnerLoginId(), email: learnerEmail(), name: name });
    mergeLearnerRecord(response && response.user);
    setFormStatus('profile-status', 'Saved ✓', false);
    refreshIdentityEverywhere();
  } catch (error) {
    console.warn('Profile save failed:', error);
    setFormStatus('profile-status', failureText(error, 'Could not save your profile.'), true);
  }
}

function bindProfileCard() {
  var input = byId('profile-photo-input');
  bindOnce(byId('profile-photo-btn'), 'click', function () { if (input) input.click(); });
  bindOnce(input, 'change', function () { choosePhoto(input); });
  bindOnce(byId('profile-photo-remove'), 'click', removePhoto);
  bindOnce(byId('profile-form'), 'submit', function (event) {
    event.preventDefault();
    runBusy(byId('profile-save-btn'), saveProfileName);
  });
}

// ---- password ----

async function changeInstitutePassword() {
  var current = byId('pw-current');
  var fresh = byId('pw-new');
  var newPassword = fresh ? fresh.value : '';
  if (newPassword.length < NEW_PASSWORD_MIN) {
    setFormStatus('pw-status', 'New password must be at least 6 characters.', true);
    return;
  }
  setFormStatus('pw-status', 'Updating…', false);
  try {
    var response = await gatewayRequest({
      action: 'change_password',
      uid: learnerLoginId(),
      old_password: current ? current.value : '',
      new_password: newPassword
    });
    setFormStatus('pw-status', successText(response, 'Password updated ✓'), false);
    if (current) current.value = '';
    if (fresh) fresh.value = '';
  } catch (error) {
    console.warn('Password change failed:', error);
    setFormStatus('pw-status', failureText(error, 'Could not update password.'), true);
  }
}

// The learner's own identity-service session, opened by the sign-in scripts.
function passwordResetService() {
  var auth = typeof identityAuth === 'object' ? identityAuth : null;
  return auth && typeof auth.sendPasswordResetEmail === 'function' ? auth : null;
}

async function sendPasswordResetEmail() {
  var email = learnerEmail();
  if (!email) {
    setFormStatus('pw-status', 'No email is linked to this account.', true);
    return;
  }
  var service = passwordResetService();
  if (!service) {
    setFormStatus('pw-status', 'Password reset is unavailable right now.', true);
    return;
  }
  setFormStatus('pw-status', 'Sending…', false);
  try {
    await service.sendPasswordResetEmail(email);
    setFormStatus('pw-status', 'Reset email sent. Check your inbox/spam.', false);
  } catch (error) {
    console.warn('Password reset e-mail failed:', error);
    setFormStatus('pw-status', failureText(error, 'Could not send reset email.'), true);
  }
}

function bindPasswordCard() {
  bindOnce(byId('pw-uid-block'), 'submit', function (event) {
    event.preventDefault();
    runBusy(byId('pw-update-btn'), changeInstitutePassword);
  });
  bindOnce(byId('pw-reset-btn'), 'click', function () {
    runBusy(byId('pw-reset-btn'), sendPasswordResetEmail);
  });
}

// ---- support ----

async function submitSupportTicket() {
  var field = byId('support-message');
  var type = byId('support-type');
  var message = field ? field.value.trim() : '';
  if (message.length < SUPPORT_MESSAGE_MIN) {
    setFormStatus('help-status', 'Please describe the issue (min 5 characters).', true);
    return;
  }
  setFormStatus('help-status', 'Submitting…', false);
  try {
    var response = await gatewayRequest({
      action: 'submit_support',
      uid: learnerLoginId(),
      email: learnerEmail(),
      type: type ? type.value : SUPPORT_ISSUE_TYPES[0].value,
      message: message.slice(0, SUPPORT_MESSAGE_MAX)
    });
    setFormStatus('help-status', successText(response, 'Ticket submitted ✓'), false);
    if (field) field.value = '';
  } catch (error) {
    console.warn('Support ticket failed:', error);
    setFormStatus('help-status', failureText(error, 'Could not submit your ticket.'), true);
  }
}

function bindSupportCard() {
  bindOnce(byId('support-form'), 'submit', function (event) {
    event.preventDefault();
    runBusy(byId('support-submit-btn'), submitSupportTicket);
  });
}
