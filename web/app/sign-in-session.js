// The learner's session once signed in, whatever the kind of sign-in: the
// steps every successful sign-in shares, signing out, and the signed-out
// state that leaves the computer ready for the next person.

// `tab` is the sign-in tab the learner came through; the computer opens on
// it next time.
function completeSignIn(response, message, tab) {
  adoptAccessRecord(response, true);
  state.postSignOutMessage = '';
  rememberSignInTab(tab);
  // Nothing typed to sign in stays on the page while the learner practises.
  clearSignInForms();
  updateIdentityUI();
  applyServerProgressSnapshot(extractProgressFromAuthPayload(response), true);
  callIfDefined('updateEmailChangeCard');
  setAuthMessage(message, false);
  initVersionSelector();
  callIfDefined('renderUserDashboard');
}

function resetSignedOutData() {
  state.authMode = '';
  forgetGatewayCredentials();
  cancelPendingProgressPush();
  state.user = null;
  state.authReady = false;
  state.access = null;
  state.pendingSignupProfile = null;
}

function hideHelpDeskCards() {
  setElementHidden(byId('dashboard-helpdesk-card'), true);
}

// The carry-over tab of a flow that signed out on purpose (verification)
// wins; otherwise the tab this computer signed in with last.
function signedOutTab() {
  var tab = state.postSignOutTab || rememberedSignInTab();
  state.postSignOutTab = '';
  return tab;
}

function handleSignedOutState() {
  var learnerLeft = Boolean(state.user);
  resetSignedOutData();
  updateIdentityUI();
  releaseAuthForms();
  // A learner leaving clears the forms; a flow that signs out on purpose
  // (sign-up, an unverified address) keeps the address it filled in.
  if (learnerLeft) {
    clearSignInForms();
    callIfDefined('resetEmailChangeCard');
  }
  setAuthTab(signedOutTab());
  if (state.postSignOutMessage) {
    setAuthMessage(state.postSignOutMessage, true);
    state.postSignOutMessage = '';
  } else {
    setAuthMessage('', false);
  }
  hideHelpDeskCards();
  callIfDefined('updateEmailChangeCard');
  showView('auth');
}

async function signOutCurrentUser() {
  try {
    if (state.authMode !== 'uid' && identityAuth && identityAuth.currentUser) {
      await identityAuth.signOut();
      return;
    }
    // An institute learner may still hold a signed-in identity user from an
    // earlier run; that must not come back.
    await signOutIdentityUser();
    handleSignedOutState();
  } catch (error) {
    console.error('Sign out error:', error);
    handleSignedOutState();
  }
}
