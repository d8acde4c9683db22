// The sign-in rules of the game services: a refused player is asked once a run, a signed-in one
// never, and the local stand-in puts what is reported on its board.
#include "platform/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/local_game_services.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vok::platform {
namespace {

// A client whose sign-in answers as told and counts the asks.
class ScriptedClient final : public GameServicesClient {
 public:
  // Asks and reports are counted through pointers into the fixture, because Services owns the
  // client and the test should not depend on its lifetime for those numbers.
  ScriptedClient(bool signedIn, bool grants, int* asks, std::vector<long long>* reports)
      : signedIn_(signedIn), grants_(grants), asks_(asks), reports_(reports) {}
  [[nodiscard]] bool SignedIn() const override { return signedIn_; }
  // The state changes before the callback runs, so code that asks SignedIn() from within it
  // already sees the new answer. The answer comes before SignIn returns.
  void SignIn(Result done) override {
    ++*asks_;
    signedIn_ = grants_;
    done(grants_);
  }
  void ShowLeaderboards() override { ++shown; }
  void ShowAchievements() override {}
  void ReportScore(const std::string&, long long value, int, Result done) override {
    reports_->push_back(value);
    done(true);
  }
  void ReportAchievement(const std::string&, double, Result done) override { done(true); }
  int shown = 0;

 private:
  bool signedIn_, grants_;
  int* asks_;
  std::vector<long long>* reports_;
};

class ServicesRules : public ::testing::Test {
 protected:
  // The reference is taken before ownership passes to Services and holds as long as this client
  // stays bound.
  ScriptedClient& BindClient(bool signedIn, bool grants) {
    auto client = std::make_unique<ScriptedClient>(signedIn, grants, &asks, &reports);
    ScriptedClient& ref = *client;
    Services::Bind(std::move(client));
    return ref;
  }
  void TearDown() override { Services::Unbind(); }
  // An empty result means the callback did not run, which differs from an answer of false. The
  // callback writes to a local variable, so this works with clients that answer before the call
  // returns, as the scripted one does.
  std::optional<bool> Update(long long value) {
    std::optional<bool> answer;
    Services::UpdateLeaderboard(0, value, 0, [&answer](bool ok) { answer = ok; });
    return answer;
  }
  int asks = 0;
  std::vector<long long> reports;
};

TEST_F(ServicesRules, ASignedInPlayerReportsEveryRunWithoutBeingAsked) {
  BindClient(true, true);
  EXPECT_EQ(Update(10), true);
  EXPECT_EQ(Update(20), true) << "a second report in the same run goes through as well";
  EXPECT_EQ(asks, 0);
  // Both values reach the client in order; nothing is merged or held back between two reports.
  EXPECT_EQ(reports, (std::vector<long long>{10, 20}));
}

TEST_F(ServicesRules, ARefusedSignInIsNotAskedAgainByAnUpdateAndReportsFalseAtOnce) {
  ScriptedClient& client = BindClient(false, false);
  bool opened = false;
  // The callback sets the flag whatever it is told, so even a call with false would be caught.
  Services::ShowLeaderboards([&opened](bool) { opened = true; });
  EXPECT_FALSE(opened) << "a refused sign-in shows nothing and calls nothing";
  EXPECT_EQ(client.shown, 0);
  EXPECT_EQ(asks, 1);
  // The one attempt was spent by the leaderboard call above. An update now answers false without
  // asking, and its value does not reach the client.
  EXPECT_EQ(Update(10), false);
  EXPECT_EQ(Update(20), false);
  EXPECT_EQ(asks, 1) << "an automatic connect after an attempt does not ask again";
  EXPECT_TRUE(reports.empty());
  Services::ShowLeaderboards({});
  EXPECT_EQ(asks, 2) << "the player's own tap asks again";
}

TEST_F(ServicesRules, AFirstAutomaticConnectSignsInAndLaterOnesFindThePlayerSignedIn) {
  BindClient(false, true);
  // The first update asks, is granted and then reports; the second finds the player signed in,
  // which leaves the count at one.
  EXPECT_EQ(Update(5), true);
  EXPECT_EQ(Update(6), true);
  EXPECT_EQ(asks, 1);
  EXPECT_TRUE(Services::State());
}

TEST_F(ServicesRules, WithNoClientEveryCallAnswersFalse) {
  Services::Unbind();
  EXPECT_FALSE(Services::State());
  // Without a client the callback still runs and says false, so a caller waiting for its answer is
  // not left hanging.
  EXPECT_EQ(Update(5), false);
  std::optional<bool> connected;
  Services::Connect(false, [&connected](bool ok) { connected = ok; });
  EXPECT_EQ(connected, false);
}

TEST(LocalGameServices, RefusedSignInKeepsTheBoardClosedAndLocalPlayerSeesTheirPlace) {
  testsupport::TempDir dir("services");
  struct Case {
    bool refuse;
    bool reported;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.refuse ? "--services none" : "local player");
    std::vector<LeaderboardView> views;
    // The two cases use different files, so the refused run cannot leave scores for the other.
    Services::Bind(std::make_unique<LocalGameServices>(LocalGameServices::Options{
        .file = dir / (c.refuse ? "refused.sqlite3" : "local.sqlite3"),
        .refuseSignIn = c.refuse,
        .board = "",
        .showLeaderboards = [&views](const LeaderboardView& v) { views.push_back(v); },
    }));
    EXPECT_EQ(Services::State(), !c.refuse);
    std::vector<bool> answers;
    // The third argument becomes 4, 9 and 6. The board keeps one best score per level, so three
    // different levels are needed to get three rows.
    for (long long score : {40, 90, 60})
      Services::UpdateLeaderboard(0, score, static_cast<int>(score / 10),
                                  [&answers](bool ok) { answers.push_back(ok); });
    // Comparing with a list of three also proves that each report was answered exactly once.
    EXPECT_EQ(answers, std::vector<bool>(3, c.reported));
    Services::ShowLeaderboards({});
    if (c.refuse) {
      EXPECT_TRUE(views.empty());
    } else {
      ASSERT_EQ(views.size(), 1u);
      ASSERT_EQ(views[0].top.size(), 3u);
      EXPECT_EQ(views[0].top[0].score, 90);
      // The last score is the latest report, not the best. With 40, 90 and 60 on the board, the 60
      // has one score above it and takes second place.
      EXPECT_EQ(views[0].lastScore, 60);
      EXPECT_EQ(views[0].place, 2);
    }
    // The bound services hold a callback that refers to `views`, which ends with this pass of the
    // loop, so they are unbound first.
    Services::Unbind();
  }
}

}  // namespace
}  // namespace vok::platform
