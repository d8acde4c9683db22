// The lesson is for a player who has not yet completed a level: it shows before the first run,
// again after a lost run, and gives way to the plain steering hint once a level is completed,
// in this start and the next. The stored level is what decides.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/quiffle_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::QuiffleRun;

// The elements shown in the last interface line written in PREPARE.
std::string LastPrepareElements(const QuiffleRun& run) {
  std::string names;
  for (const auto& line : run.lines)
    if (line.value("event", "") == "ui" && line.value("state", "") == "PREPARE") {
      names.clear();
      for (const auto& element : line.at("elements")) names += element.value("name", "") + " ";
    }
  return names;
}

bool Has(const std::string& names, const std::string& name) {
  return names.find(name + " ") != std::string::npos;
}

const std::string kOptions = "--headless --network none --ads nofill --seed 1 --ui-tree";
// Level 0 puts an enemy in the lane: a ball left alone loses, a drag clears it.
const std::string kToPrepare = "until MENU\ntap menu.play\nuntil PREPARE\nwait 0.5\n";
const std::string kLoseARun = "tap track.touch\nuntil GAME\nuntil LOSE 30\nuntil PREPARE 30\nwait 0.5\n";
const std::string kCompleteARun =
    "tap track.touch\nuntil GAME\ndrag 250\nuntil COMPLETE 40\nuntil PREPARE 30\nwait 0.5\n";

TEST(Lesson, ShownUntilALevelIsCompletedThenTheSteeringHint) {
  testsupport::TempDir dir("lesson");
  const QuiffleRun fresh =
      RunQuiffle(dir, kToPrepare + "expect prepare.lesson.avoid OTHER COLOUR\n", kOptions);
  ASSERT_EQ(fresh.exitCode, 0) << fresh.errors.substr(0, 3000);
  EXPECT_TRUE(Has(LastPrepareElements(fresh), "prepare.lesson"));
  EXPECT_FALSE(Has(LastPrepareElements(fresh), "prepare.tutorial"));

  const QuiffleRun lost = RunQuiffle(dir, kToPrepare + kLoseARun, kOptions);
  ASSERT_EQ(lost.exitCode, 0) << lost.errors.substr(0, 3000);
  EXPECT_TRUE(Has(LastPrepareElements(lost), "prepare.lesson")) << "a loss completes nothing";

  const QuiffleRun completed = RunQuiffle(dir, kToPrepare + kCompleteARun, kOptions);
  ASSERT_EQ(completed.exitCode, 0) << completed.errors.substr(0, 3000);
  EXPECT_TRUE(Has(LastPrepareElements(completed), "prepare.tutorial"));
  EXPECT_FALSE(Has(LastPrepareElements(completed), "prepare.lesson"));

  const QuiffleRun next = RunQuiffle(dir, kToPrepare, kOptions);
  ASSERT_EQ(next.exitCode, 0) << next.errors.substr(0, 3000);
  EXPECT_TRUE(Has(LastPrepareElements(next), "prepare.tutorial")) << "the next start remembers";
  EXPECT_FALSE(Has(LastPrepareElements(next), "prepare.lesson"));
}

}  // namespace
