#include "desktop_app.h"
#include "host_modules.h"

#include <type_traits>
#include <utility>

extern "C" [[gnu::visibility("default")]] int voxwell_window_main(
    int argc, char** argv, std::optional<std::filesystem::path> resource_directory) {
  return voxwell::desktop::run_desktop_app(argc, argv, std::move(resource_directory));
}

// The program calls through this type; a change to either breaks the build here.
static_assert(std::is_same_v<decltype(voxwell_window_main), voxwell::host::WindowEntry>);
