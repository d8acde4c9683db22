// The map text format, the random levels past the map and the composed level text.
#include "gameplay/level/level_composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "gameplay/level/level_parser.h"

namespace vok::application::level {
namespace {

// The highest part index of each group, not the number of parts: group 0 has parts 0 to 25.
const std::vector<std::int32_t> kCounts = {25, 35, 11};

// A seeded source that also remembers every range it was asked for.
struct RecordingRandom {
  std::mt19937 engine{7};
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  // The returned function points back to this object, so the object must live as long as the
  // source is used.
  RandomRange Source() {
    return [this](std::int32_t min, std::int32_t max) {
      // Records the bounds as requested, so a test can check the range itself and not only the
      // numbers that came out of it.
      ranges.emplace_back(min, max);
      return std::uniform_int_distribution<std::int32_t>(min, max)(engine);
    };
  }
};

// Keeps the order of the parts and drops those of other groups.
std::vector<std::int32_t> Indexes(const std::vector<PartRef>& parts, std::int32_t group) {
  std::vector<std::int32_t> out;
  for (const auto& part : parts)
    if (part.group == group) out.push_back(part.index);
  return out;
}

TEST(ChooseMapParts, ReadsTheThreeFormsOfAGroupDraw) {
  RecordingRandom random;
  // Repeated because one lucky draw could hide an index outside the permitted set.
  for (int draw = 0; draw < 20; ++draw) {
    // Fields between bars belong to groups 0, 1, 2 and so on. Here group 0 gives nothing and group
    // 1 gives part 7 three times.
    const auto fixed = ChooseMapParts("0|3,7", kCounts, random.Source(), 0);
    EXPECT_EQ(fixed, (std::vector<PartRef>{{1, 7}, {1, 7}, {1, 7}}));

    // A dash lists candidates: two draws from group 1, each of them part 4 or part 9, with repeats
    // allowed.
    const auto candidates = Indexes(ChooseMapParts("|2,4-9", kCounts, random.Source(), 0), 1);
    ASSERT_EQ(candidates.size(), 2u);
    for (const auto index : candidates) EXPECT_TRUE(index == 4 || index == 9) << index;

    // Three numbers are a count and a range. The upper bound of 40 is cut to 11, the highest index
    // of group 2, so the four draws fall in 8 to 11.
    const auto ranged = Indexes(ChooseMapParts("||4,8,40", kCounts, random.Source(), 0), 2);
    ASSERT_EQ(ranged.size(), 4u);
    for (const auto index : ranged) EXPECT_TRUE(index >= 8 && index <= 11) << index;
  }
  // Forgets the ranges of the loop above, so that only those of the next call are compared.
  random.ranges.clear();
  const auto anyPart = ChooseMapParts("2", kCounts, random.Source(), 0);
  ASSERT_EQ(anyPart.size(), 2u);
  // A bare count draws over the whole group, and asks for a new random number for each part.
  EXPECT_EQ(random.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 25}, {0, 25}}));
}

TEST(ChooseMapParts, LaysSectionsInOrderAndGroupsByNumberWithinASection) {
  RecordingRandom random;
  // Semicolons split sections and spaces are ignored. The first section gives {0,3} and {1,5}, the
  // blank ones give nothing, the next gives {0,1} and part 2 of group 2 twice, and the last gives
  // {0,6}.
  const auto parts = ChooseMapParts(" 1,3 | 1,5 ;; ; 1,1|| 2,2 ; 1,6", kCounts, random.Source(), 0);
  EXPECT_EQ(parts, (std::vector<PartRef>{{0, 3}, {1, 5}, {0, 1}, {2, 2}, {2, 2}, {0, 6}}));
}

TEST(ChooseMapParts, SkipsOnlyTheDrawThatDoesNotRead) {
  struct Case {
    std::string_view description;
    std::vector<PartRef> expected;
  };
  // Many rows set a draw that does not read beside a good one, to show that its neighbour
  // survives. In "1,3||1,30,20" the lower bound lies above the upper, so nothing is left to draw
  // from.
  const Case cases[] = {
      {"x|1,4", {{1, 4}}},              // count not a number
      {"1,2-y|1,4", {{1, 4}}},          // a candidate not a number
      {"1,3|1,4,zz", {{0, 3}}},         // a bound not a number
      {"1,3||1,30,20", {{0, 3}}},       // empty range
      {"1,3|||1", {{0, 3}}},            // group 3 has no part count
      {"1,3|||1,2", {{0, 3}, {3, 2}}},  // ... which the candidate form does not need
      {"1,3|1,2,3,4", {{0, 3}}},        // more than three fields add nothing
      {"-2|0|1,", {{2, 0}}},            // no parts for 0 or less; an empty candidate reads 0
      {"", {}},
  };
  RecordingRandom random;
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseMapParts(c.description, kCounts, random.Source(), 3), c.expected) << c.description;
  }
}

