// The revive offer: its countdown and close delay from the remote values, the progress it shows,
// the way out after a granted video, after a refused one and after a decline, and that an answer
// arriving after the player left never moves the game.
#include <string>
#include <vector>

#include "tests/screens/revive/revive_fixture.h"

namespace vok::testing {
namespace {

using platform::AdNetwork;

struct TimingCase {
  const char* name;
  std::map<std::string, std::string> remote;
  float closeTakesTapsAt;  // seconds after the show
  float countdownEndsAt;
};

class ReviveTiming : public ReviveFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ReviveTiming, CloseButtonAndCountdownFollowTheRemoteValues) {
  const TimingCase& c = GetParam();
  Remote(c.remote);
  StartAds(AdNetwork::Script::FILL);
  Offer();
  Run(c.closeTakesTapsAt - 0.1f);
  EXPECT_FALSE(revive->buttons.close->IsInteractable());
  EXPECT_TRUE(revive->buttons.action->IsInteractable()) << "the revive button takes taps at once";
  Run(0.2f);
  EXPECT_TRUE(revive->buttons.close->IsInteractable());
  Run(c.countdownEndsAt - c.closeTakesTapsAt - 0.2f);
  EXPECT_GT(Node_Progress::Get(*revive->decoration2), 0);
  EXPECT_TRUE(controller->changes.empty());
  Run(0.2f);
  EXPECT_EQ(Node_Progress::Get(*revive->decoration2), 0);
  Run(0.4f);  // the hide sequence
  ASSERT_EQ(States(), std::vector<State>{State::FINISH});
  EXPECT_FALSE(controller->changes[0].screenShown) << "the next state starts after the screen has gone";
  EXPECT_FALSE(counter->nextLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Remote, ReviveTiming,
    ::testing::Values(
        TimingCase{"Defaults", {}, 2.6f, 10.6f},
        TimingCase{"ShortCountdown", {{"revive_progress", "3"}}, 2.6f, 3.6f},
        TimingCase{"QuickClose", {{"revive_btn_close_delay", "0.5"}}, 1.1f, 10.6f},
        // Values that would freeze or skip the offer take the defaults.
        TimingCase{"Hostile", {{"revive_progress", "-4"}, {"revive_btn_close_delay", "soon"}}, 2.6f, 10.6f}),
    [](const auto& info) { return std::string(info.param.name); });

struct PercentCase {
  const char* name;
  float progress;
  std::string shown;
};

class RevivePercent : public ReviveFixture, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(RevivePercent, ShowsTheWholePercentOfTheLevel) {
  StartAds(AdNetwork::Script::FILL);
  counter->progress = GetParam().progress;
  Offer();
  EXPECT_EQ(revive->texts.complete->components.text->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Progress, RevivePercent,
                         ::testing::Values(PercentCase{"Truncated", 0.456f, "45%"},
                                           PercentCase{"BelowItsFloat", 0.29f, "29%"},
                                           PercentCase{"None", 0, "0%"}, PercentCase{"Whole", 1, "100%"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviveFixture, GrantedVideoLeavesForPrepareOnceTheScreenHasGone) {
  StartAds(AdNetwork::Script::FILL);
  Run(0.5f);  // the network has a video ready
  Offer();
  Run(1.7f);
  revive->buttons.action->OnPointerClick();
  Run(0.2f);
  EXPECT_EQ(time.timeScale, 0) << "the game stands still behind the video";
  EXPECT_TRUE(controller->changes.empty());
  Run(4);
  ASSERT_EQ(States(), std::vector<State>{State::PREPARE});
  EXPECT_FALSE(controller->changes[0].screenShown);
  EXPECT_EQ(revive->tally().revives, 1);
  EXPECT_EQ(platform::Ad::rewardType, platform::Ad::RewardType::revive);
}

TEST_F(ReviveFixture, RefusedVideoFreezesTheCountdownAndWaitsForThePlayer) {
  StartAds(AdNetwork::Script::FILL);
  Run(0.5f);
  Offer();
  Run(0.5f);
  platform::Internet::SetOverride("none");  // gone offline between the offer and the tap
  revive->buttons.action->OnPointerClick();
  // Refused at once: both buttons take taps, the close button before its own delay.
  EXPECT_TRUE(revive->buttons.close->IsInteractable());
  EXPECT_TRUE(revive->buttons.action->IsInteractable());
  const float frozen = Node_Progress::Get(*revive->decoration2);
  Run(30);
  EXPECT_TRUE(controller->changes.empty());
  EXPECT_EQ(Node_Progress::Get(*revive->decoration2), frozen);
  EXPECT_TRUE(revive->states.create);
  revive->buttons.close->OnPointerClick();
  Run(0.5f);
  EXPECT_EQ(States(), std::vector<State>{State::FINISH});
  EXPECT_EQ(revive->tally().declines, 1);
}

TEST_F(ReviveFixture, AnswerAfterADeclineNeverMovesTheGame) {
  StartAds(AdNetwork::Script::FILL, 4);  // the video is still loading when the player taps
  Offer();
  Run(2.7f);
  revive->buttons.action->OnPointerClick();
  revive->buttons.close->OnPointerClick();
  revive->buttons.action->OnPointerClick();
  Run(12);
  EXPECT_EQ(States(), std::vector<State>{State::FINISH});
  EXPECT_EQ(revive->tally().revives, 0);
}

TEST_F(ReviveFixture, EveryOfferStartsAfreshAfterAnEarlierOne) {
  StartAds(AdNetwork::Script::FILL);
  Run(0.5f);
  Offer();
  revive->buttons.action->OnPointerClick();
  Run(4);
  ASSERT_EQ(States(), std::vector<State>{State::PREPARE});
  revive->Show();
  EXPECT_TRUE(revive->states.create);
  EXPECT_FALSE(revive->buttons.close->IsInteractable());
  EXPECT_EQ(Node_Progress::Get(*revive->decoration2), 1);
  Run(11.5f);
  EXPECT_EQ(States(), (std::vector<State>{State::PREPARE, State::FINISH}));
  EXPECT_EQ(revive->tally().offers, 2);
}

}  // namespace
}  // namespace vok::testing
