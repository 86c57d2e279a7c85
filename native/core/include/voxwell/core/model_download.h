#pragma once

// The speech model's download inside the program: on a thread of its own, into
// a partial file that a later start resumes, checked against its SHA-1 before
// it is installed in the learner's models folder. Built into the hosts only.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "voxwell/core/model_setup.h"

namespace voxwell::core {

struct ModelDownloadPlan {
  ModelSource source;
  std::filesystem::path install_folder;
  // The model the recogniser would use now, if there is one.
  std::function<std::optional<std::filesystem::path>()> find_model;
};

class ModelDownloads final : public ModelSetup {
 public:
  explicit ModelDownloads(ModelDownloadPlan plan);
  // Stops a running download and waits for its thread.
  ~ModelDownloads() override;
  ModelDownloads(const ModelDownloads&) = delete;
  ModelDownloads& operator=(const ModelDownloads&) = delete;

  ModelSetupStatus status() override;
  ModelSetupStatus start() override;
  ModelSetupStatus cancel() override;

 private:
  void run();
  ModelSetupStatus status_locked() const;
  std::filesystem::path partial_file() const;

  const ModelDownloadPlan plan_;
  mutable std::mutex mutex_;
  std::thread worker_;
  bool running_ = false;
  // A start that came while a cancelled transfer was still winding down.
  bool restart_ = false;
  std::atomic<bool> cancel_{false};
  ModelPhase running_phase_ = ModelPhase::downloading;
  std::uint64_t received_ = 0;
  std::optional<std::uint64_t> total_;
  ModelProblem problem_ = ModelProblem::none;
  std::string detail_;
};

// The downloads of a running host: the configured source, the learner's
// models folder of this build, and the recogniser's own model search.
std::shared_ptr<ModelSetup> host_model_setup(const std::optional<std::filesystem::path>& resource_directory);

}  // namespace voxwell::core
