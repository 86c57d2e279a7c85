// The voxwell-gateway program itself: start-up line, refusal to serve in the
// clear off the loopback address, TLS, and the admin commands.

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <fstream>

#include "child_process.h"
#include "gateway_fixture.h"
#include "password_hash.h"
#include "store_factory.h"
#include "test_identity.h"
#include "test_store.h"

namespace voxwell::gateway::testing {
namespace {

// Path of the built program, supplied as a compile definition.
const std::string kProgram = VOXWELL_GATEWAY_PROGRAM;

class ProgramTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder and store location, and the folder is deleted in
  // TearDown.
  void SetUp() override {
    folder_ = make_temp_folder("gateway-cli");
    db_ = test_store_location(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  int admin(std::vector<std::string> args, const std::string& stdin_text = "", std::string* output = nullptr,
            std::string* errors = nullptr) {
    // Prefixes "admin --db <store>" so each command acts on this test's store. stdin_text feeds
    // standard input, output and errors capture the streams when given, and the exit code is
    // returned.
    args.insert(args.begin(), {"admin", "--db", db_});
    return run_program(kProgram, args, stdin_text, output, errors);
  }

  std::filesystem::path folder_;
  std::string db_;
};

int port_of(const std::string& line) { return std::stoi(line.substr(line.rfind(':') + 1)); }

TEST_F(ProgramTest, ServesOnAFreeLoopbackPortAndStopsOnSignal) {
  SigningKey key("k");
  CertificateServer certificates(key);
  // Port 0 lets the system choose a free port, which the program reports on its first output line.
  // The certificates URL points it at the local server, so the signed token below verifies.
  ChildProcess server(kProgram, {"--db", db_, "--listen", "127.0.0.1:0", "--firebase-project", kProject,
                                 "--firebase-certs-url", certificates.url()});
  const std::string line = server.read_line();
  ASSERT_TRUE(line.starts_with("listening on http://127.0.0.1:")) << line;
  httplib::Client client("127.0.0.1", port_of(line));
  const std::string token = signed_token(key, token_claims("mira@example.com"));
  const auto reply =
      client.Post("/", {{"Authorization", "Bearer " + token}},
                  R"({"action":"register_profile","name":"Mira","password":"never-logged"})", "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200) << reply->body;
  // SIGTERM must end the program with exit code 0.
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
  // Standard error holds the log. It must name the action but contain neither the token's first 40
  // characters nor the password sent at registration.
  EXPECT_NE(server.errors().find("register_profile"), std::string::npos) << "actions are logged";
  EXPECT_EQ(server.errors().find(token.substr(0, 40)), std::string::npos) << "tokens are not";
  EXPECT_EQ(server.errors().find("never-logged"), std::string::npos) << "nor passwords";
}

TEST_F(ProgramTest, RefusesBadSettingsClearly) {
  std::string errors;
  EXPECT_EQ(run_program(kProgram, {"--db", path("g.db"), "--listen", "0.0.0.0:0", "--firebase-project", "p"}, "",
                        nullptr, &errors),
            1);
  EXPECT_NE(errors.find("refusing to listen on 0.0.0.0 without TLS"), std::string::npos) << errors;
  EXPECT_EQ(run_program(kProgram, {"--db", path("g.db"), "--listen", "127.0.0.1:0"}, "", nullptr, &errors), 2);
  EXPECT_NE(errors.find("--firebase-project is required"), std::string::npos) << errors;
  EXPECT_EQ(run_program(kProgram, {"--db", path("g.db"), "--listen", "127.0.0.1:x", "--firebase-project", "p"}, "",
                        nullptr, &errors),
            2);
}

TEST_F(ProgramTest, ServesTlsOffLoopbackWhenGivenACertificate) {
  SigningKey server_key("tls");
  // The TLS certificate and key come from a SigningKey and are written as PEM files into the test
  // folder.
  std::ofstream(path("cert.pem")) << server_key.certificate_pem();
  std::ofstream(path("key.pem")) << server_key.private_key_pem();
  ChildProcess server(kProgram, {"--db", db_, "--listen", "127.0.0.1:0", "--firebase-project", kProject, "--tls-cert",
                                 path("cert.pem"), "--tls-key", path("key.pem")});
  const std::string line = server.read_line();
  ASSERT_TRUE(line.starts_with("listening on https://127.0.0.1:")) << line;
  httplib::SSLClient client("127.0.0.1", port_of(line));
  // Verification is turned off so the client accepts the test's certificate.
  client.enable_server_certificate_verification(false);
  // A request with no action gets 400, which is enough to show the TLS connection reached request
  // handling.
  const auto reply = client.Post("/", "{}", "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 400);
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(ProgramTest, AdminCommandsManageInstitutesLoginsAndTickets) {
  std::string output, errors;
  EXPECT_EQ(admin({"create-institute", "Tall School", "--email", "help@tall.example", "desk@tall.example", "--phone",
                   "+91 98765 43210"}),
            0);
  // A second institute with the same name and one with the phone "12345" are both refused with
  // exit code 2.
  EXPECT_EQ(admin({"create-institute", "Tall School"}, "", nullptr, &errors), 2);
  EXPECT_NE(errors.find("exists already"), std::string::npos);
  EXPECT_EQ(admin({"create-institute", "Bad Desk", "--phone", "12345"}, "", nullptr, &errors), 2);

  EXPECT_EQ(
      admin({"add-login", "--institute", "Tall School", "ab12", "--name", "Asha", "--password-stdin"}, "secret-1\n"),
      0);
  // The first login was added as "ab12", so "AB12" is refused as taken; ids match regardless of
  // case. Without a password on standard input, or with --password on the command line, the
  // command also exits with 2.
  EXPECT_EQ(admin({"add-login", "--institute", "Tall School", "AB12"}, "secret-1\n", nullptr, &errors), 2) << "taken";
  EXPECT_EQ(admin({"add-login", "--institute", "Tall School", "EF56"}, "", nullptr, &errors), 2);
  EXPECT_NE(errors.find("no password on standard input"), std::string::npos);
  EXPECT_EQ(admin({"add-login", "--institute", "Tall School", "EF56", "--password", "secret-1"}, "", nullptr, &errors),
            2)
      << "passwords never come from the command line";

  std::ofstream(path("logins.csv")) << "LoginID,password,name,email\nCD34,secret-3,Chetan,chetan@example.com\n"
                                       "\"GH 78\",\"pass,word\",\"Gita \"\"G\"\"\"\nXY99,short\nCD34,secret-9\n";
  EXPECT_EQ(admin({"import-logins", "--institute", "Tall School", path("logins.csv")}, "", &output, &errors), 1);
  EXPECT_NE(output.find("imported 2 logins"), std::string::npos) << output;
  EXPECT_NE(errors.find("line 4"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 5"), std::string::npos) << errors;

  // Reset by lower-case id, with the new password read from standard input. Removal accepts the
  // e-mail linked during import. An unknown account or command exits with 2.
  EXPECT_EQ(admin({"reset-password", "cd34"}, "secret-4\n"), 0);
  EXPECT_EQ(admin({"remove-account", "chetan@example.com"}), 0);
  EXPECT_EQ(admin({"remove-account", "NOBODY"}, "", nullptr, &errors), 2);
  EXPECT_EQ(admin({"frobnicate"}, "", nullptr, &errors), 2);

  // The store is opened directly to check what the commands wrote; "GH 78" is looked up as "GH78".
  const auto opened = open_account_store(db_);
  AccountStore& store = *opened;
  const auto gita = store.find_by_login_uid("GH78");
  ASSERT_TRUE(gita);
  EXPECT_EQ(gita->name, "Gita \"G\"");
  EXPECT_TRUE(verify_password(*gita->password_hash, "pass,word"));
  EXPECT_TRUE(verify_password(*store.find_by_login_uid("CD34")->password_hash, "secret-4"));
  // The account removed by e-mail is still found, marked removed rather than deleted.
  EXPECT_TRUE(store.find_by_login_uid("CD34")->removed);
  EXPECT_EQ(store.find_institute("Tall School")->emails, (nlohmann::json{"help@tall.example", "desk@tall.example"}));

  // A ticket written straight to the store must appear in list-tickets output as JSON holding its
  // message.
  store.add_ticket({gita->id, "GH78", "", "bug", "It broke.", "school", "1.0"});
  EXPECT_EQ(admin({"list-tickets"}, "", &output), 0);
  EXPECT_NE(output.find("\"message\":\"It broke.\""), std::string::npos) << output;
}

}  // namespace
}  // namespace voxwell::gateway::testing
