// Analytics: each delivered event is one JSON line in analytics.jsonl with its parameters in
// insertion order and the user properties in their fixed order; attribution milestones fire on
// the eighth and ninth start within seven days of the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/storage.h"
#include "core/times.h"
#include "engine/game_object.h"
#include "engine/io/preferences.h"
#include "flow/game_flow.h"
#include "gameplay/counter.h"
#include "platform/remote.h"
#include "platform/settings.h"
#include "platform/track_attribution.h"
#include "platform/track_counter.h"
#include "platform/tracker.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::platform::TrackCounter;
using vok::platform::Tracker;
using CountType = vok::platform::TrackCounter::CountType;
using Json = nlohmann::ordered_json;

// Drives the event tracker, its counters and the attribution milestones from the outside, then
// checks what they leave behind: JSON lines in a temporary folder, values in in-memory preferences
// and the list of sent attribution events. The fixture binds the storage and configures the
// tracker before a test's body runs, and unbinds both afterwards because they are process-wide. A
// test that expects event lines first calls StartSettings, which turns the back ends on or off.
// Milestones adds a clock that can be moved, so that a week of starts runs at once.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    // The storage gets a bare pointer while the fixture keeps ownership, so TearDown has to unbind
    // it before the preferences are destroyed.
    vok::Storage::Bind(preferences.get());
    vok::platform::Remote::Configure(nullptr, "");
    // The fixed 12.5 and the device name come back as the session_duration and uid properties,
    // which makes both predictable in the expectations.
    Tracker::Configure({dir / "analytics.jsonl", [] { return 12.5; }, "test-device"});
  }
  void TearDown() override {
    Tracker::Configure({});
    vok::Storage::Bind(nullptr);
  }

  // The settings object with both back ends as given; its creation step loads the remote
  // parameters (on the defaults: no address is configured).
  vok::Settings& StartSettings(bool remote, bool builtin) {
    // On a second call in the same test the assignment destroys the previous object, so a
    // reference returned earlier dangles from here on.
    settingsObject = std::make_unique<engine::GameObject>("Settings");
    vok::Settings& settings = settingsObject->AddComponent<vok::Settings>();
    settings.Load(std::string(QUIFFLE_SOURCE_DIR) + "/content/Json/settings.json", "");
    // Set after Load, so that nothing read from the file replaces the requested flags, and before
    // Awake, so that the creation step already sees them.
    settings.tracker = {remote, builtin};
    settings.Awake();
    return settings;
  }

  // Reads the whole file again on each call, so the result covers everything written since the
  // test began. A file that was never created gives an empty list, and a line that is not valid
  // JSON throws and fails the test.
  std::vector<Json> Lines() const {
    std::vector<Json> lines;
    std::ifstream file(dir / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
    return lines;
  }

  testsupport::TempDir dir{"analytics"};
  std::unique_ptr<engine::Preferences> preferences = engine::Preferences::OpenInMemory();
  // Declared last and therefore destroyed first, while the preferences and the folder still exist.
  std::unique_ptr<engine::GameObject> settingsObject;
};

TEST_F(Analytics, EventLineKeepsParameterOrderAndCarriesEveryUserProperty) {
  StartSettings(true, false);
  Tracker::ItemEvents::ItemBuy(Tracker::ItemEvent::currency, "", "ball", 7, 250);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const Json& line = lines[0];
  EXPECT_EQ(Keys(line), (std::vector<std::string>{"event", "parameters", "properties"}));
  EXPECT_EQ(line["event"], "item_buy");
  EXPECT_EQ(Keys(line["parameters"]),
            (std::vector<std::string>{"item_name", "item_type", "item_id", "item_value", "item_reason"}));
  EXPECT_EQ(line["parameters"]["item_name"], "7");  // no name: the id stands in
  EXPECT_EQ(line["parameters"]["item_reason"], "currency");
  // Compared as a sequence, so a property that is added, dropped or moved fails the test even when
  // its value is right.
  EXPECT_EQ(Keys(line["properties"]), (std::vector<std::string>{"uid",
                                                                "session",
                                                                "screen",
                                                                "play_time",
                                                                "ab",
                                                                "bannerads_show",
                                                                "bannerads_click",
                                                                "fullads_show",
                                                                "fullads_click",
                                                                "fullads_finish",
                                                                "videoads_show",
                                                                "videoads_click",
                                                                "videoads_finish",
                                                                "song_start",
                                                                "song_end",
                                                                "cown",
                                                                "ccol",
                                                                "session_duration",
                                                                "song_buy",
                                                                "lvl"}));
  EXPECT_EQ(line["properties"]["uid"], "test-device");
  EXPECT_EQ(line["properties"]["session"], "1");
  EXPECT_EQ(line["properties"]["ab"], "n/a");
  EXPECT_EQ(line["properties"]["song_buy"], "1");  // the counter plus one
  EXPECT_EQ(line["properties"]["session_duration"], "12.5");
}

