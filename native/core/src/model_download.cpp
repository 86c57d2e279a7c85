#include "voxwell/core/model_download.h"

#include "file_sha1.h"
#include "model_fetch.h"
#include "voxwell/core/app_identity.h"
#include "voxwell/core/logging.h"
#include "voxwell/core/model_files.h"
#include "voxwell/core/runtime_config.h"

namespace voxwell::core {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogTarget = "model_download";

struct Ending {
  ModelProblem problem = ModelProblem::none;
  std::string detail;
};

Ending ending_of(const FetchResult& fetched) {
  switch (fetched.end) {
    case FetchEnd::complete:
    case FetchEnd::cancelled: return {ModelProblem::none, fetched.detail};
    case FetchEnd::offline: return {ModelProblem::offline, fetched.detail};
    case FetchEnd::interrupted: return {ModelProblem::interrupted, fetched.detail};
    case FetchEnd::server: return {ModelProblem::server, fetched.detail};
    case FetchEnd::disk: return {ModelProblem::disk, fetched.detail};
  }
  return {ModelProblem::server, fetched.detail};
}

std::uint64_t bytes_on_disk(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  return error ? 0 : size;
}

// A file that fails its checksum is never kept: resuming it would only append
// to the damage.
Ending verify_and_install(const fs::path& partial, const fs::path& model, const std::string& sha1) {
  const std::optional<std::string> digest = file_sha1(partial);
  if (!digest) return {ModelProblem::disk, "cannot read " + partial.string()};
  std::error_code error;
  if (*digest != sha1) {
    fs::remove(partial, error);
    return {ModelProblem::checksum, "SHA-1 " + *digest + " instead of " + sha1};
  }
  fs::rename(partial, model, error);
  if (error) return {ModelProblem::disk, "cannot install " + model.string() + ": " + error.message()};
  return {};
}

const char* problem_name(ModelProblem problem) {
  switch (problem) {
    case ModelProblem::none: return "none";
    case ModelProblem::offline: return "offline";
    case ModelProblem::interrupted: return "interrupted";
    case ModelProblem::checksum: return "checksum";
    case ModelProblem::server: return "server";
    case ModelProblem::disk: return "disk";
  }
  return "unknown";
}

}  // namespace

ModelDownloads::ModelDownloads(ModelDownloadPlan plan) : plan_(std::move(plan)) {}

ModelDownloads::~ModelDownloads() {
  {
    const std::lock_guard lock(mutex_);
    cancel_ = true;
    restart_ = false;
  }
  if (worker_.joinable()) worker_.join();
}

fs::path ModelDownloads::partial_file() const {
  return plan_.install_folder / (std::string(kDownloadedModelFileName) + ".partial");
}

ModelSetupStatus ModelDownloads::status_locked() const {
  ModelSetupStatus status;
  status.file_name = kDownloadedModelFileName;
  status.folder = plan_.install_folder.string();
  status.url = plan_.source.url;
  status.size_bytes = plan_.source.approximate_bytes;
  status.manual_command = manual_download_command(plan_.source, status.folder);
  status.total_bytes = total_;
  if (running_ && !cancel_) {
    status.phase = running_phase_;
    status.received_bytes = received_;
    return status;
  }
  if (const auto model = plan_.find_model()) {
    status.phase = ModelPhase::ready;
    status.model_path = model->string();
    return status;
  }
  status.received_bytes = bytes_on_disk(partial_file());
  if (problem_ != ModelProblem::none) {
    status.phase = ModelPhase::failed;
    status.problem = problem_;
    status.detail = detail_;
  } else {
    status.phase = status.received_bytes > 0 ? ModelPhase::paused : ModelPhase::missing;
  }
  return status;
}

ModelSetupStatus ModelDownloads::status() {
  const std::lock_guard lock(mutex_);
  return status_locked();
}

ModelSetupStatus ModelDownloads::start() {
  const std::lock_guard lock(mutex_);
  if (running_) {
    if (cancel_) {
      cancel_ = false;
      restart_ = true;
    }
    return status_locked();
  }
  if (plan_.find_model()) return status_locked();
  // The previous run has ended (running_ is false), so this join is immediate.
  if (worker_.joinable()) worker_.join();
  running_ = true;
  restart_ = false;
  cancel_ = false;
  running_phase_ = ModelPhase::downloading;
  problem_ = ModelProblem::none;
  detail_.clear();
  received_ = bytes_on_disk(partial_file());
  worker_ = std::thread([this] { run(); });
  return status_locked();
}

ModelSetupStatus ModelDownloads::cancel() {
  const std::lock_guard lock(mutex_);
  if (running_) cancel_ = true;
  restart_ = false;
  return status_locked();
}

void ModelDownloads::run() {
  const fs::path partial = partial_file();
  const fs::path model = plan_.install_folder / kDownloadedModelFileName;
  const FetchProgress progress = [this](std::uint64_t received, std::optional<std::uint64_t> total) {
    const std::lock_guard lock(mutex_);
    received_ = received;
    total_ = total;
  };
  for (;;) {
    log_info(kLogTarget, "downloading " + plan_.source.url + " into " + partial.string() + " from byte " +
                             std::to_string(bytes_on_disk(partial)));
    Ending ending;
    bool cancelled = false;
    std::error_code error;
    fs::create_directories(plan_.install_folder, error);
    if (error) {
      ending = {ModelProblem::disk, "cannot create " + plan_.install_folder.string() + ": " + error.message()};
    } else {
      const FetchResult fetched = fetch_model(plan_.source.url, partial, progress, cancel_);
      ending = ending_of(fetched);
      cancelled = fetched.end == FetchEnd::cancelled;
      if (fetched.end == FetchEnd::complete) {
        {
          const std::lock_guard lock(mutex_);
          running_phase_ = ModelPhase::verifying;
        }
        ending = verify_and_install(partial, model, plan_.source.sha1);
      }
    }
    const std::lock_guard lock(mutex_);
    if (cancelled && restart_) {
      restart_ = false;
      continue;
    }
    restart_ = false;
    problem_ = ending.problem;
    detail_ = ending.detail;
    running_ = false;
    log_info(kLogTarget, ending.problem != ModelProblem::none
                             ? std::string("download failed: ") + problem_name(ending.problem) + " (" +
                                   ending.detail + ")"
                             : cancelled ? "download paused at byte " + std::to_string(bytes_on_disk(partial))
                                         : "installed " + model.string());
    return;
  }
}

std::shared_ptr<ModelSetup> host_model_setup(const std::optional<fs::path>& resource_directory) {
  ModelDownloadPlan plan;
  plan.source = configured_model_source(runtime_config_search(resource_directory));
  const std::optional<fs::path> user_folder = user_models_folder(app_identity().identifier);
  plan.install_folder = user_folder ? *user_folder : resource_directory.value_or(fs::current_path()) / "models";
  plan.find_model = [resource_directory] { return resolve_model(model_search(resource_directory)); };
  return std::make_shared<ModelDownloads>(std::move(plan));
}

}  // namespace voxwell::core
