// The speech model's download against a local server serving a generated
// model: progress as it arrives, the checksum before anything is installed,
// a broken-off or cancelled download resumed where it stopped, and the ways a
// download can fail reported as such.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "file_sha1.h"
#include "model_server.h"
#include "voxwell/core/model_download.h"
#include "voxwell/core/model_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using voxwell::testing::ModelServer;
using voxwell::testing::ServeRules;
using namespace voxwell::core;

const fs::path kGeneratedModel = fs::path(VOXWELL_TEST_MODELS) / "fixed_text.bin";
// Only a guard against a download that never ends.
constexpr auto kHangGuard = 60s;

// Returns the whole file as bytes; a missing file gives an empty string.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits until `ready` holds; false when it never does.
bool eventually(const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class ModelDownload : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name give each test its own folder, and removing it first clears
    // anything an aborted earlier run left behind.
    folder_ = fs::temp_directory_path() / ("voxwell-download-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    model_ = read_bytes(kGeneratedModel);
    // More than a million bytes keeps the 1,000,000-byte cut and the 256 KiB cancel point below
    // inside the file.
    ASSERT_GT(model_.size(), 1'000'000u);
    sha1_ = *voxwell::core::file_sha1(kGeneratedModel);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path installed() const { return folder_ / kDownloadedModelFileName; }
  fs::path partial() const { return folder_ / (std::string(kDownloadedModelFileName) + ".partial"); }

  ModelDownloadPlan plan(const std::string& url, const std::string& sha1) const {
    // The finder reports the installed file only when it exists as a regular file; the last test
    // relies on it to find a model already there.
    return {{url, sha1, std::nullopt}, folder_, [this]() -> std::optional<fs::path> {
              std::error_code error;
              if (fs::is_regular_file(installed(), error)) return installed();
              return std::nullopt;
            }};
  }

  // Polls until the download is no longer running; every status seen is kept.
  ModelSetupStatus wait_until_settled(ModelSetup& setup, std::vector<ModelSetupStatus>* seen = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    for (;;) {
      ModelSetupStatus status = setup.status();
      if (seen) seen->push_back(status);
      // Any phase other than downloading or verifying, such as ready, failed or paused, ends the
      // wait.
      if (status.phase != ModelPhase::downloading && status.phase != ModelPhase::verifying) return status;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the download never settled";
        return status;
      }
      std::this_thread::sleep_for(2ms);
    }
  }

  fs::path folder_;
  std::string model_;
  std::string sha1_;
};

TEST_F(ModelDownload, ReportsProgressThenInstallsTheCheckedModel) {
  // The pause per piece slows the transfer enough for 2 ms polling to catch it part way.
  ModelServer server(model_, {.pause_per_piece = 5ms});
  ModelDownloads downloads(plan(server.url(), sha1_));
  EXPECT_EQ(downloads.status().phase, ModelPhase::missing);

  EXPECT_EQ(downloads.start().phase, ModelPhase::downloading);
  std::vector<ModelSetupStatus> seen;
  const ModelSetupStatus done = wait_until_settled(downloads, &seen);

  ASSERT_EQ(done.phase, ModelPhase::ready) << done.detail;
  EXPECT_EQ(done.model_path, installed().string());
  EXPECT_EQ(read_bytes(installed()), model_);
  EXPECT_FALSE(fs::exists(partial()));
  std::set<std::uint64_t> part_way;
  std::uint64_t last = 0;
  for (const ModelSetupStatus& status : seen) {
    if (status.phase != ModelPhase::downloading) continue;
    EXPECT_GE(status.received_bytes, last) << "progress never goes back";
    last = status.received_bytes;
    // Each size strictly between 0 and the full size is kept once. At least three distinct values
    // show the progress moved in steps rather than in one jump.
    if (status.received_bytes > 0 && status.received_bytes < model_.size()) part_way.insert(status.received_bytes);
    if (status.received_bytes > 0) {
      EXPECT_EQ(status.total_bytes, model_.size());
    }
  }
  EXPECT_GE(part_way.size(), 3u) << "the screen should see the download move";
  // Exactly one request was made, and it asked for no range because nothing was there to resume.
  EXPECT_EQ(server.ranges_asked(), std::vector<std::string>{""});
}

TEST_F(ModelDownload, AWrongChecksumIsRefusedAndNothingIsInstalled) {
  ModelServer server(model_, {});
  // The expected checksum is not the model's, so verification must refuse the finished download.
  ModelDownloads downloads(plan(server.url(), std::string(40, '0')));
  downloads.start();
  const ModelSetupStatus done = wait_until_settled(downloads);

  EXPECT_EQ(done.phase, ModelPhase::failed);
  EXPECT_EQ(done.problem, ModelProblem::checksum);
  // The detail must name the digest actually computed.
  EXPECT_NE(done.detail.find(sha1_), std::string::npos) << done.detail;
  EXPECT_EQ(done.received_bytes, 0u) << "no damaged file is kept to resume";
  // An empty folder means the partial file was deleted too, not just left uninstalled.
  EXPECT_TRUE(fs::is_empty(folder_)) << "nothing installed, nothing left over";
}

