// Banner placements: which entry of the state machine requests the banner under each display
// setting, once only while the request stands, again after a load failure.
#include <string>
#include <vector>

#include "tests/platform/ad/ad_fixture.h"

namespace vok::platform::testing {
namespace {

// The flags name the one entry that first raises the banner counter; all false means that no entry
// requests it.
struct PlacementCase {
  const char* display;
  bool menu, game, finish;
};

class AdBannerPlacement : public AdFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(AdBannerPlacement, RequestsTheBannerFromItsEntryOnly) {
  Policy({{"ad_banner_display", GetParam().display}, {"ad_interstitial_display", "NONE"}});
  Start(AdNetwork::Script::FILL);
  Ad::OnMenu({}, {});
  const bool menu = Ad::counters.banner > 0;
  Ad::OnGame({}, {});
  // The counter stays up once a request stands, so each later flag excludes the earlier ones.
  // Under STATIC the menu raises it to 1, and the same 1 seen after OnGame must not count as a
  // request by the game.
  const bool game = !menu && Ad::counters.banner > 0;
  Ad::OnFinish({}, {});
  const bool finish = !menu && !game && Ad::counters.banner > 0;
  EXPECT_EQ(menu, GetParam().menu);
  EXPECT_EQ(game, GetParam().game);
  EXPECT_EQ(finish, GetParam().finish);
  // One second outlasts the fixture's 0.5 s load time, so a requested banner has loaded by the
  // check.
  Run(1);
  EXPECT_EQ(network->BannerVisible(), menu || game || finish);
}

INSTANTIATE_TEST_SUITE_P(Displays, AdBannerPlacement,
                         ::testing::Values(PlacementCase{"STATIC", true, false, false},
                                           PlacementCase{"STATIC_GAME", false, true, false},
                                           PlacementCase{"STATIC_FINISH", false, false, true},
                                           PlacementCase{"STATIC_TUTORIAL", false, false, false},
                                           PlacementCase{"DYNAMIC", false, false, false},
                                           PlacementCase{"NONE", false, false, false},
                                           PlacementCase{"static", false, false, false}),
                         [](const auto& info) {
                           std::string name = info.param.display;
                           return name == "static" ? std::string("LowerCaseIsUnknown") : name;
                         });

TEST_F(AdFixture, GameBannerIsRequestedOnceAndAgainAfterALoadFailure) {
  Policy({{"ad_banner_display", "STATIC_GAME"}});
  Start(AdNetwork::Script::NOFILL);
  Ad::OnGame({}, {});
  // No frame has run yet, so the first request is still unanswered and this call must not add a
  // second one. The failed load then takes the counter back to 0, which is what lets a later
  // OnGame ask again.
  Ad::OnGame({}, {});
  EXPECT_EQ(Ad::counters.banner, 1);
  Run(1);  // the load fails
  EXPECT_EQ(Ad::counters.banner, 0);
  Ad::OnGame({}, {});
  EXPECT_EQ(Ad::counters.banner, 1);
}

TEST_F(AdFixture, ProcessPopupHidesTheBannerAndDisplayBringsItBack) {
  Policy({{"ad_banner_display", "STATIC"}});
  Start(AdNetwork::Script::FILL);
  Ad::OnMenu({}, {});
  Run(1);
  Ad::Hide(Ad::Type::BANNER);
  EXPECT_FALSE(network->BannerVisible());
  // Display returns false for a banner even though it brings it back, so its result says nothing
  // about visibility.
  EXPECT_FALSE(Ad::Display(Ad::Type::BANNER));
  EXPECT_TRUE(network->BannerVisible());
}

}  // namespace
}  // namespace vok::platform::testing
