#pragma once

// Recognition asks for every processor. Two recognitions on the same
// processors, each with all of them, wait on each other's threads at every step
// of the network and finish later together than one after the other would
// (twice the time, measured on two cores), with two copies of the model in
// memory. The gate lets one recognition of this user run at a time, from the
// model's load to its release, across the analyses of one program and across
// processes; the rest of each analysis still runs side by side. It is a file
// lock, so a process that dies lets go of it.

#include <filesystem>
#include <optional>

namespace voxwell::core {

// Where this user's gate lives: the runtime folder ($XDG_RUNTIME_DIR), else the
// cache folder ($XDG_CACHE_HOME, else ~/.cache) under "voxwell"; none when the
// environment names no folder of the user's.
std::optional<std::filesystem::path> processor_gate_path();

// Holds the gate from construction until destruction, waiting for it first.
// A gate that cannot be opened (no folder, read-only disk) is passed without
// waiting: running side by side is slower, never wrong.
class ProcessorGateHold {
 public:
  explicit ProcessorGateHold(const std::optional<std::filesystem::path>& gate);
  ~ProcessorGateHold();
  ProcessorGateHold(const ProcessorGateHold&) = delete;
  ProcessorGateHold& operator=(const ProcessorGateHold&) = delete;

  bool held() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

}  // namespace voxwell::core
