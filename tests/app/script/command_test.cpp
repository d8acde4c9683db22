// The `quiffle` command with --script, --ui-tree and --clock-offset, run as a player's bug
// report or a QA job would run it: a process of its own on a fresh data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/times.h"
#include "engine/io/preferences.h"
#include "tests/support/quiffle_run.h"
#include "tests/support/temp_dir.h"

namespace {

using Outcome = testsupport::QuiffleRun;

// Headless, as a QA job runs it.
Outcome RunHeadless(const testsupport::TempDir& dir, const std::string& script, const std::string& options) {
  // The tests in this file start the game through here, so each run gets --headless. Further
  // options go after it, and an empty string adds none.
  return testsupport::RunQuiffle(dir, script, "--headless " + options);
}

// Picks the output lines whose "event" field matches and keeps them in the order they were
// printed, so back() on the result is the last such line. The default in value() makes a line
// without the field count as no match instead of throwing.
std::vector<nlohmann::json> Events(const Outcome& outcome, const std::string& event) {
  std::vector<nlohmann::json> found;
  for (const auto& line : outcome.lines)
    if (line.value("event", "") == event) found.push_back(line);
  return found;
}

// Seven lines make seven steps, the count that the exit code table below expects; the text after #
// belongs to no step. The first drag has no duration and takes the default 0.3 s, the second gives
// 0.5 s.
constexpr const char* kIntoARun =
    "until MENU\n"
    "tap menu.play\n"
    "until PREPARE\n"
    "tap track.touch  # the first touch starts the run\n"
    "until GAME\n"
    "drag 200\n"
    "drag -300 0.5\n";

// Dragging towards the player holds the ball back until the camera leaves it out of view.
constexpr const char* kHeldBack =
    "until MENU\n"
    "tap menu.play\n"
    "until PREPARE\n"
    "tap track.touch\n"
    "until GAME\n"
    "drag 0 1 -850\n"
    "drag 0 1 -850\n"
    "until LOSE 3\n"
    "until PREPARE 10  # the lost run ends and reports\n";

// Each of the two drags has DX 0, lasts one second and has DY -850, so the ball is held back
// without being steered sideways. LOSE must follow within 3 s, or the script fails and the exit
// code is no longer 0.
TEST(ScriptCommand, ADragTowardsThePlayerHoldsTheBallBackUntilTheRunIsLostOutOfView) {
  testsupport::TempDir dir("script-held-back");
  const Outcome outcome = RunHeadless(dir, kHeldBack, "--seed 4 --network none");  // offline: no revive offer
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  const auto runs = Events(outcome, "run");
  // This has to be an ASSERT: runs[0] below would read past the end if no run had been reported. A
  // second run line would also mean that the script had gone on into another run.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["result"], "lose") << runs[0].dump();
  EXPECT_EQ(runs[0]["cause"], "out_of_view") << runs[0].dump();
}

// The three outcomes are 0 for a script that ran to its end, 3 for a step that failed in the game,
// and 2 for a script or option set refused before the game starts.
TEST(ScriptCommand, ExitCodesSayWhetherTheScriptRanFailedOrWasRefused) {
  // The steps field counts the step lines printed, the failing one included: "until MENU" followed
  // by a tap on a missing element gives 2, one passed and one failed. A refused script gives 0.
  // The message is compared differently for codes 2 and 3 and is not used for code 0.
  const struct {
    const char* script;
    const char* options;
    int exitCode;
    size_t steps;
    const char* message;  // on standard error, or the failing step's "why"
  } cases[] = {
      {kIntoARun, "--seed 4", 0, 7, ""},
      {"until MENU\ntap menu.nothing\n", "", 3, 2, "menu.nothing never showed (shown: menu)"},
      {"until MENU\nexpect menu.play STORE\n", "", 3, 2, "menu.play shows '\u25B6 PLAY', not 'STORE'"},
      {"until MENU\nuntil GAME 2\n", "", 3, 2, "the state is still MENU after 2 s"},
      {"until MENU\nwait 30\n", "--frames 400", 3, 2, "the frame or time limit came first"},
      {"wait 1\njump 3\n", "", 2, 0, "line 2: unknown step 'jump'"},
      {"# nothing\n", "", 2, 0, "no steps"},
      {"wait 1\n", "--autoplay", 2, 0, "--script and --autoplay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // A fresh folder for each case keeps values saved by one run from changing the next.
    testsupport::TempDir dir("script-exit");
    const Outcome outcome = RunHeadless(dir, c.script, c.options);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.errors;
    const auto steps = Events(outcome, "step");
    // ASSERT stops the test before steps.back() could be called on an empty list further down.
    ASSERT_EQ(steps.size(), c.steps);
    // A refusal shows up only on standard error, where other text may surround it, so the message
    // is searched for instead of compared whole. The step checks below need at least one line,
    // hence the continue.
    if (c.exitCode == 2) {
      EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
      EXPECT_TRUE(outcome.lines.empty()) << "a refused script starts no game";
      continue;
    }
    // Writing i + 1 < size() instead of i < size() - 1 avoids the unsigned wrap-around that an
    // empty list would cause. The last step is left out because its result depends on the case.
    for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i]["ok"], true) << steps[i].dump();
    EXPECT_EQ(steps.back()["ok"], c.exitCode == 0);
    if (c.exitCode == 3) {
      // The reason is part of the JSON line, so it can be matched exactly, including the name of
      // what was shown and the time waited.
      EXPECT_EQ(steps.back()["why"], c.message);
    }
    ASSERT_FALSE(outcome.lines.empty());
    EXPECT_EQ(outcome.lines.back()["event"], "exit") << "the exit line comes last";
  }
}

