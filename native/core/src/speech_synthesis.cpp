#include "voxwell/core/speech_synthesis.h"

#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "voxwell/core/base64.h"
#include "voxwell/core/json_text.h"

namespace voxwell::core {
namespace {

// Words per minute: a little slower than eSpeak's 175, since learners listen
// to a language they are still matching to English.
constexpr int kLearnerRate = 150;

struct Espeak {
  decltype(&espeak_Initialize) initialize = nullptr;
  decltype(&espeak_SetSynthCallback) set_callback = nullptr;
  decltype(&espeak_SetVoiceByName) set_voice = nullptr;
  decltype(&espeak_SetParameter) set_parameter = nullptr;
  decltype(&espeak_Synth) synth = nullptr;
  decltype(&espeak_Synchronize) synchronize = nullptr;
  int sample_rate = 0;
  std::string failure;
};

template <class Function>
bool bind_symbol(void* library, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(dlsym(library, name));
  return slot != nullptr;
}

Espeak open_espeak() {
  Espeak engine;
  void* library = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    engine.failure = "speech synthesis is not available: eSpeak NG (libespeak-ng1) is not installed";
    return engine;
  }
  const bool bound = bind_symbol(library, "espeak_Initialize", engine.initialize) &&
                     bind_symbol(library, "espeak_SetSynthCallback", engine.set_callback) &&
                     bind_symbol(library, "espeak_SetVoiceByName", engine.set_voice) &&
                     bind_symbol(library, "espeak_SetParameter", engine.set_parameter) &&
                     bind_symbol(library, "espeak_Synth", engine.synth) &&
                     bind_symbol(library, "espeak_Synchronize", engine.synchronize);
  if (!bound) {
    engine.failure = "speech synthesis is not available: the installed eSpeak NG lacks its API";
    return engine;
  }
  engine.sample_rate = engine.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
  if (engine.sample_rate <= 0) engine.failure = "speech synthesis is not available: eSpeak NG did not start";
  return engine;
}

// eSpeak NG keeps one global engine, so every synthesis holds this lock, and
// its callback writes to the one buffer the lock protects.
std::mutex engine_lock;
std::vector<std::int16_t>* capture_target = nullptr;

int collect_samples(short* samples, int count, espeak_EVENT*) {
  if (samples != nullptr && count > 0 && capture_target != nullptr) {
    capture_target->insert(capture_target->end(), samples, samples + count);
  }
  return 0;
}

Espeak& engine() {
  static Espeak instance = open_espeak();
  return instance;
}

// "hi-IN" -> "hi": the primary subtag, two or three letters, lower case.
std::string voice_for(std::string_view language_tag) {
  const std::string_view primary = language_tag.substr(0, language_tag.find_first_of("-_"));
  if (primary.size() < 2 || primary.size() > 3) return {};
  std::string voice;
  for (const char c : primary) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    voice.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return voice;
}

void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

Outcome<SynthesisedSpeech> synthesise_speech(std::string_view text, std::string_view language_tag) {
  using Result = Outcome<SynthesisedSpeech>;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Result::failure("there is no text to speak");
  if (text.size() > kMaxSpeechTextBytes) return Result::failure("the text is too long to speak");
  const std::string voice = voice_for(language_tag);
  if (voice.empty()) return Result::failure("not a language tag: " + std::string(language_tag));

  const std::lock_guard<std::mutex> hold(engine_lock);
  Espeak& espeak = engine();
  if (!espeak.failure.empty()) return Result::failure(espeak.failure);
  if (espeak.set_voice(voice.c_str()) != EE_OK) return Result::failure("no voice for the language " + voice);
  espeak.set_parameter(espeakRATE, kLearnerRate, 0);

  SynthesisedSpeech speech;
  speech.sample_rate = espeak.sample_rate;
  const std::string terminated(text);
  capture_target = &speech.samples;
  espeak.set_callback(collect_samples);
  const espeak_ERROR status =
      espeak.synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  espeak.synchronize();
  capture_target = nullptr;
  if (status != EE_OK) return Result::failure("speech synthesis failed");
  if (speech.samples.empty()) return Result::failure("speech synthesis produced no sound");
  return Result::success(std::move(speech));
}

std::vector<std::uint8_t> wav_file_bytes(const SynthesisedSpeech& speech) {
  const auto data_bytes = static_cast<std::uint32_t>(speech.samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(speech.sample_rate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  put_tag(out, "RIFF");
  put_le(out, 36 + data_bytes, 4);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_le(out, 16, 4);
  put_le(out, 1, 2);         // PCM
  put_le(out, 1, 2);         // mono
  put_le(out, rate, 4);
  put_le(out, rate * 2, 4);  // bytes per second
  put_le(out, 2, 2);         // bytes per frame
  put_le(out, 16, 2);        // bits per sample
  put_tag(out, "data");
  put_le(out, data_bytes, 4);
  for (const std::int16_t sample : speech.samples) put_le(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

Outcome<std::string> speech_command_result(const SpeechRequest& request) {
  auto speech = synthesise_speech(request.text, request.lang);
  if (!speech.ok()) return Outcome<std::string>::failure(speech.failure_text());
  return serialize({{"mimeType", "audio/wav"}, {"audioBase64", encode_base64(wav_file_bytes(speech.value()))}});
}

}  // namespace voxwell::core
