#include "browser_host.h"
#include "host_modules.h"

#include <type_traits>
#include <utility>

extern "C" [[gnu::visibility("default")]] int voxwell_serve_main(
    std::span<const std::string_view> args, std::optional<std::filesystem::path> resource_directory,
    std::ostream& out, std::ostream& err) {
  return voxwell::host::run_browser_host_command(args, std::move(resource_directory), out, err);
}

// The program calls through this type; a change to either breaks the build here.
static_assert(std::is_same_v<decltype(voxwell_serve_main), voxwell::host::ServeEntry>);
