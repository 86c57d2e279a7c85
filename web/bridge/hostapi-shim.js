// hostApi: the only way UI modules reach the native side. The native analyzers
// accept nothing but 16 kHz mono 16-bit PCM, so the recorder's container
// (WebM/Opus, MP4, WAV) is decoded and resampled here, by the web view's own
// media stack, before any command is sent.
(function () {
  'use strict';

  var PCM_SAMPLE_RATE = 16000;
  // String.fromCharCode.apply takes one argument per byte; engines cap the
  // argument count, so long recordings must be turned into text in pieces.
  var BINARY_TEXT_SLICE_BYTES = 32768;
  // Below the floor there is only silence or noise, which amplification would
  // turn into loud hiss; above the ceiling the recognizer copes on its own.
  var QUIET_PEAK_FLOOR = 0.001;
  var QUIET_PEAK_CEILING = 0.35;
  var QUIET_TARGET_PEAK = 0.8;
  var QUIET_MAX_GAIN = 24;
  // The mobile diagnostics chip has room for a short excerpt only.
  var NATIVE_ERROR_KEEP_CHARS = 90;
  var DEFAULT_LEVEL = 'learner';

  var bridge = window.__VOXWELL_BRIDGE__;
  if (!bridge || typeof bridge.invoke !== 'function') {
    console.warn('Voxwell: the desktop host interface was not found; hostApi is not available.');
    return;
  }

  function invokeNative(command, args) {
    return bridge.invoke(command, args);
  }

  // Fire and forget: a lost log line must never disturb an analysis.
  function sendLog(message) {
    try {
      var pending = invokeNative('frontend_log', { msg: String(message) });
      if (pending && typeof pending.catch === 'function') pending.catch(function () {});
    } catch (ignored) {
      // The log channel is best effort.
    }
  }

  function failureText(error) {
    return error && typeof error.message === 'string' ? error.message : String(error);
  }

  function diagnostics() {
    if (!window.__VOXWELL_DIAG__ || typeof window.__VOXWELL_DIAG__ !== 'object') {
      window.__VOXWELL_DIAG__ = {};
    }
    return window.__VOXWELL_DIAG__;
  }

  function roundTo(value, decimals) {
    var scale = Math.pow(10, decimals);
    return Math.round(value * scale) / scale;
  }

  function optionalText(value) {
    return value === undefined || value === null ? '' : String(value);
  }

  // ---- Recording to PCM ----

  function base64ToBytes(base64) {
    var binary = window.atob(base64);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function closeQuietly(context) {
    try {
      var closing = context.close();
      if (closing && typeof closing.catch === 'function') closing.catch(function () {});
    } catch (ignored) {
      // An already closed context has nothing left to release.
    }
  }

  function decodeMedia(bytes) {
    var context = new window.AudioContext();
    return Promise.resolve()
      .then(function () {
        return context.decodeAudioData(bytes.buffer);
      })
      .then(
        function (decoded) {
          closeQuietly(context);
          diagnostics().durS = roundTo(decoded.duration, 1);
          return decoded;
        },
        function (error) {
          closeQuietly(context);
          var message = (error && error.message) || 'decode failed';
          diagnostics().decodeErr = message;
          throw error || new Error(message);
        }
      );
  }

  // The offline graph down-mixes every channel into its single output channel
  // and resamples to its own rate, so no DSP is needed in script.
  function renderMono16k(decoded) {
    var frames = Math.max(1, Math.ceil(decoded.duration * PCM_SAMPLE_RATE));
    var offline = new window.OfflineAudioContext(1, frames, PCM_SAMPLE_RATE);
    var source = offline.createBufferSource();
    source.buffer = decoded;
    source.connect(offline.destination);
    source.start(0);
    return offline.startRendering().then(function (rendered) {
      return rendered.getChannelData(0);
    });
  }

  function peakOf(samples) {
    var peak = 0;
    for (var i = 0; i < samples.length; i += 1) {
      var magnitude = Math.abs(samples[i]);
      if (magnitude > peak) peak = magnitude;
    }
    return peak;
  }

  // Some microphones deliver speech far below full scale, which the recognizer
  // hears as silence; lift those captures to a normal level.
  function rescueQuietCapture(samples, peak) {
    if (!(peak > QUIET_PEAK_FLOOR && peak < QUIET_PEAK_CEILING)) return 1;
    var gain = Math.min(QUIET_TARGET_PEAK / peak, QUIET_MAX_GAIN);
    for (var i = 0; i < samples.length; i += 1) samples[i] *= gain;
    sendLog('pcm: normalized quiet capture (peak=' + peak.toFixed(4) + ', gain=' + gain.toFixed(1) + ')');
    return gain;
  }

  function recordLevels(samples) {
    var peak = peakOf(samples);
    window.__VOXWELL_LAST_PEAK__ = peak;
    var diag = diagnostics();
    diag.peak = roundTo(peak, 4);
    diag.gain = roundTo(rescueQuietCapture(samples, peak), 1);
  }

  // Asymmetric scaling so that both -1.0 and 1.0 land exactly on the ends of
  // the signed 16-bit range.
  function toPcm16LittleEndian(samples) {
    var bytes = new Uint8Array(samples.length * 2);
    var view = new DataView(bytes.buffer);
    for (var i = 0; i < samples.length; i += 1) {
      var clamped = Math.max(-1, Math.min(1, samples[i]));
      var scaled = clamped < 0 ? clamped * 32768 : clamped * 32767;
      view.setInt16(i * 2, Math.trunc(scaled), true);
    }
    return bytes;
  }

  function bytesToBase64(bytes) {
    var slices = [];
    for (var start = 0; start < bytes.length; start += BINARY_TEXT_SLICE_BYTES) {
      slices.push(String.fromCharCode.apply(null, bytes.subarray(start, start + BINARY_TEXT_SLICE_BYTES)));
    }
    return window.btoa(slices.join(''));
  }

  function mediaToPcmBase64(base64OrDataUrl) {
    return Promise.resolve()
      .then(function () {
        var bytes = base64ToBytes(extractBase64FromDataUrl(base64OrDataUrl));
        var diag = diagnostics();
        diag.inKB = Math.round(bytes.length / 1024);
        diag.decodeErr = '';
        return decodeMedia(bytes);
      })
      .then(renderMono16k)
      .then(function (samples) {
        recordLevels(samples);
        return bytesToBase64(toPcm16LittleEndian(samples));
      });
  }

  // ---- Visual presence ----

  function durationHintSeconds(duration) {
    var seconds = Number(duration);
    return Number.isFinite(seconds) ? seconds : 0;
  }

  // The tracker is optional: without it, or when it fails, the native side
  // builds the report without the on-camera section.
  function measureVisualPresence(videoBase64, duration) {
    sendLog('visual: start (durationHint=' + duration + ')');
    if (typeof window.computeVisualMetrics !== 'function') {
      sendLog('visual: tracker unavailable');
      return Promise.resolve(null);
    }
    sendLog('visual: module loaded');
    return Promise.resolve()
      .then(function () {
        return window.computeVisualMetrics(videoBase64, durationHintSeconds(duration));
      })
      .then(
        function (metrics) {
          var visual = metrics === undefined ? null : metrics;
          sendLog('visual: metrics ' + JSON.stringify(visual));
          return visual;
        },
        function (error) {
          sendLog('visual: ERROR ' + ((error && error.stack) || String(error)));
          console.warn('Voxwell: visual metrics failed; analysing without them.', error);
          return null;
        }
      );
  }

  // ---- Operations ----

  function getRuntimeConfig() {
    return invokeNative('get_runtime_config', {});
  }

  function levelOrDefault(level) {
    var text = optionalText(level);
    return text.trim() === '' ? DEFAULT_LEVEL : text;
  }

  function analyze(videoBase64, level, duration, prompt) {
    return Promise.all([mediaToPcmBase64(videoBase64), measureVisualPresence(videoBase64, duration)]).then(
      function (prepared) {
        return invokeNative('analyze_native', {
          pcmBase64: prepared[0],
          prompt: optionalText(prompt),
          level: levelOrDefault(level),
          visual: prepared[1],
        });
      }
    );
  }

  // Duration, container type and length cap are accepted for the drill
  // modules' sake; the native drill analyzer needs only the audio and prompt.
  function analyzeSpeech(audioBase64, duration, prompt) {
    return mediaToPcmBase64(audioBase64).then(function (pcmBase64) {
      return invokeNative('analyze_speech_native', { pcmBase64: pcmBase64, prompt: optionalText(prompt) }).then(
        function (report) {
          diagnostics().nativeErr = '';
          return report;
        },
        function (error) {
          var text = failureText(error);
          diagnostics().nativeErr = text.slice(0, NATIVE_ERROR_KEEP_CHARS);
          sendLog('analyze_speech_native failed: ' + text);
          throw error;
        }
      );
    });
  }

  function hasSpeechSynthesis() {
    return Boolean(window.speechSynthesis) && typeof window.SpeechSynthesisUtterance === 'function';
  }

  function speechDone() {
    return { success: true, spoken: true };
  }

  function speechFailure(message) {
    return { success: false, message: message };
  }

  function speechMissingOrFailed() {
    return speechFailure(hasSpeechSynthesis() ? 'Speech synthesis error' : 'Speech synthesis unavailable');
  }

  function normalisedLanguage(voice) {
    return String(voice.lang || '').toLowerCase().replace('_', '-');
  }

  function pickReferenceVoice(voices) {
    for (var i = 0; i < voices.length; i += 1) {
      var lang = normalisedLanguage(voices[i]);
      if (lang === 'en-us' || lang === 'enus') return voices[i];
    }
    for (var j = 0; j < voices.length; j += 1) {
      if (normalisedLanguage(voices[j]).indexOf('en') === 0) return voices[j];
    }
    return null;
  }

  function speakWithSynthesis(text) {
    if (!hasSpeechSynthesis()) return Promise.resolve(speechFailure('Speech synthesis unavailable'));
    return new Promise(function (resolve) {
      var synthesis = window.speechSynthesis;
      synthesis.cancel();
      var utterance = new window.SpeechSynthesisUtterance(text);
      utterance.lang = 'en-US';
      utterance.rate = 0.95;
      var voice = pickReferenceVoice(synthesis.getVoices() || []);
      if (voice) utterance.voice = voice;
      utterance.onend = function () {
        resolve(speechDone());
      };
      utterance.onerror = function () {
        resolve(speechFailure('Speech synthesis error'));
      };
      synthesis.speak(utterance);
    });
  }

  // The shared player also knows the pre-recorded clips; use it when present
  // so every module sounds the same.
  function speakWithSharedPlayer(text) {
    return Promise.resolve(window.playTTS(text)).then(function (played) {
      return played ? speechDone() : speechMissingOrFailed();
    });
  }

  function playReferenceAudio(text) {
    var spokenText = optionalText(text);
    return Promise.resolve()
      .then(function () {
        if (typeof window.playTTS === 'function') return speakWithSharedPlayer(spokenText);
        return speakWithSynthesis(spokenText);
      })
      .catch(function (error) {
        return speechFailure(failureText(error));
      });
  }

  // The host's own synthesiser, for languages no installed voice speaks:
  // resolves to { mimeType, audioBase64 } (a WAV file).
  function synthesizeSpeech(text, lang) {
    return invokeNative('synthesize_speech', { text: optionalText(text), lang: optionalText(lang) });
  }

  // The speech model's first-run download: each resolves to the model status
  // (phase, sizes, progress, problem); the download itself runs in the host.
  function modelCommand(command) {
    return function () {
      return invokeNative(command, {});
    };
  }

  // Profiles on this computer: the JSON text the page would post to an account
  // gateway, answered by the gateway inside the program as { status, body }.
  function deviceAccount(body, token) {
    return invokeNative('device_account', { body: String(body), token: optionalText(token) });
  }

  window.hostApi = {
    get_runtime_config: getRuntimeConfig,
    device_account: deviceAccount,
    analyze: analyze,
    analyze_speech: analyzeSpeech,
    play_reference_audio: playReferenceAudio,
    synthesize_speech: synthesizeSpeech,
    model_status: modelCommand('model_status'),
    start_model_download: modelCommand('start_model_download'),
    cancel_model_download: modelCommand('cancel_model_download'),
  };

  function announceReady() {
    window.dispatchEvent(new Event('hostapiready'));
    document.dispatchEvent(new Event('hostapiready'));
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', announceReady, { once: true });
  } else {
    announceReady();
  }
})();
