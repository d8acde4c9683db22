// The calibration popup on the real game scene, driven through the input queue: from the more
// screen's sync row, taps along to the click track give an offset that SAVE stores and hands to
// the song player; the slider and its buttons set it by hand; CLOSE leaves the player on the more
// screen.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/storage.h"
#include "engine/audio/audio_source.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/scene.h"
#include "engine/ui_event_system.h"
#include "engine/ui_query.h"
#include "screens/calibration.h"
#include "songs/audio_offset.h"
#include "songs/controller_songs.h"
#include "songs/song_player.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;
using vok::application::popups::Calibration;

// Drives the calibration popup with queued pointer events and whole engine frames, then compares
// three places the offset lives: the popup, the storage and the song player. SetUp leaves each
// test on the more screen with the calibration row reachable, so a test begins by tapping that
// row. Tap turns a named object into a screen point and runs the frames that deliver the press and
// the lift. Opening and closing take time, so the tests wait with RunUntil between taps instead of
// assuming that a panel is ready.
struct CalibrationFlow : ::testing::Test {
  testsupport::TempDir data{"calibration"};
  // Declared after the folder because its options use data.path(); members are destroyed in
  // reverse, so the game also ends before its folder does.
  testsupport::HeadlessGame game{testsupport::HeadlessOptions(data.path())};

