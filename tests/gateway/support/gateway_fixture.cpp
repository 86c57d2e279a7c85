/*
 * Brings up a whole gateway inside the test process: a temporary folder, a store located in it,
 * and a token verifier that fetches certificates from the fixture's own loopback certificate
 * server. Gateway actions sit over the store and verifier, and an HTTP server runs them on its own
 * thread. The helpers post JSON with a fresh client per call, and seed or sign in accounts through
 * the real endpoints.
 */
#include "gateway_fixture.h"

#include <cstdlib>

#include "password_hash.h"
#include "store_factory.h"
#include "test_store.h"

namespace voxwell::gateway::testing {

std::filesystem::path make_temp_folder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("voxwell-" + tag + "-XXXXXX")).string();
  // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable string
  // that is returned afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

RunningGateway::RunningGateway(GatewayOptions options)
    : folder_(make_temp_folder("gateway")), store_location_(test_store_location(folder_)) {
  store_ = open_account_store(store_location_);
  certificates_ = std::make_unique<CertificateSource>(certificate_server_.url());
  verifier_ = std::make_unique<IdentityTokenVerifier>(IdentitySettings{kProject, options.emulator, 60}, *certificates_);
  actions_ = std::make_unique<GatewayActions>(*store_, *verifier_, options.settings);
  options.server.extra_origins.push_back("https://app.example.test");
  server_ = std::make_unique<GatewayServer>(options.server, *actions_);
  // Binding before the thread starts means port_ is known before any test can call client().
  port_ = server_->bind();
  thread_ = std::thread([this] { server_->run(); });
}

RunningGateway::~RunningGateway() {
  // stop comes first so that run returns and join does not wait forever. The folder goes last,
  // once nothing serves from the store, and its errors are ignored so the destructor cannot throw.
  server_->stop();
  thread_.join();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

httplib::Client RunningGateway::client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(20, 0);
  return client;
}

HttpReply RunningGateway::post_text(const std::string& body, const httplib::Headers& headers) const {
  auto client = this->client();
  const auto response = client.Post("/", headers, body, "application/json");
  // Status 0 with a null body means no reply at all, such as a refused connection or the 20-second
  // read timeout running out.
  if (!response) return {0, nullptr, {}};
  // Parsing with exceptions turned off turns a body that is not JSON into a discarded value
  // instead of throwing.
  return {response->status, nlohmann::json::parse(response->body, nullptr, false), response->headers};
}

HttpReply RunningGateway::post(const nlohmann::json& body, const httplib::Headers& headers) const {
  return post_text(body.dump(), headers);
}

void RunningGateway::add_institute_login(const std::string& login_id, const std::string& password,
                                         const std::optional<std::string>& email) {
  // The institute is made only on the first call, so later logins join the same one.
  if (!store_->find_institute("Tall School")) {
    store_->create_institute({0, "Tall School", {"help@tall.example"}, {"+91 98765 43210"}});
  }
  ASSERT_TRUE(store_->add_login(store_->find_institute("Tall School")->id, login_id, hash_password(password),
                                "Learner " + login_id, email));
}

std::string RunningGateway::sign_in(const std::string& login_id, const std::string& password) const {
  const HttpReply reply = post({{"action", "login_by_uid"}, {"uid", login_id}, {"password", password}});
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  return reply.body.value("session_token", "");
}

std::string RunningGateway::register_email_account(const std::string& email) {
  const std::string token = signed_token(key_, token_claims(email));
  const HttpReply reply =
      post({{"action", "register_profile"}, {"email", email}, {"name", "Mira"}, {"id_token", token}});
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  return token;
}

}  // namespace voxwell::gateway::testing
