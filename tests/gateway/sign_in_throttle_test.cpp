// Failed password checks are counted before the password is checked, under the
// Login ID with the client's address, the Login ID alone and the address alone:
// a burst of guesses spends only the attacker's own budgets, and the learner
// elsewhere still signs in.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "client_address.h"
#include "gateway_fixture.h"

namespace voxwell::gateway::testing {
namespace {

using nlohmann::json;

// A gateway behind a proxy on the loopback address, so each test can say
// which client address a request comes from.
GatewayOptions behind_proxy(const ThrottlePolicy& policy) {
  GatewayOptions options;
  options.settings.throttle = policy;
  options.server.trusted_proxies = {"127.0.0.1"};
  return options;
}

// With no from address, no X-Forwarded-For is sent, and the request counts against the loopback
// peer itself.
HttpReply attempt(const RunningGateway& gateway, const std::string& login, const std::string& password,
                  const std::string& from = "") {
  httplib::Headers headers;
  if (!from.empty()) headers.emplace("X-Forwarded-For", from);
  return gateway.post({{"action", "login_by_uid"}, {"uid", login}, {"password", password}}, headers);
}

// Both addresses come from the IPv4 documentation ranges.
constexpr const char* kAttacker = "203.0.113.9";
constexpr const char* kLearnerAtHome = "198.51.100.4";

TEST(SignInThrottle, RepeatedFailuresAreSlowedThenRefused) {
  ThrottlePolicy policy;
  // The test expects three free failures, then a wait of at most 2 s, and after the fifth failure
  // a lock of more than 50 s.
  policy.login_at_address = {3, 2, 5, 60};
  RunningGateway gateway(behind_proxy(policy));
  gateway.add_institute_login("AB12", "secret-1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt(gateway, "AB12", "wrong-1", kAttacker).status, 401);
  // The fourth attempt is refused before its password is checked.
  const HttpReply slowed = attempt(gateway, "AB12", "secret-1", kAttacker);
  EXPECT_EQ(slowed.status, 429) << "even the right password waits its turn";
  EXPECT_NE(slowed.body["message"].get<std::string>().find("Please wait"), std::string::npos);
  EXPECT_LE(slowed.body["retry_after_seconds"].get<int>(), 2);

  // 2.1 s outlasts the first wait, so one more failure is counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(attempt(gateway, "AB12", "wrong-1", kAttacker).status, 401);
  // 4.1 s passes before the fifth failure, so the second wait may be longer than the first, up to
  // 4 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(4100));
  EXPECT_EQ(attempt(gateway, "AB12", "wrong-1", kAttacker).status, 401);
  const HttpReply locked = attempt(gateway, "AB12", "secret-1", kAttacker);
  EXPECT_EQ(locked.status, 429) << "five failures lock the pair for the window";
  // More than 50 s, which leaves margin for the seconds the test has already spent.
  EXPECT_GT(locked.body["retry_after_seconds"].get<int>(), 50);
}

TEST(SignInThrottle, ConcurrentGuessesAreCountedBeforeAnyPasswordIsChecked) {
  ThrottlePolicy policy;
  policy.login_at_address = {3, 60, 10, 900};
  RunningGateway gateway(behind_proxy(policy));
  gateway.add_institute_login("AB12", "secret-1");
  constexpr int kGuesses = 12;
  // Atomic because every guess thread updates them.
  std::atomic<int> checked{0}, refused{0};
  std::vector<std::thread> guesses;
  for (int i = 0; i < kGuesses; ++i) {
    guesses.emplace_back([&, i] {
      const int status = attempt(gateway, "AB12", "guess-" + std::to_string(i), kAttacker).status;
      if (status == 401) ++checked;
      if (status == 429) ++refused;
    });
  }
  for (auto& guess : guesses) guess.join();
  // If failures were counted only after the check, guesses in flight together could all be checked
  // before the first failure was recorded.
  EXPECT_EQ(checked, 3) << "only the free failures reach the password check";
  EXPECT_EQ(refused, kGuesses - 3);
}

// Twenty failures from one address use up that address's pair budget; the same login from another
// address is expected to sign in, so these failures must not use up the budget for the login
// alone.
TEST(SignInThrottle, ABurstFromOneAddressDoesNotLockTheLearnerOutElsewhere) {
  ThrottlePolicy policy;
  policy.login_at_address = {3, 60, 10, 900};
  RunningGateway gateway(behind_proxy(policy));
  gateway.add_institute_login("AB12", "secret-1");
  std::vector<std::thread> burst;
  for (int i = 0; i < 20; ++i) burst.emplace_back([&] { attempt(gateway, "AB12", "guess", kAttacker); });
  for (auto& guess : burst) guess.join();
  EXPECT_EQ(attempt(gateway, "AB12", "secret-1", kAttacker).status, 429);
  EXPECT_EQ(attempt(gateway, "AB12", "secret-1", kLearnerAtHome).status, 200);
}

// Four failures from four different addresses leave every pair and address budget unspent, so only
// the budget for the Login ID alone fills.
TEST(SignInThrottle, ASustainedAttackMeetsTheLoginsCapWhichResetsByItself) {
  ThrottlePolicy policy;
  policy.login = {4, 1, 4, 2};
  RunningGateway gateway(behind_proxy(policy));
  gateway.add_institute_login("AB12", "secret-1");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(attempt(gateway, "AB12", "guess", "203.0.113." + std::to_string(20 + i)).status, 401);
  }
  // A fifth address with the right password is still refused once the login's cap is reached.
  const HttpReply capped = attempt(gateway, "AB12", "secret-1", kLearnerAtHome);
  EXPECT_EQ(capped.status, 429) << "the learner is told to wait";
  EXPECT_NE(capped.body["message"].get<std::string>().find("Please wait"), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(attempt(gateway, "AB12", "secret-1", kLearnerAtHome).status, 200) << "and the cap resets by itself";
}

// Default policy: twelve Login IDs each fail once from one shared address, and the test expects
// this to stay within that address's budget, so the right password from there still gets 200.
TEST(SignInThrottle, LearnersBehindOneAddressDoNotShareOneBudget) {
  RunningGateway gateway(behind_proxy({}));
  gateway.add_institute_login("AB12", "secret-1");
  // A class at a school's network, one typo each.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(attempt(gateway, "PUPIL" + std::to_string(i), "typo-1", "192.0.2.50").status, 401);
  }
  EXPECT_EQ(attempt(gateway, "AB12", "secret-1", "192.0.2.50").status, 200);
}

// No trusted proxies are named here, so the forwarded addresses are ignored; all three failures
// count against the loopback peer, and after two the third is refused.
TEST(SignInThrottle, ForwardedForIsBelievedOnlyFromTrustedProxies) {
  GatewayOptions options;
  options.settings.throttle.login_at_address = {2, 60, 10, 900};
  RunningGateway gateway(options);
  gateway.add_institute_login("AB12", "secret-1");
  EXPECT_EQ(attempt(gateway, "AB12", "guess", "203.0.113.1").status, 401);
  EXPECT_EQ(attempt(gateway, "AB12", "guess", "203.0.113.2").status, 401);
  EXPECT_EQ(attempt(gateway, "AB12", "guess", "203.0.113.3").status, 429)
      << "a client naming a new address each time is still the same client";

  const TrustedProxies proxies({"10.0.0.2", "::1"});
  const struct {
    const char* peer;
    const char* forwarded_for;
    const char* client;
  } cases[] = {
      {"203.0.113.7", "198.51.100.1", "203.0.113.7"},
      {"10.0.0.2", "198.51.100.1", "198.51.100.1"},
      {"10.0.0.2", "1.2.3.4, 198.51.100.1", "198.51.100.1"},
      {"10.0.0.2", "198.51.100.1, 10.0.0.2", "198.51.100.1"},
      {"::ffff:10.0.0.2", "198.51.100.1", "198.51.100.1"},
      {"::1", " 2001:db8::1 ", "2001:db8::1"},
      {"10.0.0.2", "not-an-address", "10.0.0.2"},
      {"10.0.0.2", "", "10.0.0.2"},
  };
  // Expected: an untrusted peer's header is ignored; from a trusted peer the rightmost address
  // that is not itself a trusted proxy is taken; an IPv4-mapped peer matches its IPv4 proxy;
  // spaces are trimmed; an empty or unparseable header falls back to the peer.
  for (const auto& c : cases) {
    EXPECT_EQ(proxies.client_address(c.peer, c.forwarded_for), c.client) << c.peer << " / " << c.forwarded_for;
  }
}

}  // namespace
}  // namespace voxwell::gateway::testing
