/*
 * Imitates the identity service for tests. SigningKey makes an RSA key with a self-signed
 * certificate, and the token helpers join base64url header, claims and signature into a JWT.
 * CertificateServer publishes the certificate under the key's kid on a loopback HTTP port. A
 * verifier pointed at url() can thus check signed_token output end to end, while the server counts
 * fetches and can be told to answer 503.
 */
#include "test_identity.h"

#include "base64url.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <chrono>
#include <stdexcept>

namespace voxwell::gateway::testing {
namespace {

std::string bio_text(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  // Copies out the bytes written into the memory BIO; the BIO keeps owning them.
  return std::string(data, static_cast<std::size_t>(size));
}

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

SigningKey::SigningKey(std::string kid, std::int64_t valid_from, std::int64_t valid_until)
    : kid_(std::move(kid)), key_(EVP_RSA_gen(2048), EVP_PKEY_free) {
  if (!key_) throw std::runtime_error("RSA key generation failed");
  std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  // X.509 version numbers count from zero, so 2 makes a v3 certificate.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  // Both times are offsets in seconds from now, so the defaults give a certificate valid from an
  // hour ago until a day ahead.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), static_cast<long>(valid_from));
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(valid_until));
  X509_set_pubkey(certificate.get(), key_.get());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // The issuer equals the subject and the key signs its own certificate, which makes it
  // self-signed.
  X509_set_issuer_name(certificate.get(), name);
  if (X509_sign(certificate.get(), key_.get(), EVP_sha256()) == 0)
    throw std::runtime_error("certificate signing failed");
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(bio.get(), certificate.get());
  certificate_pem_ = bio_text(bio.get());
}

std::string SigningKey::private_key_pem() const {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr);
  return bio_text(bio.get());
}

std::string SigningKey::sign(const std::string& data) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::size_t length = 0;
  EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get());
  // The first call, with a null buffer, only reports the largest signature size. The second writes
  // the signature and sets length to its real size, which the resize then keeps.
  EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  std::string signature(length, '\0');
  EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                 reinterpret_cast<const unsigned char*>(data.data()), data.size());
  signature.resize(length);
  return signature;
}

nlohmann::json token_claims(const std::string& email, bool email_verified, const std::string& provider) {
  const std::int64_t now = now_seconds();
  // iat and auth_time ten seconds back and exp an hour ahead make the token current by its own
  // times. sub and user_id come from the address, so the same address always gives the same uid.
  return {{"iss", std::string("https://securetoken.google.com/") + kProject},
          {"aud", kProject},
          {"auth_time", now - 10},
          {"iat", now - 10},
          {"exp", now + 3600},
          {"sub", "uid-" + email},
          {"user_id", "uid-" + email},
          {"email", email},
          {"email_verified", email_verified},
          {"firebase", {{"sign_in_provider", provider}, {"identities", {{"email", {email}}}}}}};
}

std::string signed_token(const SigningKey& key, const nlohmann::json& claims, const std::string& alg) {
  // The header names alg as given, but the signature is always RSA with SHA-256, so any other alg
  // gives a header that does not match how the token was signed.
  const std::string header = encode_base64url(nlohmann::json{{"alg", alg}, {"kid", key.kid()}, {"typ", "JWT"}}.dump());
  const std::string signing_input = header + "." + encode_base64url(claims.dump());
  return signing_input + "." + encode_base64url(key.sign(signing_input));
}

std::string unsigned_token(const nlohmann::json& claims) {
  // The trailing dot leaves an empty signature part, so the token still has three dot-separated
  // parts.
  return encode_base64url(nlohmann::json{{"alg", "none"}, {"typ", "JWT"}}.dump()) + "." + encode_base64url(claims.dump()) + ".";
}

CertificateServer::CertificateServer(const SigningKey& key, int max_age_seconds)
    : server_(std::make_unique<httplib::Server>()) {
  const std::string body = nlohmann::json{{key.kid(), key.certificate_pem()}}.dump();
  const std::string cache = "public, max-age=" + std::to_string(max_age_seconds) + ", must-revalidate";
  server_->Get("/certs", [this, body, cache](const httplib::Request&, httplib::Response& response) {
    // Counted before the failure check, so fetch_count includes refused requests. The handler runs
    // on the server thread, which is why the counters are atomic.
    ++fetches_;
    if (failing_) {
      // A failing answer carries only the status, with no Cache-Control and no body.
      response.status = 503;
      return;
    }
    response.set_header("Cache-Control", cache);
    response.set_content(body, "application/json");
  });
  // The port is bound before the thread starts, so url() is complete once the constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

CertificateServer::~CertificateServer() {
  server_->stop();
  thread_.join();
}

std::string CertificateServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/certs"; }

}  // namespace voxwell::gateway::testing
