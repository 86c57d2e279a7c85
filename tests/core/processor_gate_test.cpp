// One recognition at a time per user: the gate is exclusive between the
// analyses of one program and between processes, a process that dies lets go
// of it, and a gate that cannot be opened never stops a recognition.

#include "voxwell/core/processor_gate.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using voxwell::core::ProcessorGateHold;

class GateFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("voxwell-gate-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path gate() const { return folder_ / "sub" / "recognition.lock"; }

  fs::path folder_;
};

TEST_F(GateFolder, HoldsInOneProgramNeverOverlap) {
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  std::vector<std::thread> analyses;
  for (int i = 0; i < 4; ++i) {
    analyses.emplace_back([&] {
      const ProcessorGateHold hold(gate());
      ASSERT_TRUE(hold.held());
      const int now = ++inside;
      most = std::max(most.load(), now);
      std::this_thread::sleep_for(20ms);
      --inside;
    });
  }
  for (auto& analysis : analyses) analysis.join();
  EXPECT_EQ(most.load(), 1);
}

TEST_F(GateFolder, AnotherProcessHoldingItMakesThisOneWaitUntilItDies) {
  int held[2];
  int release[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const ProcessorGateHold hold(gate());
    const char mark = hold.held() ? 'h' : 'n';
    if (::write(held[1], &mark, 1) != 1) ::_exit(2);
    char go = 0;
    if (::read(release[0], &go, 1) != 1) ::_exit(2);
    // Dies still holding the gate: the system lets go of it.
    ::_exit(0);
  }
  char mark = 0;
  ASSERT_EQ(::read(held[0], &mark, 1), 1);
  ASSERT_EQ(mark, 'h');

  std::atomic<bool> entered{false};
  std::thread waiting([&] {
    const ProcessorGateHold hold(gate());
    entered = hold.held();
  });
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(entered.load()) << "entered while another process held the gate";

  const char go = 'g';
  ASSERT_EQ(::write(release[1], &go, 1), 1);
  waiting.join();
  EXPECT_TRUE(entered.load());
  int status = 0;
  ::waitpid(child, &status, 0);
  for (const int end : {held[0], held[1], release[0], release[1]}) ::close(end);
}

TEST_F(GateFolder, AGateThatCannotBeOpenedIsPassedWithoutWaiting) {
  fs::create_directories(gate().parent_path());
  fs::create_symlink(folder_ / "elsewhere", gate());
  const std::vector<fs::path> unusable{
      gate(),                                     // a link planted where the gate belongs
      "/proc/voxwell-no-such-folder/recognition.lock",  // a folder that cannot be made
  };
  for (const fs::path& place : unusable) {
    const ProcessorGateHold first(place);
    const ProcessorGateHold second(place);
    EXPECT_FALSE(first.held()) << place;
    EXPECT_FALSE(second.held()) << place;
  }
  EXPECT_FALSE(fs::exists(folder_ / "elsewhere"));
  const ProcessorGateHold none(std::nullopt);
  EXPECT_FALSE(none.held());
}

}  // namespace