// Both runs start from empty folders with the same seed. The JSON lines are compared whole, so
// even a step that ends one frame later in one run makes the test fail.
TEST(ScriptCommand, OneSeedGivesTheSameStepLinesAndSavedValues) {
  testsupport::TempDir first("script-replay-a"), second("script-replay-b");
  const Outcome a = RunHeadless(first, kIntoARun, "--seed 9");
  const Outcome b = RunHeadless(second, kIntoARun, "--seed 9");
  ASSERT_EQ(a.exitCode, 0) << a.errors;
  EXPECT_EQ(Events(a, "step"), Events(b, "step"));
  EXPECT_EQ(Events(a, "exit"), Events(b, "exit"));
  // The saved values are read from the files after both processes have ended, which checks what
  // reached the disk and not only what was printed.
  auto prefsA = engine::Preferences::Open(first / "data/prefs.sqlite3", nullptr);
  auto prefsB = engine::Preferences::Open(second / "data/prefs.sqlite3", nullptr);
  ASSERT_TRUE(prefsA && prefsB);
  for (const char* key : {"values.level", "values.currency", "values.games"})
    EXPECT_EQ(prefsA->GetInt(key), prefsB->GetInt(key)) << key;
}

TEST(ScriptCommand, TheTreeNamesTheMenusElementsWithWindowRectangles) {
  testsupport::TempDir dir("script-tree");
  // The window size is fixed here because the limits 540 and 960 below are its width and height in
  // pixels.
  const Outcome outcome = RunHeadless(dir, "until MENU\nwait 1\n", "--ui-tree --window 540x960");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  nlohmann::json menu;
  // Each match overwrites the one before, so the last one is kept. Requiring "shown" to be exactly
  // ["menu"] passes over lines where another screen is still showing beside the menu.
  for (const auto& line : Events(outcome, "ui"))
    if (line["state"] == "MENU" && line["shown"] == nlohmann::json::array({"menu"})) menu = line;
  ASSERT_FALSE(menu.is_null()) << "no settled menu line";
  std::map<std::string, nlohmann::json> elements;
  // Indexing by name makes the lookups below independent of the order in which the tree lists its
  // elements.
  for (const auto& element : menu["elements"]) elements[element["name"]] = element;
  for (const char* name : {"menu.play", "menu.store", "menu.songs", "menu.more", "menu.rate"}) {
    // The check comes before elements[name] because operator[] on a map inserts a null entry for a
    // missing key, which would hide the real cause behind a JSON type error.
    ASSERT_TRUE(elements.count(name)) << name;
    const auto& element = elements[name];
    EXPECT_EQ(element["tap"], true) << name;
    const auto& rect = element["rect"];
    // A rectangle is x, y, width, height. The sums give the right and bottom edges: an element at
    // x 400 that is 150 wide would end at 550 and fail against 540.
    EXPECT_GT(rect[2].get<int>(), 20) << name;
    EXPECT_GE(rect[0].get<int>(), 0) << name;
    EXPECT_LE(rect[0].get<int>() + rect[2].get<int>(), 540) << name;
    EXPECT_LE(rect[1].get<int>() + rect[3].get<int>(), 960) << name;
  }
  EXPECT_EQ(elements["menu.play"]["text"], "\u25B6 PLAY");
  // The tagline is listed although it cannot be tapped. If it were missing, the lookup would give
  // null, which does not equal false, so this line also proves that it is there.
  EXPECT_EQ(elements["menu.tagline"]["tap"], false);
  // Play sits above the store tile on the screen: smaller y in window pixels.
  EXPECT_LT(elements["menu.play"]["rect"][1].get<int>(), elements["menu.store"]["rect"][1].get<int>());
  EXPECT_FALSE(elements.count("store.close")) << "a hidden screen's elements are not listed";
}

