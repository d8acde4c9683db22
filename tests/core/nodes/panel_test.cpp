// Show and hide of screens and popups: when the callbacks run, and the one place the two
// differ (a request for the state the panel is already in).
#include <gtest/gtest.h>

#include "core/popup.h"
#include "core/screen.h"
#include "tests/core/nodes/scene_fixture.h"

namespace {

// Animates its entrance and exit; `finishes` false leaves the animation without an end call.
template <class Base>
class Animated : public Base {
 public:
  bool finishes = true;
  // Create comes first so that the panel is visible while it fades in. The callback given to Show
  // waits for OnShow, which runs here only from the end of the 0.2 second fade.
  bool CustomShow() override {
    this->Create(true);
    this->Sequence({this->Fade(0.2f, 1), this->Name("tween.show"), this->Finish([this] {
                      if (finishes) this->OnShow();
                    })});
    return true;
  }
  // The panel stays shown for the whole fade. Destroy runs before OnHide, so the Hide callback
  // finds the panel already hidden.
  bool CustomHide() override {
    this->Sequence({this->Fade(0.2f, 0), this->Name("tween.hide"), this->Finish([this] {
                      this->Destroy(true);
                      this->OnHide();
                    })});
    return true;
  }
};

class Panels : public ::testing::Test, public vok::testing::SceneFixture {
 protected:
  // Tests add their panels after this, so it is not a panel's first frame; a test that needs that
  // one calls Frame itself.
  void SetUp() override { Frame(); }
};

TEST_F(Panels, PlainShowAndHideRunTheirCallbacksAtOnce) {
  auto& screen = Add<vok::screens::Screen>();
  auto& popup = Add<vok::popups::Popup>();
  int shown = 0, hidden = 0;
  screen.Show([&] { ++shown; });
  popup.Show([&] { ++shown; });
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(screen.states.create);
  EXPECT_TRUE(popup.states.create);
  screen.Hide([&] { ++hidden; });
  popup.Hide([&] { ++hidden; });
  EXPECT_EQ(hidden, 2);
  EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(Panels, ScreenAlreadyInStateRunsTheCallbackButPopupDropsIt) {
  auto& screen = Add<vok::screens::Screen>();
  auto& popup = Add<vok::popups::Popup>();
  Frame();
  int screenCalls = 0, popupCalls = 0;
  // Both panels are hidden after their first frame, so this asks for the state they are in: the
  // screen's count goes to 1 and the popup's stays 0.
  screen.Hide([&] { ++screenCalls; });
  popup.Hide([&] { ++popupCalls; });
  // Shown without callbacks, so neither counter moves before the second redundant request.
  screen.Show();
  popup.Show();
  screen.Show([&] { ++screenCalls; });
  popup.Show([&] { ++popupCalls; });
  EXPECT_EQ(screenCalls, 2);
  EXPECT_EQ(popupCalls, 0);
}

TEST_F(Panels, AnimatedShowCallsBackWhenItsAnimationEnds) {
  auto& screen = Add<Animated<vok::screens::Screen>>();
  bool shown = false;
  screen.Show([&] { shown = true; });
  EXPECT_TRUE(screen.states.create);
  EXPECT_FALSE(shown);
  Advance(0.3f);
  EXPECT_TRUE(shown);
}

TEST_F(Panels, RequestsDuringTheShowAnimationAreIgnored) {
  auto& popup = Add<Animated<vok::popups::Popup>>();
  int first = 0, second = 0;
  popup.Show([&] { ++first; });
  // This arrives while the first fade is still running. Its callback is dropped, not queued behind
  // the first.
  popup.Show([&] { ++second; });
  Advance(0.3f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(Panels, ShowThatNeverEndsNeverCallsBack) {
  auto& screen = Add<Animated<vok::screens::Screen>>();
  screen.finishes = false;
  bool shown = false;
  screen.Show([&] { shown = true; });
  Advance(1);
  EXPECT_FALSE(shown);
}

TEST_F(Panels, AnimatedHideDestroysThenCallsBack) {
  auto& screen = Add<Animated<vok::screens::Screen>>();
  screen.Show();
  // Lets the 0.2 second entrance end, since a request made during the show animation is ignored.
  Advance(0.3f);
  bool hidden = false;
  screen.Hide([&] { hidden = true; });
  // Hide has only started the fade; the flag clears when the animation reaches Destroy.
  EXPECT_TRUE(screen.states.create);
  Advance(0.3f);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(screen.states.create);
}

TEST_F(Panels, ToogleShowsAHiddenPanelAndHidesAShownOne) {
  auto& popup = Add<vok::popups::Popup>();
  popup.Toogle();
  EXPECT_TRUE(popup.states.create);
  // No frame is needed in between, because a plain panel completes its show at once.
  popup.Toogle();
  EXPECT_FALSE(popup.states.create);
}

}  // namespace