// Without the limit a single draw could ask for two billion entries and exhaust memory.
TEST(ChooseMapParts, CutsAHugeCountToTheLimit) {
  RecordingRandom random;
  EXPECT_EQ(ChooseMapParts("2000000000,1", kCounts, random.Source(), 0).size(),
            static_cast<std::size_t>(kMaxPartsPerDraw));
}

TEST(ReadPartCounts, FallsBackToTheDefaultUnlessThreeCountsRead) {
  struct Case {
    std::string_view text;
    std::vector<std::int32_t> expected;
  };
  // A fourth count is kept, and an empty field reads as 0. A negative or unreadable field rejects
  // the whole text, so good counts are never mixed with defaults.
  const Case cases[] = {
      {"25,35,11", {25, 35, 11}}, {" 3 , 4 , 5 , 6 ", {3, 4, 5, 6}}, {"3,,5", {3, 0, 5}},
      {"3,4", {25, 35, 11}},      {"3,four,5", {25, 35, 11}},        {"3,-1,5", {25, 35, 11}},
      {"", {25, 35, 11}},         {"{\"a\":1}", {25, 35, 11}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadPartCounts(c.text), c.expected) << c.text;
}

TEST(ChooseRandomParts, GrowsSegmentsAndPartsWithTheLevelNumber) {
  struct Case {
    int level;
    int segments;
    int groupOneMin, groupOneMax;
    int groupTwoMax;
  };
  // Levels are taken from both sides of each step, such as 10 and 11 or 50 and 51. Level 400
  // matches level 51, which shows that growth stops there.
  const Case cases[] = {
      {0, 1, 2, 2, 1},  {10, 1, 2, 2, 1}, {11, 2, 2, 2, 1}, {20, 2, 2, 2, 1},
      {21, 3, 3, 3, 1}, {30, 3, 3, 3, 1}, {31, 4, 3, 5, 1}, {40, 4, 3, 5, 1},
      {41, 4, 4, 5, 2}, {50, 4, 4, 5, 2}, {51, 5, 4, 6, 2}, {400, 5, 4, 6, 2},
  };
  RecordingRandom random;
  for (const auto& c : cases) {
    std::set<std::size_t> groupOneSeen;
    // Forty draws make it very likely that each possible group-1 count, three at most, comes up at
    // least once.
    for (int draw = 0; draw < 40; ++draw) {
      const auto parts = ChooseRandomParts(c.level, kCounts, random.Source());
      // Each segment is one group-0 part followed by its group-1 and group-2 parts.
      const auto groupZero = std::count_if(parts.begin(), parts.end(), [](auto p) { return p.group == 0; });
      ASSERT_EQ(groupZero, c.segments) << "level " << c.level;
      ASSERT_EQ(parts.front().group, 0);
      // All segments of a level have the same size, so the first one can speak for the rest. At
      // level 21, three segments with three group-1 parts hold 4 or 5 parts each, 12 or 15 in all.
      const std::size_t perSegment = parts.size() / c.segments;
      ASSERT_EQ(parts.size() % c.segments, 0u) << "counts are drawn once per level";
      const auto one = Indexes({parts.begin(), parts.begin() + perSegment}, 1).size();
      const auto two = Indexes({parts.begin(), parts.begin() + perSegment}, 2).size();
      EXPECT_GE(one, static_cast<std::size_t>(c.groupOneMin)) << "level " << c.level;
      EXPECT_LE(one, static_cast<std::size_t>(c.groupOneMax)) << "level " << c.level;
      EXPECT_LE(two, static_cast<std::size_t>(c.groupTwoMax)) << "level " << c.level;
      EXPECT_TRUE(std::is_sorted(parts.begin(), parts.begin() + perSegment,
                                 [](auto a, auto b) { return a.group < b.group; }));
      // The counts are highest indices, so an index equal to its count is still valid.
      for (const auto& part : parts) EXPECT_LE(part.index, kCounts[part.group]);
      groupOneSeen.insert(one);
    }
    // Level 31 allows 3 to 5 group-1 parts, so 5 - 3 + 1 = 3 different counts must have been seen.
    EXPECT_EQ(groupOneSeen.size(), static_cast<std::size_t>(c.groupOneMax - c.groupOneMin + 1))
        << "level " << c.level << " should draw every group-1 count";
  }
}

// Parts whose text is "<group><index>" in a single cell, so the parsed level shows the order.
PartSource NumberedParts(std::set<std::pair<int, int>> missing = {}) {
  // Captures the set by value, so the source stays usable after the argument is gone.
  return [missing](std::int32_t group, std::int32_t index) -> std::optional<std::string> {
    if (missing.count({group, index})) return std::nullopt;
    return "0,0|0|0|||" + std::to_string(group) + "," + std::to_string(index) + ",0";
  };
}

TEST(ComposeLevelText, WritesTheLastPartFirstBetweenTheHeaderAndSixStartRows) {
  // The last line of the text is met first on the track. The six start rows therefore stand at the
  // end, part {0,3} just before them and {1,4} above it, each followed by its "$group|index"
  // marker. The header's seven semicolons make eight cells.
  const std::string text = ComposeLevelText({{0, 3}, {1, 4}}, NumberedParts());
  EXPECT_EQ(text,
            ";;;;;;;"
            "\n\n\n0,0|0|0|||1,4,0\n$1|4"
            "\n\n\n0,0|0|0|||0,3,0\n$0|3"
            "\n\n\n\n\n\n;");
}

TEST(ComposeLevelText, ParsesIntoStartRowsThenThePartsInTrackOrder) {
  const LevelData level = getTextData(ComposeLevelText({{0, 3}, {1, 4}}, NumberedParts()));
  EXPECT_EQ(level.width, 8);
  // Six start rows, then three rows for each part: its own and two gap rows.
  ASSERT_EQ(level.lines.size(), 6u + 3u + 3u);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(level.lines[i].data.empty()) << "start row " << i;
  const LineNode& first = level.lines[6].data.at(0);
  EXPECT_EQ(first.modeId, 0);
  EXPECT_EQ(first.partId, 3);
  // The position comes from the "0,3,0" that NumberedParts wrote, which proves that the text of
  // this part was used and not only its marker.
  EXPECT_EQ(first.position, engine::Vec3(0, 3, 0));
  // The second part begins at 6 + 3 = 9.
  const LineNode& second = level.lines[9].data.at(0);
  EXPECT_EQ(second.modeId, 1);
  EXPECT_EQ(second.partId, 4);
}

TEST(ComposeLevelText, AnEmptyLevelIsSixEmptyRows) {
  const LevelData level = getTextData(ComposeLevelText({}, NumberedParts()));
  ASSERT_EQ(level.lines.size(), 6u);
  for (const auto& line : level.lines) EXPECT_TRUE(line.data.empty());
}

TEST(ComposeLevelText, AMissingPartFallsBackToPartZeroOfItsGroupOrIsLeftOut) {
  // Part {1,40} is missing but {1,0} exists, so the marker names the part really used. For group 2
  // both part 5 and part 0 are missing, so not even a marker is written.
  const std::string text = ComposeLevelText({{1, 40}, {2, 5}}, NumberedParts({{1, 40}, {2, 5}, {2, 0}}));
  EXPECT_NE(text.find("1,0,0\n$1|0"), std::string::npos) << text;
  EXPECT_EQ(text.find("$2|"), std::string::npos) << text;
}

TEST(CachedPartSource, ReadsEachPartOnce) {
  int reads = 0;
  CachedPartSource cache([&reads](std::int32_t, std::int32_t index) -> std::optional<std::string> {
    ++reads;
    // A missing part is remembered as well. Six calls for two different parts cause two reads, one
    // of them for the part that does not exist.
    if (index == 9) return std::nullopt;
    return "0";
  });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cache(0, 1), "0");
    EXPECT_EQ(cache(0, 9), std::nullopt);
  }
  EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace vok::application::level
