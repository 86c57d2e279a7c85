// The store's own promises, which the actions rely on: merges of one learner's
// progress never lose each other's changes, never hold up another learner and
// give up busy at their deadline, and a sign-in attempt is checked and counted
// in one step.

#include "account_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <thread>
#include <vector>

#include "gateway_fixture.h"
#include "store_factory.h"
#include "test_store.h"

namespace voxwell::gateway::testing {
namespace {

using namespace std::chrono_literals;

// A deadline no merge here comes near.
std::chrono::steady_clock::time_point unhurried() { return std::chrono::steady_clock::now() + 10min; }

// Each test gets a fresh store in its own temp folder holding two e-mail accounts, one per
// learner, whose ids the tests merge into.
class AccountStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = make_temp_folder("store");
    store_ = open_account_store(test_store_location(folder_));
    asha_ = store_->create_email_account("asha@example.com", "uid-a", {}).id;
    ravi_ = store_->create_email_account("ravi@example.com", "uid-r", {}).id;
  }
  void TearDown() override {
    // The store is closed before its folder is removed.
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  std::unique_ptr<AccountStore> store_;
  std::int64_t asha_ = 0, ravi_ = 0;
};

TEST_F(AccountStoreTest, OneLearnersMergeDoesNotHoldUpAnother) {
  // entered tells the main thread that the first merge is inside its callback; release keeps it
  // there until the check is made.
  std::latch entered(1), release(1);
  auto slow = std::async(std::launch::async, [&] {
    return store_->merge_progress(
        asha_,
        [&](const std::string&) {
          entered.count_down();
          release.wait();
          return std::optional<std::string>("asha");
        },
        unhurried());
  });
  // The second merge starts only once the first is held mid-callback, so any lock shared across
  // learners would now block it.
  entered.wait();
  auto quick = std::async(std::launch::async, [&] {
    return store_->merge_progress(
        ravi_, [](const std::string&) { return std::optional<std::string>("ravi"); }, unhurried());
  });
  // Not a speed figure: without the fix the second merge waits for as long as the first is held.
  const bool finished_meanwhile = quick.wait_for(10s) == std::future_status::ready;
  // Released before any assertion, because a future from std::async blocks in its destructor, and
  // a held thread would hang the test.
  release.count_down();
  EXPECT_TRUE(finished_meanwhile);
  EXPECT_EQ(quick.get(), "ravi");
  EXPECT_EQ(slow.get(), "asha");
}

TEST_F(AccountStoreTest, AMergeOvertakenByAnotherMergesAgainWithItsResult) {
  std::vector<std::string> seen;
  const auto stored = store_->merge_progress(
      asha_,
      [&](const std::string& stored_text) {
        // Records each stored text the callback is handed, so a rerun of the merge shows up as a
        // second entry.
        seen.push_back(stored_text);
        if (seen.size() == 1) {
          // Another device's save lands while this one is merging.
          std::async(std::launch::async, [&] {
            store_->merge_progress(
                asha_, [](const std::string& text) { return std::optional<std::string>(text + "B"); }, unhurried());
          }).get();
        }
        return std::optional<std::string>(stored_text + "A");
      },
      unhurried());
  // The first run saw empty progress. Because the save landed meanwhile, the merge reran on "B"
  // instead of overwriting it, giving "BA" rather than "A".
  EXPECT_EQ(seen, (std::vector<std::string>{"", "B"}));
  EXPECT_EQ(stored, "BA");
  EXPECT_EQ(store_->find_by_id(asha_)->progress, "BA");
  // A callback returning nullopt refuses the merge: the result is empty and the stored progress
  // keeps its value.
  EXPECT_FALSE(store_->merge_progress(
      asha_, [](const std::string&) { return std::nullopt; }, unhurried()))
      << "a refused merge stores nothing";
  EXPECT_EQ(store_->find_by_id(asha_)->progress, "BA");
}

TEST_F(AccountStoreTest, AMergeOvertakenEveryTimeGivesUpBusyAtItsDeadline) {
  const auto now = std::chrono::steady_clock::now();
  // One deadline has already passed and the other is 200 ms off; both must end in StoreBusy.
  for (const auto deadline : {now, now + 200ms}) {
    // Every run lands a competing save first, so this merge can never commit and keeps starting
    // over until its deadline.
    const auto overtaken_every_time = [&](const std::string& stored_text) {
      std::async(std::launch::async, [&] {
        store_->merge_progress(
            asha_, [](const std::string& text) { return std::optional<std::string>(text + "B"); }, unhurried());
      }).get();
      return std::optional<std::string>(stored_text + "A");
    };
    EXPECT_THROW(store_->merge_progress(asha_, overtaken_every_time, deadline), StoreBusy);
    const std::string stored = store_->find_by_id(asha_)->progress;
    EXPECT_FALSE(stored.empty());
    // Only the B saves reached the store; no A version was ever kept.
    EXPECT_EQ(stored.find('A'), std::string::npos) << "only the saves that overtook it landed";
  }
}

TEST_F(AccountStoreTest, SignInAttemptsAreCheckedAndCountedInOneStep) {
  const std::vector<ThrottleKey> keys = {{"pair:AB12|a", {3, 60, 10, 900}, true},
                                         {"login:AB12", {5, 1, 5, 900}, false}};
  constexpr int kAttempts = 8;
  // All eight threads meet at the latch so that their attempts reach the store together. Exactly
  // three allowed shows that no attempt slipped between another's check and its count.
  std::latch start(kAttempts);
  std::atomic<int> allowed{0};
  std::vector<std::thread> attempts;
  for (int i = 0; i < kAttempts; ++i) {
    attempts.emplace_back([&] {
      start.arrive_and_wait();
      if (store_->begin_sign_in_attempt(keys, 1000) == 0) ++allowed;
    });
  }
  for (auto& attempt : attempts) attempt.join();
  EXPECT_EQ(allowed, 3);
  // Time 1060 is 60 s after the three attempts at 1000.
  EXPECT_EQ(store_->begin_sign_in_attempt(keys, 1060), 0) << "the fourth waits 60 s after the third";
  store_->sign_in_succeeded(keys);
  EXPECT_EQ(store_->begin_sign_in_attempt(keys, 1060), 0) << "success clears the pair and refunds the login";
  EXPECT_EQ(store_->begin_sign_in_attempt(keys, 1060), 0);
  // The refusal returns 900, and at 1960, which is 1060 + 900, an attempt is allowed again.
  EXPECT_EQ(store_->begin_sign_in_attempt(keys, 1060), 900) << "the login's fifth failure locks it for its window";
  EXPECT_EQ(store_->begin_sign_in_attempt(keys, 1960), 0) << "and the lock ends by itself";
}

}  // namespace
}  // namespace voxwell::gateway::testing
