// Pronunciation practice. Its screens are registered here so that the shell,
// the dashboard and the mode navigation know them; what the learner can hold
// open on them (a recording, its timer, the microphone) is released the same
// way as every other recording module.

var pronunciationState = {
  mediaStream: null,
  mediaRecorder: null,
  timerInterval: null,
  audioContext: null,
  analyser: null,
  meterFrame: null
};

function stopPronunciationMic() {
  stopModuleMicrophone(pronunciationState, 'pronunciation-audio-meter');
}

registerModule({
  key: 'pronunciation',
  label: 'Pronunciation',
  editions: ['school', 'college'],
  views: {
    pronunciationSelect: { section: 'pronunciation-select-view', back: 'home' },
    pronunciationPractice: { section: 'pronunciation-practice-view', back: 'pronunciationSelect' },
    pronunciationProcessing: { section: 'pronunciation-processing-view', back: 'pronunciationPractice' },
    pronunciationResults: { section: 'pronunciation-results-view', back: 'pronunciationPractice' }
  },
  card: { id: 'goto-pronunciation', logo: 'Pronunciation Assessment', opens: 'pronunciationSelect' },
  release: function () {
    releaseTapToRecordModule('pronunciation', pronunciationState, stopPronunciationMic, { timer: true });
  }
});