TEST_F(ModelDownload, ABrokenOffDownloadResumesWhereItStopped) {
  constexpr std::size_t kCut = 1'000'000;
  // The server breaks the first response off after exactly 1,000,000 bytes.
  ModelServer server(model_, {.first_response_cut_after = kCut});
  ModelDownloads downloads(plan(server.url(), sha1_));
  downloads.start();
  const ModelSetupStatus broken = wait_until_settled(downloads);
  ASSERT_EQ(broken.phase, ModelPhase::failed);
  EXPECT_EQ(broken.problem, ModelProblem::interrupted) << broken.detail;
  EXPECT_EQ(broken.received_bytes, kCut);
  EXPECT_EQ(fs::file_size(partial()), kCut);
  EXPECT_FALSE(fs::exists(installed()));

  downloads.start();
  const ModelSetupStatus done = wait_until_settled(downloads);
  ASSERT_EQ(done.phase, ModelPhase::ready) << done.detail;
  EXPECT_EQ(read_bytes(installed()), model_);
  // The second request resumes at the first missing byte. With 1,000,000 bytes kept, offsets 0 to
  // 999,999 are present, hence bytes=1000000-.
  EXPECT_EQ(server.ranges_asked(), (std::vector<std::string>{"", "bytes=1000000-"}));
}

TEST_F(ModelDownload, ACancelledDownloadKeepsWhatCameAndResumes) {
  ModelServer server(model_, {.pause_per_piece = 20ms});
  ModelDownloads downloads(plan(server.url(), sha1_));
  downloads.start();
  // Cancelling only after 256 KiB (262,144 bytes) have arrived ensures there is something to keep.
  ASSERT_TRUE(eventually([&] { return downloads.status().received_bytes >= 256 * 1024; }));

  const ModelSetupStatus paused = downloads.cancel();
  EXPECT_EQ(paused.phase, ModelPhase::paused);
  // Waits until the server sees the client drop the transfer, so the received_bytes read next has
  // stopped changing.
  ASSERT_TRUE(eventually([&] { return server.client_left_early(); })) << "the transfer should stop";
  const std::uint64_t kept = downloads.status().received_bytes;
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, model_.size());
  EXPECT_FALSE(fs::exists(installed()));

  downloads.start();
  const ModelSetupStatus done = wait_until_settled(downloads);
  ASSERT_EQ(done.phase, ModelPhase::ready) << done.detail;
  EXPECT_EQ(read_bytes(installed()), model_);
  const auto ranges = server.ranges_asked();
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[1].rfind("bytes=", 0), 0u) << "the second request continues the first";
  // The resumed range must not restart from zero; its exact offset depends on when the cancel
  // landed.
  EXPECT_NE(ranges[1], "bytes=0-");
}

TEST_F(ModelDownload, AServerThatIgnoresTheRangeStartsTheFileAfresh) {
  ModelServer server(model_, {.honour_ranges = false});
  fs::create_directories(folder_);
  // A 5,000-byte partial file already present makes the download start out paused and ask to
  // resume from offset 5000.
  std::ofstream(partial(), std::ios::binary) << std::string(5000, 'x');
  ModelDownloads downloads(plan(server.url(), sha1_));
  EXPECT_EQ(downloads.status().phase, ModelPhase::paused);
  downloads.start();
  const ModelSetupStatus done = wait_until_settled(downloads);
  ASSERT_EQ(done.phase, ModelPhase::ready) << done.detail;
  EXPECT_EQ(read_bytes(installed()), model_);
  // It asked for bytes=5000-, yet the installed file equals the model, so the 5,000 old bytes were
  // dropped when the server sent the whole file.
  EXPECT_EQ(server.ranges_asked(), std::vector<std::string>{"bytes=5000-"});
}

TEST_F(ModelDownload, FailuresSayWhatWentWrong) {
  ModelServer refusing(model_, {.refuse_with_status = 404});
  const std::string nowhere =
      "http://127.0.0.1:" + std::to_string(voxwell::testing::closed_loopback_port()) + "/models/model.bin";
  struct Case {
    const char* name;
    std::string url;
    ModelProblem problem;
    const char* detail;
  };
  for (const Case& c : {Case{"no connection", nowhere, ModelProblem::offline, "cannot connect"},
                        Case{"server refuses", refusing.url(), ModelProblem::server, "HTTP 404"},
                        Case{"not a web address", "ftp://example.org/model.bin", ModelProblem::server, "ftp://"}}) {
    ModelDownloads downloads(plan(c.url, sha1_));
    downloads.start();
    const ModelSetupStatus done = wait_until_settled(downloads);
    EXPECT_EQ(done.phase, ModelPhase::failed) << c.name;
    EXPECT_EQ(done.problem, c.problem) << c.name;
    EXPECT_NE(done.detail.find(c.detail), std::string::npos) << c.name << ": " << done.detail;
    // Each failure must come with a manual command that contains the URL it tried.
    EXPECT_NE(done.manual_command.find(c.url), std::string::npos) << c.name;
    EXPECT_FALSE(fs::exists(installed())) << c.name;
  }
}

TEST_F(ModelDownload, NothingIsDownloadedWhenAModelIsThere) {
  ModelServer server(model_, {});
  fs::create_directories(folder_);
  fs::copy_file(kGeneratedModel, installed());
  ModelDownloads downloads(plan(server.url(), sha1_));
  // start returns ready at once, without any request, because the plan's finder sees the installed
  // file.
  const ModelSetupStatus status = downloads.start();
  EXPECT_EQ(status.phase, ModelPhase::ready);
  EXPECT_EQ(status.model_path, installed().string());
  EXPECT_TRUE(server.ranges_asked().empty());
}

}  // namespace