TEST_F(Analytics, PropertiesFollowTheCountersAndTheController) {
  vok::Settings& settings = StartSettings(true, false);
  auto controllerObject = std::make_unique<engine::GameObject>("Controller");
  auto& controller = controllerObject->AddComponent<vok::application::Controller>();
  controller.flow = std::make_unique<vok::application::GameFlow>(controller);
  auto counterObject = std::make_unique<engine::GameObject>("Counter");
  auto& counter = counterObject->AddComponent<vok::application::entities::Counter>();
  // The controller receives a plain pointer, and counterObject still owns the component.
  controller.counter = &counter;
  controller.state = vok::application::Controller::State::GAME;
  settings.controller = &controller;
  // The property cown reports the 120 held now and ccol the gain since the begin value: 120 - 100
  // = 20.
  counter.values.currency = 120;
  counter.values.beginCurrency = 100;
  // The progress parameter is a whole percentage of these two numbers: 30 of 120 gives "25".
  counter.values.levelProgress = {30, 120, false};
  // Counted twice by hand because the expected videoads_show property is the stored counter, not
  // the number of events sent.
  TrackCounter::OnCounter(CountType::pro_rad_imp);
  TrackCounter::OnCounter(CountType::pro_rad_imp);
  TrackCounter::UpdateCounter(CountType::lvl, 6);

  Tracker::AdsEvents::Send(Tracker::AdsEvent::videoads_show, "revive");
  // Lines returns a temporary, so the element is copied out. With no line written, at throws
  // instead of reading past the end.
  const Json line = Lines().at(0);
  EXPECT_EQ(line["event"], "videoads_show");
  EXPECT_EQ(line["parameters"], (Json{{"reward", "revive"}, {"progress", "25"}}));
  EXPECT_EQ(line["properties"]["screen"], "action_phase");
  EXPECT_EQ(line["properties"]["videoads_show"], "2");
  EXPECT_EQ(line["properties"]["cown"], "120");
  EXPECT_EQ(line["properties"]["ccol"], "20");
  EXPECT_EQ(line["properties"]["lvl"], "6");
  // The settings object belongs to the fixture and outlives the local controller, so the pointer
  // is cleared before the controller goes.
  settings.controller = nullptr;
}

TEST_F(Analytics, SongResultAfterARefusedReviveReportsThePointsOfTheRun) {
  StartSettings(true, false);
  auto counterObject = std::make_unique<engine::GameObject>("Counter");
  auto& counter = counterObject->AddComponent<vok::application::entities::Counter>();
  counter.values.score.current = 298;  // carried over from the levels before
  // Has to follow the 298, because the start fixes the score from which the run is measured: 298 +
  // 32 = 330 at the end, and 330 - 298 = 32 is reported.
  counter.OnTimeStart();
  counter.values.score.current += 32;
  counter.nextLevel = false;  // refused: the finish reports the run, then zeroes the score
  counter.OnFinish();
  counter.Reset();
  const auto lines = Lines();
  // Looked up by name, so the test does not depend on which other events the run writes or where
  // they stand.
  const auto result = std::find_if(lines.begin(), lines.end(),
                                   [](const Json& line) { return line["event"] == "song_result"; });
  ASSERT_NE(result, lines.end());
  EXPECT_EQ((*result)["parameters"]["score"], "32");
  EXPECT_EQ(counter.values.score.current, 0);
}

