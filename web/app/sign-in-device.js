// Profiles on this computer, offered when no identity service and no account
// gateway is configured. Each profile is an institute login kept by the
// account gateway inside the program, so once signed in a learner is treated
// exactly as an institute learner is: progress saved and merged, the profile
// and the password on the dashboard, the level locks.

var DEVICE_TEXTS = {
  loading: 'Looking for profiles on this computer...',
  listFailed: 'Could not read the profiles on this computer. Please retry.',
  nameMissing: 'Enter a name for the new profile.',
  passwordShort: 'A password, if you set one, has at least 6 characters.',
  creating: 'Creating your profile...',
  signingIn: 'Signing in...',
  welcome: 'Welcome! Your progress is kept on this computer.',
  rejected: 'That password does not match this profile. Please try again.',
  failed: 'Could not sign in. Please try again.',
  lockedHint: 'Has a password'
};

// The profile whose password is being asked for, if any.
var devicePasswordProfile = null;

function optionalPasswordProblem(value) {
  return value && value.length < MIN_PASSWORD_LENGTH ? DEVICE_TEXTS.passwordShort : '';
}

function deviceProfileNameProblem(value) {
  return String(value).trim() ? '' : DEVICE_TEXTS.nameMissing;
}

var DEVICE_PROFILE_CHECKS = [
  { id: 'device-profile-name', problem: deviceProfileNameProblem },
  { id: 'device-profile-password', problem: optionalPasswordProblem }
];

function deviceProfileButton(profile) {
  var button = document.createElement('button');
  button.type = 'button';
  button.className = 'device-profile';
  var name = document.createElement('span');
  name.className = 'device-profile-name';
  name.textContent = profile.name || profile.login_uid;
  var detail = document.createElement('span');
  detail.className = 'device-profile-detail';
  detail.textContent = profile.login_uid + (profile.has_password ? ' · ' + DEVICE_TEXTS.lockedHint : '');
  button.appendChild(name);
  button.appendChild(detail);
  button.addEventListener('click', function () { chooseDeviceProfile(profile); });
  return button;
}

function showDeviceProfiles(profiles) {
  var list = byId('device-profile-list');
  if (!list) return;
  list.textContent = '';
  profiles.forEach(function (profile) {
    var item = document.createElement('li');
    item.appendChild(deviceProfileButton(profile));
    list.appendChild(item);
  });
  setElementHidden(byId('device-profiles-empty'), profiles.length > 0);
  setElementHidden(byId('device-profiles-heading'), profiles.length === 0);
}

function showDevicePasswordForm(profile) {
  devicePasswordProfile = profile;
  setText('device-signin-name', profile ? 'Password for ' + (profile.name || profile.login_uid) : '');
  setFieldValue('device-signin-password', '');
  showFieldProblem('device-signin-password', '');
  setElementHidden(byId('device-signin-form'), !profile);
  setElementHidden(byId('device-profile-list'), Boolean(profile));
  var field = byId('device-signin-password');
  if (profile && field && typeof field.focus === 'function') field.focus();
}

async function loadDeviceProfiles() {
  showDevicePasswordForm(null);
  try {
    var response = await postAuthRequest({ action: 'list_device_profiles' }, { noIdentityToken: true });
    showDeviceProfiles(Array.isArray(response.profiles) ? response.profiles : []);
  } catch (error) {
    console.error('Could not list the profiles on this computer:', error);
    setAuthMessage(DEVICE_TEXTS.listFailed, true);
  }
}

async function signInDeviceProfile(loginId, password, form) {
  setAuthSubmitBusy(true, form);
  setAuthMessage(DEVICE_TEXTS.signingIn, false);
  state.instituteSignInInProgress = true;
  try {
    await signOutIdentityUser();
    // A profile made without a password is signed in with the one the program keeps.
    var response = await postAuthRequest({ action: 'login_by_uid', uid: loginId, password: password || '' },
      { noIdentityToken: true });
    var profile = isJsonRecord(response.user) ? response.user : {};
    setInstituteSessionToken(response.session_token);
    state.authMode = 'uid';
    state.user = instituteLearner(profile, profileText(profile, 'login_uid', loginId).toUpperCase());
    state.authReady = true;
    devicePasswordProfile = null;
    completeSignIn(response, DEVICE_TEXTS.welcome, 'device');
    return true;
  } catch (error) {
    console.error('Profile sign-in failed:', error);
    undoInstituteSession();
    setAuthMessage(error && error.status === 401 ? DEVICE_TEXTS.rejected : learnerFacingFailure(error, DEVICE_TEXTS.failed), true);
    return false;
  } finally {
    state.instituteSignInInProgress = false;
    setAuthSubmitBusy(false, form);
  }
}

function chooseDeviceProfile(profile) {
  setAuthMessage('', false);
  if (state.authBusyForm) return Promise.resolve(false);
  if (profile.has_password) {
    showDevicePasswordForm(profile);
    return Promise.resolve(false);
  }
  return signInDeviceProfile(profile.login_uid, '', 'device');
}

function handleDevicePasswordSignIn(event) {
  if (event) event.preventDefault();
  setAuthMessage('', false);
  if (!devicePasswordProfile) return Promise.resolve(false);
  if (!checkSignInFields([{ id: 'device-signin-password', problem: passwordFieldProblem }])) return Promise.resolve(false);
  return signInDeviceProfile(devicePasswordProfile.login_uid, fieldValue('device-signin-password'), 'device');
}

// A new profile is signed in at once: making one is how a learner starts.
async function handleDeviceProfileCreate(event) {
  if (event) event.preventDefault();
  setAuthMessage('', false);
  if (!checkSignInFields(DEVICE_PROFILE_CHECKS)) return false;
  var name = fieldValue('device-profile-name').trim();
  var password = fieldValue('device-profile-password');
  setAuthSubmitBusy(true, 'device');
  setAuthMessage(DEVICE_TEXTS.creating, false);
  var created;
  try {
    var response = await postAuthRequest({ action: 'create_device_profile', name: name, password: password },
      { noIdentityToken: true });
    created = isJsonRecord(response.profile) ? response.profile : null;
    if (!created || !created.login_uid) throw gatewayError(DEVICE_TEXTS.failed, 200, response);
  } catch (error) {
    console.error('Could not create the profile:', error);
    setAuthMessage(learnerFacingFailure(error, DEVICE_TEXTS.failed), true);
    setAuthSubmitBusy(false, 'device');
    return false;
  }
  setAuthSubmitBusy(false, 'device');
  return signInDeviceProfile(created.login_uid, password, 'device');
}

registerSignInTab('device', {
  title: 'Profiles on This Computer',
  sub: 'Pick your profile, or make a new one. Your progress stays on this computer.',
  form: 'device-profile-form',
  busyLabel: 'Please wait...',
  fields: ['device-profile-name', 'device-profile-password', 'device-signin-password'],
  remembered: true,
  needsHost: true,
  enabled: function () { return deviceAccountsEnabled; },
  submit: handleDeviceProfileCreate,
  shown: loadDeviceProfiles,
  bind: function () {
    bindOnce(byId('device-signin-form'), 'submit', handleDevicePasswordSignIn);
    bindOnce(byId('device-signin-cancel'), 'click', function () {
      setAuthMessage('', false);
      showDevicePasswordForm(null);
    });
  }
});
