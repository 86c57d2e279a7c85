// E-mail accounts over real HTTP: sign-up, sign-in, progress and profile, all
// bound to the verified address of the identity token.

#include <gtest/gtest.h>

#include "gateway_fixture.h"

namespace voxwell::gateway::testing {
namespace {

using nlohmann::json;

// Builds the Authorization header that carries an identity or session token.
httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

TEST(EmailAccounts, UnknownAccountIsAskedToSignUpThenRegistersAndSignsIn) {
  RunningGateway gateway;
  // Signed with the running gateway's key, so it passes signature checks.
  const std::string token = signed_token(gateway.key(), token_claims("mira@example.com"));

  const HttpReply unknown = gateway.post({{"action", "sync_login"}, {"email", "mira@example.com"}}, bearer(token));
  // An address without an account gets 404 and a message pointing to sign-up, not an
  // authentication failure.
  EXPECT_EQ(unknown.status, 404);
  EXPECT_FALSE(unknown.body["success"]);
  EXPECT_NE(unknown.body["message"].get<std::string>().find("sign up"), std::string::npos);

  // The address here differs in case from the token's. Registration still matches it, stores it
  // lowercased and trims the name.
  const HttpReply created = gateway.post({{"action", "register_profile"},
                                          {"email", "Mira@Example.com"},
                                          {"name", "  Mira Rao "},
                                          {"city", "Pune"},
                                          {"state", "MH"},
                                          {"phone", "98765"},
                                          {"id_token", token}});
  ASSERT_EQ(created.status, 200) << created.body.dump();
  EXPECT_EQ(
      created.body["user"],
      (json{
          {"email", "mira@example.com"}, {"name", "Mira Rao"}, {"phone", "98765"}, {"city", "Pune"}, {"state", "MH"}}));
  // A new account starts with blank updated_at and empty features and timeline objects.
  EXPECT_EQ(created.body["progress"],
            (json{{"updated_at", ""}, {"features", json::object()}, {"timeline", json::object()}}));
  EXPECT_EQ(created.body["access"]["help_desk"]["emails"], json::array());

  // This sync sends no email, so the account is found from the token alone.
  const HttpReply again = gateway.post({{"action", "sync_login"}}, bearer(token));
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.body["user"]["name"], "Mira Rao");
}

TEST(EmailAccounts, TokenProblemsAreRefused) {
  RunningGateway gateway;
  // Only this one account exists; each case below is refused for its own reason.
  gateway.register_email_account("mira@example.com");
  const struct {
    const char* name;
    json request;
    httplib::Headers headers;
    int status;
    bool requires_verification;
  } cases[] = {
      {"no token", {{"action", "sync_login"}}, {}, 401, false},
      {"token for another address",
       {{"action", "sync_login"}, {"email", "mira@example.com"}},
       bearer(signed_token(gateway.key(), token_claims("eve@example.com"))),
       403,
       false},
      {"unverified password account",
       {{"action", "sync_login"}},
       bearer(signed_token(gateway.key(), token_claims("mira@example.com", false))),
       401,
       true},
      {"unsigned token without the emulator",
       {{"action", "sync_login"}},
       bearer(unsigned_token(token_claims("mira@example.com"))),
       401,
       false},
      {"progress for another address",
       {{"action", "save_progress"}, {"email", "mira@example.com"}, {"progress", json::object()}},
       bearer(signed_token(gateway.key(), token_claims("eve@example.com"))),
       403,
       false},
  };
  // Every refusal has success false, and requires_email_verification is true only in the
  // unverified case. That lets the page ask for verification instead of a fresh sign-in.
  for (const auto& c : cases) {
    const HttpReply reply = gateway.post(c.request, c.headers);
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body.dump();
    EXPECT_EQ(reply.body["requires_email_verification"], c.requires_verification) << c.name;
    EXPECT_FALSE(reply.body["success"]) << c.name;
  }
}

TEST(EmailAccounts, UnverifiedAddressesActOnlyOnTheirOwnEmailAccount) {
  RunningGateway gateway;
  // An institute login linked to the address, which an unverified token must not reach.
  gateway.add_institute_login("AB12", "secret-1", "asha@example.com");
  // Builds tokens from a provider other than the password one, optionally pinning the identity
  // through sub.
  const auto google = [&](const std::string& email, bool verified, const std::string& uid = "") {
    json claims = token_claims(email, verified, "google.com");
    if (!uid.empty()) claims["sub"] = uid;
    return bearer(signed_token(gateway.key(), claims));
  };
  const json progress = {{"features", {{"jam", {{"attempts", 9}}}}}};
  // Syncing, registering and saving are each refused with 401 and the verification flag while the
  // address is unverified.
  for (const json& request : {json{{"action", "sync_login"}}, json{{"action", "register_profile"}, {"name", "Eve"}},
                              json{{"action", "save_progress"}, {"progress", progress}}}) {
    const HttpReply reply = gateway.post(request, google("asha@example.com", false));
    EXPECT_EQ(reply.status, 401) << request.dump();
    EXPECT_TRUE(reply.body["requires_email_verification"]) << request.dump();
  }
  // Neither the linked login's name nor its progress changed under those refused requests.
  EXPECT_EQ(gateway.store().find_by_login_uid("AB12")->name, "Learner AB12");
  EXPECT_TRUE(gateway.store().find_by_login_uid("AB12")->progress.empty());
  EXPECT_EQ(gateway.post({{"action", "sync_login"}}, google("asha@example.com", true)).status, 200)
      << "a verified address still reaches the login it is linked to";

  // An unverified address with no existing account may register, and is then tied to the sub it
  // registered with.
  ASSERT_EQ(
      gateway.post({{"action", "register_profile"}, {"name", "Ravi"}}, google("ravi@example.com", false, "g-1")).status,
      200)
      << "a provider that does not verify addresses may still make its own account";
  EXPECT_EQ(gateway.post({{"action", "sync_login"}}, google("ravi@example.com", false, "g-1")).status, 200);
  EXPECT_EQ(gateway.post({{"action", "sync_login"}}, google("ravi@example.com", false, "g-2")).status, 401)
      << "but another identity claiming the same address may not";
}

TEST(EmailAccounts, BodyAndHeaderMustCarryTheSameCredential) {
  RunningGateway gateway;
  const std::string mira = gateway.register_email_account("mira@example.com");
  const std::string eve = gateway.register_email_account("eve@example.com");
  const json sync = {{"action", "sync_login"}};
  const auto with_body_token = [&](const std::string& token) {
    json request = sync;
    request["id_token"] = token;
    return request;
  };
  // When both are present, the body's id_token and the header must each be valid and name the same
  // credential; any mismatch is 401.
  EXPECT_EQ(gateway.post(with_body_token(mira), bearer("garbage")).status, 401);
  EXPECT_EQ(gateway.post(with_body_token("garbage"), bearer(mira)).status, 401);
  EXPECT_EQ(gateway.post(with_body_token(eve), bearer(mira)).status, 401);
  EXPECT_EQ(gateway.post(with_body_token(mira), bearer(mira)).status, 200);
  // A token in the body alone is still accepted.
  EXPECT_EQ(gateway.post(with_body_token(mira)).status, 200) << "a proxy may drop the header";

  // The same rule holds for institute sessions: the body's session_token must match the bearer
  // token.
  gateway.add_institute_login("AB12", "secret-1");
  gateway.add_institute_login("CD34", "secret-3");
  const std::string session = gateway.sign_in("AB12", "secret-1");
  const std::string other = gateway.sign_in("CD34", "secret-3");
  json save = {{"action", "save_progress_by_uid"}, {"uid", "AB12"}, {"progress", json::object()}};
  // The body carries one session while the first post's header carries the other, so only the
  // second post matches.
  save["session_token"] = session;
  EXPECT_EQ(gateway.post(save, bearer(other)).status, 401);
  EXPECT_EQ(gateway.post(save, bearer(session)).status, 200);
}

TEST(EmailAccounts, ProfileAndSupportTicket) {
  RunningGateway gateway;
  const std::string token = gateway.register_email_account("mira@example.com");
  const HttpReply renamed =
      gateway.post({{"action", "update_profile"}, {"email", "mira@example.com"}, {"name", "M. Rao"}}, bearer(token));
  ASSERT_EQ(renamed.status, 200) << renamed.body.dump();
  EXPECT_EQ(renamed.body["user"]["name"], "M. Rao");

  const HttpReply ticket = gateway.post({{"action", "submit_support"},
                                         {"email", "mira@example.com"},
                                         {"type", "bug"},
                                         {"message", "The chart is empty."}},
                                        bearer(token));
  ASSERT_EQ(ticket.status, 200) << ticket.body.dump();
  const auto tickets = gateway.store().tickets();
  ASSERT_EQ(tickets.size(), 1u);
  // The ticket's contact address is the account's.
  EXPECT_EQ(tickets[0].contact_email, "mira@example.com");
  EXPECT_EQ(tickets[0].message, "The chart is empty.");

  // This request carries no email, and its message trims to three characters; it is refused with
  // 400.
  const HttpReply short_ticket =
      gateway.post({{"action", "submit_support"}, {"type", "bug"}, {"message", " abc "}}, bearer(token));
  EXPECT_EQ(short_ticket.status, 400);
}

TEST(EmailAccounts, RemovedAccountIsToldOnEverySignIn) {
  RunningGateway gateway;
  const std::string token = gateway.register_email_account("mira@example.com");
  // The account is removed straight from the store while its token stays valid.
  ASSERT_TRUE(gateway.store().remove_account("mira@example.com"));
  for (const char* action : {"sync_login", "register_profile", "save_progress"}) {
    // Each action carries an empty progress so that save_progress is well formed. All must answer
    // 403 with account_removed, telling the page the account is gone rather than the token bad.
    const HttpReply reply = gateway.post({{"action", action}, {"progress", json::object()}}, bearer(token));
    EXPECT_EQ(reply.status, 403) << action;
    EXPECT_EQ(reply.body["account_removed"], true) << action;
  }
}

TEST(EmailAccounts, EmulatorTokensAreAcceptedOnlyWhenAskedFor) {
  // With the emulator option on, unsigned tokens are accepted; the earlier case shows the same
  // kind refused when it is off.
  RunningGateway gateway({.emulator = true});
  const std::string token = unsigned_token(token_claims("emu@example.com"));
  EXPECT_EQ(gateway.post({{"action", "register_profile"}, {"name", "Emu"}}, bearer(token)).status, 200);
  EXPECT_EQ(gateway.post({{"action", "sync_login"}}, bearer(token)).status, 200);
}

}  // namespace
}  // namespace voxwell::gateway::testing
