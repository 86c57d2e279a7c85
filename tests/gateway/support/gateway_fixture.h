// A real gateway on a loopback port, with its own database in a temporary
// folder and its own stand-in identity service.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "account_store.h"
#include "certificate_source.h"
#include "gateway_actions.h"
#include "http_server.h"
#include "identity_token.h"
#include "test_identity.h"

namespace voxwell::gateway::testing {

struct HttpReply {
  int status = 0;
  nlohmann::json body;
  httplib::Headers headers;
};

struct GatewayOptions {
  bool emulator = false;
  GatewaySettings settings{};
  // The fixture adds https://app.example.test to the allowed origins.
  ServerSettings server{};
};

class RunningGateway {
 public:
  explicit RunningGateway(GatewayOptions options = {});
  ~RunningGateway();

  HttpReply post(const nlohmann::json& body, const httplib::Headers& headers = {}) const;
  HttpReply post_text(const std::string& body, const httplib::Headers& headers = {}) const;
  httplib::Client client() const;
  int port() const { return port_; }

  AccountStore& store() { return *store_; }
  // Where the store keeps its records: a SQLite file or a PostgreSQL address.
  const std::string& store_location() const { return store_location_; }
  const SigningKey& key() const { return key_; }
  const std::filesystem::path& folder() const { return folder_; }

  // An institute "Tall School" with help-desk contacts, and one login in it.
  void add_institute_login(const std::string& login_id, const std::string& password,
                           const std::optional<std::string>& email = std::nullopt);
  // Signs the login in and returns its session token.
  std::string sign_in(const std::string& login_id, const std::string& password) const;
  // Registers an e-mail account and returns a valid token for it.
  std::string register_email_account(const std::string& email);

 private:
  std::filesystem::path folder_;
  std::string store_location_;
  SigningKey key_{"key-1"};
  CertificateServer certificate_server_{key_};
  std::unique_ptr<AccountStore> store_;
  std::unique_ptr<CertificateSource> certificates_;
  std::unique_ptr<IdentityTokenVerifier> verifier_;
  std::unique_ptr<GatewayActions> actions_;
  std::unique_ptr<GatewayServer> server_;
  std::thread thread_;
  int port_ = 0;
};

std::filesystem::path make_temp_folder(const std::string& tag);

}  // namespace voxwell::gateway::testing
