// Rewarded videos: the reward arrives exactly once whatever the order of "closed" and
// "rewarded", the waiting popup always closes, and the game-time timers stand still while an
// ad holds the time scale at 0.
#include <string>
#include <vector>

#include "platform/track_counter.h"
#include "tests/platform/ad/ad_fixture.h"

namespace vok::platform::testing {
namespace {

using Event = AdNetwork::Event;
using CountType = TrackCounter::CountType;

class AdRewarded : public AdFixture {
 protected:
  // The callbacks write to the member `calls`, which outlives the frames a test runs afterwards.
  // The returned copy is only a snapshot of what was heard during Show, so tests read the member.
  Calls Request() {
    Ad::rewardType = Ad::RewardType::revive;
    Ad::Show(Ad::Type::INCENTIVIZED, calls.Action(), calls.Proccess());
    return calls;
  }
  Calls calls;
};

// Only "rewarded" grants. "Closed" first waits a second of unscaled time for a late "rewarded";
// a video closed early (or rewarded too late) pays nothing and counts no finished video.
struct OrderCase {
  // A case is two batches of events with `pause` seconds of frames between them; `granted` is the
  // single answer the caller must hear.
  const char* name;
  std::vector<Event> events;
  float pause;  // seconds between `events` and `late`
  std::vector<Event> late;
  bool granted;
};

class AdRewardedOrder : public AdRewarded, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(AdRewardedOrder, GrantsOnlyOnRewardedWhicheverOfClosedAndRewardedComesFirst) {
  const OrderCase& c = GetParam();
  // With no video loaded the network opens nothing itself, so the open, close and reward events
  // come only from the lists, handed straight to the policy. The request is left waiting, which is
  // why `waits` begins with true.
  Start(AdNetwork::Script::NOFILL);  // the events below are the only ones
  Request();
  for (Event event : c.events) Ad::OnNetworkEvent(event, "");
  Run(c.pause);
  for (Event event : c.late) Ad::OnNetworkEvent(event, "");
  // Two seconds outlast the one-second grace after "closed", so a case without a reward gets its
  // false here. In the too-late case the false is already given, and this run shows that the
  // reward neither changes it nor adds a second result.
  Run(2);
  EXPECT_EQ(calls.results, std::vector<bool>{c.granted});
  EXPECT_EQ(calls.waits, (std::vector<bool>{true, false}));
  EXPECT_EQ(TrackCounter::GetCounter(CountType::pro_rad_finish), c.granted ? 1 : 0);
  EXPECT_EQ(time.timeScale, 1);
  EXPECT_FALSE(mixer.paused()) << "the sound the opening paused must come back";
}

// The pauses of 0.5 s and 1.2 s lie on either side of the one-second grace; changing the grace
// means moving both.
INSTANTIATE_TEST_SUITE_P(
    Orders, AdRewardedOrder,
    ::testing::Values(OrderCase{"RewardedThenClosed",
                                {Event::REWARDED_OPENED, Event::REWARDED_STARTED, Event::REWARDED_ENDED,
                                 Event::REWARDED_REWARDED, Event::REWARDED_CLOSED},
                                0,
                                {},
                                true},
                      OrderCase{"ClosedThenRewarded",
                                {Event::REWARDED_OPENED, Event::REWARDED_STARTED, Event::REWARDED_CLOSED,
                                 Event::REWARDED_REWARDED},
                                0,
                                {},
                                true},
                      OrderCase{"RewardedHalfASecondAfterClosed",
                                {Event::REWARDED_OPENED, Event::REWARDED_STARTED, Event::REWARDED_CLOSED},
                                0.5f,
                                {Event::REWARDED_REWARDED},
                                true},
                      OrderCase{"RewardedTooLongAfterClosed",
                                {Event::REWARDED_OPENED, Event::REWARDED_STARTED, Event::REWARDED_CLOSED},
                                1.2f,
                                {Event::REWARDED_REWARDED},
                                false},
                      OrderCase{"ClosedEarly",
                                {Event::REWARDED_OPENED, Event::REWARDED_STARTED, Event::REWARDED_CLOSED},
                                0,
                                {},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdRewarded, VideoClosedByThePlayerBeforeItsEndPaysNothing) {
  Start(AdNetwork::Script::FILL);
  Run(1);
  Request();
  Run(0.8f);  // past the close delay, well before the 2 s video ends
  ASSERT_TRUE(network->overlay().open);
  network->Close();
  // Half a second after the close the grace is still open, so there must be no answer yet. The
  // further second takes it to 1.5 s, and the refusal is due.
  Run(0.5f);
  EXPECT_TRUE(calls.results.empty()) << "a late reward may still come";
  Run(1);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_EQ(TrackCounter::GetCounter(CountType::pro_rad_finish), 0);
  EXPECT_EQ(time.timeScale, 1);
}

TEST_F(AdRewarded, WatchedVideoOnTheNetworkPausesTheGameGrantsAndCounts) {
  Start(AdNetwork::Script::FILL);
  Run(1);
  Request();
  // A few frames are enough for the loaded video to open and freeze the game, but far fewer than
  // its 2 s need.
  Run(0.1f);
  EXPECT_EQ(time.timeScale, 0);
  EXPECT_TRUE(mixer.paused());
  EXPECT_TRUE(calls.results.empty()) << "nothing is granted before the video is watched or closed";
  // Covers the 2 s video and the 0.5 s auto close. The impression and the finished video are
  // counted separately, and a watched video must raise each exactly once.
  Run(3);
  EXPECT_EQ(calls.results, std::vector<bool>{true});
  EXPECT_EQ(TrackCounter::GetCounter(CountType::pro_rad_imp), 1);
  EXPECT_EQ(TrackCounter::GetCounter(CountType::pro_rad_finish), 1);
  EXPECT_FALSE(network->overlay().open);
  EXPECT_EQ(time.timeScale, 1);
}

TEST_F(AdRewarded, OfflineAnswersFalseAtOnceWithoutAWaitingPopup) {
  Start(AdNetwork::Script::FILL);
  // The video is loaded before the connection goes, so being offline is the only reason for the
  // refusal.
  Run(1);
  Internet::SetOverride("none");
  Request();
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_TRUE(calls.waits.empty());
  // Gives a retry the chance to open the loaded video after the caller has already been told no.
  Run(1);
  EXPECT_FALSE(network->overlay().open);
}

TEST_F(AdRewarded, NeverLoadedVideoFailsOnceAtTheTimeOutAndTheRetriesStop) {
  Start(AdNetwork::Script::NOFILL);
  Request();
  EXPECT_EQ(calls.waits, std::vector<bool>{true});
  // No rw_time_delay is set, so this pins the default of 10 s: pending at 9.8 s, failed by 10.2 s.
  // The 15 s that follow would reveal a retry that kept running.
  Run(9.8f);
  EXPECT_TRUE(calls.results.empty());
  Run(0.4f);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_EQ(calls.waits, (std::vector<bool>{true, false}));
  Run(15);
  EXPECT_EQ(calls.results.size(), 1u);
  EXPECT_FALSE(network->overlay().open);
}

TEST_F(AdRewarded, GoingOfflineWhileWaitingFailsOnceAndClosesTheWait) {
  // A 3 s load time keeps the video unloaded when the connection drops at 1 s. The wait is not cut
  // short by a check here; the test only asks for one failure by 10.5 s, after the 10 s time-out.
  Start(AdNetwork::Script::FILL, 3);
  Request();
  Run(1);
  Internet::SetOverride("none");
  Run(9.5f);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_EQ(calls.waits, (std::vector<bool>{true, false}));
  EXPECT_FALSE(network->overlay().open);
}

TEST_F(AdRewarded, VideoThatLoadsLateIsShownByTheRetries) {
  Start(AdNetwork::Script::FILL, 3.5f);
  Request();
  // Load and wait both begin at time 0. The look at 3 s finds nothing, the video arrives at 3.5 s,
  // and the look at 4 s shows it, hence closed at 3.8 s and open at 4.2 s.
  Run(3.8f);  // loaded at 3.5 s; the retries look once a second
  EXPECT_FALSE(network->overlay().open);
  Run(0.4f);
  EXPECT_TRUE(network->overlay().open);
  Run(4);
  EXPECT_EQ(calls.results, std::vector<bool>{true});
}

TEST_F(AdRewarded, TimeOutStandsStillWhileAnAdHoldsTheGame) {
  Start(AdNetwork::Script::NOFILL);
  Request();
  Run(5);
  // This takes the time scale to 0, and the tweens, which get scaled time, stop with it. The wait
  // therefore sees 5 + 4.8 = 9.8 s and not 39.8 s; the last 0.4 s carries it past 10 s.
  Ad::OnPause(true);  // another ad opens over the wait
  Run(30);
  EXPECT_TRUE(calls.results.empty());
  Ad::OnResume(true);
  Run(4.8f);
  EXPECT_TRUE(calls.results.empty());
  Run(0.4f);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
}

TEST_F(AdRewarded, HostileTimeOutAndRetryCountFallBackToTheirDefaults) {
  // One value is a number out of range and the other no number at all. The 9.8 s and 10.2 s checks
  // below are those of the untouched default, so neither may shorten, lengthen or disable the
  // wait.
  Policy({{"rw_time_delay", "-5"}, {"rw_retry_count", "lots"}});
  Start(AdNetwork::Script::NOFILL);
  Request();
  Run(9.8f);
  EXPECT_TRUE(calls.results.empty());
  Run(0.4f);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
}

TEST_F(AdRewarded, FailedShowCompletesFalseOnceAndClosesTheWait) {
  Start(AdNetwork::Script::FAIL);
  // Under FAIL the video does load, so the request reaches a real show that then fails. The 12 s
  // afterwards pass the 10 s time-out, which must not complete the request again.
  Run(1);
  Request();
  Run(12);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_EQ(calls.waits, (std::vector<bool>{true, false}));
  EXPECT_EQ(time.timeScale, 1);
}

TEST_F(AdRewarded, ANewRequestReplacesAPendingOneWhichStillHearsNo) {
  Start(AdNetwork::Script::NOFILL);
  Calls first;
  Ad::Show(Ad::Type::INCENTIVIZED, first.Action(), first.Proccess());
  Request();
  // The first caller is answered inside the second Show, before any frame runs. After 12 s the
  // second request has timed out too, and the first must still have heard only one answer.
  EXPECT_EQ(first.results, std::vector<bool>{false});
  Run(12);
  EXPECT_EQ(first.results.size(), 1u);
  EXPECT_EQ(calls.results, std::vector<bool>{false});
}

TEST_F(AdRewarded, WithoutTheMediationVendorNothingLoadsAndVideosFail) {
  Policy({{"vendor", "NONE"}});
  // The script would fill each load, so the vendor setting alone keeps the video away.
  Start(AdNetwork::Script::FILL);
  Request();
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  Run(2);
  EXPECT_FALSE(network->IsRewardedVideoAvailable());
}

struct ResetCase {
  const char* name;
  const char* display;
  int runsAfterVideo;
};

class AdRewardedRunCounter : public AdRewarded, public ::testing::WithParamInterface<ResetCase> {};

// A frequency of 10 keeps the two run ends from showing an interstitial, which would disturb the
// count under test. Both cases reach 2; the watched video then takes it to 0 under DYNAMIC and
// leaves 2 under STATIC.
TEST_P(AdRewardedRunCounter, WatchedVideoResetsTheRunCountOnlyUnderDynamicDisplay) {
  Policy({{"ad_interstitial_display", GetParam().display}, {"ad_interstitial_frequency", "10"}});
  Start(AdNetwork::Script::FILL);
  Run(1);
  Ad::OnFinish({}, {});
  Ad::OnFinish({}, {});
  Request();
  Run(4);
  ASSERT_EQ(calls.results, std::vector<bool>{true});
  EXPECT_EQ(Ad::counters.interstitial, GetParam().runsAfterVideo);
}

INSTANTIATE_TEST_SUITE_P(Displays, AdRewardedRunCounter,
                         ::testing::Values(ResetCase{"Dynamic", "DYNAMIC", 0},
                                           ResetCase{"Static", "STATIC", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vok::platform::testing

namespace vok::platform::testing {
namespace {

// In the background an SDK stands still: nothing loads and an open video's countdown waits.
TEST_F(AdRewarded, TheNetworkStandsStillWhileTheAppIsInTheBackground) {
  // The load needs 0.5 s. Two seconds in the background must not count towards it, while 0.6 s in
  // the foreground completes it.
  Start(AdNetwork::Script::FILL, 0.5f);
  Ad::OnApplicationPause(true);
  Run(2);
  EXPECT_FALSE(network->IsRewardedVideoAvailable());
  Ad::OnApplicationPause(false);
  Run(0.6f);
  ASSERT_TRUE(network->IsRewardedVideoAvailable());
  Request();
  Run(0.5f);
  ASSERT_TRUE(network->overlay().open);
  Ad::OnApplicationPause(true);
  // The video is 0.5 s in when the app leaves. Had the 5 s counted, its 2 s would be over; instead
  // the 3 s after the return cover the remaining 1.5 s and the auto close.
  Run(5);
  EXPECT_TRUE(network->overlay().open) << "the 2 s video must not end while the app is away";
  EXPECT_TRUE(calls.results.empty());
  Ad::OnApplicationPause(false);
  Run(3);
  EXPECT_EQ(calls.results, std::vector<bool>{true});
}

}  // namespace
}  // namespace vok::platform::testing
