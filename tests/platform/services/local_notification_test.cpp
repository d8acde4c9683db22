// The reminder schedule on a moved clock: which reminders show while the game stays away, that
// none shows once it is back, and what the data folder keeps of it.
#include "platform/local_notification.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/times.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vok::platform {
namespace {

// Writes each notification as "title | body" into a list owned by the fixture. The list lives
// outside the notifier, so the texts remain when a new Bind replaces it.
class RecordingNotifier final : public Notifier {
 public:
  explicit RecordingNotifier(std::vector<std::string>* shown) : shown_(shown) {}
  void Notify(std::string title, std::string body) override { shown_->push_back(title + " | " + body); }
  void DropQueued() override { ++drops; }
  int drops = 0;

 private:
  std::vector<std::string>* shown_;
};

// Seconds, held in an int. The largest jumps here are days long, far from the int limit of
// 2147483647.
constexpr int kStart = 1'800'000'000;
const std::string kTitle = "Quiffle !Go !Go !!!";
const std::string kGift = kTitle + " | You got gift now! Come back! Quiffle super fun!";
const std::string kComeBack = kTitle + " | Come back to Quiffle and enjoy the fun time!";

class Reminders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock reads `now` through the fixture's own pointer, so TearDown has to take it out
    // again before the fixture is destroyed.
    Times::SetClock([this] { return now; });
    Bind();
  }
  void TearDown() override {
    // The bound notifier points at `shown`; it is unbound while that list still exists.
    LocalNotification::Bind({}, nullptr);
    Times::SetClock({});
  }
  void Bind() {
    auto notifier = std::make_unique<RecordingNotifier>(&shown);
    // The plain pointer is taken before ownership moves to LocalNotification. It is good until the
    // next Bind, which sets it anew.
    recorder = notifier.get();
    LocalNotification::Bind(file, std::move(notifier));
  }
  // The clock jumps by `seconds`; the game runs a frame.
  void Away(int seconds) {
    // The clock moves first and a single Update follows, so after a long jump several reminders
    // fall due in the same frame.
    now += seconds;
    LocalNotification::Update();
  }
  [[nodiscard]] nlohmann::json Kept() const {
    std::ifstream in(file);
    // With exceptions switched off, a broken file gives a discarded value, which fails the checks
    // on it instead of throwing.
    return nlohmann::json::parse(in, nullptr, false);
  }

  // Declared before `file`, whose initial value is built from it.
  testsupport::TempDir dir{"reminders"};
  std::string file = dir / "reminders.json";
  int now = kStart;
  std::vector<std::string> shown;
  RecordingNotifier* recorder = nullptr;
};

TEST_F(Reminders, WhatShowsDependsOnHowLongTheGameStaysAway) {
  struct Case {
    const char* name;
    int away;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"back within the hour", 3599, {}},
      {"just short of 75 minutes", 4499, {}},
      {"75 minutes", 4500, {kGift}},
      {"two days", 2 * 86400, {kGift, kComeBack}},
      {"eight days: all four, in the order they fell due",
       8 * 86400,
       {kGift, kComeBack, kComeBack, kComeBack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    // Connect(true) stands for the game going away and Connect(false) for its return. The clock
    // runs on from case to case, which is fine because due times count from the pause. The return
    // also clears what is left, so that no reminder leaks into the next case.
    LocalNotification::Connect(true);
    Away(c.away);
    EXPECT_EQ(shown, c.expected);
    LocalNotification::Connect(false);
  }
}

TEST_F(Reminders, AReminderFallingDueOneByOneShowsInItsOwnSecond) {
  LocalNotification::Connect(true);
  Away(4500);
  ASSERT_EQ(shown.size(), 1u);
  // 4500 seconds of the day are already used up, so this stops one second short of 24 hours, and
  // the next step lands exactly on it.
  Away(86400 - 4500 - 1);
  EXPECT_EQ(shown.size(), 1u);
  Away(1);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(LocalNotification::scheduled().size(), 2u) << "day 3 and day 7 still wait";
}

TEST_F(Reminders, NoneShowsOnceTheGameIsBackInFront) {
  LocalNotification::Connect(true);
  // Ten minutes are too short for the first reminder at 4500 seconds, so all four are still
  // waiting when the game returns.
  Away(600);
  LocalNotification::Connect(false);
  EXPECT_EQ(recorder->drops, 1) << "what the notifier still held is dropped";
  Away(10 * 86400);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(LocalNotification::scheduled().empty());
}

TEST_F(Reminders, EachPauseSchedulesAFreshSetFromItsOwnMoment) {
  LocalNotification::Connect(true);
  Away(4000);
  LocalNotification::Connect(false);
  Away(100);
  LocalNotification::Connect(true);
  // This is 8100 seconds after the first pause but 4000 after the second. Had the first set
  // survived, its gift would show here; 500 more seconds make the 4500 of the second set.
  Away(4000);
  EXPECT_TRUE(shown.empty()) << "75 minutes count from the second pause, not the first";
  Away(500);
  EXPECT_EQ(shown, std::vector<std::string>{kGift});
}

TEST_F(Reminders, TheDataFolderKeepsEachReminderWithItsDueTime) {
  LocalNotification::Connect(true);
  nlohmann::json kept = Kept();
  ASSERT_TRUE(kept.is_object());
  ASSERT_EQ(kept["reminders"].size(), 4u);
  EXPECT_EQ(kept["reminders"][0]["id"], "life_full");
  EXPECT_EQ(kept["reminders"][0]["due"], kStart + 4500);
  // The file is not sorted by due time: the fourth entry falls due after one day, ahead of the
  // reminders for day 3 and day 7.
  EXPECT_EQ(kept["reminders"][3]["id"], "next_day_text");
  EXPECT_EQ(kept["reminders"][3]["due"], kStart + 86400);
  Away(4500);
  EXPECT_EQ(Kept()["reminders"].size(), 3u) << "a shown reminder leaves the file";
  LocalNotification::Connect(false);
  EXPECT_TRUE(Kept()["reminders"].empty());
}

TEST_F(Reminders, AScheduleLeftByARunThatEndedAwayIsCancelledAtTheNextStart) {
  LocalNotification::Connect(true);
  testsupport::LogCapture log;
  // Binding again without Connect(false) plays a run that ended while the game was away, with its
  // four reminders still in the file.
  Bind();  // the next start
  EXPECT_TRUE(log.Contains("kept from the last run are cancelled"));
  EXPECT_TRUE(Kept()["reminders"].empty());
  Away(10 * 86400);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Reminders, ADamagedScheduleFileIsReplacedAndTheGameGoesOn) {
  // Three kinds of damage: JSON that breaks off, valid JSON that is not an object, and bytes that
  // are not text.
  for (const char* text : {"{\"reminders\": [", "[1, 2, 3]", "\xff\xfe garbage"}) {
    SCOPED_TRACE(text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    testsupport::LogCapture log;
    Bind();
    EXPECT_TRUE(log.Contains("is not a reminder schedule"));
    EXPECT_TRUE(Kept()["reminders"].empty());
    // The replaced file must also be usable: a new pause schedules again and the gift shows after
    // 75 minutes.
    LocalNotification::Connect(true);
    Away(4500);
    EXPECT_EQ(shown.size(), 1u);
    shown.clear();
    LocalNotification::Connect(false);
  }
}

}  // namespace
}  // namespace vok::platform
