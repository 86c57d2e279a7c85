/*
 * Turns the identity service's JSON map of key ids to PEM certificates into RSA public keys, each
 * with its certificate's validity window, and reads max-age from a Cache-Control header.
 * parse_certificate_map parses the JSON with exceptions off and hands each PEM string to
 * signing_key_of_certificate. That function reads the certificate through a memory BIO, keeps only
 * an RSA key, and converts notBefore and notAfter to epoch seconds with seconds_of. One bad entry
 * fails the whole map, so a caller gets every key or none.
 */
#include "identity_keys.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cctype>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>

namespace voxwell::gateway {
namespace {

// A map with more entries than this is refused outright, not truncated.
constexpr std::size_t kMaxKeys = 32;

std::optional<std::int64_t> seconds_of(const ASN1_TIME* time) {
  std::tm parts{};
  if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1) return std::nullopt;
  // timegm reads the broken-down time as UTC, so no local time zone leaks into the validity
  // window.
  return static_cast<std::int64_t>(timegm(&parts));
}

std::optional<CertifiedKey> signing_key_of_certificate(const std::string& pem) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  if (!bio) return std::nullopt;
  std::unique_ptr<X509, decltype(&X509_free)> certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                          X509_free);
  if (!certificate) return std::nullopt;
  PublicKey key(X509_get_pubkey(certificate.get()), EVP_PKEY_free);
  if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return std::nullopt;
  const auto not_before = seconds_of(X509_get0_notBefore(certificate.get()));
  const auto not_after = seconds_of(X509_get0_notAfter(certificate.get()));
  if (!not_before || !not_after) return std::nullopt;
  return CertifiedKey{std::move(key), *not_before, *not_after};
}

}  // namespace

std::optional<PublicKeys> parse_certificate_map(std::string_view json_text) {
  const auto map = nlohmann::json::parse(json_text, nullptr, false);
  if (!map.is_object() || map.empty() || map.size() > kMaxKeys) return std::nullopt;
  PublicKeys keys;
  for (const auto& [kid, pem] : map.items()) {
    if (!pem.is_string()) return std::nullopt;
    auto key = signing_key_of_certificate(pem.get<std::string>());
    if (!key) return std::nullopt;
    keys.emplace(kid, std::move(*key));
  }
  return keys;
}

std::optional<std::int64_t> cache_max_age(std::string_view cache_control) {
  std::string lower(cache_control);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto at = lower.find("max-age=");
  if (at == std::string::npos) return std::nullopt;
  // Eight is the length of "max-age=", so first points at the digits: "max-age=600, private"
  // yields 600.
  const char* first = lower.data() + at + 8;
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(first, lower.data() + lower.size(), seconds);
  if (error != std::errc() || end == first || seconds < 0) return std::nullopt;
  return seconds;
}

}  // namespace voxwell::gateway
