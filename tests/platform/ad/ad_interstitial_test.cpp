// The end-of-run interstitial: which run ends offer one under the run-count logic and under the
// time-based logic, what a hostile policy does, and that every branch completes exactly once.
#include <string>
#include <vector>

#include "core/storage.h"
#include "tests/platform/ad/ad_fixture.h"

namespace vok::platform::testing {
namespace {

// Plays whole run ends, so that a test can state its expectation as one bool per run.
class AdInterstitial : public AdFixture {
 protected:
  // One run end as the finish sequence asks it; true when an interstitial was shown.
  bool FinishRun() {
    // The callbacks hold a pointer to this local, so the completion has to arrive within the
    // frames run below. Those 3 s also cover a shown ad's 1 s countdown and 0.5 s auto close,
    // which leaves the overlay gone before the next run end.
    Calls calls;
    Ad::OnFinish(calls.Action(), calls.Proccess());
    Run(3);
    EXPECT_EQ(calls.results.size(), 1u) << "the finish flow must always continue";
    return !calls.results.empty() && calls.results[0];
  }
  std::vector<bool> FinishRuns(int count) {
    std::vector<bool> offered;
    for (int i = 0; i < count; ++i) offered.push_back(FinishRun());
    return offered;
  }
};

// The frequency is text because the remote policy delivers text. The length of `offered` also sets
// how many run ends are played.
struct FrequencyCase {
  const char* name;
  const char* frequency;
  std::vector<bool> offered;
};

class AdInterstitialFrequency : public AdInterstitial, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(AdInterstitialFrequency, OffersOnEveryNthRunEnd) {
  Policy({{"ad_interstitial_frequency", GetParam().frequency}});
  Start(AdNetwork::Script::FILL);
  Ad::Fetch(Ad::Type::INTERSTITIAL);
  // The ad is loaded before the first run end, so a refusal comes from the count and not from a
  // missing ad. With "3" the third and sixth ends offer one: the count starts again after each.
  Run(1);
  EXPECT_EQ(FinishRuns(static_cast<int>(GetParam().offered.size())), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, AdInterstitialFrequency,
    ::testing::Values(FrequencyCase{"Three", "3", {false, false, true, false, false, true, false}},
                      FrequencyCase{"One", "1", {true, true, true}},
                      // A negative frequency means nothing; it is read as 0: every run.
                      FrequencyCase{"Negative", "-4", {true, true}},
                      // Not a number: the build's own value (none registered here: 0).
                      FrequencyCase{"NotANumber", "often", {true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdInterstitial, UnknownDisplayTextMeansNoInterstitialAndTheRunGoesOnAtOnce) {
  // Frequency 0 would offer an interstitial at every run end, so the unknown display text alone is
  // what withholds it. The completion is checked without running a frame: it must come from inside
  // OnFinish.
  Policy({{"ad_interstitial_display", "SOMETIMES"}, {"ad_interstitial_frequency", "0"}});
  Start(AdNetwork::Script::FILL);
  Calls calls;
  Ad::OnFinish(calls.Action(), calls.Proccess());
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_TRUE(calls.waits.empty());
}

TEST_F(AdInterstitial, NoFillWaitsBehindThePopupThenFailsOnceAfterTheTimeOut) {
  Policy({{"ad_interstitial_frequency", "1"}, {"fs_time_delay", "4"}});
  Start(AdNetwork::Script::NOFILL);
  Calls calls;
  Ad::OnFinish(calls.Action(), calls.Proccess());
  EXPECT_EQ(calls.waits, std::vector<bool>{true});
  // The two runs straddle the 4 s of fs_time_delay: still waiting at 3.8 s, failed by 4.2 s. The
  // 10 s at the end would expose a retry or timer that completes a second time.
  Run(3.8f);
  EXPECT_TRUE(calls.results.empty());
  Run(0.4f);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_EQ(calls.waits, (std::vector<bool>{true, false}));
  Run(10);
  EXPECT_EQ(calls.results.size(), 1u);
}

TEST_F(AdInterstitial, ShownInterstitialFreezesTheGameAndSoundUntilClosedAndIsRemembered) {
  Policy({{"ad_interstitial_frequency", "1"}});
  Start(AdNetwork::Script::FILL);
  Calls calls;
  Ad::OnFinish(calls.Action(), calls.Proccess());
  Run(1.2f);  // loaded, then shown by the once-a-second retry
  // The completion comes when the ad is shown, not when it closes: the result is already true
  // while the game is still frozen.
  EXPECT_EQ(calls.results, std::vector<bool>{true});
  EXPECT_EQ(calls.waits, (std::vector<bool>{true, false}));
  EXPECT_EQ(time.timeScale, 0);
  EXPECT_TRUE(mixer.paused());
  EXPECT_EQ(Storage::GetInt("Interstitial.FirstAppLaunch"), 1);
  // The overlay needs 1 s of countdown and 0.5 s to close itself. It can do so at time scale 0
  // because the fixture updates the network with unscaled time.
  Run(2);
  EXPECT_FALSE(network->overlay().open);
  EXPECT_EQ(time.timeScale, 1);
  EXPECT_FALSE(mixer.paused());
}

TEST_F(AdInterstitial, FailureOnShowCompletesOnceAndGivesTheGameBack) {
  Policy({{"ad_interstitial_frequency", "1"}});
  Start(AdNetwork::Script::FAIL);
  Calls calls;
  Ad::OnFinish(calls.Action(), calls.Proccess());
  // Long enough for the load, the failed show and later retries, so a second completion or a time
  // scale left at 0 would be seen.
  Run(12);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_EQ(calls.waits, (std::vector<bool>{true, false}));
  EXPECT_EQ(time.timeScale, 1);
}

TEST_F(AdInterstitial, StaticFetchWithoutALoadedAdPreloadsAndGoesOnAtOnce) {
  Policy({{"ad_interstitial_frequency", "1"}, {"ad_incentivized_fetch", "FETCH_STATIC"}});
  Start(AdNetwork::Script::FILL);
  Calls calls;
  Ad::OnFinish(calls.Action(), calls.Proccess());
  // The first run end is answered no inside the call, yet it starts a load. One second later, past
  // the 0.5 s load time, the ad is ready and the next run end shows it.
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  Run(1);
  EXPECT_TRUE(network->IsInterstitialReady());
  EXPECT_TRUE(FinishRun());
}

TEST_F(AdInterstitial, OfflineRunEndsNeverWait) {
  Policy({{"ad_interstitial_frequency", "1"}});
  Start(AdNetwork::Script::FILL);
  // The fixture's network asks Internet::Status for its own connectivity, so this override takes
  // both the policy and the network offline.
  Internet::SetOverride("none");
  Calls calls;
  Ad::OnFinish(calls.Action(), calls.Proccess());
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_TRUE(calls.waits.empty());
}

// The time-based logic, on the app clock the test sets.
class AdInterstitialTimed : public AdInterstitial {
 protected:
  void SetUp() override {
    // A frequency of 1000 keeps the run count from ever offering an ad in these tests, so a shown
    // one must come from the time rules. The preload rules out a missing ad as the cause of a
    // refusal.
    Policy({{"ab_fs_new_logic", "1"},
            {"ad_interstitial_before_first", "120"},
            {"ad_interstitial_interval", "30"},
            {"ad_interstitial_last_rv", "30"},
            {"ad_interstitial_frequency", "1000"}});
    Start(AdNetwork::Script::FILL);
    Ad::Fetch(Ad::Type::INTERSTITIAL);
    Run(1);
  }
  bool FinishRunAt(double seconds) {
    // The clock jumps to an absolute time and FinishRun then moves it on by about 3 s, so a test
    // must pass rising times.
    clock = seconds;
    return FinishRun();
  }
};

TEST_F(AdInterstitialTimed, NoFirstInterstitialBeforeItsDelayWhateverTheRunCount) {
  // The last refused run ends near 118 s, still short of the 120 s delay; 121 s is just past it.
  // Five run ends without an offer also show that the count plays no part.
  for (double at : {5.0, 30.0, 60.0, 90.0, 115.0}) EXPECT_FALSE(FinishRunAt(at)) << at;
  EXPECT_TRUE(FinishRunAt(121));
}

TEST_F(AdInterstitialTimed, LaterOnesNeedTheIntervalSinceTheLastAndSinceTheLastReward) {
  ASSERT_TRUE(FinishRunAt(121));
  EXPECT_FALSE(FinishRunAt(140));  // 16 s after the last one closed
  EXPECT_TRUE(FinishRunAt(170));

  // A reward at 200 s holds the next one back until 230 s.
  clock = 200;
  Calls video;
  Ad::Show(Ad::Type::INCENTIVIZED, video.Action(), video.Proccess());
  Run(3);
  ASSERT_EQ(video.results, std::vector<bool>{true});
  // At 220 s the last interstitial is some 47 s old, so only the reward, less than 30 s old, can
  // refuse this one. At 240 s both intervals have passed.
  EXPECT_FALSE(FinishRunAt(220));
  EXPECT_TRUE(FinishRunAt(240));
}

TEST_F(AdInterstitialTimed, AnInterstitialOfAnEarlierSessionCountsAsTheFirst) {
  // The flag is what a shown interstitial leaves in storage. With it set, the 120 s first delay no
  // longer applies, and 40 s is already beyond the 30 s interval.
  Storage::SetInt("Interstitial.FirstAppLaunch", 1);
  EXPECT_TRUE(FinishRunAt(40));
}

}  // namespace
}  // namespace vok::platform::testing
