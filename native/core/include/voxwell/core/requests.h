#pragma once

// The argument records of the commands, decoded from the bridge's JSON argument
// object. A missing key, a value of the wrong JSON type or a repeated key is
// refused with a message naming the command and the key.

#include <optional>
#include <string>
#include <string_view>

#include "voxwell/core/outcome.h"

namespace voxwell::core {

// Camera metrics as sent; values outside 0..100 are accepted here and limited
// when the report is assembled.
struct VisualMetricsIn {
  double attention = 0.0;
  double stability = 0.0;
  double posture = 0.0;
  double gesture = 0.0;
};

struct AnalysisRequest {
  std::string pcm_base64;
  std::string prompt;
  std::string level;
  std::optional<VisualMetricsIn> visual;
};

struct DrillRequest {
  std::string pcm_base64;
  std::string prompt;
};

struct TextRequest {
  std::string transcript;
};

struct LogRequest {
  std::string msg;
};

// A text to be spoken by the host's own synthesiser, and its language tag
// ("hi-IN"); the tag's primary subtag chooses the voice.
struct SpeechRequest {
  std::string text;
  std::string lang;
};

Outcome<AnalysisRequest> parse_analysis_request(std::string_view arguments_json);
Outcome<DrillRequest> parse_drill_request(std::string_view arguments_json);
Outcome<TextRequest> parse_text_request(std::string_view arguments_json);
Outcome<LogRequest> parse_log_request(std::string_view arguments_json);
Outcome<SpeechRequest> parse_speech_request(std::string_view arguments_json);

}  // namespace voxwell::core
