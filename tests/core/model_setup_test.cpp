// What the first-run screen is told about the speech model: where it comes
// from (the published file unless the runtime configuration names another),
// the command that does the same download by hand, and the status record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "voxwell/core/model_files.h"
#include "voxwell/core/model_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace voxwell::core;

class ModelSetupFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("voxwell-setup-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  FileSearch config(const std::string& text) const {
    std::ofstream(folder_ / "config.json", std::ios::binary) << text;
    return {(folder_ / "config.json").string(), std::nullopt, fs::path()};
  }

  fs::path folder_;
};

TEST_F(ModelSetupFolder, TheSourceIsThePublishedModelUnlessConfigured) {
  const ModelSource published = published_model_source();
  EXPECT_TRUE(published.url.starts_with("https://")) << published.url;
  EXPECT_TRUE(published.url.ends_with(std::string("/") + kDownloadedModelFileName)) << published.url;
  EXPECT_EQ(published.sha1, "137c40403d78fd54d454da0f9bd998f78703390c");
  EXPECT_EQ(published.approximate_bytes, 142ull * 1024 * 1024);

  const std::string mirror = "http://models.school.example/base.en.bin";
  const std::string digest = "0123456789abcdef0123456789abcdef01234567";
  struct Case {
    const char* name;
    std::string file;
    std::string url;
    std::string sha1;
    bool size_known;
  };
  const std::vector<Case> cases = {
      {"no settings", R"({"auth_api_url":""})", published.url, published.sha1, true},
      {"a mirror", R"({"speech_model_url":")" + mirror + R"("})", mirror, published.sha1, false},
      {"a mirror with its checksum, in capitals",
       R"({"speech_model_url":")" + mirror + R"(","speech_model_sha1":"0123456789ABCDEF0123456789ABCDEF01234567"})",
       mirror, digest, false},
      {"a checksum that is not one", R"({"speech_model_sha1":"12345"})", published.url, published.sha1, true},
      {"settings that are not text", R"({"speech_model_url":5,"speech_model_sha1":null})", published.url,
       published.sha1, true},
      {"an empty address", R"({"speech_model_url":""})", published.url, published.sha1, true},
      {"a file that is not JSON", "{", published.url, published.sha1, true},
  };
  for (const Case& c : cases) {
    const ModelSource source = configured_model_source(config(c.file));
    EXPECT_EQ(source.url, c.url) << c.name;
    EXPECT_EQ(source.sha1, c.sha1) << c.name;
    EXPECT_EQ(source.approximate_bytes.has_value(), c.size_known) << c.name;
  }
  const ModelSource without_file = configured_model_source({(folder_ / "none.json").string(), std::nullopt, {}});
  EXPECT_EQ(without_file.url, published.url);
}

// The command shown to the learner is run here, with a local file as the
// address, into folders whose names need quoting.
TEST_F(ModelSetupFolder, TheManualCommandDownloadsChecksAndInstalls) {
  if (std::system("command -v curl >/dev/null && command -v sha1sum >/dev/null") != 0) {
    GTEST_SKIP() << "curl and sha1sum are needed to run the command";
  }
  const fs::path served = folder_ / "served.bin";
  std::ofstream(served, std::ios::binary) << "pretend model bytes";
  const std::string url = "file://" + served.string();
  const auto run = [](const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str());
  };

  const fs::path refused = folder_ / "refused";
  const std::string wrong = manual_download_command({url, std::string(40, 'a'), std::nullopt}, refused.string());
  EXPECT_NE(run(wrong), 0) << wrong;
  EXPECT_FALSE(fs::exists(refused / kDownloadedModelFileName)) << "a file that fails its checksum is not installed";

  const fs::path accepted = folder_ / "learner's \"models\" $HOME";
  const std::string right =
      manual_download_command({url, "7f2267e2b5b5e3ee6bdaa0c27c7dff0982803974", std::nullopt}, accepted.string());
  ASSERT_EQ(run(right), 0) << right;
  std::ifstream installed(accepted / kDownloadedModelFileName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(installed), {}), "pretend model bytes");
  EXPECT_FALSE(fs::exists(accepted / (std::string(kDownloadedModelFileName) + ".partial")));
}

