// Runs in the page (either host): asks the program to speak `text` in Hindi
// and measures the WAV it answers, so a test can tell sound from silence.
export async function measureHostSpeech(text) {
  const reply = await hostApi.synthesize_speech(text, 'hi-IN');
  const bytes = Uint8Array.from(atob(reply.audioBase64), (c) => c.charCodeAt(0));
  const audio = await new OfflineAudioContext(1, 1, 22050).decodeAudioData(bytes.buffer);
  const samples = audio.getChannelData(0);
  let sum = 0;
  for (const sample of samples) sum += sample * sample;
  return { seconds: audio.duration, rms: Math.sqrt(sum / samples.length) };
}
