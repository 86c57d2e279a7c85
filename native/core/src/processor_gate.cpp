#include "voxwell/core/processor_gate.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "voxwell/core/file_search.h"
#include "voxwell/core/logging.h"

namespace voxwell::core {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogTarget = "voxwell_lib::recognition";
constexpr const char* kGateFileName = "recognition.lock";

std::optional<std::string> nonempty_environment_value(const char* name) {
  auto value = environment_value(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<fs::path> processor_gate_path() {
  if (const auto runtime = nonempty_environment_value("XDG_RUNTIME_DIR")) {
    return fs::path(*runtime) / "voxwell" / kGateFileName;
  }
  if (const auto cache = nonempty_environment_value("XDG_CACHE_HOME")) return fs::path(*cache) / "voxwell" / kGateFileName;
  if (const auto home = nonempty_environment_value("HOME")) return fs::path(*home) / ".cache" / "voxwell" / kGateFileName;
  return std::nullopt;
}

ProcessorGateHold::ProcessorGateHold(const std::optional<fs::path>& gate) {
  if (!gate) return;
  std::error_code error;
  fs::create_directories(gate->parent_path(), error);
  // Owner-only, and never through a link someone else planted.
  descriptor_ = ::open(gate->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor_ < 0) {
    log_error(kLogTarget, "recognitions may overlap: cannot open " + gate->string() + ": " + std::strerror(errno));
    return;
  }
  int locked = 0;
  do {
    locked = ::flock(descriptor_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    log_error(kLogTarget, "recognitions may overlap: cannot lock " + gate->string() + ": " + std::strerror(errno));
    ::close(descriptor_);
    descriptor_ = -1;
  }
}

ProcessorGateHold::~ProcessorGateHold() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace voxwell::core
