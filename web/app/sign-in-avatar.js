// The header's round profile button: the signed-in learner's initials, or
// their photo once it has loaded; it opens the dashboard.

function learnerDisplayName(learner) {
  return (learner.name || learner.email || '').trim() || 'Learner';
}

function learnerInitials(displayName) {
  var words = displayName.split(/\s+/).filter(Boolean).slice(0, 2);
  var initials = words.map(function (word) { return word.charAt(0); }).join('').toUpperCase();
  return initials || 'U';
}

// The photo is kept on this device only, under the learner's login key.
function avatarStorageKeyFor(learner) {
  var id = learner && (learner.email || learner.login_uid);
  return 'voxwell_avatar_' + String(id || 'anon').trim().toLowerCase();
}

function learnerPhotoSource(learner) {
  if (learner.avatar_local) return learner.avatar_local;
  return readStoredValue(avatarStorageKeyFor(learner)) || '';
}

function updateIdentityUI() {
  var button = byId('header-avatar');
  if (!button) return;
  var learner = isLearnerSignedIn() ? state.user : null;
  button.classList.remove('has-pic');
  button.style.backgroundImage = '';
  if (!learner) {
    button.hidden = true;
    return;
  }
  var name = learnerDisplayName(learner);
  var initials = byId('header-avatar-initials');
  if (initials) initials.textContent = learnerInitials(name);
  button.title = name + ' · Open dashboard';
  button.setAttribute('aria-label', name + ': open dashboard');
  button.hidden = false;
  var source = learnerPhotoSource(learner);
  if (!source) return;
  // The photo replaces the initials only once it has loaded.
  var photo = new Image();
  photo.onload = function () {
    if (state.user !== learner) return;
    button.style.backgroundImage = 'url("' + source.replace(/"/g, '%22') + '")';
    button.classList.add('has-pic');
  };
  photo.src = source;
}