// The checksum pinned in the program and in the download script is the one
// the pinned recogniser source lists for the model they download.
TEST(PublishedModel, ThePinnedChecksumIsTheOneTheRecogniserSourcePublishes) {
  const fs::path source = VOXWELL_SOURCE_DIR;
  std::ifstream models_readme(source / "third_party/whisper.cpp/models/README.md");
  if (!models_readme) GTEST_SKIP() << "the recogniser's source is not fetched";
  std::string line;
  std::string published;
  while (std::getline(models_readme, line)) {
    if (line.rfind("| base.en ", 0) == 0) published = line.substr(line.find('`') + 1, 40);
  }
  EXPECT_EQ(published, published_model_source().sha1);
  std::ifstream script(source / "scripts/download-model.sh");
  const std::string text(std::istreambuf_iterator<char>(script), {});
  EXPECT_NE(text.find("sha1=" + published + "\n"), std::string::npos);
  EXPECT_NE(text.find("url=\"" + published_model_source().url.substr(0, published_model_source().url.rfind('/')) +
                      "/$file\""),
            std::string::npos);
}

// The script against a local file as its address: installed when the
// checksum matches, refused (and nothing left) when it does not.
TEST_F(ModelSetupFolder, TheDownloadScriptInstallsOnlyACheckedModel) {
  if (std::system("command -v curl >/dev/null && command -v sha1sum >/dev/null") != 0) {
    GTEST_SKIP() << "curl and sha1sum are needed to run the script";
  }
  const fs::path served = folder_ / "served.bin";
  std::ofstream(served, std::ios::binary) << "pretend model bytes";
  const std::string script = (fs::path(VOXWELL_SOURCE_DIR) / "scripts/download-model.sh").string();
  const auto run = [&](const std::string& sha1, const fs::path& dest) {
    const std::string command = script + " --url 'file://" + served.string() + "' --sha1 " + sha1 + " '" +
                                dest.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str());
  };

  EXPECT_NE(run(std::string(40, 'a'), folder_ / "refused"), 0);
  EXPECT_TRUE(fs::is_empty(folder_ / "refused")) << "nothing installed, nothing kept";

  ASSERT_EQ(run("7F2267E2B5B5E3EE6BDAA0C27C7DFF0982803974", folder_ / "accepted"), 0);
  std::ifstream installed(folder_ / "accepted" / kDownloadedModelFileName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(installed), {}), "pretend model bytes");
  EXPECT_EQ(run("not-hex", folder_ / "other"), 2 << 8) << "a malformed checksum is a usage error";
}

TEST(ModelStatusJson, NamesEveryFieldTheScreenReads) {
  ModelSetupStatus status;
  status.phase = ModelPhase::failed;
  status.problem = ModelProblem::offline;
  status.detail = "cannot connect";
  status.file_name = kDownloadedModelFileName;
  status.folder = "/home/learner/models";
  status.url = "https://example.org/m.bin";
  status.size_bytes = 100;
  status.received_bytes = 40;
  status.manual_command = "curl ...";
  const auto json = nlohmann::json::parse(model_status_json(status).value());
  EXPECT_EQ(json, nlohmann::json::parse(R"({"phase":"failed","problem":"offline","detail":"cannot connect",
      "fileName":"ggml-base.en.bin","folder":"/home/learner/models","url":"https://example.org/m.bin",
      "sizeBytes":100,"receivedBytes":40,"totalBytes":null,"modelPath":"","manualCommand":"curl ..."})"));

  const std::vector<std::pair<ModelPhase, const char*>> phases = {
      {ModelPhase::missing, "missing"},       {ModelPhase::paused, "paused"}, {ModelPhase::downloading, "downloading"},
      {ModelPhase::verifying, "verifying"}, {ModelPhase::ready, "ready"},   {ModelPhase::failed, "failed"}};
  for (const auto& [phase, word] : phases) {
    ModelSetupStatus one;
    one.phase = phase;
    const auto answer = nlohmann::json::parse(model_status_json(one).value());
    EXPECT_EQ(answer["phase"], word);
    EXPECT_TRUE(answer["problem"].is_null());
  }
}

}  // namespace
