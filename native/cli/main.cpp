#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "host_modules.h"
#include "scripted_commands.h"

namespace {

namespace fs = std::filesystem;

// Files installed with the program (the speech model, the host modules) live beside it.
std::optional<fs::path> resource_directory() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return self.parent_path();
}

// Loads a host's module and finds its entry; never unloaded (GTK cannot be).
template <typename Entry>
Entry* load_host(const std::optional<fs::path>& directory, const char* file, const char* entry_name) {
  if (!directory) {
    std::cerr << "voxwell: cannot find the program's folder to load " << file << "\n";
    return nullptr;
  }
  const fs::path path = *directory / file;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::cerr << "voxwell: cannot load " << path.string() << ": " << dlerror() << "\n";
    return nullptr;
  }
  auto* entry = reinterpret_cast<Entry*>(dlsym(module, entry_name));
  if (entry == nullptr) std::cerr << "voxwell: " << path.string() << " has no " << entry_name << "\n";
  return entry;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // WebKitWebDriver starts the program it drives with --automation.
  if (args.empty() || (args.size() == 1 && args.front() == "--automation")) {
    const auto directory = resource_directory();
    auto* window = load_host<voxwell::host::WindowEntry>(directory, voxwell::host::kWindowModuleFile,
                                                         voxwell::host::kWindowEntryName);
    if (window == nullptr) {
      std::cerr << "error while running Voxwell\n";
      return 1;
    }
    return window(argc, argv, directory);
  }
  if (args.front() == "serve") {
    const auto directory = resource_directory();
    auto* serve = load_host<voxwell::host::ServeEntry>(directory, voxwell::host::kServeModuleFile,
                                                       voxwell::host::kServeEntryName);
    if (serve == nullptr) return 1;
    return serve(std::span(args).subspan(1), directory, std::cout, std::cerr);
  }
  return voxwell::cli::run_scripted_command(args, resource_directory(), std::cout, std::cerr);
}
