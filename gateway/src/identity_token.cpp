/*
 * Verifies an identity token in JWT form and, on success, extracts the caller's uid, lower-cased
 * e-mail, verified flag and sign-in provider. verify splits the token at exactly two dots and
 * decodes header and claims as JSON objects. It checks the signature with a key from the
 * CertificateSource, asking it for a refresh when the kid is missing. Only then does it check
 * audience, issuer and the exp, iat and auth_time times with the configured leeway. Each refusal
 * comes from refuse, as an empty identity with a short reason.
 */
#include "identity_token.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base64url.h"

namespace voxwell::gateway {
namespace {

using nlohmann::json;

TokenCheck refuse(std::string reason) { return {std::nullopt, std::move(reason)}; }

std::optional<json> decode_part(std::string_view part) {
  const auto bytes = decode_base64url(part);
  if (!bytes) return std::nullopt;
  // With exceptions off, bad JSON parses to a discarded value, which is_object rejects along with
  // arrays and scalars.
  json value = json::parse(*bytes, nullptr, false);
  if (!value.is_object()) return std::nullopt;
  return value;
}

std::string string_claim(const json& claims, const char* name) {
  const auto it = claims.find(name);
  return it != claims.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<double> time_claim(const json& claims, const char* name) {
  const auto it = claims.find(name);
  if (it == claims.end() || !it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  // NaN or infinite times count as absent, so every later comparison sees a finite number.
  return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

bool signature_matches(EVP_PKEY* key, std::string_view signed_part, const std::string& signature) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The digest is fixed to SHA-256 whatever the header says; alg has already been checked to be
  // RS256.
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1) return false;
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(signed_part.data()), signed_part.size()) == 1;
}

}  // namespace

IdentityTokenVerifier::IdentityTokenVerifier(IdentitySettings settings, CertificateSource& certificates)
    : settings_(std::move(settings)),
      issuer_("https://securetoken.google.com/" + settings_.project_id),
      certificates_(certificates) {}

TokenCheck IdentityTokenVerifier::verify(std::string_view token, std::int64_t now) const {
  if (token.empty()) return refuse("no token");
  if (token.size() > kMaxIdentityTokenLength) return refuse("token too long");
  const auto first_dot = token.find('.');
  // With no first dot, npos carries through and the test below refuses; for "a.b.c" first_dot is 1
  // and second_dot is 3.
  const auto second_dot = first_dot == std::string_view::npos ? first_dot : token.find('.', first_dot + 1);
  if (second_dot == std::string_view::npos || token.find('.', second_dot + 1) != std::string_view::npos) {
    return refuse("not a JWT");
  }
  const auto header = decode_part(token.substr(0, first_dot));
  // The claims run between the two dots: for "a.b.c" this is substr(2, 1), "b".
  const auto claims = decode_part(token.substr(first_dot + 1, second_dot - first_dot - 1));
  if (!header || !claims) return refuse("undecodable JWT");
  const std::string_view signature_part = token.substr(second_dot + 1);

  const std::string alg = string_claim(*header, "alg");
  if (alg == "RS256") {
    const std::string kid = string_claim(*header, "kid");
    if (kid.empty()) return refuse("no key id");
    // A kid not in the cached set triggers a refresh, which covers keys rotated since the last
    // fetch; a miss after that is refused.
    auto keys = certificates_.keys(now);
    if (!keys || !keys->contains(kid)) keys = certificates_.refresh_for_unknown_key(now);
    if (!keys) return refuse("signing keys unavailable");
    const auto key = keys->find(kid);
    if (key == keys->end()) return refuse("unknown key id");
    // The certificate's own validity window bounds the key's use, with no leeway.
    if (now < key->second.not_before || now > key->second.not_after) return refuse("certificate not valid now");
    const auto signature = decode_base64url(signature_part);
    // The signed bytes are the header and claims text with the dot between them, exactly as
    // received.
    if (!signature || !signature_matches(key->second.key.get(), token.substr(0, second_dot), *signature)) {
      return refuse("bad signature");
    }
  } else if (alg == "none" && settings_.emulator) {
    if (!signature_part.empty()) return refuse("unsigned token with a signature");
  } else {
    return refuse("algorithm not accepted");
  }

  if (string_claim(*claims, "aud") != settings_.project_id) return refuse("wrong audience");
  if (string_claim(*claims, "iss") != issuer_) return refuse("wrong issuer");
  const auto expires = time_claim(*claims, "exp");
  const auto issued = time_claim(*claims, "iat");
  // With leeway 60, a token with exp 1000 is still accepted at now 1059 and refused at 1060.
  if (!expires || *expires + static_cast<double>(settings_.leeway_seconds) <= static_cast<double>(now)) {
    return refuse("expired");
  }
  if (!issued || *issued > static_cast<double>(now + settings_.leeway_seconds)) return refuse("issued in the future");
  // The sign-in itself must have happened, and not after the token was issued.
  const auto authenticated = time_claim(*claims, "auth_time");
  // auth_time may lie at most leeway ahead of both now and iat.
  if (!authenticated || *authenticated > static_cast<double>(now + settings_.leeway_seconds) ||
      *authenticated > *issued + static_cast<double>(settings_.leeway_seconds)) {
    return refuse("bad auth_time");
  }
  VerifiedIdentity identity;
  identity.uid = string_claim(*claims, "sub");
  // A subject longer than 128 characters is refused like a missing one.
  if (identity.uid.empty() || identity.uid.size() > 128) return refuse("no subject");
  identity.email = string_claim(*claims, "email");
  std::transform(identity.email.begin(), identity.email.end(), identity.email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto verified = claims->find("email_verified");
  identity.email_verified = verified != claims->end() && verified->is_boolean() && verified->get<bool>();
  const auto firebase = claims->find("firebase");
  if (firebase != claims->end() && firebase->is_object())
    identity.sign_in_provider = string_claim(*firebase, "sign_in_provider");
  return {std::move(identity), {}};
}

}  // namespace voxwell::gateway