TEST(ScriptCommand, TheClockOffsetMovesThePromotionStampOnAFreshFolder) {
  testsupport::TempDir plain("script-clock-a"), moved("script-clock-b");
  // The device time is read before the first run and again after the second, so the stamps of both
  // runs must lie between these two readings, however slow the machine is.
  const int before = vok::Times::DeviceNow();
  ASSERT_EQ(RunHeadless(plain, "wait 0.1\n", "").exitCode, 0);
  // 86400 seconds is one day, the same distance by which the first start sets its stamp back, so
  // the two cancel out in the moved folder.
  const Outcome outcome = RunHeadless(moved, "wait 0.1\n", "--clock-offset 86400");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  const int after = vok::Times::DeviceNow();
  EXPECT_NE(outcome.errors.find("Clock offset"), std::string::npos) << "the offset is logged at start";
  auto plainPrefs = engine::Preferences::Open(plain / "data/prefs.sqlite3", nullptr);
  auto movedPrefs = engine::Preferences::Open(moved / "data/prefs.sqlite3", nullptr);
  ASSERT_TRUE(plainPrefs && movedPrefs);
  // With a device time of 1,000,000 at the start, the plain folder gets 1,000,000 + 60 - 86,400 =
  // 913,660, and the moved one gets 1,000,060.
  const int plainStamp = plainPrefs->GetInt("promotion.time");
  const int movedStamp = movedPrefs->GetInt("promotion.time");
  // The first start stamps a minute past a day ago, so the promotion comes a minute in.
  EXPECT_GE(plainStamp, before + 60 - 86400);
  EXPECT_LE(plainStamp, after + 60 - 86400);
  EXPECT_GE(movedStamp, before + 60);
  EXPECT_LE(movedStamp, after + 60);
}

// Two starts share one folder. The first leaves 300 in present.time.elapsed; the second runs with
// its clock 400 s ahead, which is past those 300, so the gift is ready as soon as the menu shows.
TEST(ScriptCommand, AGiftThatFellDueWhileClosedIsTakenOnTheNextStart) {
  testsupport::TempDir dir("script-gift");
  ASSERT_EQ(RunHeadless(dir, "until MENU\nwait 0.5\n", "").exitCode, 0)
      << "the first start starts the countdown";
  int gems = 0;
  {
    // The inner block ends the use of this handle before the second process opens the same
    // database file. Only the gem count is carried out of it.
    auto prefs = engine::Preferences::Open(dir / "data/prefs.sqlite3", nullptr);
    ASSERT_TRUE(prefs);
    gems = prefs->GetInt("values.currency");
    EXPECT_EQ(prefs->GetInt("present.time.elapsed"), 300);
  }
  // The first expect proves that the gift is due before it is tapped, and the last one that a new
  // countdown has replaced it after the popup is closed.
  const Outcome outcome = RunHeadless(dir,
                                      "until MENU\n"
                                      "expect menu.present.ready FREE\n"
                                      "tap menu.present\n"
                                      "tap present.close\n"
                                      "expect menu.present.time\n",
                                      "--clock-offset 400");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  auto prefs = engine::Preferences::Open(dir / "data/prefs.sqlite3", nullptr);
  ASSERT_TRUE(prefs);
  // The gain is measured against the count saved after the first start, so the test does not
  // depend on how many gems a new player has.
  EXPECT_EQ(prefs->GetInt("values.currency"), gems + 50);
  EXPECT_EQ(prefs->GetInt("present.index"), 2);
  EXPECT_EQ(prefs->GetInt("present.time.elapsed"), 15 * 60);
}

