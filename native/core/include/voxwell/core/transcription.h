#pragma once

// The on-device recogniser (whisper.cpp), one model load per call.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "voxwell/core/model_files.h"
#include "voxwell/core/outcome.h"
#include "voxwell/core/transcriber.h"

namespace voxwell::core {

extern const char* const kSpeechModelNotReady;

// Recognises English speech in 16 kHz mono samples with the model at `model`.
Outcome<std::string> transcribe_with_model(std::span<const float> samples, const std::filesystem::path& model);

// A Transcriber that resolves the model afresh on every call (model_files.h),
// so a model installed while the program runs is used by the next analysis.
Transcriber whisper_transcriber(std::optional<std::filesystem::path> resource_directory);

}  // namespace voxwell::core
