// Times whole programs the way a shell runs them: start to exit, dynamic
// loading and all. Prints one line per command for bench/run.sh:
//
//   LABEL median_ms min_ms max_ms peak_rss_mb runs median_cpu_ms
//
//   process_times [--runs N] [--together K] [--warmup W]
//                 LABEL -- PROGRAM ARGS... [:: LABEL -- PROGRAM ARGS...]...
//
// Commands given together are compared with each other, so they are timed in
// turns (run 1 of each, then run 2 of each, ...): a change in the load of a
// shared machine falls on all of them alike. Each run starts K copies of a
// command at once (1 by default) and lasts until the last one ends; the peak
// memory is the largest of any copy; the processor time (user and system, all
// copies) varies less than the wall time when others share the cores. W rounds first (1 by default), not
// counted, bring the files into the page cache. The programs' output is
// discarded; a copy that fails ends the benchmark.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Command {
  const char* label = nullptr;
  std::vector<char*> argv;  // ends with nullptr
  std::vector<double> milliseconds;
  std::vector<double> cpu_milliseconds;
  long peak_kilobytes = 0;
};

struct Options {
  int runs = 11;
  int together = 1;
  int warmup = 1;
  std::vector<Command> commands;
};

[[noreturn]] void usage() {
  std::fputs(
      "usage: process_times [--runs N] [--together K] [--warmup W]\n"
      "                     LABEL -- PROGRAM ARGS... [:: LABEL -- PROGRAM ARGS...]...\n",
      stderr);
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    const std::string_view name = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (name == "--runs") {
      options.runs = value;
    } else if (name == "--together") {
      options.together = value;
    } else if (name == "--warmup") {
      options.warmup = value;
    } else {
      usage();
    }
  }
  if (options.runs < 1 || options.together < 1 || options.warmup < 0) usage();
  while (i < argc) {
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) usage();
    Command command;
    command.label = argv[i];
    for (i += 2; i < argc && std::strcmp(argv[i], "::") != 0; ++i) command.argv.push_back(argv[i]);
    if (command.argv.empty()) usage();
    command.argv.push_back(nullptr);
    options.commands.push_back(std::move(command));
    if (i < argc) ++i;  // the "::" between commands
  }
  if (options.commands.empty()) usage();
  return options;
}

double milliseconds_of(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One run of `command`: its copies started together, timed until the last
// ends. False when a copy could not start or did not exit with status 0.
bool run_once(Command& command, int together, bool counted) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  bool ok = true;
  long peak = 0;
  double cpu = 0;
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (int copy = 0; copy < together; ++copy) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, command.argv[0], &files, nullptr, command.argv.data(), environ) != 0) {
      ok = false;
      break;
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    peak = std::max(peak, usage.ru_maxrss);
    cpu += milliseconds_of(usage.ru_utime) + milliseconds_of(usage.ru_stime);
  }
  const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&files);
  if (counted) {
    command.milliseconds.push_back(elapsed);
    command.cpu_milliseconds.push_back(cpu);
    command.peak_kilobytes = std::max(command.peak_kilobytes, peak);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);
  for (int round = 0; round < options.warmup + options.runs; ++round) {
    for (Command& command : options.commands) {
      if (!run_once(command, options.together, round >= options.warmup)) {
        std::fprintf(stderr, "process_times: %s failed\n", command.label);
        return 1;
      }
    }
  }
  for (const Command& command : options.commands) {
    const auto [least, most] = std::minmax_element(command.milliseconds.begin(), command.milliseconds.end());
    std::printf("%s %.2f %.2f %.2f %.1f %d %.2f\n", command.label, median(command.milliseconds), *least, *most,
                command.peak_kilobytes / 1024.0, options.runs, median(command.cpu_milliseconds));
  }
  return 0;
}
