// Leaving an interview answer. While an answer is being recorded, any way
// out of the recording screen (the mode navigation's Back and Home, the
// header's profile button) asks first, because leaving throws the answer
// away; the drills keep their own one-click way out. Leaving any other
// session screen costs nothing: an answer being scored goes on being scored
// (interview-analysis.js).

var DISCARD_ANSWER_TEXTS = {
  title: 'Discard this answer?',
  body: 'You are still recording. If you leave now, this answer is not saved or scored.',
  keep: 'Keep recording',
  discard: 'Discard answer'
};

var SESSION_INNER_VIEWS = ['recording', 'processing', 'results'];
// Where a recording answer goes on its own: to be scored, or nowhere when
// the learner is signed out.
var VIEWS_LEAVING_WITHOUT_ASKING = ['recording', 'processing', 'auth'];

var discardDialog = { element: null, leave: null, returnFocus: null };
var leavingConfirmed = false;

function answerBeingRecorded() {
  return Boolean(interviewAnswer && interviewAnswer.recording) && state.currentView === 'recording';
}

// ---- the question ----

function buildDiscardDialog() {
  var backdrop = document.createElement('div');
  backdrop.className = 'leave-dialog-backdrop';
  backdrop.id = 'discard-answer-dialog';
  backdrop.hidden = true;
  backdrop.innerHTML = '<div class="leave-dialog" role="alertdialog" aria-modal="true" ' +
    'aria-labelledby="discard-answer-title" aria-describedby="discard-answer-text">' +
    '<h2 class="leave-dialog-title" id="discard-answer-title">' + escapeHtml(DISCARD_ANSWER_TEXTS.title) + '</h2>' +
    '<p class="leave-dialog-text" id="discard-answer-text">' + escapeHtml(DISCARD_ANSWER_TEXTS.body) + '</p>' +
    '<div class="leave-dialog-actions">' +
    '<button type="button" class="btn btn-secondary" id="discard-answer-keep">' + escapeHtml(DISCARD_ANSWER_TEXTS.keep) + '</button>' +
    '<button type="button" class="btn btn-stop" id="discard-answer-confirm">' + escapeHtml(DISCARD_ANSWER_TEXTS.discard) + '</button>' +
    '</div></div>';
  document.body.appendChild(backdrop);
  backdrop.querySelector('#discard-answer-keep').addEventListener('click', keepRecording);
  backdrop.querySelector('#discard-answer-confirm').addEventListener('click', discardAndLeave);
  backdrop.addEventListener('keydown', onDiscardDialogKey);
  return backdrop;
}

function discardDialogButtons() {
  var element = discardDialog.element;
  return element ? [element.querySelector('#discard-answer-keep'), element.querySelector('#discard-answer-confirm')] : [];
}

// Escape keeps recording; Tab stays between the two buttons.
function onDiscardDialogKey(event) {
  if (event.key === 'Escape') {
    event.preventDefault();
    keepRecording();
    return;
  }
  if (event.key !== 'Tab') return;
  var buttons = discardDialogButtons();
  var index = buttons.indexOf(document.activeElement);
  var next = event.shiftKey ? (index <= 0 ? buttons.length - 1 : index - 1) : (index + 1) % buttons.length;
  buttons[next].focus();
  event.preventDefault();
}

function isDiscardDialogOpen() {
  return Boolean(discardDialog.element) && !discardDialog.element.hidden;
}

function openDiscardDialog(leave) {
  if (!discardDialog.element) discardDialog.element = buildDiscardDialog();
  discardDialog.leave = leave;
  if (!isDiscardDialogOpen()) discardDialog.returnFocus = document.activeElement;
  discardDialog.element.hidden = false;
  // The choice that loses nothing has the focus, so Enter is safe.
  discardDialogButtons()[0].focus();
}

function closeDiscardDialog() {
  if (!discardDialog.element) return;
  discardDialog.element.hidden = true;
  discardDialog.leave = null;
}

function keepRecording() {
  var returnFocus = discardDialog.returnFocus;
  closeDiscardDialog();
  if (returnFocus && typeof returnFocus.focus === 'function' && document.contains(returnFocus)) returnFocus.focus();
}

function discardAndLeave() {
  var leave = discardDialog.leave;
  closeDiscardDialog();
  if (!leave) return;
  leavingConfirmed = true;
  try {
    leave();
  } finally {
    leavingConfirmed = false;
  }
}

function mayLeaveWithoutAsking(targetView) {
  return leavingConfirmed || !answerBeingRecorded() || VIEWS_LEAVING_WITHOUT_ASKING.indexOf(targetView) !== -1;
}

// ---- navigation ----

// Leaving the recording screen any other way than by stopping (the mode
// navigation, for one) ends the answer unanalysed.
function abandonAnswerLeftBehind() {
  if (interviewAnswer && interviewAnswer.recording && state.currentView !== 'recording') {
    abandonAnswer(interviewAnswer);
  }
}

// The mode navigation releases the camera whenever a session screen is left,
// Back from the report to the set-up included; the set-up needs it running,
// so it is started again there. Entering from home starts it on its own.
function restartCameraOnReturnToSetup(previousView) {
  if (state.currentView !== 'setup' || SESSION_INNER_VIEWS.indexOf(previousView) === -1) return;
  if (!sessionStreamIsLive(state.mediaStream)) initCamera();
}

// Once the learner agrees, the navigation is made again from the start, so
// every wrapper of it runs as for any other.
var navigateByModeButtonsBeforeInterview = navigateByModeButtons;
navigateByModeButtons = function (target) {
  var args = arguments;
  // The question comes before the mode navigation releases the camera.
  if (!mayLeaveWithoutAsking(String(target || 'home'))) {
    openDiscardDialog(function () { navigateByModeButtons.apply(null, args); });
    return;
  }
  navigateByModeButtonsBeforeInterview.apply(this, args);
};

var showViewBeforeInterviewLeaving = showView;
showView = function (viewName) {
  var args = arguments;
  if (!mayLeaveWithoutAsking(String(viewName == null ? '' : viewName))) {
    openDiscardDialog(function () { showView.apply(null, args); });
    return undefined;
  }
  var previousView = state.currentView;
  var result = showViewBeforeInterviewLeaving.apply(this, args);
  if (state.currentView !== 'recording') closeDiscardDialog();
  abandonAnswerLeftBehind();
  restartCameraOnReturnToSetup(previousView);
  return result;
};
