// Headless runs step frames as fast as the machine goes and wait for their background work, so
// one seed plays out the same however fast the machine is; a bug report's seed is enough to see
// the bug again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/autoplay/game_harness.h"

namespace {

struct Replay {
  std::vector<std::string> lines;
  long long frames = 0;
};

Replay Play(const std::string& name) {
  testsupport::TempDir data(name);
  gametest::Game game(data.path(), 7, "good");
  Replay replay;
  if (!game.engine) return replay;
  game.PlayRuns(3, 240);
  replay.lines = game.lines;
  replay.frames = game.engine->time().frameCount;
  return replay;
}

TEST(Replay, OneSeedPlaysTheSameRunsOnTheSameFrames) {
  const Replay first = Play("replay-a");
  const Replay second = Play("replay-b");
  ASSERT_EQ(first.lines.size(), 3u);
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_EQ(first.frames, second.frames);
}

}  // namespace
