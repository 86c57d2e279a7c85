// Identity tokens are accepted only when signed by a published key for this
// project, current, and naming a user; unsigned tokens only against the emulator.

#include "identity_token.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base64url.h"
#include "test_identity.h"

namespace voxwell::gateway {
namespace {

using nlohmann::json;
using testing::kProject;
using testing::SigningKey;

// Whole seconds since the Unix epoch from the system clock; the verifier is handed this as "now",
// and the claim times in these tests are offsets from it, such as one hour past for an expired
// token.
std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One signing key, one impostor key and one certificate server are shared by the whole suite. Each
// test's verifier fetches from that same server, so its fetch count grows across tests.
class IdentityTokenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    key_ = new SigningKey("key-1");
    // stranger_ reuses the key id "key-1", but only key_ is handed to the certificate server. A
    // token signed by stranger_ therefore passes the key-id lookup and has to fail on the
    // signature itself.
    stranger_ = new SigningKey("key-1");
    server_ = new testing::CertificateServer(*key_);
  }
  static void TearDownTestSuite() {
    // Released in the reverse order of creation, so the server, which was constructed from *key_,
    // goes before that key.
    delete server_;
    delete stranger_;
    delete key_;
  }

  // Every call builds its own CertificateSource and verifier against the shared server. emulator
  // defaults to false, so unsigned tokens are refused unless a test passes true.
  TokenCheck verify(const std::string& token, bool emulator = false) {
    CertificateSource certificates(server_->url());
    IdentityTokenVerifier verifier({kProject, emulator, 60}, certificates);
    return verifier.verify(token, now_seconds());
  }

  static SigningKey* key_;
  static SigningKey* stranger_;
  static testing::CertificateServer* server_;
};

SigningKey* IdentityTokenTest::key_ = nullptr;
SigningKey* IdentityTokenTest::stranger_ = nullptr;
testing::CertificateServer* IdentityTokenTest::server_ = nullptr;

TEST_F(IdentityTokenTest, AcceptsAValidSignedToken) {
  const TokenCheck check = verify(testing::signed_token(*key_, testing::token_claims("Mira@Example.com", false)));
  ASSERT_TRUE(check.identity) << check.refusal;
  EXPECT_EQ(check.identity->email, "mira@example.com");
  EXPECT_EQ(check.identity->uid, "uid-Mira@Example.com");
  EXPECT_FALSE(check.identity->email_verified);
  EXPECT_EQ(check.identity->sign_in_provider, "password");
}

TEST_F(IdentityTokenTest, RefusesForgedOrUnfitTokens) {
  const json good = testing::token_claims("mira@example.com");
  // Copies the good claims, erases the named claim when the value is null (the nullptr cases
  // below) or overwrites it otherwise, then signs with key_. Each case therefore differs from a
  // valid token in exactly one claim.
  const auto with = [&](const char* claim, json value) {
    json claims = good;
    if (value.is_null()) {
      claims.erase(claim);
    } else {
      claims[claim] = std::move(value);
    }
    return testing::signed_token(*key_, claims);
  };
  const std::string valid = testing::signed_token(*key_, good);
  json boss = good;
  boss["email"] = "boss@example.com";
  const std::string tampered_claims = encode_base64url(boss.dump());
  const auto dot = valid.find('.');
  // Keeps "header." (everything up to and including the first dot) and ".signature" (from the last
  // dot onward), and puts re-encoded claims naming another address in between. The signature still
  // covers the old claims, so only signature checking can catch this.
  const std::string tampered = valid.substr(0, dot + 1) + tampered_claims + valid.substr(valid.rfind('.'));
  SigningKey unknown("key-2");
  json late = good;
  // The token is issued 1000 seconds ago but the sign-in is only 10 seconds ago. Both times are in
  // the past, so the only fault is that sign-in comes after issue.
  late["iat"] = now_seconds() - 1000;
  late["auth_time"] = now_seconds() - 10;
  const std::string signed_in_late = testing::signed_token(*key_, late);

  // Each case pairs a token with the exact refusal text, compared as a string, so rewording a
  // verifier message breaks these. A token with no exp is refused as "expired", the same as one
  // whose exp is in the past.
  const struct {
    const char* name;
    std::string token;
    const char* refusal;
  } cases[] = {
      {"payload changed after signing", tampered, "bad signature"},
      {"signed by another key under a known id", testing::signed_token(*stranger_, good), "bad signature"},
      {"unknown key id", testing::signed_token(unknown, good), "unknown key id"},
      {"wrong audience", with("aud", "other-project"), "wrong audience"},
      {"wrong issuer", with("iss", "https://securetoken.google.com/other-project"), "wrong issuer"},
      {"expired", with("exp", now_seconds() - 3600), "expired"},
      {"no expiry", with("exp", nullptr), "expired"},
      {"issued in the future", with("iat", now_seconds() + 3600), "issued in the future"},
      {"no sign-in time", with("auth_time", nullptr), "bad auth_time"},
      {"signed in in the future", with("auth_time", now_seconds() + 3600), "bad auth_time"},
      {"signed in after the token was issued", signed_in_late, "bad auth_time"},
      {"empty subject", with("sub", ""), "no subject"},
      {"unsigned without the emulator", testing::unsigned_token(good), "algorithm not accepted"},
      {"HS256", testing::signed_token(*key_, good, "HS256"), "algorithm not accepted"},
      {"not a JWT", "abc.def", "not a JWT"},
      {"garbage parts", "!!.??.xx", "undecodable JWT"},
  };
  // All cases go through the fixture verifier with emulator off. The case name is streamed into
  // each failure so the failing case is identified.
  for (const auto& c : cases) {
    const TokenCheck check = verify(c.token);
    EXPECT_FALSE(check.identity) << c.name;
    EXPECT_EQ(check.refusal, c.refusal) << c.name;
  }
}

