// Runs the real voxwell-gateway program: feeds standard input, reads its
// output, waits for its exit.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace voxwell::gateway::testing {

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& stdin_text = "");
  ~ChildProcess();

  // The next line of standard output (without the newline); empty at the end.
  std::string read_line();
  void signal(int number);
  // Exit status; the remaining standard output and standard error are collected.
  int wait();
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int stderr_fd_ = -1;
  std::string buffer_, output_, errors_;
  bool waited_ = false;
  int status_ = -1;
};

// Runs to completion and returns the exit status.
int run_program(const std::string& program, const std::vector<std::string>& args, const std::string& stdin_text,
                std::string* output = nullptr, std::string* errors = nullptr);

}  // namespace voxwell::gateway::testing
