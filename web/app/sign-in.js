// Start of the sign-in flow: the forms of every registered sign-in kind are
// wired, the identity service is prepared, and start-up waits for its first
// report, so a learner kept signed in from an earlier run goes straight on.

var SIGN_IN_CHECKING_TEXT = 'Checking session...';
// Longer than one gateway request (12 s), so a kept sign-in normally settles first.
var AUTH_FIRST_REPORT_WAIT_MS = 15000;

async function initAuth() {
  bindAuthForms();
  setAuthTab(rememberedSignInTab());
  // Without e-mail sign-in there is no kept sign-in to wait for.
  if (enabledSignInTabs().indexOf('login') === -1) {
    showView('auth');
    return;
  }
  var problem = await prepareIdentityService();
  if (problem) {
    setAuthMessage(problem, true);
    showView('auth');
    return;
  }
  showView('auth');
  setAuthMessage(SIGN_IN_CHECKING_TEXT, false);
  // A report that never comes must not hold the rest of start-up, so the
  // wait is bounded.
  await new Promise(function (resolve) {
    var first = true;
    var guard = setTimeout(resolve, AUTH_FIRST_REPORT_WAIT_MS);
    identityAuth.onAuthStateChanged(function (user) {
      var handled = queueIdentityStateChange(user);
      if (first) {
        first = false;
        handled.then(function () {
          clearTimeout(guard);
          resolve();
        });
      }
    });
  });
}
