// The word games' speech: a sentence read in its language by an installed
// voice of that language, else by the host's own synthesiser (the desktop
// window on Linux has English voices only; headless browsers none). English
// falls back to the shared player; another language with no voice at all
// says so on the button instead of being read by an English voice.

(function (games) {
  var SPEAKING_MARK_MS = 1400;
  var NO_VOICE_NOTICE_MS = 2600;
  var LANGUAGE_NAMES = { hi: 'Hindi', en: 'English' };
  var hostAudio = null;

  function languagePrefix(tag) {
    return String(tag || '').slice(0, 2).toLowerCase();
  }

  function matchingVoice(tag) {
    if (typeof speechSynthesis === 'undefined' || !speechSynthesis) return null;
    var prefix = languagePrefix(tag);
    var voices = Array.prototype.slice.call(speechSynthesis.getVoices() || []);
    for (var i = 0; i < voices.length; i += 1) {
      if (String(voices[i].lang || '').toLowerCase().indexOf(prefix) === 0) return voices[i];
    }
    return null;
  }

  function hasSynthesis() {
    return typeof speechSynthesis !== 'undefined' && speechSynthesis && typeof SpeechSynthesisUtterance === 'function';
  }

  function speakWithVoice(text, tag, voice) {
    speechSynthesis.cancel();
    var utterance = new SpeechSynthesisUtterance(text);
    utterance.lang = tag;
    utterance.rate = 0.9;
    if (voice) utterance.voice = voice;
    speechSynthesis.speak(utterance);
  }

  function stopHostAudio() {
    if (!hostAudio) return;
    hostAudio.pause();
    hostAudio = null;
  }

  // The host's own synthesiser, for languages no installed voice speaks (the
  // desktop window on Linux has English voices only; headless browsers none).
  function speakWithHost(text, tag) {
    var api = window.hostApi;
    if (!api || typeof api.synthesize_speech !== 'function') return Promise.resolve(false);
    return Promise.resolve(api.synthesize_speech(text, tag)).then(function (reply) {
      if (!reply || !reply.audioBase64) return false;
      stopHostAudio();
      hostAudio = new Audio('data:' + (reply.mimeType || 'audio/wav') + ';base64,' + reply.audioBase64);
      return Promise.resolve(hostAudio.play()).then(function () { return true; });
    }).catch(function (error) {
      console.warn('[word-games] host speech failed:', error);
      return false;
    });
  }

  function sayNoVoice(button, tag) {
    if (!button) return;
    var language = LANGUAGE_NAMES[languagePrefix(tag)] || String(tag);
    var original = button.dataset.label || button.innerHTML;
    button.dataset.label = original;
    button.classList.add('no-voice');
    button.textContent = 'No ' + language + ' voice on this computer';
    setTimeout(function () {
      button.classList.remove('no-voice');
      button.innerHTML = original;
      delete button.dataset.label;
    }, NO_VOICE_NOTICE_MS);
  }

  // Marks the button for 1.4 s and speaks: an installed voice of the
  // language first, then the host's synthesiser; English falls back to the
  // shared player, other languages say that no voice exists.
  function speak(text, tag, button) {
    var language = tag || 'en-IN';
    var spoken = String(text == null ? '' : text).trim();
    if (button) {
      button.classList.add('playing');
      setTimeout(function () { button.classList.remove('playing'); }, SPEAKING_MARK_MS);
    }
    if (!spoken) return Promise.resolve(false);
    stopHostAudio();
    var voice = hasSynthesis() ? matchingVoice(language) : null;
    if (voice) {
      speakWithVoice(spoken, language, voice);
      return Promise.resolve(true);
    }
    return speakWithHost(spoken, language).then(function (played) {
      if (played) return true;
      if (languagePrefix(language) === 'en') {
        if (hasSynthesis()) {
          speakWithVoice(spoken, language, null);
          return true;
        }
        return typeof playTTS === 'function' ? playTTS(spoken) : false;
      }
      sayNoVoice(button, language);
      return false;
    });
  }

  games.speak = speak;
})(WordGames);
