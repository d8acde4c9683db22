// ControllerChallenges: when levels are composed, which level a number builds, the fallbacks of
// the map and the part counts, and the stored copy of the chosen level.
#include "gameplay/controller_challenges.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "core/storage.h"
#include "engine/io/preferences.h"
#include "gameplay/level/level_composer.h"

namespace vok::application {
namespace {

// Content in memory: every part "Parts/g/__i" is one friend tagged with its place.
struct Fixture {
  // The transparent comparison lets find take a string_view without building a string first.
  std::map<std::string, std::string, std::less<>> remote;
  std::map<std::string, std::string, std::less<>> resources;
  // The fixed seed makes the draws repeat from run to run.
  std::mt19937 engine{3};

  // The lambdas keep a pointer to this fixture, so it must outlive the ControllerChallenges built
  // from them. They read the maps at each call, so a test can change the content afterwards.
  ControllerChallenges::Sources Sources() {
    return {
        [this](std::string_view key, std::string_view fallback) {
          const auto found = remote.find(key);
          // An empty remote value counts as unset and gives the fallback, just as a missing key
          // does.
          return found == remote.end() || found->second.empty() ? std::string(fallback) : found->second;
        },
        [this](std::string_view path) -> std::optional<std::string> {
          // Text given by the test wins. Without it any part reads as a single "0" cell, while a
          // map path reads as missing.
          if (const auto found = resources.find(path); found != resources.end()) return found->second;
          if (path.starts_with("Parts/")) return "0";
          return std::nullopt;
        },
        [this](std::int32_t min, std::int32_t max) {
          // Both ends can be drawn, so a range of 0 to 25 includes part 25.
          return std::uniform_int_distribution<std::int32_t>(min, max)(engine);
        },
    };
  }
};

// The separator goes between descriptions and not after the last: three times "3" gives "3#3#3",
// which reads as three levels.
std::string Descriptions(int count, std::string_view each) {
  std::string map;
  for (int i = 0; i < count; ++i) map += std::string(i ? "#" : "") + std::string(each);
  return map;
}

TEST(ControllerChallenges, AnEmptyMapGivesLevelZeroSixEmptyRowsAndDrawsTheRest) {
  Fixture fixture;
  fixture.resources["Levels/_0"] = "";
  ControllerChallenges challenges(fixture.Sources());
  const auto level0 = challenges.buildMap(0);
  EXPECT_EQ(level0.lines.size(), 6u);
  for (const auto& line : level0.lines) EXPECT_TRUE(line.data.empty());
  // Empty text without a separator is still one description, so level 0 counts as described, with
  // no parts. MaxLevel stays at 50 however short the map is.
  EXPECT_EQ(challenges.describedLevels(), 1);
  EXPECT_EQ(challenges.MaxLevel, 50);
  for (const int level : {1, 10, 49}) {
    EXPECT_FALSE(challenges.buildMap(level).lines.size() == 6u) << "level " << level << " is drawn at random";
  }
}

TEST(ControllerChallenges, ALongerMapRaisesMaxLevel) {
  Fixture fixture;
  fixture.resources["Levels/_0"] = Descriptions(60, "1,4");
  ControllerChallenges challenges(fixture.Sources());
  (void)challenges.buildMap(0);
  EXPECT_EQ(challenges.MaxLevel, 60);
  // Level 59 is the last of the 60 described, so it comes from the map and MaxLevel need not grow.
  const auto level = challenges.buildMap(59);
  EXPECT_EQ(challenges.MaxLevel, 60) << "no level past the map is drawn";
  ASSERT_EQ(level.lines.size(), 6u + 3u);  // one part: two gap rows and its one row
  // Indices 0 to 5 are the start rows, which makes row 6 the first of the part.
  EXPECT_EQ(level.lines[6].data.at(0).partId, 4);
}

TEST(ControllerChallenges, ALevelPastMaxLevelRecomposesWithRoomToSpare) {
  Fixture fixture;
  fixture.resources["Levels/_0"] = "1,0";
  ControllerChallenges challenges(fixture.Sources());
  // Asking for the text composes the levels, so there is a first version of level 3 to compare
  // with.
  const std::string first = challenges.LevelText(3);
  EXPECT_GT(challenges.buildMap(100).lines.size(), 6u);
  // Level 100 is past the 50 composed levels, so they are composed anew up to 100 + 10 = 110.
  EXPECT_EQ(challenges.MaxLevel, 110);
  EXPECT_NE(challenges.LevelText(3), first) << "every level is drawn again";
}

TEST(ControllerChallenges, KeepsALevelForTheRun) {
  Fixture fixture;
  fixture.resources["Levels/_0"] = "1,0";
  ControllerChallenges challenges(fixture.Sources());
  const std::string text = challenges.LevelText(20);
  // Level 20 lies below MaxLevel, so these builds reuse the composed text. A new draw would almost
  // surely change it, as the random source has moved on.
  for (int retry = 0; retry < 3; ++retry) (void)challenges.buildMap(20);
  EXPECT_EQ(challenges.LevelText(20), text);
}

// The parts a built level is made of, in track order.
std::vector<std::pair<std::int32_t, std::int32_t>> PartsOf(const level::LevelData& level) {
  // Neighbouring nodes with the same group and index collapse into one entry, so a part drawn
  // twice in a row shows up once.
  std::vector<std::pair<std::int32_t, std::int32_t>> parts;
  for (const auto& line : level.lines)
    for (const auto& node : line.data)
      if (parts.empty() || parts.back() != std::make_pair(node.modeId, node.partId))
        parts.emplace_back(node.modeId, node.partId);
  return parts;
}

TEST(ControllerChallenges, PlayingOnPastTheComposedLevelsNeverReplaysTheLevelBefore) {
  Fixture fixture;
  // Each description asks for three group-0 parts of any index, so levels differ by their draws
  // and not by the map.
  fixture.resources["Levels/_0"] = Descriptions(50, "3");
  ControllerChallenges challenges(fixture.Sources());
  auto before = PartsOf(challenges.buildMap(45));
  for (int level = 46; level <= 135; ++level) {
    // Read before buildMap, which may raise it. Level 50 meets a limit of 50 and lifts it to 60,
    // and the next rise comes at level 60.
    const int maxBefore = challenges.MaxLevel;
    const auto parts = PartsOf(challenges.buildMap(level));
    EXPECT_NE(parts, before) << "level " << level << " replays level " << level - 1;
    if (level >= maxBefore) {
      EXPECT_EQ(challenges.MaxLevel, level + 10) << "level " << level;
    }
    before = parts;
  }
}

TEST(ControllerChallenges, ReadsTheRemoteMapAndPartCountsAndFallsBackWhenTheyAreBad) {
  Fixture fixture;
  fixture.resources["Levels/_0"] = "1,1";
  // Level 1 is the text after the separator, "||1,9": nothing from groups 0 and 1, then part 9 of
  // group 2 once.
  fixture.remote["map_data"] = "1,2#||1,9";
  fixture.remote["part_count"] = "garbage";
  ControllerChallenges challenges(fixture.Sources());
  const auto level = challenges.buildMap(1);
  // The unreadable count text is replaced as a whole by the default counts, while the remote map
  // beside it is still used.
  EXPECT_EQ(challenges.numPart, (std::vector<std::int32_t>{25, 35, 11}));
  EXPECT_EQ(challenges.describedLevels(), 2);
  EXPECT_EQ(level.lines.at(6).data.at(0).modeId, 2);
  EXPECT_EQ(level.lines.at(6).data.at(0).partId, 9);
}

TEST(ControllerChallenges, AMissingMapFallsBackToLevelZeroThenToNone) {
  Fixture fixture;
  fixture.resources["Levels/_0"] = "1,3";
  ControllerChallenges challenges(fixture.Sources());
  // There is no map for 4, so the one for 0 is read in its place.
  EXPECT_EQ(challenges.GetLevelFromResources(4), "1,3");
  fixture.resources.clear();
  EXPECT_EQ(challenges.GetLevelFromResources(0), "");
  // With no map at all the level still builds, as the six start rows alone.
  EXPECT_EQ(challenges.buildMap(0).lines.size(), 6u);
}

TEST(ControllerChallenges, StoresOnlyTheChosenLevelAndSavesIt) {
  auto preferences = engine::Preferences::OpenInMemory();
  Storage::Bind(preferences.get());
  // Copies left by earlier runs: one for a level within the composed range, one far outside it.
  // Both must go when level 0 is stored.
  preferences->SetString("map_data_7", "old");
  preferences->SetString("map_data_4000", "old, past any composition");
  preferences->SetString("map_dataX7", "another key");  // '_' matches only itself
  Fixture fixture;
  fixture.resources["Levels/_0"] = "1,5";
  ControllerChallenges challenges(fixture.Sources());
  (void)challenges.buildMap(0);
  EXPECT_FALSE(preferences->HasKey("map_data_7"));
  EXPECT_FALSE(preferences->HasKey("map_data_4000"));
  EXPECT_TRUE(preferences->HasKey("map_dataX7"));
  EXPECT_EQ(preferences->GetString("map_data_0"), challenges.LevelText(0));
  // The new copy has already been saved, with no separate call from the test.
  EXPECT_FALSE(preferences->hasUnsavedWrites());
  // The preferences are local to this test, so the binding ends before they are destroyed.
  Storage::Bind(nullptr);
}

TEST(ControllerChallenges, HostileMapsAndLevelsBuildWithoutWorkPerLevel) {
  auto preferences = engine::Preferences::OpenInMemory();
  Storage::Bind(preferences.get());
  Fixture fixture;
  fixture.resources["Levels/_0"] = "1,5";
  // Three million separators make 3,000,001 empty descriptions. Reading stops at
  // kMaxLevelDescriptions, which bounds the work.
  fixture.remote["map_data"] = std::string(3'000'000, '#');
  ControllerChallenges challenges(fixture.Sources());
  (void)challenges.buildMap(3);
  EXPECT_EQ(challenges.describedLevels(), static_cast<int>(level::kMaxLevelDescriptions));

  // A tampered save's level: a delete per level below it would never end.
  EXPECT_GT(challenges.buildMap(2'000'000'000).lines.size(), 6u);
  EXPECT_TRUE(preferences->HasKey("map_data_2000000000"));
  // The copy stored by the first build is removed once another level is chosen.
  EXPECT_FALSE(preferences->HasKey("map_data_3"));
  Storage::Bind(nullptr);
}

}  // namespace
}  // namespace vok::application