TEST_F(Analytics, RepeatedKeysKeepTheFirstValue) {
  StartSettings(true, false);
  // The third pair repeats "a", so its "3" is dropped and the "1" stays.
  Tracker::Events::Send("custom", {{"a", "1"}, {"b", "2"}, {"a", "3"}});
  EXPECT_EQ(Lines().at(0)["parameters"], (Json{{"a", "1"}, {"b", "2"}}));
}

TEST_F(Analytics, CloudBackEndOffOrNotLoadedWritesNothingButCountersCount) {
  StartSettings(false, true);
  Tracker::LevelEvents::Send(3);
  TrackCounter::OnCounter(CountType::pro_fad_imp);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(TrackCounter::GetCounter(CountType::pro_fad_imp), 1);

  StartSettings(false, false);
  Tracker::LevelEvents::Send(3);
  // The file is shared by both halves of the test, so an empty result here also confirms that the
  // first half left nothing behind.
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Analytics, CountersLiveUnderTheirKeysAndSurviveASave) {
  EXPECT_EQ(TrackCounter::BuildKey(CountType::session), "tr.session");
  EXPECT_EQ(TrackCounter::OnCounter(CountType::song_buy), 1);
  EXPECT_EQ(TrackCounter::OnCounter(CountType::song_buy), 2);
  // Reading the raw storage key shows that the count is written through to the storage and is not
  // merely remembered by the counter class.
  EXPECT_EQ(vok::Storage::GetInt("tr.song_buy"), 2);
  // An update sets the value instead of adding to it: 2 becomes 9, not 11.
  TrackCounter::UpdateCounter(CountType::song_buy, 9);
  EXPECT_EQ(TrackCounter::GetCounter(CountType::song_buy), 9);
}

// ---- attribution ----

class Milestones : public Analytics {
 protected:
  // One app start on day `day` after the first: the session counter, then the milestones.
  std::vector<std::string> StartOnDay(double day) {
    // The day is captured by value because the clock is still called after this function has
    // returned. The sum stays within a 32-bit int, as a week adds just 604,800 to 1,700,000,000.
    vok::Times::SetClock([day] { return 1'700'000'000 + static_cast<int>(day * 86400); });
    // The sent list keeps growing from start to start, so its earlier length marks where the
    // events of this start begin.
    const std::size_t before = vok::platform::TrackAttribution::sent().size();
    TrackCounter::OnCounter(CountType::session);
    vok::platform::TrackAttribution::CheckMilestones();
    std::vector<std::string> fired;
    const auto& sent = vok::platform::TrackAttribution::sent();
    for (std::size_t i = before; i < sent.size(); ++i) fired.push_back(sent[i].name);
    return fired;
  }
  void TearDown() override {
    // Drops the fixed clock before the base class unbinds the storage, so that later tests do not
    // inherit this one's date.
    vok::Times::SetClock({});
    Analytics::TearDown();
  }
};

TEST_F(Milestones, EighthAndNinthStartWithinSevenDaysFireOnce) {
  std::vector<std::vector<std::string>> fired;
  // Nine starts half a day apart run from day 0.5 to day 4.5, which keeps them all within seven
  // days of the first.
  for (int start = 1; start <= 9; ++start) fired.push_back(StartOnDay(start * 0.5));
  EXPECT_EQ(vok::Storage::GetInt("session.time"), 1'700'000'000 + 43200);  // the first start
  for (int start = 1; start <= 6; ++start) EXPECT_TRUE(fired[start - 1].empty()) << start;
  // Index 6 is the seventh call, when the session counter stands at 7; the event name carries the
  // number one higher.
  EXPECT_EQ(fired[6], std::vector<std::string>{"7day_session8"});
  EXPECT_EQ(fired[7], std::vector<std::string>{"7day_session9"});
  EXPECT_TRUE(fired[8].empty());
}

TEST_F(Milestones, StartsAfterSevenDaysFireNothing) {
  StartOnDay(0);
  // Together with the start on day 0 these make six, so the next call is the one that reaches the
  // first milestone.
  for (int start = 2; start <= 6; ++start) StartOnDay(1);
  EXPECT_EQ(StartOnDay(7 - 1.0 / 86400), std::vector<std::string>{"7day_session8"});  // the last second
  // Exactly 7 * 86400 seconds after the first start is already outside the window, so the start
  // that would bring the second milestone sends nothing.
  EXPECT_TRUE(StartOnDay(7).empty());
}

}  // namespace
