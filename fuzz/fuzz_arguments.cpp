// Argument objects arrive from the page as JSON text. Every reader must either
// refuse with a message naming its command or give a complete record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "voxwell/core/requests.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

template <class Outcome>
void check(const Outcome& outcome, std::string_view command) {
  if (!outcome.ok()) require(outcome.failure_text().starts_with("invalid arguments for " + std::string(command) + ": "));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voxwell::core;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(parse_analysis_request(text), "analyze_native");
  check(parse_drill_request(text), "analyze_speech_native");
  check(parse_text_request(text), "analyze_text");
  check(parse_log_request(text), "frontend_log");
  check(parse_speech_request(text), "synthesize_speech");
  return 0;
}
