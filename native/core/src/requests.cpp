#include "voxwell/core/requests.h"

#include <array>

#include "json_arguments.h"

namespace voxwell::core {
namespace {

// An object with all four keys (others are ignored), or an array of four, each
// a JSON number.
std::optional<VisualMetricsIn> read_visual(const nlohmann::json& value, ArgumentReader& reader) {
  static constexpr std::array<const char*, 4> kKeys = {"attention", "stability", "posture", "gesture"};
  std::array<double, 4> numbers{};
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const nlohmann::json* item = nullptr;
    if (value.is_object()) {
      const auto found = value.find(kKeys[i]);
      if (found == value.end()) {
        reader.refuse(std::string("visual.") + kKeys[i], "missing");
        return std::nullopt;
      }
      item = &*found;
    } else if (value.is_array() && value.size() == kKeys.size()) {
      item = &value[i];
    } else {
      reader.refuse("visual", "must be an object or an array of four numbers");
      return std::nullopt;
    }
    if (!item->is_number()) {
      reader.refuse(std::string("visual.") + kKeys[i], "must be a number");
      return std::nullopt;
    }
    numbers[i] = item->get<double>();
  }
  return VisualMetricsIn{numbers[0], numbers[1], numbers[2], numbers[3]};
}

template <class Request, class Fill>
Outcome<Request> read_request(std::string_view command, std::string_view arguments_json, Fill fill) {
  auto parsed = ArgumentReader::parse(command, arguments_json);
  if (!parsed.ok()) return Outcome<Request>::failure(parsed.failure_text());
  ArgumentReader reader = std::move(parsed).value();
  Request request;
  fill(reader, request);
  if (reader.refused()) return Outcome<Request>::failure(reader.refusal());
  return Outcome<Request>::success(std::move(request));
}

}  // namespace

Outcome<AnalysisRequest> parse_analysis_request(std::string_view arguments_json) {
  return read_request<AnalysisRequest>("analyze_native", arguments_json, [](ArgumentReader& reader, auto& request) {
    request.pcm_base64 = reader.required_string("pcmBase64").value_or("");
    request.prompt = reader.required_string("prompt").value_or("");
    request.level = reader.required_string("level").value_or("");
    if (const nlohmann::json* visual = reader.optional_value("visual")) request.visual = read_visual(*visual, reader);
  });
}

Outcome<DrillRequest> parse_drill_request(std::string_view arguments_json) {
  return read_request<DrillRequest>("analyze_speech_native", arguments_json, [](ArgumentReader& reader, auto& request) {
    request.pcm_base64 = reader.required_string("pcmBase64").value_or("");
    request.prompt = reader.required_string("prompt").value_or("");
  });
}

Outcome<TextRequest> parse_text_request(std::string_view arguments_json) {
  return read_request<TextRequest>("analyze_text", arguments_json, [](ArgumentReader& reader, auto& request) {
    request.transcript = reader.required_string("transcript").value_or("");
  });
}

Outcome<LogRequest> parse_log_request(std::string_view arguments_json) {
  return read_request<LogRequest>("frontend_log", arguments_json, [](ArgumentReader& reader, auto& request) {
    request.msg = reader.required_string("msg").value_or("");
  });
}

Outcome<SpeechRequest> parse_speech_request(std::string_view arguments_json) {
  return read_request<SpeechRequest>("synthesize_speech", arguments_json, [](ArgumentReader& reader, auto& request) {
    request.text = reader.required_string("text").value_or("");
    request.lang = reader.required_string("lang").value_or("");
  });
}

}  // namespace voxwell::core
