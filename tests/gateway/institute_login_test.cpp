// Institute logins over real HTTP: password sign-in, the session token every
// later request must carry, password changes and e-mail linking.

#include <gtest/gtest.h>

#include "gateway_fixture.h"

namespace voxwell::gateway::testing {
namespace {

using nlohmann::json;

// Authorization header in Bearer form. An empty token still sends the header, as "Bearer " alone,
// which the no-session attach case relies on.
httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// The exact message every refused session check returns; the tests compare it verbatim.
constexpr const char* kSessionExpired = "Session expired. Please sign in again.";

TEST(InstituteLogins, SignInByLoginIdOrLinkedEmail) {
  RunningGateway gateway;
  gateway.add_institute_login("AB12", "secret-1", "asha@example.com");
  // A login is found by its id in any case and with inner or outer spaces (" ab 12 " finds AB12),
  // or by its linked address in any case. Every form returns the stored id "AB12".
  for (const char* identifier : {"AB12", " ab 12 ", "Asha@Example.com"}) {
    const HttpReply reply = gateway.post({{"action", "login_by_uid"}, {"uid", identifier}, {"password", "secret-1"}});
    ASSERT_EQ(reply.status, 200) << identifier << ": " << reply.body.dump();
    EXPECT_EQ(reply.body["user"]["login_uid"], "AB12");
    EXPECT_EQ(reply.body["access"],
              (json{{"institute", "Tall School"},
                    {"help_desk", {{"emails", {"help@tall.example"}}, {"phones", {"+91 98765 43210"}}}}}));
    // Session tokens always have this length, so any change to how they are generated shows up
    // here.
    EXPECT_EQ(reply.body["session_token"].get<std::string>().size(), 43u);
  }
  // A wrong password and an unknown login both get 401, and the wrong-password reply carries no
  // session token.
  const HttpReply wrong = gateway.post({{"action", "login_by_uid"}, {"uid", "AB12"}, {"password", "secret-2"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_FALSE(wrong.body.contains("session_token"));
  EXPECT_EQ(gateway.post({{"action", "login_by_uid"}, {"uid", "NOPE"}, {"password", "secret-1"}}).status, 401);
}

TEST(InstituteLogins, LaterRequestsNeedTheSessionOfThatLogin) {
  RunningGateway gateway;
  gateway.add_institute_login("AB12", "secret-1");
  gateway.add_institute_login("CD34", "secret-3");
  const std::string session = gateway.sign_in("AB12", "secret-1");
  const std::string other_session = gateway.sign_in("CD34", "secret-3");
  const json save = {{"action", "save_progress_by_uid"}, {"uid", "AB12"}, {"progress", json::object()}};
  std::string forged = session;
  // Changes only the first character, choosing 'y' when it is already 'x'. The forged token then
  // always differs from the real one while keeping its length.
  forged[0] = forged[0] == 'x' ? 'y' : 'x';

  // Each case must get 401 with the session-expired message: no session, an altered session,
  // another login's session, or an identity token sent where a session belongs. Profile and
  // support actions need the session just as saving does.
  const struct {
    const char* name;
    json request;
    httplib::Headers headers;
  } refused[] = {
      {"no session", save, {}},
      {"made-up session", save, bearer(forged)},
      {"another login's session", save, bearer(other_session)},
      {"identity token instead of a session", save, bearer(signed_token(gateway.key(), token_claims("a@b.co")))},
      {"profile without session", {{"action", "update_profile"}, {"uid", "AB12"}, {"name", "X"}}, {}},
      {"support without session",
       {{"action", "submit_support"}, {"uid", "AB12"}, {"type", "bug"}, {"message", "hello there"}},
       {}},
  };
  for (const auto& c : refused) {
    const HttpReply reply = gateway.post(c.request, c.headers);
    EXPECT_EQ(reply.status, 401) << c.name;
    EXPECT_EQ(reply.body["message"], kSessionExpired) << c.name;
  }
  // A session is accepted either in the Authorization header or as session_token in the request
  // body.
  EXPECT_EQ(gateway.post(save, bearer(session)).status, 200);
  json in_body = save;
  in_body["session_token"] = session;
  EXPECT_EQ(gateway.post(in_body).status, 200);
  const HttpReply renamed =
      gateway.post({{"action", "update_profile"}, {"uid", "AB12"}, {"name", "Asha K"}}, bearer(session));
  EXPECT_EQ(renamed.body["user"]["name"], "Asha K");
}

TEST(InstituteLogins, ExpiredSessionIsRefused) {
  GatewayOptions options;
  // A one-second lifetime plus the 2.1-second sleep below puts the session past expiry with
  // margin, so this test takes over two seconds.
  options.settings.session_lifetime_seconds = 1;
  RunningGateway gateway(options);
  gateway.add_institute_login("AB12", "secret-1");
  const std::string session = gateway.sign_in("AB12", "secret-1");
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  const HttpReply reply = gateway.post(
      {{"action", "save_progress_by_uid"}, {"uid", "AB12"}, {"progress", json::object()}}, bearer(session));
  EXPECT_EQ(reply.status, 401);
  EXPECT_EQ(reply.body["message"], kSessionExpired);
}

TEST(InstituteLogins, ChangePasswordChecksTheOldOneAndEndsOtherSessions) {
  RunningGateway gateway;
  gateway.add_institute_login("AB12", "secret-1");
  const std::string session = gateway.sign_in("AB12", "secret-1");
  // A second sign-in of the same login, with its own session, stands for another device.
  const std::string other_device = gateway.sign_in("AB12", "secret-1");
  const auto change = [&](const char* old_password, const char* new_password) {
    return gateway.post({{"action", "change_password"},
                         {"uid", "AB12"},
                         {"old_password", old_password},
                         {"new_password", new_password}},
                        bearer(session));
  };
  // A too-short new password gets 400 and a wrong old password gets 403. Neither changes anything,
  // since the next call still succeeds with secret-1.
  EXPECT_EQ(change("secret-1", "short").status, 400);
  EXPECT_EQ(change("wrong-1", "secret-2").status, 403);
  ASSERT_EQ(change("secret-1", "secret-2").status, 200);

  // After the change, only the new password signs in.
  EXPECT_EQ(gateway.post({{"action", "login_by_uid"}, {"uid", "AB12"}, {"password", "secret-1"}}).status, 401);
  EXPECT_EQ(gateway.post({{"action", "login_by_uid"}, {"uid", "AB12"}, {"password", "secret-2"}}).status, 200);
  const json save = {{"action", "save_progress_by_uid"}, {"uid", "AB12"}, {"progress", json::object()}};
  // The session that made the change stays valid, while the other device's session is ended.
  EXPECT_EQ(gateway.post(save, bearer(session)).status, 200);
  EXPECT_EQ(gateway.post(save, bearer(other_device)).status, 401);
}

TEST(InstituteLogins, AttachEmailNeedsBothProofsAndAFreeAddress) {
  RunningGateway gateway;
  gateway.add_institute_login("AB12", "secret-1");
  gateway.register_email_account("taken@example.com");
  const std::string session = gateway.sign_in("AB12", "secret-1");
  // The identity token goes in the body and the session goes as bearer; attaching needs both.
  const auto attach = [&](const std::string& email, const std::string& id_token, const std::string& session_token) {
    return gateway.post({{"action", "attach_email"}, {"uid", "AB12"}, {"email", email}, {"id_token", id_token}},
                        bearer(session_token));
  };
  const std::string new_token = signed_token(gateway.key(), token_claims("asha@example.com"));
  EXPECT_EQ(attach("asha@example.com", new_token, "").status, 401) << "no session";
  EXPECT_EQ(attach("asha@example.com", "", session).status, 401) << "no identity token";
  // A valid token for one address cannot attach a different address.
  EXPECT_EQ(attach("other@example.com", new_token, session).status, 403) << "token for another address";
  const HttpReply unverified =
      attach("asha@example.com", signed_token(gateway.key(), token_claims("asha@example.com", false)), session);
  // A token whose address is unverified gets 401 with a flag asking for verification, not a plain
  // refusal.
  EXPECT_EQ(unverified.status, 401);
  EXPECT_TRUE(unverified.body["requires_email_verification"]);
  // An address already held by a registered account gets 409.
  EXPECT_EQ(attach("taken@example.com", signed_token(gateway.key(), token_claims("taken@example.com")), session).status,
            409);

  const HttpReply linked = attach("asha@example.com", new_token, session);
  ASSERT_EQ(linked.status, 200) << linked.body.dump();
  EXPECT_EQ(linked.body["user"]["email"], "asha@example.com");
  // Once linked, the address works as a sign-in name with the login's existing password.
  EXPECT_EQ(gateway.post({{"action", "login_by_uid"}, {"uid", "asha@example.com"}, {"password", "secret-1"}}).status,
            200);
}

TEST(InstituteLogins, RemovedLoginIsToldAfterItsPassword) {
  RunningGateway gateway;
  gateway.add_institute_login("AB12", "secret-1");
  const std::string session = gateway.sign_in("AB12", "secret-1");
  // The account is removed through the store directly. The right password then gets 403 with
  // account_removed, while a wrong one gets a plain 401, so removal is revealed only after the
  // password matches.
  ASSERT_TRUE(gateway.store().remove_account("AB12"));
  const HttpReply reply = gateway.post({{"action", "login_by_uid"}, {"uid", "AB12"}, {"password", "secret-1"}});
  EXPECT_EQ(reply.status, 403);
  EXPECT_TRUE(reply.body["account_removed"]);
  EXPECT_EQ(gateway.post({{"action", "login_by_uid"}, {"uid", "AB12"}, {"password", "wrong-1"}}).status, 401);
  // Removal also ends sessions that were opened before it.
  EXPECT_EQ(
      gateway.post({{"action", "save_progress_by_uid"}, {"uid", "AB12"}, {"progress", json::object()}}, bearer(session))
          .status,
      401)
      << "removal ends the sessions";
}

}  // namespace
}  // namespace voxwell::gateway::testing
