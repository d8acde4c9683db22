// The content check: the shipped parts and map pass it, and the faults it exists for are caught.
#include <gtest/gtest.h>

#include "engine/io/resources.h"
#include "gameplay/level/level_content_check.h"
#include "gameplay/level/level_parser.h"

namespace vok::application::level {
namespace {

// Puts one problem on each line, so a failed expectation prints the whole report.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

TEST(ContentCheck, ShippedContentPasses) {
  const engine::Resources resources(std::string(QUIFFLE_SOURCE_DIR) + "/content");
  const ContentReport report = CheckContent(resources, {});
  EXPECT_TRUE(report.ok()) << Joined(report.problems);
  // Parts are numbered from 0, so each group holds one more than its highest index: 0 to 25, 0 to
  // 35 and 0 to 11, together 74.
  EXPECT_EQ(report.partsChecked, 26 + 36 + 12);
  EXPECT_GE(report.levelsChecked, 50);
}

TEST(ContentCheck, RefusesPartsThatWallTheTrack) {
  struct Case {
    std::string_view name;
    std::string_view text;  // as in a part file: the last line is met first
  };
  // Rows hold eight cells split by semicolons, and a third field of 1 makes an enemy. One free
  // cell is too narrow, so the row with role 2 is refused only because that role is taken at its
  // worst. In the row of gaps that do not join, cells 0 and 1 are open in the last line and cells
  // 6 and 7 in the line met after it, with no room to slide across.
  const Case cases[] = {
      {"enemy wall", ";;;;;;;\n0||1;0||1;0||1;0||1;0||1;0||1;0||1;0||1"},
      {"one-cell gaps only", "0||1;;0||1;0||1;;0||1;0||1;"},
      {"gaps that do not join", "0||1;0||1;0||1;0||1;0||1;0||1;;\n;;0||1;0||1;0||1;0||1;0||1;0||1"},
      {"roles 2 may be enemies", "0||2;0||2;0||2;;0||2;0||2;0||2;0||2"},
      {"a patrol closes the gap", "0||1;0||1;0||1;1||1||||1,0,0|1,0,0;;0||1;0||1;0||1"},
      {"a turned block fills the gap", "0||1;0||1;0||1;;1||1||0,45,0;;0||1;0||1"},
      {"a pulse across closes the gap", "0||1;0||1;0|2|1;;;0||1;0||1;0||1"},
      {"a wide block", "0||1;0||1;0||1;1||1|3,1,1;;;0||1;0||1"},
      {"a bar shape", "0||1;0||1;;3||1;;0||1;0||1;0||1"},
      {"a shape past its rows", ";;4||1;;;;;"},
      {"a patrol past its rows", ";;1||1||||0,0,1|0,0,1;;;;;"},
  };
  for (const auto& c : cases) {
    // A new report for each case, since problems add up and one left from an earlier case would
    // make the next seem refused.
    ContentReport report;
    CheckPartText(c.name, c.text, report);
    EXPECT_FALSE(report.ok()) << c.name;
  }
}

TEST(ContentCheck, PassesWhatTheBallCanGetThrough) {
  struct Case {
    std::string_view name;
    std::string_view text;
  };
  // Several rows are near twins of refused ones. Two free cells side by side are enough, and a
  // single empty line between the offset gaps gives the ball room to slide from one to the other.
  const Case cases[] = {
      {"a wall of friends", "0;0;0;0;0;0;0;0"},
      {"a two-cell gap", "0||1;0||1;0||1;;;0||1;0||1;0||1"},
      {"gaps joined by sliding", "0||1;0||1;0||1;0||1;0||1;0||1;;\n;;;;;;;\n;;0||1;0||1;0||1;0||1;0||1;0||1"},
      {"a pulse up does not widen", "0||1;0||1;0,1|1|1;;;0,1|1|1;0||1;0||1"},
      {"a column inside its rows", ";;;\n;;;\n;;4||1;;;"},
      {"a marker-free comment", "# a note\n0;;;0||1"},
  };
  for (const auto& c : cases) {
    ContentReport report;
    CheckPartText(c.name, c.text, report);
    EXPECT_TRUE(report.ok()) << c.name << ":\n" << Joined(report.problems);
  }
}

TEST(ContentCheck, RefusesCellsThePartCannotMean) {
  // The last text has eight semicolons, which puts its 0 in a ninth cell, one past the width of
  // the track.
  const std::string_view cases[] = {"0;x;0", "0||5", "0|7", "9", "$0|1", ";;;;;;;;0"};
  for (const auto text : cases) {
    ContentReport report;
    CheckPartText("part", text, report);
    EXPECT_FALSE(report.ok()) << text;
  }
}

TEST(ContentCheck, ReportsMissingPartsAndMapEntriesThatNameThem) {
  const engine::Resources resources(std::string(QUIFFLE_TEST_FIXTURES) + "/content_missing");
  ContentCheckOptions options;
  // These are highest indices, so the check expects parts 0 and 1 in groups 0 and 1, and part 0 in
  // group 2.
  options.partCountText = "1,1,0";
  options.minimumDescribedLevels = 4;
  const ContentReport report = CheckContent(resources, options);
  const std::string all = Joined(report.problems);
  // Part 1 of group 1 falls within the counts above. Part 4 of group 2 does not, and is reported
  // only because the map names it.
  EXPECT_NE(all.find("Parts/1/__1: missing"), std::string::npos) << all;
  EXPECT_NE(all.find("level 1 names Parts/2/__4, which is missing"), std::string::npos) << all;
  EXPECT_NE(all.find("level 2 group 0 draw \"1,x\" skipped"), std::string::npos) << all;
  EXPECT_NE(all.find("fewer than 4"), std::string::npos) << all;
}

}  // namespace
}  // namespace vok::application::level
