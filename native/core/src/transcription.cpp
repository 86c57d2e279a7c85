#include "voxwell/core/transcription.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <whisper.h>

#include "voxwell/core/processor_gate.h"
#include "voxwell/pipeline/unicode_text.h"

namespace voxwell::core {

const char* const kSpeechModelNotReady =
    "Speech model not ready (still extracting on first launch?) \u2014 wait a few seconds and try again";

namespace {

namespace fs = std::filesystem;
using Result = Outcome<std::string>;

// whisper.cpp narrates every model load; only its warnings and errors are worth
// keeping, and they belong on the error stream, never among a command's output.
void keep_only_problems(enum ggml_log_level level, const char* text, void*) {
  if (level == GGML_LOG_LEVEL_WARN || level == GGML_LOG_LEVEL_ERROR) std::fputs(text, stderr);
}

void quiet_recogniser_logging() {
  static std::once_flag once;
  std::call_once(once, [] { whisper_log_set(keep_only_problems, nullptr); });
}

std::string asr_failure(int code) {
  switch (code) {
    case -1:
      return "asr: Failed to calculate the spectrogram for some reason.";
    case 7:
      return "asr: Failed to run the encoder.";
    case 8:
      return "asr: Failed to run the decoder.";
    default:
      return "asr: Generic whisper error. Varies depending on the function. Error code: " + std::to_string(code);
  }
}

int recognition_threads() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors > 0 ? static_cast<int>(processors) : 4;
}

struct ContextDeleter {
  void operator()(whisper_context* context) const { whisper_free(context); }
};
struct StateDeleter {
  void operator()(whisper_state* state) const { whisper_free_state(state); }
};

}  // namespace

Outcome<std::string> transcribe_with_model(std::span<const float> samples, const fs::path& model) {
  const std::string path = model.string();
  if (path.find('\0') != std::string::npos) return Result::failure("load model: the model path contains a NUL byte");
  if (samples.size() > static_cast<std::size_t>(INT_MAX)) {
    return Result::failure("asr: the recording is too long to recognise in one pass");
  }
  quiet_recogniser_logging();
  // Held from the model's load to its release, so that two recognitions never
  // share the processors nor hold two copies of the model at once.
  const ProcessorGateHold gate(processor_gate_path());

  whisper_context_params context_params = whisper_context_default_params();
  context_params.use_gpu = false;
  context_params.flash_attn = false;
  context_params.gpu_device = 0;
  context_params.dtw_token_timestamps = false;
  const std::unique_ptr<whisper_context, ContextDeleter> context(
      whisper_init_from_file_with_params_no_state(path.c_str(), context_params));
  if (!context) return Result::failure("load model: Failed to create a new whisper context.");
  const std::unique_ptr<whisper_state, StateDeleter> state(whisper_init_state(context.get()));
  if (!state) return Result::failure("state: Failed to create a new whisper context.");

  whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
  params.strategy = WHISPER_SAMPLING_GREEDY;
  params.greedy.best_of = 1;
  params.n_threads = recognition_threads();
  params.language = "en";
  params.print_special = false;
  params.print_progress = false;
  params.print_realtime = false;
  params.print_timestamps = false;

  const int code =
      whisper_full_with_state(context.get(), state.get(), params, samples.data(), static_cast<int>(samples.size()));
  if (code != 0) return Result::failure(asr_failure(code));

  std::string transcript;
  const int segments = whisper_full_n_segments_from_state(state.get());
  for (int i = 0; i < segments; ++i) {
    const char* text = whisper_full_get_segment_text_from_state(state.get(), i);
    if (text == nullptr) return Result::failure("seg: Whisper returned a null pointer.");
    const std::string_view segment(text);
    std::size_t bad = 0;
    if (!pipeline::unicode::is_valid_utf8(segment, &bad)) {
      return Result::failure("seg: Invalid UTF-8 detected in a string from Whisper. Index: " + std::to_string(bad));
    }
    transcript += segment;
  }
  return Result::success(std::string(pipeline::unicode::trim(transcript)));
}

Transcriber whisper_transcriber(std::optional<fs::path> resource_directory) {
  return [resource_directory = std::move(resource_directory)](std::span<const float> samples) {
    const std::optional<fs::path> model = resolve_model(model_search(resource_directory));
    if (!model) return Result::failure(kSpeechModelNotReady);
    return transcribe_with_model(samples, *model);
  };
}

}  // namespace voxwell::core
