// The moment of a completed level: the ten gems are credited and saved at once, and the gem
// counter climbs to the new total one gem at a time, each with a tick, then a chime, all while
// the result banner is still up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controller.h"
#include "core/storage.h"
#include "core/text_node.h"
#include "engine/audio/audio_source.h"
#include "engine/text.h"
#include "gameplay/counter.h"
#include "screens/game.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;

// Completes a level by setting the controller's state directly, then watches the gem counter frame
// by frame. The stored currency must jump by ten at once, while the text on screen takes each
// value in turn. Each change of text is matched with the gem sound and its pitch, and the watch
// ends when the chime plays over the final number.
TEST(LevelComplete, GemsAreCreditedOnceAndCountedIntoTheCounterWithATickEachThenAChime) {
  testsupport::TempDir data("level-complete");
  testsupport::HeadlessGame game(testsupport::HeadlessOptions(data.path()));
  ASSERT_TRUE(game.BuildScene());
  auto& c = *vok::application::Controller::Instance;
  ASSERT_TRUE(game.RunUntil([&] { return c.state == State::MENU; }, 60));
  auto& counter = *c.counter;
  const vok::application::screens::Game& screen = *c.screens.game;
  ASSERT_NE(screen.audio.gem, nullptr);
  ASSERT_NE(screen.audio.chime, nullptr);
  const int before = counter.values.currency;

  c.ChangeState(State::GAME);
  game.RunUntil([] { return false; }, 1);
  c.ChangeState(State::COMPLETE);
  EXPECT_EQ(counter.values.currency, before + 10);
  EXPECT_EQ(vok::Storage::GetInt("values.currency"), before + 10) << "saved with the level, before the count";

  const engine::Text& number = *counter.texts.currency->components.text;
  // Starts with the number already on screen, so ten gems make eleven entries: from 5 that is "5"
  // to "15". Two gems counted in one frame would leave a gap and fail the comparison with
  // `expected`.
  std::vector<std::string> shown{number.text};
  int ticks = 0;
  float lastPitch = 0;
  // Also stops when the banner's state ends, which the state check after the loop then reports.
  for (int frame = 0; frame < 3 * 60 && c.state == State::COMPLETE; ++frame) {
    game.engine->Frame();
    if (number.text != shown.back()) {
      shown.push_back(number.text);
      if (screen.audio.gem->isPlaying()) ++ticks;
      EXPECT_GT(screen.audio.gem->pitch(), lastPitch) << "the ticks rise as the count climbs";
      lastPitch = screen.audio.gem->pitch();
    }
    // Leaves while the chime is still sounding, because the check below asks whether it is playing
    // at that moment.
    if (number.text == std::to_string(before + 10) && screen.audio.chime->isPlaying()) break;
  }
  EXPECT_EQ(c.state, State::COMPLETE) << "the count ends while the banner is up";
  std::vector<std::string> expected;
  for (int gems = before; gems <= before + 10; ++gems) expected.push_back(std::to_string(gems));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(ticks, 10);
  EXPECT_TRUE(screen.audio.chime->isPlaying());
  EXPECT_EQ(counter.values.currency, before + 10) << "counting credits nothing more";
  EXPECT_EQ(vok::Storage::GetInt("values.currency"), before + 10);
}

}  // namespace
