// The account gateway inside the program, as the page reaches it through the
// bridge: the profiles on this computer and the gateway's own actions on them.

#include "device_accounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using voxwell::host::DeviceAccounts;

// Each test opens the accounts in a folder under the temp directory named by the process id, and
// so starts with no profiles.
class DeviceAccountsTest : public ::testing::Test {
 protected:
  DeviceAccountsTest()
      : folder_(fs::temp_directory_path() / ("voxwell-device-" + std::to_string(::getpid()))),
        accounts_(voxwell::host::open_device_accounts(folder_)) {}
  ~DeviceAccountsTest() override {
    // The accounts are dropped before their folder is removed, so nothing still holds files in it.
    accounts_.reset();
    fs::remove_all(folder_);
  }

  // {status, body} as the page reads it.
  json call(const json& request, const std::string& token = "") {
    // The page's request travels as a JSON string under "body", with the session token beside it,
    // in the form answer_device_account parses.
    const json arguments = {{"body", request.dump()}, {"token", token}};
    const auto outcome = voxwell::host::answer_device_account(*accounts_, arguments.dump());
    // A bridge-level failure fails the test here and returns null JSON, so the caller's own
    // expectations on the result then fail too.
    EXPECT_TRUE(outcome.ok()) << outcome.failure_text();
    return outcome.ok() ? json::parse(outcome.value()) : json();
  }

  // An empty password makes a profile that has none.
  json create(const std::string& name, const std::string& password = "") {
    return call({{"action", "create_device_profile"}, {"name", name}, {"password", password}});
  }

  json sign_in(const std::string& uid, const std::string& password = "") {
    return call({{"action", "login_by_uid"}, {"uid", uid}, {"password", password}});
  }

  fs::path folder_;
  // Shared so that a test can reset it and reopen the same folder partway through.
  std::shared_ptr<DeviceAccounts> accounts_;
};

