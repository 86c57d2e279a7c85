// What both hosts hand the page and answer for it: the edition, the start
// address, the page-load script, the runtime configuration and the log line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "voxwell/core/app_identity.h"
#include "voxwell/core/logging.h"
#include "voxwell/core/runtime_config.h"

namespace {

namespace fs = std::filesystem;
using namespace voxwell::core;

class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("voxwell-host-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(counter_++))) {
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(Edition, FollowsTheApplicationIdentifier) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"com.tallgrove.voxwell.college", "college"},
      {"COM.TALLGROVE.VOXWELL.COLLEGE", "college"},
      {"com.tallgrove.voxwell.CollegePro", "college"},
      {"com.tallgrove.voxwell.school", "school"},
      {"com.tallgrove.voxwell", "school"},
  };
  for (const auto& [identifier, edition] : cases) EXPECT_EQ(edition_of(identifier), edition) << identifier;
  EXPECT_EQ(display_name_of("college"), "Voxwell College");
  EXPECT_EQ(display_name_of("school"), "Voxwell School");
}

TEST(Edition, ThisBuildIsConsistent) {
  const AppIdentity& identity = app_identity();
  EXPECT_EQ(identity.version, "0.2.6");
  EXPECT_EQ(identity.edition, edition_of(identity.identifier));
  EXPECT_EQ(identity.display_name, display_name_of(identity.edition));
  EXPECT_TRUE(identity.identifier.starts_with("com.tallgrove.voxwell.")) << identity.identifier;
}

TEST(StartAddress, CarriesEditionAndVersion) {
  EXPECT_EQ(start_address("college", "0.2.6"), "index.html?edition=college&softwareVersion=0.2.6");
  EXPECT_EQ(start_address("school", "0.2.6"), "index.html?edition=school&softwareVersion=0.2.6");
}

TEST(PageLoadScript, IsTwoGuardedStatements) {
  EXPECT_EQ(page_load_script("school", R"({"auth_api_url":""})"),
            "try{window.localStorage.setItem('voxwell_version','school');}catch(e){}\n"
            "try{window.__VOXWELL_RUNTIME_CONFIG__={\"auth_api_url\":\"\"};}catch(e){}");
  // The built-in default is a JSON object with the two keys the page reads.
  const auto config = nlohmann::json::parse(default_runtime_config_json());
  EXPECT_TRUE(config.contains("auth_api_url"));
  EXPECT_TRUE(config["firebase"].is_object());
}

class RuntimeConfig : public ::testing::Test {
 protected:
  FileSearch only(const fs::path& file) const { return {file.string(), std::nullopt, fs::path()}; }
  TempFolder folder_;
};

TEST_F(RuntimeConfig, RenamesTheGatewayKeyAndCopiesFirebase) {
  struct Case {
    const char* name;
    std::string file;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"both present", R"({"auth_api_url":"https://gw.example/api","firebase":{"apiKey":"k","appId":"a"}})",
       R"({"authApiUrl":"https://gw.example/api","firebase":{"apiKey":"k","appId":"a"}})"},
      {"address not a string", R"({"auth_api_url":5,"firebase":{"apiKey":"k"}})",
       R"({"authApiUrl":null,"firebase":{"apiKey":"k"},"deviceAccounts":true})"},
      {"both missing, other keys ignored", R"({"other":1})",
       R"({"authApiUrl":null,"firebase":null,"deviceAccounts":true})"},
      {"firebase copied whatever it is", R"({"firebase":[1,"two"]})",
       R"({"authApiUrl":null,"firebase":[1,"two"],"deviceAccounts":true})"},
      {"not an object", R"([1,2])", R"({"authApiUrl":null,"firebase":null,"deviceAccounts":true})"},
      {"reset page passed on", R"({"institute_reset_url":"https://school.example/reset"})",
       R"({"authApiUrl":null,"firebase":null,"instituteResetUrl":"https://school.example/reset",)"
       R"("deviceAccounts":true})"},
      {"reset page not a string", R"({"institute_reset_url":7})",
       R"({"authApiUrl":null,"firebase":null,"deviceAccounts":true})"},
  };
  for (const Case& c : cases) {
    const auto outcome = load_runtime_config(only(folder_.write("config.json", c.file)));
    ASSERT_TRUE(outcome.ok()) << c.name << ": " << outcome.failure_text();
    EXPECT_EQ(nlohmann::json::parse(outcome.value()), nlohmann::json::parse(c.answer)) << c.name;
  }
}

