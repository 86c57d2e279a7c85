// The tongue twister lab. Its screens are registered here so that the shell,
// the dashboard and the mode navigation know them; a recording left open on
// them is released the same way as in every other recording module.

var twisterState = {
  mediaStream: null,
  mediaRecorder: null,
  isRecording: false,
  audioContext: null,
  analyser: null,
  meterFrame: null
};

function stopTwisterMic() {
  stopModuleMicrophone(twisterState, 'twister-audio-meter');
}

registerModule({
  key: 'twister',
  label: 'Tongue Twister Lab',
  editions: ['school', 'college'],
  views: {
    twisterSelect: { section: 'twister-select-view', back: 'home' },
    twisterPractice: { section: 'twister-practice-view', back: 'twisterSelect' },
    twisterProcessing: { section: 'twister-processing-view', back: 'twisterPractice' },
    twisterResults: { section: 'twister-results-view', back: 'twisterPractice' }
  },
  card: { id: 'goto-twister', logo: 'Tongue Twister Lab', opens: 'twisterSelect' },
  release: function () {
    releaseTapToRecordModule('twister', twisterState, stopTwisterMic, { recordingFlag: true });
  }
});
