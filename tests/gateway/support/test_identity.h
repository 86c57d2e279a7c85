// A stand-in for the identity service: RSA keys and self-signed certificates
// made at run time, a loopback server publishing them, and tokens signed with
// them (or unsigned, as the service's emulator issues them).
#pragma once

#include <openssl/evp.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace voxwell::gateway::testing {

inline constexpr const char* kProject = "demo-voxwell";

class SigningKey {
 public:
  // The certificate is valid from valid_from to valid_until, in seconds from now.
  explicit SigningKey(std::string kid, std::int64_t valid_from = -3600, std::int64_t valid_until = 24 * 3600);
  const std::string& kid() const { return kid_; }
  const std::string& certificate_pem() const { return certificate_pem_; }
  std::string private_key_pem() const;
  std::string sign(const std::string& data) const;

 private:
  std::string kid_;
  std::shared_ptr<EVP_PKEY> key_;
  std::string certificate_pem_;
};

// Claims of a fresh, valid token for the address.
nlohmann::json token_claims(const std::string& email, bool email_verified = true,
                            const std::string& provider = "password");
std::string signed_token(const SigningKey& key, const nlohmann::json& claims, const std::string& alg = "RS256");
std::string unsigned_token(const nlohmann::json& claims);

// Publishes the keys' certificates on a loopback port, as the identity service
// does, to be cached for max_age_seconds; or fails, when told to.
class CertificateServer {
 public:
  explicit CertificateServer(const SigningKey& key, int max_age_seconds = 3600);
  ~CertificateServer();
  std::string url() const;
  int fetch_count() const { return fetches_; }
  void set_failing(bool failing) { failing_ = failing; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> fetches_{0};
  std::atomic<bool> failing_{false};
};

}  // namespace voxwell::gateway::testing
