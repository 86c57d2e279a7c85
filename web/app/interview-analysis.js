// The analysis of a recorded interview answer, and the processing screen
// that waits for it.
//
// Each answer owns its analysis. The processing screen waits on one answer
// at a time (`awaitedAnswer`); a report or a failure is shown only for that
// answer, and only while its screen is showing. A learner who leaves the
// screen stops waiting, but the answer is still scored: when its analysis
// ends it is recorded in their progress, without touching whatever they are
// doing by then.

var PROCESSING_TEXTS = {
  stillScoring: 'Your answer is still being scored and will appear in your progress.',
  elapsed: 'Working for '
};
var PROCESSING_NOTICE_MS = 8000;
var PROCESSING_CLOCK_STEP_MS = 1000;

var awaitedAnswer = null;
var processingClock = { timer: null, startedAt: 0 };

function isAwaitedAnswer(answer) {
  return Boolean(answer) && awaitedAnswer === answer && state.currentView === 'processing';
}

// The camera recording is preferred; when the engine wrote no usable video
// (WebKitGTK without WebM support writes empty files), the raw side capture
// of the microphone is analysed instead, and the report says that on-camera
// presence could not be measured.
function chooseInterviewCapture(videoBlob, sideCaptureWav) {
  var choice = chooseCaptureForAnalysis(videoBlob, sideCaptureWav);
  return { blob: choice.blob, size: choice.size, audioOnly: Boolean(choice.blob) && choice.blob !== videoBlob };
}

// What the report's header says the answer was.
function answerReportContext(answer) {
  return {
    question: answer.question,
    category: answer.category,
    level: answer.level,
    duration: answer.duration,
    at: answer.startedAt || new Date()
  };
}

async function analyseInterviewAnswer(answer, blob) {
  if (typeof hostApi === 'undefined' || !hostApi) throw new Error('Analysis service is not available.');
  var base64 = await blobToBase64(blob);
  return hostApi.analyze(base64, answer.level, answer.duration, answer.question);
}

// An answer left behind counts for the learner who gave it, and for no one
// else: after a sign-out on a shared computer it is dropped.
function recordLeftAnswer(answer, report) {
  if (!isLearnerSignedIn() || learnerStorageId('') !== answer.learnerId) {
    console.warn('An interview answer finished after its learner signed out; it was not recorded.');
    return;
  }
  recordFeatureProgress('mock_interview', interviewOverallScore(report));
}

async function deliverInterviewReport(answer, report, presenceUnavailable) {
  if (isAwaitedAnswer(answer)) {
    markSessionProcessingSteps('complete');
    await sleep(REPORT_REVEAL_DELAY_MS);
  }
  if (isAwaitedAnswer(answer)) {
    awaitedAnswer = null;
    displayResults(report, { presenceUnavailable: presenceUnavailable, answer: answerReportContext(answer) });
    return;
  }
  recordLeftAnswer(answer, report);
}

// Only the answer the learner is waiting on may interrupt them.
function reportInterviewFailure(answer, message) {
  if (!isAwaitedAnswer(answer)) {
    console.warn('An interview answer the learner had left could not be scored:', message);
    return;
  }
  awaitedAnswer = null;
  alert('Analysis failed: ' + message);
  showView('setup');
}

async function processRecording() {
  var answer = interviewAnswer;
  if (!answer) return;
  interviewAnswer = null;
  awaitedAnswer = answer;
  markSessionProcessingSteps('start');
  var videoBlob = joinRecordedPieces(answer.pieces, answer.mimeType, 'video/webm');
  var sideCapture = stopPcmFallbackCapture(answer.sideCapture, true);
  answer.pieces = [];
  var capture = chooseInterviewCapture(videoBlob, sideCapture);
  if (!capture.blob) {
    reportInterviewFailure(answer, buildCaptureIssueMessage(INTERVIEW_MODULE_LABEL, capture.size));
    return;
  }
  answer.scoring = true;
  try {
    var report = await analyseInterviewAnswer(answer, capture.blob);
    await deliverInterviewReport(answer, report, capture.audioOnly);
  } catch (error) {
    console.error('Analysis error:', error);
    reportInterviewFailure(answer, (error && error.message) || String(error));
  } finally {
    answer.scoring = false;
    if (awaitedAnswer === answer) awaitedAnswer = null;
  }
}

// ---- the processing screen ----

function showProcessingElapsed() {
  var seconds = Math.floor((Date.now() - processingClock.startedAt) / 1000);
  setText('processing-elapsed', PROCESSING_TEXTS.elapsed + formatClock(seconds));
}

// The analysis reports no steps of its own, so the time it has taken is
// what shows it is still moving.
function startProcessingClock() {
  stopProcessingClock();
  processingClock.startedAt = Date.now();
  showProcessingElapsed();
  processingClock.timer = setInterval(showProcessingElapsed, PROCESSING_CLOCK_STEP_MS);
}

function stopProcessingClock() {
  clearInterval(processingClock.timer);
  processingClock.timer = null;
}

function processingNotice() {
  var notice = byId('interview-notice');
  if (notice) return notice;
  notice = document.createElement('p');
  notice.id = 'interview-notice';
  notice.className = 'interview-notice';
  notice.setAttribute('role', 'status');
  notice.hidden = true;
  notice.addEventListener('click', function () { notice.hidden = true; });
  document.body.appendChild(notice);
  return notice;
}

function showStillScoringNotice() {
  var notice = processingNotice();
  notice.textContent = PROCESSING_TEXTS.stillScoring;
  notice.hidden = false;
  clearTimeout(notice.hideTimer);
  notice.hideTimer = setTimeout(function () { notice.hidden = true; }, PROCESSING_NOTICE_MS);
}

// Leaving the processing screen ends the wait, not the analysis.
function stopWaitingForAnswer() {
  var left = awaitedAnswer;
  awaitedAnswer = null;
  if (left && left.scoring) showStillScoringNotice();
}

var showViewBeforeInterviewAnalysis = showView;
showView = function (viewName) {
  var previousView = state.currentView;
  var result = showViewBeforeInterviewAnalysis.apply(this, arguments);
  var now = state.currentView;
  if (previousView === 'processing' && now !== 'processing') {
    stopProcessingClock();
    stopWaitingForAnswer();
  }
  if (now === 'processing' && previousView !== 'processing') startProcessingClock();
  return result;
};