  void SetUp() override {
    ASSERT_TRUE(game.BuildScene()) << game.error;
    controller = vok::application::Controller::Instance;
    ASSERT_NE(controller, nullptr);
    // The state alone is not enough: the button must also pass the tap check, or the Tap that
    // follows would fail.
    ASSERT_TRUE(game.RunUntil([&] { return controller->state == State::MENU && Tappable("menu.more"); }, 30));
    Tap("menu.more");
    ASSERT_TRUE(
        game.RunUntil([&] { return controller->state == State::MORE && Tappable("more.calibration"); }, 3));
  }
  engine::Scene& scene() { return game.engine->scene(); }
  engine::Input& input() { return *scene().context().input; }
  // A missing object counts as not tappable, so this can be polled before the object exists.
  bool Tappable(const char* name) {
    engine::GameObject* object = engine::FindNamed(scene(), name);
    return object && engine::CheckTap(scene(), *object, engine::UiEventSystem{}).ok();
  }
  // A finger on `name` at `share` of its width, pressed and lifted a frame later.
  void Tap(const char* name, float share = 0.5f) {
    // A failed ASSERT here returns from Tap only; the calling test goes on and reports its own
    // failures.
    engine::GameObject* object = engine::FindNamed(scene(), name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(Tappable(name)) << name << ": "
                                << engine::CheckTap(scene(), *object, engine::UiEventSystem{}).Reason();
    // The rectangle is in design units while the pointer queue takes screen pixels, hence the
    // conversion through the letterbox.
    const engine::Rect rect = engine::DesignRect(*object);
    const engine::Vec2 at = engine::Letterbox::Fit(input().screenSize)
                                .ToPixels({rect.x + share * rect.width, rect.y + rect.height / 2});
    input().PushPointer(engine::PointerEvent::Type::DOWN, at);
    game.engine->Frame();
    input().PushPointer(engine::PointerEvent::Type::UP, at);
    game.engine->Frame();
  }
  Calibration& popup() { return *engine::FindNamed(scene(), "calibration")->GetComponent<Calibration>(); }
  std::string Text(const char* name) { return engine::TextOf(*engine::FindNamed(scene(), name)); }

  vok::application::Controller* controller = nullptr;
};

TEST_F(CalibrationFlow, TapsAlongTheClicksGiveTheOffsetThatSaveStoresAndHandsToTheBeats) {
  Tap("more.calibration");
  ASSERT_TRUE(game.RunUntil([&] { return Tappable("calibration.start"); }, 3));
  EXPECT_EQ(Text("calibration.value"), "0 ms");
  Tap("calibration.start");
  ASSERT_TRUE(popup().running());
  // A player who hears each click 60 ms late presses then; the press lands on the next frame.
  const double beat = 60.0 / Calibration::kBpm;
  // The first beat to tap along to comes after the lead and the count-in; click n is then due at
  // firstClick + n * beat.
  const double firstClick = Calibration::kLeadSeconds + Calibration::kCountIn * beat;
  engine::GameObject* pad = engine::FindNamed(scene(), "calibration.tap");
  const engine::Rect rect = engine::DesignRect(*pad);
  const engine::Vec2 at = engine::Letterbox::Fit(input().screenSize).ToPixels(rect.Center());
  for (int click = 0; click < 16; ++click) {
    // Waits on the time heard from the click track, not on a frame count, so lateness does not
    // build up over the sixteen clicks.
    ASSERT_TRUE(
        game.RunUntil([&] { return popup().clicks->heardTime() >= firstClick + click * beat + 0.06; }, 3));
    input().PushPointer(engine::PointerEvent::Type::DOWN, at);
    game.engine->Frame();
    // No frame follows, so the lift stays queued until the next wait runs one.
    input().PushPointer(engine::PointerEvent::Type::UP, at);
  }
  // Nothing is tapped to stop the run; it has to end by itself.
  ASSERT_TRUE(game.RunUntil([&] { return !popup().running(); }, 3));
  // The intended 60 ms grows by the overshoot of the wait and the frame that delivers the press,
  // so a range is checked rather than one value.
  EXPECT_GE(popup().offsetMs(), 55);
  EXPECT_LE(popup().offsetMs(), 100);
  EXPECT_EQ(vok::Storage::GetInt(vok::songs::kAudioOffsetKey), 0) << "nothing is stored before SAVE";
  Tap("calibration.save");
  EXPECT_EQ(vok::Storage::GetInt(vok::songs::kAudioOffsetKey), popup().offsetMs());
  // The player holds seconds: a popup value of 70 ms must arrive as 0.07.
  EXPECT_DOUBLE_EQ(controller->controllers.songs->player->audioOffset(), popup().offsetMs() / 1000.0);
  Tap("calibration.close");
  ASSERT_TRUE(game.RunUntil([&] { return !engine::IsShown(popup().gameObject()); }, 3));
  // Gives a tap that fell through the popup time to change the state before it is checked.
  for (int i = 0; i < 60; ++i) game.engine->Frame();
  EXPECT_EQ(controller->state, State::MORE) << "a tap on the popup must not reach the screen behind it";
  EXPECT_TRUE(Tappable("more.calibration"));
}

TEST_F(CalibrationFlow, TheSliderAndItsButtonsSetTheOffsetByHandWithinItsRange) {
  // Stored before the popup opens, so the value shown must come from storage.
  vok::songs::StoreAudioOffsetMs(-20);
  Tap("more.calibration");
  ASSERT_TRUE(game.RunUntil([&] { return Tappable("calibration.plus"); }, 3));
  EXPECT_EQ(Text("calibration.value"), "-20 ms") << "the saved value shows";
  // One press adds 5 ms: -20 becomes -15.
  Tap("calibration.plus");
  EXPECT_EQ(popup().offsetMs(), -15);
  Tap("calibration.slider", 1.0f);
  EXPECT_EQ(popup().offsetMs(), 200);
  Tap("calibration.plus");
  EXPECT_EQ(popup().offsetMs(), 200) << "clamped at the end";
  // Position maps evenly onto -200 to 200 ms: a quarter of the width gives -200 + 0.25 * 400 =
  // -100.
  Tap("calibration.slider", 0.25f);
  EXPECT_EQ(popup().offsetMs(), -100);
  EXPECT_EQ(Text("calibration.value"), "-100 ms");
  // Closed without saving: the stored value stays.
  Tap("calibration.close");
  EXPECT_EQ(vok::songs::StoredAudioOffsetMs(), -20);
}

}  // namespace
