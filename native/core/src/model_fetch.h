#pragma once

// One HTTP(S) transfer of the speech model into its partial file, continuing
// from what the file already holds.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace voxwell::core {

enum class FetchEnd {
  complete,     // the server sent everything it had (the checksum decides the rest)
  cancelled,    // the learner stopped it
  offline,      // no connection could be made
  interrupted,  // the connection broke off; the partial file keeps what came
  server,       // the server refused (an HTTP error, a bad address or certificate)
  disk,         // the partial file could not be written
};

struct FetchResult {
  FetchEnd end = FetchEnd::complete;
  std::string detail;
};

// Bytes in the partial file so far, and the whole size once the server says.
using FetchProgress = std::function<void(std::uint64_t received, std::optional<std::uint64_t> total)>;

// Asks for the bytes past the end of `partial` (all of them when it is absent)
// and appends them; a server that ignores the range request starts the file
// afresh. Redirects are followed. `cancel` is checked between pieces.
FetchResult fetch_model(const std::string& url, const std::filesystem::path& partial, const FetchProgress& progress,
                        const std::atomic<bool>& cancel);

}  // namespace voxwell::core
