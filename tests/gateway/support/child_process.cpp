/*
 * Starts a program as a child process with its three standard streams on pipes, writes all of the
 * given input at once and closes the child's standard input. read_line then takes standard output
 * line by line through buffer_. wait drains what is left, reaps the child and caches the status,
 * so later calls and the destructor do nothing more.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace voxwell::gateway::testing {
namespace {

std::string read_all(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t count;
  while ((count = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(count));
  return text;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& stdin_text) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // After dup2 the child needs only descriptors 0 to 2. Closing the rest here, and the parent's
    // copies below, is what lets each side see end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails: _exit skips the atexit handlers and stream buffers copied by
    // fork, and 127 is the status the parent then reads.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (!stdin_text.empty() && write(in[1], stdin_text.data(), stdin_text.size()) < 0) {
    throw std::runtime_error("write to child failed");
  }
  close(in[1]);
  stdout_fd_ = out[0];
  stderr_fd_ = err[0];
}

ChildProcess::~ChildProcess() {
  if (!waited_) {
    signal(SIGKILL);
    wait();
  }
}

std::string ChildProcess::read_line() {
  while (true) {
    const auto newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    char chunk[256];
    const ssize_t count = read(stdout_fd_, chunk, sizeof chunk);
    if (count <= 0) return std::exchange(buffer_, {});
    buffer_.append(chunk, static_cast<std::size_t>(count));
  }
}

void ChildProcess::signal(int number) { kill(pid_, number); }

int ChildProcess::wait() {
  if (waited_) return status_;
  // Bytes already pulled in by read_line but not yet returned as a line go first, so output_ holds
  // everything read_line did not return.
  output_ = buffer_ + read_all(stdout_fd_);
  errors_ = read_all(stderr_fd_);
  close(stdout_fd_);
  close(stderr_fd_);
  int status = 0;
  waitpid(pid_, &status, 0);
  waited_ = true;
  // A child ended by a signal reports 128 plus the signal number, so the destructor's SIGKILL (9)
  // gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

int run_program(const std::string& program, const std::vector<std::string>& args, const std::string& stdin_text,
                std::string* output, std::string* errors) {
  ChildProcess child(program, args, stdin_text);
  const int status = child.wait();
  if (output) *output = child.output();
  if (errors) *errors = child.errors();
  return status;
}

}  // namespace voxwell::gateway::testing