// What the wheel paid in a data folder's analytics: gem prizes (and their gems), item prizes.
struct WheelPrizes {
  int gems = 0, gemPrizes = 0, itemPrizes = 0;
};
// Reads one JSON object per line. A missing or empty file leaves all three counts at 0, which the
// callers notice because they expect exactly one prize.
WheelPrizes ReadWheelPrizes(const testsupport::TempDir& dir) {
  WheelPrizes prizes;
  std::ifstream analytics(dir / "data/analytics.jsonl");
  for (std::string line; std::getline(analytics, line);) {
    // The false argument turns off exceptions, so a line that is not valid JSON comes back as
    // discarded and is skipped.
    const auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded()) continue;
    const auto parameters = event.value("parameters", nlohmann::json::object());
    // The source is checked too, since gems may come in from elsewhere. The amount is stored as a
    // string: "25" counts as one gem prize and adds 25 to the sum.
    if (event.value("event", "") == "currency_income" && parameters.value("item_source", "") == "wheel") {
      ++prizes.gemPrizes;
      prizes.gems += std::stoi(parameters.value("item_value", "0"));
    }
    if (event.value("event", "") == "item_buy" && parameters.value("item_reason", "") == "spin")
      ++prizes.itemPrizes;
  }
  return prizes;
}

TEST(ScriptCommand, AFreshPlayerSpinsTheWheelOnceForExactlyOnePrize) {
  constexpr const char* kSpin =
      "until MENU\n"
      "expect menu.wheel.free FREE\n"
      "tap menu.wheel\n"
      "until WHEEL\n"
      "tap wheel.spin\n"
      "wait 6  # the disc stops and the prize shows\n";
  // Which seeds land on gems and which on an item depends on every draw before the spin, so the
  // test looks for one of each first.
  std::string gemSeed, itemSeed;
  // The search ends as soon as both kinds are found. A later seed of the same kind replaces the
  // earlier one: gems on seeds 1 and 2 and an item on 3 would leave "2" and "3".
  for (int seed = 1; seed <= 16 && (gemSeed.empty() || itemSeed.empty()); ++seed) {
    testsupport::TempDir dir("script-wheel-seed");
    ASSERT_EQ(RunHeadless(dir, kSpin, "--seed " + std::to_string(seed)).exitCode, 0);
    const WheelPrizes prizes = ReadWheelPrizes(dir);
    ASSERT_EQ(prizes.gemPrizes + prizes.itemPrizes, 1) << "seed " << seed;
    (prizes.itemPrizes ? itemSeed : gemSeed) = std::to_string(seed);
  }
  // The cases below build their --seed option from these strings, so neither may be empty.
  ASSERT_FALSE(gemSeed.empty() || itemSeed.empty()) << "16 spins all paid alike";

  const struct {
    std::string seed;
    // An item prize opens a popup that has to be closed before the wheel can be. Gems open none,
    // so their step is empty; a tap on that popup would fail the script.
    const char* closePrize;
    bool item;
  } cases[] = {
      {gemSeed, "", false},
      {itemSeed, "tap unlock_random.close\n", true},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir("script-wheel");
    const int before = static_cast<int>(std::time(nullptr));
    // The time left is just under an hour once the wheel is closed, so the text must contain
    // "59:"; the seconds are left open.
    const Outcome outcome = RunHeadless(dir,
                                        std::string(kSpin) + c.closePrize +
                                            "tap wheel.close\n"
                                            "until MENU\n"
                                            "expect menu.wheel.wait 59:\n",  // the hour counting down
                                        "--seed " + c.seed);
    const int after = static_cast<int>(std::time(nullptr));
    ASSERT_EQ(outcome.exitCode, 0) << c.seed << outcome.errors;
    auto prefs = engine::Preferences::Open(dir / "data/prefs.sqlite3", nullptr);
    ASSERT_TRUE(prefs);
    // The headless clock runs from the device's time at start, a frame at a time: at most the
    // script's 20-odd seconds ahead of it.
    EXPECT_GE(prefs->GetInt("wheel.time"), before + 3600) << c.seed;
    // The extra 60 s leaves room for the script time by which the game clock may be ahead of the
    // device.
    EXPECT_LE(prefs->GetInt("wheel.time"), after + 3600 + 60) << c.seed;
    const WheelPrizes prizes = ReadWheelPrizes(dir);
    // The seed must give the same kind of prize as in the search, although this script has further
    // steps after the spin.
    EXPECT_EQ(prizes.itemPrizes, c.item ? 1 : 0) << c.seed;
    EXPECT_EQ(prizes.gemPrizes, c.item ? 0 : 1) << c.seed;
    // A fresh player has no other gems yet.
    EXPECT_EQ(prefs->GetInt("values.currency"), prizes.gems) << c.seed;
  }
}

}  // namespace
