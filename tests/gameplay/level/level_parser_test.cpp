// The level text format: cells, rows, markers and what a malformed cell costs.
#include "gameplay/level/level_parser.h"

#include <gtest/gtest.h>

namespace vok::application::level {
namespace {

// Decoration defaults to -1, the value ProcessIndex leaves when a cell names none, so Node(0) is
// the full expectation for the cell "0". Fields not set here keep LineNode's defaults, and
// comparing whole nodes therefore also catches a reader that touches a field it should leave
// alone.
LineNode Node(std::int32_t group, std::int32_t decoration = -1) {
  LineNode node;
  node.decorationGroupIndex = group;
  node.decorationIndex = decoration;
  return node;
}

TEST(ReadCell, FillsEveryFieldInItsOrder) {
  struct Case {
    std::string_view cell;
    LineNode expected;
  };
  // Expected for "2,1|3|1|1.5,1,1": pipes separate fields, commas the values inside one. The
  // fields run index, beat type, colour role, scale, rotate, position, move, velocity, so 3
  // becomes SCALE_XY and the lone 1 becomes decorationType.
  LineNode full = Node(2, 1);
  full.beatType = BeatType::SCALE_XY;
  full.decorationType = 1;
  full.scale = {1.5f, 1, 1};
  LineNode shape = Node(3, 2);
  shape.decorationSubIndex = -1;
  shape.isGroup = true;
  LineNode vectors = Node(1);
  vectors.rotate = {0, 45, 0};
  vectors.position = {0.5f, 1, -0.5f};
  vectors.move = {1.5f, 0, 0};
  vectors.velocity = {2, 0, 0};
  // From "4,0,3,2": the fourth number is a valid integer but not 1, so the cell is accepted and
  // isGroup keeps its default.
  LineNode notAGroup = Node(4, 0);
  notAGroup.decorationSubIndex = 3;
  LineNode unknownBeat = Node(0);
  unknownBeat.beatType = static_cast<BeatType>(9);
  const Case cases[] = {
      {"2,1|3|1|1.5,1,1", full},
      {"0", Node(0)},
      {" 1 , 4 ", Node(1, 4)},
      {"3,2,-1,1", shape},
      {"4,0,3,2", notAGroup},
      {"1,,", Node(1)},
      {"1|||0,0,0", Node(1)},
      {"1||||0,45,0|0.5,1,-0.5|1.5,0,0|2,0,0", vectors},
      {"1|||1,1|1,2,3,4", Node(1)},         // not three values: the vector stays zero
      {"0|9", unknownBeat},                 // any integer is kept
      {"0|||||||||garbage|more", Node(0)},  // fields past the eighth are ignored
      {"0||", Node(0)},
  };
  for (const auto& c : cases) {
    LineNode node;
    std::string why;
    ASSERT_TRUE(ReadCell(c.cell, 0, node, &why)) << c.cell << ": " << why;
    EXPECT_EQ(node, c.expected) << "cell: " << c.cell;
  }
}

TEST(ReadCell, RefusesAMalformedCellAndSaysWhichField) {
  struct Case {
    std::string_view cell;
    std::string_view reasonMentions;
  };
  // "1.5" is refused, not cut to 1. An empty or non-finite component fails a vector that has three
  // values, as in "0,,90", whereas a wrong number of values, such as "1,1" in the table above,
  // passes and leaves the vector zero.
  const Case cases[] = {
      {"|1", "group index"},         {"x", "group index"},          {"1.5", "group index"},
      {"1,a", "decoration index"},   {"1,0,b", "sub-index"},        {"1,0,0,yes", "group flag"},
      {"1|fast", "beat type"},       {"1||red", "colour role"},     {"1|||1,x,1", "scale"},
      {"1||||0,,90", "rotate"},      {"1|||||nan,0,0", "position"}, {"1||||||1,0,inf", "move"},
      {"1|||||||1,0,z", "velocity"},
  };
  for (const auto& c : cases) {
    LineNode node;
    std::string why;
    EXPECT_FALSE(ReadCell(c.cell, 0, node, &why)) << c.cell;
    EXPECT_NE(why.find(c.reasonMentions), std::string::npos) << c.cell << " gave: " << why;
  }
}

TEST(ProcessIndex, ResetsTheDecorationAndGroupFlagBeforeReading) {
  // Starts from stale values on purpose: the index "1" names neither a decoration nor a flag, so 5
  // and true would survive if the reset were missing.
  LineNode node = Node(2, 5);
  node.isGroup = true;
  std::string why;
  ASSERT_TRUE(ProcessIndex(node, "1", &why));
  EXPECT_EQ(node.decorationIndex, -1);
  EXPECT_FALSE(node.isGroup);
}

TEST(ParseLevelText, WalksFromTheBottomAndTagsRowsWithTheMarkerBelowThem) {
  // Top line sets the width; "$1|4" names the part whose rows stand above it.
  const std::string text =
      ";;;;;;;\n"
      "\n"
      "0;;1\n"
      "# a note, not a row\n"
      "2,1|3|1\n"
      "$1|4\n"
      "\n"
      ";";
  // Seven separators in the top line make eight columns. The height counts text lines, including
  // the blank ones, the note and the marker, hence 8 while just five rows come out.
  const LevelData level = ParseLevelText(text, nullptr);
  EXPECT_EQ(level.width, 8);
  EXPECT_EQ(level.height, 8);
  ASSERT_EQ(level.lines.size(),
            5u);  // ";", "", "2,1|3|1", "0;;1", "" (the marker, the note and the top are no rows)

  // z is the zero-based text line counted from the top, and lines[0] is the bottom row. The gaps
  // at 5 and 3 are the marker and the note, which give no row but still take up their place.
  const std::vector<float> z = {7, 6, 4, 2, 1};
  const std::vector<std::size_t> nodes = {0, 0, 1, 2, 0};
  for (std::size_t i = 0; i < level.lines.size(); ++i) {
    EXPECT_EQ(level.lines[i].z, z[i]) << "row " << i;
    EXPECT_EQ(level.lines[i].data.size(), nodes[i]) << "row " << i;
  }
  // This is "0;;1": the empty middle cell makes no node but keeps its column, so the second node
  // has x 2, not 1.
  const auto& row = level.lines[3].data;
  EXPECT_EQ(row[0].x, 0.0f);
  EXPECT_EQ(row[1].x, 2.0f);
  EXPECT_EQ(row[1].decorationGroupIndex, 1);
  for (const auto& node : row) {
    EXPECT_EQ(node.modeId, 1);
    EXPECT_EQ(node.partId, 4);
  }
  EXPECT_EQ(level.lines[2].data[0].beatType, BeatType::SCALE_XY);
}

TEST(ParseLevelText, RowsBelowEveryMarkerBelongToNoPart) {
  // Going up from the bottom, "1" is met before any marker and stays at -1. The blank line and "0"
  // come after "$0|2", whose first number is the mode and second the part.
  const LevelData level = ParseLevelText(";;;\n0\n$0|2\n\n1", nullptr);
  ASSERT_EQ(level.lines.size(), 3u);
  EXPECT_EQ(level.lines[0].data[0].partId, -1);
  EXPECT_EQ(level.lines[0].data[0].modeId, -1);
  EXPECT_EQ(level.lines[2].data[0].partId, 2);
  EXPECT_EQ(level.lines[2].data[0].modeId, 0);
  EXPECT_EQ(level.width, 4);
}

TEST(ParseLevelText, SkipsOnlyTheMalformedCellAndReportsWhereItWas) {
  const std::string text = ";;;;;;;\n1;x;1|2,5\n$2|7\n;";
  std::vector<LevelTextProblem> problems;
  const LevelData level = ParseLevelText(text, &problems);
  ASSERT_EQ(level.lines.size(), 2u);
  EXPECT_EQ(level.lines[1].data.size(), 1u);  // "1" stays; "x" and the bad beat type go
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].textLine, 1);
  EXPECT_EQ(problems[0].cell, 1);
  EXPECT_EQ(problems[0].group, 2);
  EXPECT_EQ(problems[0].part, 7);
  EXPECT_EQ(problems[1].cell, 2);
}

TEST(ParseLevelText, AMalformedMarkerTagsItsRowsAsNoPart) {
  std::vector<LevelTextProblem> problems;
  // Going up, "$1|3" tags the row "1" with part 3. Then "$a|b" must clear that tag, otherwise "0"
  // would wrongly join part 3. The bad marker counts as one problem although both its numbers are
  // bad, and cell -1 says that no cell is to blame.
  const LevelData level = ParseLevelText(";;;\n0\n$a|b\n1\n$1|3\n;", &problems);
  ASSERT_EQ(level.lines.size(), 3u);
  EXPECT_EQ(level.lines[1].data[0].partId, 3);
  EXPECT_EQ(level.lines[2].data[0].partId, -1);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].cell, -1);
}

TEST(ParseLevelText, NeverFailsOnText) {
  for (const std::string_view text : {"", "\n\n\n", "$", "$|||", "#", ";;;\n|;|;|", "\0;\0", "0;0;0"}) {
    const LevelData level = getTextData(text);
    EXPECT_GE(level.height, 1) << text;
  }
}

}  // namespace
}  // namespace vok::application::level
