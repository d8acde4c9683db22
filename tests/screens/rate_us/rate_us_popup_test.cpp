// The rate-us popup in the whole game: a completed third level offers it, and what the player
// does with the stars decides where they are sent and whether it is offered again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ui_query.h"
#include "platform/remote.h"
#include "screens/rate_us.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

using application::popups::RateUs;

class RateUsPopup : public StoreGame {
 protected:
  [[nodiscard]] RateUs& popup() const { return *controller->popups.rateUs; }
  // A run from the menu or the prepare screen that crosses the finish, then the popup's close
  // button taking taps (true) or the next attempt without it (false).
  bool CompleteARun() {
    TapNamed("track.touch");
    if (!RunUntil([this] { return controller->state == State::GAME; }, 5)) return false;
    Seconds(1);
    controller->ChangeState(State::COMPLETE);
    return RunUntil([this] { return CloseTakesTaps() || controller->state == State::PREPARE; }, 10) &&
           popup().states.create;
  }
  [[nodiscard]] bool CloseTakesTaps() const {
    return popup().states.create && popup().buttons.close->IsInteractable();
  }
  bool BackToPrepare() {
    return RunUntil([this] { return controller->state == State::PREPARE && !popup().states.create; }, 5);
  }
  // Whether the submit button's face is painted grey: the look of a button that takes no taps.
  [[nodiscard]] bool SubmitLooksOff() const {
    engine::GameObject* submit = engine::FindNamed(game->engine->scene(), "rateus.submit");
    const engine::Color c = submit->FindChild("Face")->GetComponent<engine::Image>()->color;
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.1f;
  }
  CapturedLinks links;
  std::vector<std::string>& opened = links.opened;
};

TEST_F(RateUsPopup, FourStarsAfterTheThirdLevelSendTheReviewToSupportAndItIsNotOfferedAgain) {
  Start({{"values.level", 2}});
  ASSERT_TRUE(CompleteARun()) << "completing the third level offers the popup";
  EXPECT_EQ(Saved("lastRate"), 3);
  EXPECT_EQ(Saved("rate"), 1);
  EXPECT_TRUE(SubmitLooksOff()) << "a submit that takes no taps must not look as if it would";
  TapNamed("rateus.submit");
  EXPECT_TRUE(popup().states.create) << "submit waits for a star";
  TapNamed("rateus.star.3");
  EXPECT_FALSE(SubmitLooksOff()) << "a star chosen: submit takes taps and looks it";
  TapNamed("rateus.review");
  game->engine->input().PushText("Too fast & hard + \u00e9");
  Frames(2);
  EXPECT_EQ(popup().review, "Too fast & hard + \u00e9");
  TapNamed("rateus.submit");
  EXPECT_EQ(Saved("rate"), 0) << "kept before the mail opens";
  ASSERT_TRUE(BackToPrepare());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(
      opened[0].starts_with("mailto:support@quiffle.invalid?subject=Quiffle%20Support%20Mail&body="
                            "Too%20fast%20%26%20hard%20%2B%20%C3%A9%0A%0A%0A"))
      << opened[0];
  EXPECT_TRUE(opened[0].ends_with("%0Av0.1.0%0A")) << opened[0];

  // Ten levels later: no offer, and the more screen hides its rate button.
  Restart();
  Storage::SetInt("values.level", 9);
  controller->counter->values.level = 9;
  ASSERT_FALSE(CompleteARun());
  controller->ChangeState(State::MORE);
  Seconds(0.5);
  EXPECT_FALSE(Shown("more.rate"));
}

// A new player has no rating to give yet: the hidden rate button must not leave a hole.
TEST_F(RateUsPopup, TheMoreScreensButtonsCloseUpWhileRatingIsNotOffered) {
  const struct {
    int level;
    bool offered;
  } cases[] = {{3, true}, {0, false}};
  float step = 0;  // services to the button under it, with the rate button there
  for (const auto& c : cases) {
    TearDown();
    Start({{"values.level", c.level}});
    controller->ChangeState(State::MORE);
    Seconds(0.5);
    ASSERT_EQ(Shown("more.rate"), c.offered) << "level " << c.level;
    ASSERT_TRUE(Shown("more.privacy"));
    const auto centre = [this](const char* name) {
      return CentreOf(*engine::FindNamed(game->engine->scene(), name)).y;
    };
    const float next = centre(c.offered ? "more.rate" : "more.privacy") - centre("more.services");
    if (c.offered) {
      step = next;
      EXPECT_NEAR(centre("more.privacy") - centre("more.rate"), step, 1) << "evenly spaced";
    } else {
      EXPECT_NEAR(next, step, 1) << "privacy moves up into the rate button's place";
    }
  }
}

TEST_F(RateUsPopup, FiveStarsOpenTheStorePageAndClosingKeepsTheNextOfferLevel) {
  Start({{"values.level", 2}});
  ASSERT_TRUE(CompleteARun());
  TapNamed("rateus.close");
  ASSERT_TRUE(BackToPrepare());
  EXPECT_TRUE(opened.empty()) << "closing opens nothing";
  EXPECT_EQ(Saved("rate"), 1);
  EXPECT_FALSE(CompleteARun()) << "level 4 offers nothing";

  controller->counter->values.level = 9;
  ASSERT_TRUE(CompleteARun()) << "closed at 3, offered again at 10";
  TapNamed("rateus.star.4");
  TapNamed("rateus.submit");
  ASSERT_TRUE(BackToPrepare());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.quiffle.game");
  EXPECT_EQ(Saved("rate"), 1);
  EXPECT_EQ(Saved("lastRate"), 10);
  EXPECT_EQ(Saved("media.review"), 1);
}

TEST_F(RateUsPopup, TheMoreScreenOpensItWhileItMayBeOfferedAndAHostileSupportAddressIsNotUsed) {
  Start({{"values.level", 3}});
  ASSERT_TRUE(
      platform::Remote::Activate(R"({"contact_email":"evil@example.invalid?bcc=x@y.invalid"})", "test"));
  controller->ChangeState(State::MORE);
  Seconds(0.5);
  ASSERT_TRUE(Shown("more.rate"));
  TapNamed("more.rate");
  ASSERT_TRUE(RunUntil([this] { return CloseTakesTaps(); }, 3));
  TapNamed("rateus.star.0");
  TapNamed("rateus.submit");
  Seconds(1);
  EXPECT_FALSE(popup().states.create);
  EXPECT_EQ(controller->state, State::MORE) << "the more screen is still under it";
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].starts_with("mailto:support@quiffle.invalid?"))
      << "the build's address: " << opened[0];
  EXPECT_EQ(opened[0].find("bcc"), std::string::npos);
}

}  // namespace
}  // namespace vok::testing