TEST_F(RuntimeConfig, FailuresCarryTheirStep) {
  const auto missing = load_runtime_config({(folder_.path() / "none.json").string(), folder_.path() / "x.json", {}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure_text(), "runtime config not found");

  for (const char* text : {"", "{not json", "{\"a\":1,}"}) {
    const auto outcome = load_runtime_config(only(folder_.write("bad.json", text)));
    ASSERT_FALSE(outcome.ok()) << text;
    EXPECT_TRUE(outcome.failure_text().starts_with("parse config: ")) << outcome.failure_text();
  }
}

TEST(SignInRule, ServersConfiguredDecideTheKindsOfSignIn) {
  const std::string identity = R"("firebase":{"apiKey":"k","authDomain":"d","projectId":"p","appId":"a"})";
  struct Case {
    const char* name;
    std::string config;
    bool email, institute, device;
  };
  const std::vector<Case> cases = {
      {"nothing configured", "{}", false, false, true},
      {"the built-in default's empty values", std::string(default_runtime_config_json()), false, false, true},
      {"gateway only", R"({"auth_api_url":"https://gw.example/api"})", false, true, false},
      {"identity service only", "{" + identity + "}", true, false, false},
      {"both", R"({"auth_api_url":"https://gw.example/api",)" + identity + "}", true, true, false},
      // The page cannot start the identity service without every one of these.
      {"identity service missing its app id", R"({"firebase":{"apiKey":"k","authDomain":"d","projectId":"p"}})",
       false, false, true},
      {"gateway address not a string", R"({"auth_api_url":5})", false, false, true},
  };
  for (const Case& c : cases) {
    const SignInKinds kinds = sign_in_kinds(nlohmann::json::parse(c.config));
    EXPECT_EQ(kinds.email, c.email) << c.name;
    EXPECT_EQ(kinds.institute, c.institute) << c.name;
    EXPECT_EQ(kinds.device_profiles(), c.device) << c.name;
  }
}

TEST_F(RuntimeConfig, WithoutAFileTheBuiltInOneIsAnsweredAndLogged) {
  const FileSearch none{(folder_.path() / "none.json").string(), folder_.path() / "x.json", {}};
  const auto answer = load_runtime_config(none, default_runtime_config_json());
  ASSERT_TRUE(answer.ok()) << answer.failure_text();
  EXPECT_EQ(nlohmann::json::parse(answer.value())["deviceAccounts"], true);
  EXPECT_EQ(runtime_config_log_line(choose_runtime_config(none, default_runtime_config_json())),
            "runtime configuration: none found, the built-in one; enables profiles on this device "
            "(no identity service, no account gateway)");

  const fs::path gateway_only = folder_.write("gateway.json", R"({"auth_api_url":"https://gw.example/api"})");
  EXPECT_EQ(runtime_config_log_line(choose_runtime_config(only(gateway_only), "{}")),
            "runtime configuration: " + gateway_only.string() +
                "; enables institute sign-in only (no identity service)");
  EXPECT_FALSE(nlohmann::json::parse(load_runtime_config(only(gateway_only), "{}").value()).contains("deviceAccounts"));

  // A file the page cannot use leaves it the built-in configuration, and the line says so.
  const fs::path broken = folder_.write("broken.json", "{not json");
  const std::string line = runtime_config_log_line(choose_runtime_config(only(broken), R"({"auth_api_url":"x"})"));
  EXPECT_TRUE(line.starts_with("runtime configuration: " + broken.string() + " unusable (parse config: ")) << line;
  EXPECT_TRUE(line.ends_with("the built-in one; enables institute sign-in only (no identity service)")) << line;
}

TEST_F(RuntimeConfig, IsReadAnewOnEveryCall) {
  const fs::path file = folder_.write("config.json", R"({"auth_api_url":"a"})");
  EXPECT_NE(load_runtime_config(only(file)).value().find("\"a\""), std::string::npos);
  folder_.write("config.json", R"({"auth_api_url":"b"})");
  EXPECT_NE(load_runtime_config(only(file)).value().find("\"b\""), std::string::npos);
}

TEST_F(RuntimeConfig, SearchOrderIsVariableThenInstalledThenDevelopment) {
  const fs::path installed_dir = folder_.path() / "resources";
  fs::create_directories(installed_dir);
  std::ofstream(installed_dir / "runtime_config.json") << R"({"auth_api_url":"installed"})";
  const fs::path from_variable = folder_.write("mine.json", R"({"auth_api_url":"variable"})");

  ASSERT_EQ(setenv("VOXWELL_RUNTIME_CONFIG", from_variable.c_str(), 1), 0);
  EXPECT_NE(load_runtime_config(runtime_config_search(installed_dir)).value().find("variable"), std::string::npos);
  ASSERT_EQ(setenv("VOXWELL_RUNTIME_CONFIG", (folder_.path() / "missing.json").c_str(), 1), 0);
  EXPECT_NE(load_runtime_config(runtime_config_search(installed_dir)).value().find("installed"), std::string::npos);
  unsetenv("VOXWELL_RUNTIME_CONFIG");
}

TEST(Logging, FrontendMessagesAreInfoLinesOfTheLibraryTarget) {
  TempFolder folder;
  install_logging(folder.path(), "Voxwell College");
  const auto empty = log_frontend_message("");
  const auto braces = log_frontend_message("camera {0} %s ready");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value(), "null");
  EXPECT_TRUE(braces.ok());

  std::ifstream file(folder.path() / "Voxwell College.log");
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find(" [voxwell_lib] [INFO] [frontend] \n"), std::string::npos) << log;
  // Messages are written as they are, never used as a format.
  EXPECT_NE(log.find(" [voxwell_lib] [INFO] [frontend] camera {0} %s ready\n"), std::string::npos) << log;
  install_logging(std::nullopt, "");
}

TEST(Logging, FileIsRotatedPastItsLimit) {
  TempFolder folder;
  install_logging(folder.path(), "Voxwell");
  const std::string line(1000, 'x');
  for (int i = 0; i < 100; ++i) log_info("voxwell", line);
  install_logging(std::nullopt, "");
  EXPECT_LE(fs::file_size(folder.path() / "Voxwell.log"), kLogFileLimitBytes);
  EXPECT_TRUE(fs::exists(folder.path() / "Voxwell.1.log"));
}

TEST(Logging, FolderFollowsTheStateHome) {
  ASSERT_EQ(setenv("XDG_STATE_HOME", "/tmp/state", 1), 0);
  EXPECT_EQ(log_directory_for("com.tallgrove.voxwell.college"), fs::path("/tmp/state/com.tallgrove.voxwell.college/logs"));
  unsetenv("XDG_STATE_HOME");
  ASSERT_EQ(setenv("HOME", "/home/learner", 1), 0);
  EXPECT_EQ(log_directory_for("id"), fs::path("/home/learner/.local/state/id/logs"));
}

}  // namespace
