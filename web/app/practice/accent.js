// The accent clarity meter. Its screens are registered here so that the
// shell, the dashboard and the mode navigation know them; a recording left
// open on them is released the same way as in every other recording module.

var accentState = {
  mediaStream: null,
  mediaRecorder: null,
  isRecording: false,
  audioContext: null,
  analyser: null,
  meterFrame: null
};

function stopAccentMic() {
  stopModuleMicrophone(accentState, 'accent-audio-meter');
}

registerModule({
  key: 'accent',
  label: 'Accent Clarity',
  editions: ['school', 'college'],
  views: {
    accentIntro: { section: 'accent-intro-view', back: 'home' },
    accentRecording: { section: 'accent-recording-view', back: 'accentIntro' },
    accentResults: { section: 'accent-results-view', back: 'accentRecording' }
  },
  card: { id: 'goto-accent', logo: 'Accent Clarity Meter', opens: 'accentIntro' },
  release: function () {
    releaseTapToRecordModule('accent', accentState, stopAccentMic, { recordingFlag: true });
  }
});
