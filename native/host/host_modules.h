#pragma once

// The window and the browser host each live in a module of their own that the
// `voxwell` program loads only when it is asked for that host. The scripted
// commands thus start without GTK, WebKitGTK or the HTTP library and the
// nearly two hundred shared libraries they bring, which used to be most of a
// scripted command's time. A module resolves the command surface (core and
// transcription) against the program, so there is one copy of each in a run.

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace voxwell::host {

// Module files beside the program, and the one function each exports.
inline constexpr const char* kWindowModuleFile = "voxwell-window.so";
inline constexpr const char* kWindowEntryName = "voxwell_window_main";
inline constexpr const char* kServeModuleFile = "voxwell-serve.so";
inline constexpr const char* kServeEntryName = "voxwell_serve_main";

using WindowEntry = int(int argc, char** argv, std::optional<std::filesystem::path> resource_directory);
using ServeEntry = int(std::span<const std::string_view> args, std::optional<std::filesystem::path> resource_directory,
                       std::ostream& out, std::ostream& err);

}  // namespace voxwell::host
