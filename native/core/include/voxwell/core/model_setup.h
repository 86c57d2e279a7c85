#pragma once

// The first-run download of the speech model, as the command table sees it:
// the UI asks for the status, starts (or resumes) the download and cancels it.
// The download itself lives with the hosts (model_download.h), so that the
// scripted commands never load an HTTP or TLS library.

#include <cstdint>
#include <optional>
#include <string>

#include "voxwell/core/file_search.h"
#include "voxwell/core/outcome.h"

namespace voxwell::core {

// Where the model comes from and how it is checked. The address and the
// checksum are runtime settings (speech_model_url, speech_model_sha1), so a
// school can serve the file from its own network.
struct ModelSource {
  std::string url;
  std::string sha1;  // 40 lower-case hex digits
  // Known ahead of the download only for the published file.
  std::optional<std::uint64_t> approximate_bytes;
};

// The published default: the recogniser's unquantised English base model,
// with the SHA-1 its source tree lists for it (models/README.md).
ModelSource published_model_source();

// The default with the runtime settings applied. A checksum that is not 40 hex
// digits is ignored; a changed address or checksum drops the published size.
ModelSource configured_model_source(const FileSearch& runtime_config);

enum class ModelPhase { missing, paused, downloading, verifying, ready, failed };
// Why the last download ended without a model.
enum class ModelProblem { none, offline, interrupted, checksum, server, disk };

struct ModelSetupStatus {
  ModelPhase phase = ModelPhase::missing;
  ModelProblem problem = ModelProblem::none;
  std::string detail;  // the technical reason behind a problem, for the log and the curious
  std::string file_name;
  std::string folder;  // where the download is installed
  std::string url;
  std::optional<std::uint64_t> size_bytes;   // known before the download starts
  std::uint64_t received_bytes = 0;          // also what a paused download kept
  std::optional<std::uint64_t> total_bytes;  // once the server has said
  std::string model_path;                    // the model in use, when ready
  std::string manual_command;                // the same download in a terminal
};

class ModelSetup {
 public:
  virtual ~ModelSetup() = default;
  virtual ModelSetupStatus status() = 0;
  // Starts the download, or resumes one that stopped; does nothing while one
  // runs or when a model is already there. Never waits for the network.
  virtual ModelSetupStatus start() = 0;
  // Stops a running download, keeping what it received for a resume.
  virtual ModelSetupStatus cancel() = 0;
};

// One shell line that downloads `source` into `folder` through the same
// partial file the program uses, checks its SHA-1 and installs it.
std::string manual_download_command(const ModelSource& source, const std::string& folder);

// The status as the UI reads it (camel-case keys; phase and problem as words).
Outcome<std::string> model_status_json(const ModelSetupStatus& status);

}  // namespace voxwell::core