TEST_F(DeviceAccountsTest, ProfilesAreCreatedWithUniqueLoginIdsAndListedWithoutSecrets) {
  EXPECT_EQ(call({{"action", "list_device_profiles"}})["body"]["profiles"], json::array());
  const json first = create("  Asha Rao ");
  ASSERT_EQ(first["status"], 200) << first;
  // The stored name has its surrounding spaces trimmed. The login uid is its letters uppercased
  // with the inner space dropped.
  EXPECT_EQ(first["body"]["profile"], (json{{"login_uid", "ASHARAO"}, {"name", "Asha Rao"}, {"has_password", false}}));
  // The same name again gets the suffix 2, and giving a password makes has_password true.
  EXPECT_EQ(create("Asha Rao", "secret1")["body"]["profile"]["login_uid"], "ASHARAO2");
  // A name with no Latin letters falls back to the uid LEARNER.
  EXPECT_EQ(create("Зоя")["body"]["profile"]["login_uid"], "LEARNER");

  const json listed = call({{"action", "list_device_profiles"}});
  ASSERT_EQ(listed["status"], 200);
  // Profiles are listed in the order they were made and carry only has_password, never the
  // password itself.
  EXPECT_EQ(listed["body"]["profiles"], (json{{{"login_uid", "ASHARAO"}, {"name", "Asha Rao"}, {"has_password", false}},
                                              {{"login_uid", "ASHARAO2"}, {"name", "Asha Rao"}, {"has_password", true}},
                                              {{"login_uid", "LEARNER"}, {"name", "Зоя"}, {"has_password", false}}}));

  // The kept passwords are readable by this user alone.
  const auto kept = fs::status(folder_ / "device-profiles.json").permissions();
  // Any read, write or execute bit for group or others on the kept file fails this.
  EXPECT_EQ(kept & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(DeviceAccountsTest, BadProfilesAreRefusedWithAReason) {
  // A blank name, an empty name with a password, a five-character password and a 121-character
  // name must each get 400 and a non-empty message.
  for (const auto& [name, password] : std::vector<std::pair<std::string, std::string>>{
           {"   ", ""}, {"", "secret1"}, {"Ravi", "short"}, {std::string(121, 'a'), ""}}) {
    const json answer = create(name, password);
    EXPECT_EQ(answer["status"], 400) << name;
    EXPECT_FALSE(answer["body"]["message"].get<std::string>().empty());
  }
  // Refused requests leave no profile behind.
  EXPECT_EQ(call({{"action", "list_device_profiles"}})["body"]["profiles"], json::array());
}

TEST_F(DeviceAccountsTest, SignInGoesThroughTheGatewaysInstituteSignIn) {
  create("Asha");
  create("Ravi", "secret1");
  // A profile without a password signs in with the one the program keeps.
  const json asha = sign_in("ASHA");
  ASSERT_EQ(asha["status"], 200) << asha;
  EXPECT_EQ(asha["body"]["user"]["login_uid"], "ASHA");
  EXPECT_FALSE(asha["body"]["session_token"].get<std::string>().empty());
  // One with a password needs it.
  EXPECT_EQ(sign_in("RAVI")["status"], 400);
  EXPECT_EQ(sign_in("RAVI", "wrong12")["status"], 401);
  const json ravi = sign_in("RAVI", "secret1");
  ASSERT_EQ(ravi["status"], 200) << ravi;

  // The session then carries the gateway's actions: progress, profile, password.
  const std::string token = ravi["body"]["session_token"];
  const json progress = {{"summary", {{"total_attempts", 1}}}, {"updated_at", "2026-12-14T10:00:00Z"}};
  // The session token from sign-in is what authorises saving progress for that uid.
  const json saved =
      call({{"action", "save_progress_by_uid"}, {"uid", "RAVI"}, {"source", "auto"}, {"progress", progress}}, token);
  EXPECT_EQ(saved["status"], 200) << saved;
  EXPECT_EQ(call({{"action", "update_profile"}, {"uid", "RAVI"}, {"name", "Ravi K"}}, token)["status"], 200);
  // The change needs the old password; only the new one signs in afterwards.
  EXPECT_EQ(
      call({{"action", "change_password"}, {"uid", "RAVI"}, {"old_password", "secret1"}, {"new_password", "secret2"}},
           token)["status"],
      200);
  EXPECT_EQ(sign_in("RAVI", "secret2")["status"], 200);
  // Index 1 is the second profile made, the one just renamed.
  EXPECT_EQ(call({{"action", "list_device_profiles"}})["body"]["profiles"][1]["name"], "Ravi K");

  // Without a session, nothing of a learner's is reached.
  EXPECT_EQ(
      call({{"action", "save_progress_by_uid"}, {"uid", "RAVI"}, {"source", "auto"}, {"progress", progress}})["status"],
      401);
}

TEST_F(DeviceAccountsTest, AProfileWithoutAPasswordCanChooseOne) {
  create("Asha");
  const std::string token = sign_in("ASHA")["body"]["session_token"];
  // An empty old password stands for a profile that has none yet.
  const json change = {
      {"action", "change_password"}, {"uid", "ASHA"}, {"old_password", ""}, {"new_password", "mine123"}};
  // Only with the profile's own session.
  EXPECT_EQ(call(change)["status"], 401);
  ASSERT_EQ(call(change, token)["status"], 200);
  EXPECT_EQ(call({{"action", "list_device_profiles"}})["body"]["profiles"][0]["has_password"], true);
  // Once chosen, the password replaces the one the program kept, so signing in without it is now a
  // bad request.
  EXPECT_EQ(sign_in("ASHA")["status"], 400) << "no kept password any more";
  EXPECT_EQ(sign_in("ASHA", "mine123")["status"], 200);
}

TEST_F(DeviceAccountsTest, NoIdentityTokenIsEverAccepted) {
  // Header {"alg":"none"} and claims of a well-formed token: still refused.
  const std::string token = "eyJhbGciOiJub25lIn0.eyJzdWIiOiJ4In0.";
  // The token is sent both in the body and as the session token; neither route lets it in.
  const json answer = call({{"action", "sync_login"}, {"email", "a@b.example"}, {"id_token", token}}, token);
  EXPECT_EQ(answer["status"], 401) << answer;
}

TEST_F(DeviceAccountsTest, ProfilesAndProgressOutliveTheProgram) {
  create("Asha");
  const std::string token = sign_in("ASHA")["body"]["session_token"];
  const json progress = {{"summary", {{"total_attempts", 3}}}, {"updated_at", "2026-12-14T10:00:00Z"}};
  const json saved =
      call({{"action", "save_progress_by_uid"}, {"uid", "ASHA"}, {"source", "auto"}, {"progress", progress}}, token);
  ASSERT_EQ(saved["status"], 200) << saved;
  // The reply's progress has a features field that the request never sent, so the stored progress
  // is the gateway's reshaped form, not an echo.
  ASSERT_FALSE(saved["body"]["progress"]["features"].empty()) << saved;

  // Dropping and reopening over the same folder stands for a restart; only what was written to
  // disk survives it.
  accounts_.reset();
  accounts_ = voxwell::host::open_device_accounts(folder_);
  EXPECT_EQ(call({{"action", "list_device_profiles"}})["body"]["profiles"].size(), 1u);
  const json again = sign_in("ASHA");
  ASSERT_EQ(again["status"], 200);
  // Sign-in after the restart returns the progress exactly as the save returned it.
  EXPECT_EQ(again["body"]["progress"], saved["body"]["progress"]);
}

TEST_F(DeviceAccountsTest, ArgumentsWithoutABodyAreRefused) {
  // An empty object, a body that is not a string and text that is not JSON all fail at the bridge
  // itself instead of producing a status.
  for (const char* arguments : {"{}", R"({"body":5})", "not json"}) {
    EXPECT_FALSE(voxwell::host::answer_device_account(*accounts_, arguments).ok()) << arguments;
  }
}

}  // namespace
