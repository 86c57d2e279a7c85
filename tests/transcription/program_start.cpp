// The real program as a shell or a teacher's script starts it. The scripted
// commands must start alone: without the libraries of the window (GTK,
// WebKitGTK) or of the browser host (the HTTP library), and without starting
// the process a second time; the hosts' modules load only when asked for. The
// dynamic loader's own log (LD_DEBUG=files) lists every library a run loads,
// those opened later included, and every program start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "synthetic_audio.h"
#include "wav_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kProgram = VOXWELL_PROGRAM;
const fs::path kModels = VOXWELL_TEST_MODELS;

// Libraries that only the hosts may bring in.
const std::vector<std::string> kHostLibraries = {"libgtk-3",  "libgdk-3",  "libwebkit2gtk", "libjavascriptcoregtk",
                                                 "libsoup",   "libX11",    "libwayland",    "libcairo",
                                                 "libpango",  "libcpp-httplib", "libssl"};

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> loaded;  // every library file the loader opened
  int program_starts = 0;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("voxwell-start-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    wav_ = folder_ / "answer.wav";
    voxwell::testing::write_wav(wav_, voxwell::testing::speech_like(3.0, 7), 16000);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the program with the loader's log on; `changes` sets (or, when
  // empty, removes) environment variables.
  ProgramRun start(const std::vector<std::string>& args, const std::map<std::string, std::string>& changes = {}) const {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text(*entry);
      const auto equals = text.find('=');
      if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    environment["LD_DEBUG"] = "files";
    environment["XDG_STATE_HOME"] = (folder_ / "state").string();
    for (const auto& [name, value] : changes) {
      if (value.empty()) {
        environment.erase(name);
      } else {
        environment[name] = value;
      }
    }
    std::vector<std::string> env_texts;
    for (const auto& [name, value] : environment) env_texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& text : env_texts) envp.push_back(text.data());
    envp.push_back(nullptr);

    std::vector<std::string> argv_texts = {kProgram.string()};
    argv_texts.insert(argv_texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : argv_texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    const fs::path out = folder_ / "out.txt";
    const fs::path err = folder_ / "err.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProgramRun run;
    const int spawned = posix_spawn(&pid, kProgram.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.out = read_file(out);

    // The loader writes its log on the error stream, among the program's own lines.
    std::istringstream lines(read_file(err));
    for (std::string line; std::getline(lines, line);) {
      const auto file = line.find("file=");
      if (file != std::string::npos) {
        run.loaded.push_back(line.substr(file + 5, line.find(' ', file) - file - 5));
      } else if (line.find("transferring control:") != std::string::npos) {
        ++run.program_starts;
      } else if (line.find(":\t") == std::string::npos) {
        run.err += line + "\n";
      }
    }
    return run;
  }

  static std::vector<std::string> host_libraries_in(const ProgramRun& run) {
    std::vector<std::string> found;
    for (const std::string& file : run.loaded) {
      for (const std::string& name : kHostLibraries) {
        if (file.find(name) != std::string::npos) found.push_back(file);
      }
    }
    return found;
  }

  static bool loaded(const ProgramRun& run, const std::string& name) {
    return std::any_of(run.loaded.begin(), run.loaded.end(),
                       [&](const std::string& file) { return file.find(name) != std::string::npos; });
  }

  fs::path folder_;
  fs::path wav_;
};

TEST_F(ProgramStart, ScriptedCommandsStartOnceWithoutTheHostsLibraries) {
  const std::string model = (kModels / "fixed_text.bin").string();
  const std::vector<std::vector<std::string>> commands = {
      {"text", "Hello world. Hello again."},
      {"signal", wav_.string()},
      {"analyze", wav_.string(), "--prompt", "Tell me about yourself."},
      {"drill", wav_.string(), "--transcript", "one two three"},
      {"--help"},
      {"signal", "--help"},
  };
  for (const auto& command : commands) {
    const ProgramRun run = start(command, {{"VOXWELL_WHISPER_MODEL", model}});
    SCOPED_TRACE(command.front() + " " + command.back());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.out.empty());
    EXPECT_EQ(run.program_starts, 1);
    EXPECT_TRUE(loaded(run, "libstdc++")) << "the loader's log was not read";
    EXPECT_EQ(host_libraries_in(run), std::vector<std::string>{});
  }
}

// The OpenMP runtime prints its settings as it starts when asked to; the spin
// count is what tells its default policy from the one the program chooses.
TEST_F(ProgramStart, RecognitionThreadsSpinBrieflyUnlessTheCallerChose) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{}, "GOMP_SPINCOUNT = '1000'"},
      {{{"OMP_WAIT_POLICY", "passive"}}, "GOMP_SPINCOUNT = '0'"},
      {{{"OMP_WAIT_POLICY", "active"}}, "OMP_WAIT_POLICY = 'ACTIVE'"},
      {{{"GOMP_SPINCOUNT", "5"}}, "GOMP_SPINCOUNT = '5'"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> environment{
        {"OMP_DISPLAY_ENV", "verbose"}, {"OMP_WAIT_POLICY", ""}, {"GOMP_SPINCOUNT", ""}};
    for (const auto& [name, value] : c.environment) environment[name] = value;
    const ProgramRun run = start({"text", "Hi."}, environment);
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << c.expected << "\n" << run.err;
    EXPECT_EQ(run.program_starts, 1);
  }
}

TEST_F(ProgramStart, EachHostLoadsItsOwnModuleOnlyWhenAskedFor) {
  const ProgramRun serve = start({"serve", "--help"});
  EXPECT_EQ(serve.status, 0) << serve.err;
  EXPECT_TRUE(serve.out.starts_with("usage: voxwell serve")) << serve.out;
  EXPECT_TRUE(loaded(serve, "voxwell-serve.so"));
  EXPECT_TRUE(loaded(serve, "libcpp-httplib"));
  EXPECT_FALSE(loaded(serve, "libgtk-3"));
  EXPECT_EQ(serve.program_starts, 1);

  // Without a display the window cannot open, but its module loads and links.
  const ProgramRun window = start({}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  EXPECT_NE(window.status, 0);
  EXPECT_NE(window.err.find("error while running Voxwell"), std::string::npos) << window.err;
  EXPECT_EQ(window.err.find("cannot load"), std::string::npos) << window.err;
  EXPECT_TRUE(loaded(window, "libgtk-3"));
  // The window downloads the speech model with the same HTTP library, but
  // never loads the browser host.
  EXPECT_FALSE(loaded(window, "voxwell-serve.so"));
  EXPECT_EQ(window.program_starts, 1);
}

}  // namespace
