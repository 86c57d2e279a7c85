#pragma once

// Speech for the languages the hosts' own voices lack (the desktop window on
// Linux speaks English only, headless browsers nothing): a text in a given
// language is synthesised with eSpeak NG and handed back as a WAV file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "voxwell/core/outcome.h"
#include "voxwell/core/requests.h"

namespace voxwell::core {

// Longest text accepted: a sentence or two of a word game, never a book.
inline constexpr std::size_t kMaxSpeechTextBytes = 2000;

struct SynthesisedSpeech {
  int sample_rate = 0;
  std::vector<std::int16_t> samples;
};

// The samples of `text` spoken in the voice of `language_tag`'s primary
// subtag. eSpeak NG is loaded on first use, so programs that never speak do
// not pay for it, and a computer without it gets a plain failure text.
Outcome<SynthesisedSpeech> synthesise_speech(std::string_view text, std::string_view language_tag);

// 16-bit mono PCM in a RIFF/WAVE container.
std::vector<std::uint8_t> wav_file_bytes(const SynthesisedSpeech& speech);

// Body of the synthesize_speech command: {"mimeType":"audio/wav","audioBase64":…}.
Outcome<std::string> speech_command_result(const SpeechRequest& request);

}  // namespace voxwell::core
