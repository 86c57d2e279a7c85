#include "voxwell/core/model_setup.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "voxwell/core/json_text.h"
#include "voxwell/core/model_files.h"
#include "voxwell/core/runtime_config.h"

namespace voxwell::core {
namespace {

constexpr const char* kPublishedUrl = "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-base.en.bin";
// From models/README.md of the recogniser's pinned source (base.en, 142 MiB).
constexpr const char* kPublishedSha1 = "137c40403d78fd54d454da0f9bd998f78703390c";
constexpr std::uint64_t kPublishedBytes = 142ull * 1024 * 1024;
constexpr std::size_t kSha1HexDigits = 40;

std::optional<std::string> sha1_hex(std::string text) {
  if (text.size() != kSha1HexDigits) return std::nullopt;
  for (char& ch : text) {
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return text;
}

// POSIX shell single quoting: safe for any path or address.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

const char* phase_word(ModelPhase phase) {
  switch (phase) {
    case ModelPhase::missing: return "missing";
    case ModelPhase::paused: return "paused";
    case ModelPhase::downloading: return "downloading";
    case ModelPhase::verifying: return "verifying";
    case ModelPhase::ready: return "ready";
    case ModelPhase::failed: return "failed";
  }
  return "missing";
}

nlohmann::ordered_json problem_word(ModelProblem problem) {
  switch (problem) {
    case ModelProblem::none: return nullptr;
    case ModelProblem::offline: return "offline";
    case ModelProblem::interrupted: return "interrupted";
    case ModelProblem::checksum: return "checksum";
    case ModelProblem::server: return "server";
    case ModelProblem::disk: return "disk";
  }
  return nullptr;
}

nlohmann::ordered_json bytes_or_null(const std::optional<std::uint64_t>& bytes) {
  return bytes ? nlohmann::ordered_json(*bytes) : nlohmann::ordered_json(nullptr);
}

}  // namespace

ModelSource published_model_source() { return {kPublishedUrl, kPublishedSha1, kPublishedBytes}; }

ModelSource configured_model_source(const FileSearch& runtime_config) {
  ModelSource source = published_model_source();
  if (auto url = runtime_string_setting(runtime_config, "speech_model_url"); url && !url->empty()) {
    source.url = std::move(*url);
  }
  if (auto setting = runtime_string_setting(runtime_config, "speech_model_sha1")) {
    if (auto sha1 = sha1_hex(std::move(*setting))) source.sha1 = std::move(*sha1);
  }
  if (source.url != kPublishedUrl || source.sha1 != kPublishedSha1) source.approximate_bytes.reset();
  return source;
}

std::string manual_download_command(const ModelSource& source, const std::string& folder) {
  const std::string model = folder + "/" + kDownloadedModelFileName;
  const std::string partial = model + ".partial";
  return "mkdir -p " + quoted(folder) + " && curl -fL -C - -o " + quoted(partial) + " " + quoted(source.url) +
         " && echo " + quoted(source.sha1 + "  " + partial) + " | sha1sum -c - && mv " + quoted(partial) + " " +
         quoted(model);
}

Outcome<std::string> model_status_json(const ModelSetupStatus& status) {
  return serialize({{"phase", phase_word(status.phase)},
                    {"problem", problem_word(status.problem)},
                    {"detail", status.detail},
                    {"fileName", status.file_name},
                    {"folder", status.folder},
                    {"url", status.url},
                    {"sizeBytes", bytes_or_null(status.size_bytes)},
                    {"receivedBytes", status.received_bytes},
                    {"totalBytes", bytes_or_null(status.total_bytes)},
                    {"modelPath", status.model_path},
                    {"manualCommand", status.manual_command}});
}

}  // namespace voxwell::core