TEST_F(IdentityTokenTest, EmulatorTokensStillNeedTheRightClaims) {
  json claims = testing::token_claims("mira@example.com");
  // In emulator mode an unsigned token is accepted, and a signed token still is too.
  EXPECT_TRUE(verify(testing::unsigned_token(claims), true).identity);
  EXPECT_TRUE(verify(testing::signed_token(*key_, claims), true).identity) << "signed tokens keep working";
  // Appending characters to an unsigned token gives it a signature part, which emulator mode
  // refuses rather than ignores.
  EXPECT_EQ(verify(testing::unsigned_token(claims) + "c2ln", true).refusal, "unsigned token with a signature");
  claims["aud"] = "other-project";
  EXPECT_EQ(verify(testing::unsigned_token(claims), true).refusal, "wrong audience");
  // Fresh claims, so the expiry case is not also failing on the audience changed just above.
  claims = testing::token_claims("mira@example.com");
  claims["exp"] = now_seconds() - 3600;
  EXPECT_EQ(verify(testing::unsigned_token(claims), true).refusal, "expired");
}

TEST_F(IdentityTokenTest, KeysAreTrustedOnlyWhileTheirCertificateAndCacheTimeLast) {
  // The negative offsets place this key's certificate outside its validity window, so it is
  // refused as not valid now even though the signature matches.
  const SigningKey expired("key-old", -7200, -3600);
  testing::CertificateServer old_certificates(expired);
  CertificateSource old_source(old_certificates.url());
  IdentityTokenVerifier old_verifier({kProject, false, 60}, old_source);
  EXPECT_EQ(old_verifier.verify(testing::signed_token(expired, testing::token_claims("a@b.co")), now_seconds()).refusal,
            "certificate not valid now");

  // The 60 lines up with the checks below. At now+30 the cached keys still serve while fetches
  // fail, and at now+61 they are past their cache time.
  testing::CertificateServer short_lived(*key_, 60);
  CertificateSource certificates(short_lived.url());
  IdentityTokenVerifier verifier({kProject, false, 60}, certificates);
  const std::string token = testing::signed_token(*key_, testing::token_claims("a@b.co"));
  const std::int64_t now = now_seconds();
  EXPECT_TRUE(verifier.verify(token, now).identity);
  // From here every fetch fails, so later checks can only use what was cached at now.
  short_lived.set_failing(true);
  EXPECT_TRUE(verifier.verify(token, now + 30).identity) << "within max-age the cached keys serve";
  EXPECT_EQ(verifier.verify(token, now + 61).refusal, "signing keys unavailable")
      << "past it, keys that cannot be fetched again are not trusted";
  short_lived.set_failing(false);
  // Once the server answers again, a check past the cache time fetches anew and succeeds.
  EXPECT_TRUE(verifier.verify(token, now + 120).identity);
}

TEST_F(IdentityTokenTest, CertificatesAreFetchedOnceWhileTheirCacheTimeLasts) {
  CertificateSource certificates(server_->url());
  IdentityTokenVerifier verifier({kProject, false, 60}, certificates);
  // server_ is shared with other tests, so fetches are counted as a difference from this starting
  // value. Three verifications by one verifier must add exactly one fetch.
  const int before = server_->fetch_count();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(verifier.verify(testing::signed_token(*key_, testing::token_claims("a@b.co")), now_seconds()).identity);
  }
  EXPECT_EQ(server_->fetch_count() - before, 1);
}

}  // namespace
}  // namespace voxwell::gateway
