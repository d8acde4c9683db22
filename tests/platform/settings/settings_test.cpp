// Settings: the shipped configuration with an override file on top, the getters over the
// registered defaults, and the creation step's log block.
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/storage.h"
#include "engine/game_object.h"
#include "engine/io/preferences.h"
#include "platform/remote.h"
#include "platform/track_counter.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::Settings;
using Ad = vok::platform::Ad;

// The tests read the real shipped file, so a changed default there has to be changed in the
// expectations here as well.
const std::string kShipped = std::string(QUIFFLE_SOURCE_DIR) + "/content/Json/settings.json";
std::string Fixture(const char* name) {
  return std::string(QUIFFLE_TEST_FIXTURES) + "/" + name;
}

using testsupport::LogCapture;

// The getters are static, while the Settings component that fills them is made by Start.
// GoogleTest builds a new fixture for each test, so the in-memory preferences begin empty and the
// session count starts over.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Storage must be bound before Start, because the creation step counts a session in it.
    vok::Storage::Bind(preferences.get());
    vok::platform::Remote::Configure(nullptr, "");
  }
  // Storage was handed a plain pointer; it is taken back before the preferences are destroyed with
  // the fixture.
  void TearDown() override { vok::Storage::Bind(nullptr); }

  // Loads and runs the creation step, as the scene does.
  Settings& Start(const std::string& overrideFile = "") {
    // A second Start in one test replaces the earlier object, but the preferences stay, so values
    // kept in Storage carry over.
    object = std::make_unique<engine::GameObject>("Settings");
    Settings& settings = object->AddComponent<Settings>();
    // Load goes before Awake, since Awake writes the loaded values to the log.
    settings.Load(kShipped, overrideFile);
    settings.Awake();
    return settings;
  }

  std::unique_ptr<engine::Preferences> preferences = engine::Preferences::OpenInMemory();
  std::unique_ptr<engine::GameObject> object;
};

TEST_F(SettingsFile, ShippedFileGivesEveryGetterItsDefault) {
  Start();
  EXPECT_EQ(Settings::GetPublisher(), Settings::Publisher::VOK);
  EXPECT_EQ(Settings::GetVendor(), Settings::Vendor::MEDIATION);
  EXPECT_EQ(Settings::GetInterstitialDisplay(), Ad::InterstitialDisplaySettings::STATIC);
  EXPECT_EQ(Settings::GetInterstitialFetch(), Ad::FetchSettings::FETCH_DYNAMIC);
  EXPECT_EQ(Settings::GetIncentivizedDisplay(), Ad::DisplaySettings::DISPLAY);
  EXPECT_EQ(Settings::GetBannerDisplay(), Ad::BannerDisplaySettings::STATIC);
  EXPECT_EQ(Settings::GetInterstitialFrequency(), 2);
  EXPECT_EQ(Settings::GetInterstitialBeforeFirst(), 60);
  EXPECT_EQ(Settings::GetSquareFrequency(), 0);
  EXPECT_EQ(vok::platform::Remote::Parameters::GetString("part_count", ""), "25,35,11");
  EXPECT_TRUE(Settings::GetTrackerSettings().remote);
  EXPECT_EQ(Settings::GetSongConfig(), "config_songs");
}

TEST_F(SettingsFile, OverrideChangesOnlyWhatItNamesAndWrongTypesKeepTheValue) {
  LogCapture log;
  Start(Fixture("briskel.json"));
  EXPECT_EQ(Settings::GetPublisher(), Settings::Publisher::BRISKEL);
  // Enumeration texts are case-sensitive: "network" names no vendor.
  EXPECT_EQ(Settings::GetVendor(), Settings::Vendor::NONE);
  // Compare the vendor above: a text of the right type that names nothing replaces the shipped
  // MEDIATION with NONE, whereas a value of the wrong type is passed over and the shipped 2 stays.
  EXPECT_EQ(Settings::GetInterstitialFrequency(), 2);  // "two" is no number
  EXPECT_EQ(Settings::GetInterstitialInterval(), 45);
  EXPECT_EQ(Settings::GetInterstitialBeforeFirst(), 60);  // untouched by the override
  EXPECT_EQ(Settings::GetBannerDisplay(), Ad::BannerDisplaySettings::STATIC_GAME);
  EXPECT_EQ(vok::platform::Remote::Parameters::GetString("revive_progress", ""), "12");
  EXPECT_FALSE(Settings::GetTrackerSettings().remote);
  // Both rejected values leave a log line that names their key, so a mistake in an override can be
  // found.
  EXPECT_TRUE(log.Contains("frequency"));
  EXPECT_TRUE(log.Contains("vendor"));
}

TEST_F(SettingsFile, UnreadableOverridesLeaveTheShippedValues) {
  for (const char* name : {"broken.json", "array.json", "absent.json"}) {
    // A new capture for each file, so the name looked for must come from this very Start and not
    // from an earlier pass. The shipped publisher shows that the failed override did not disturb
    // what was loaded before it.
    LogCapture log;
    Start(Fixture(name));
    EXPECT_EQ(Settings::GetPublisher(), Settings::Publisher::VOK) << name;
    EXPECT_TRUE(log.Contains(name)) << name;
  }
}

TEST_F(SettingsFile, SocialAccountsOnlyForTheTwoPublishersWithAccounts) {
  Start(Fixture("briskel.json"));
  EXPECT_EQ(Settings::GetTwitterID(0), "quiffle_game");  // the remote publisher, BRISKEL
  EXPECT_EQ(Settings::GetTwitterName(1), "quiffle_game");
  // Another publisher index gives an empty text rather than falling back to one of the accounts.
  EXPECT_EQ(Settings::GetTwitterID(3), "");
  EXPECT_EQ(Settings::GetYoutubeID(2), "channel/quiffle-channel-placeholder");
  // BRISKEL builds use their own mediation key.
  EXPECT_EQ(Settings::GetMediationKey(), "android-mediation-key-placeholder");
}

TEST_F(SettingsFile, LeaderboardOutOfRangeIsEmpty) {
  Start();
  EXPECT_EQ(Settings::GetServicesLeaderboardID(0), "leaderboard-android-best-placeholder");
  // One leaderboard is configured, so index 0 is the valid one. An index just past the end and a
  // negative one both give an empty text instead of reading outside the list.
  EXPECT_EQ(Settings::GetServicesLeaderboardID(1), "");
  EXPECT_EQ(Settings::GetServicesLeaderboardID(-1), "");
}

TEST_F(SettingsFile, StoreLinkCarriesTheBundleAsItsId) {
  Start();
  EXPECT_EQ(Settings::GetStoreLink(), "https://play.google.com/store/apps/details?id=com.quiffle.game");
}

TEST_F(SettingsFile, CreationWritesTheSettingsBlockWithoutAnyKey) {
  // The capture has to exist before Start, because the block is written during Awake.
  LogCapture log;
  Start();
  const std::vector<std::string> lines = log.Lines();
  const std::string rule(51, '=');
  // Compared character for character and in this order, heading included. A setting added to the
  // block, or a reworded line, needs the same change here.
  const std::vector<std::string> expected = {
      rule,
      "Applicaion started with following settings:",
      "Publisher: VOK",
      "Vendor: MEDIATION",
      "Interstitial Display: STATIC",
      "Interstitial Fetch: FETCH_DYNAMIC",
      "Interstitial Frequency: 2",
      "Incentivized Display: DISPLAY",
      "Incentivized Fetch: FETCH_DYNAMIC",
      "Video Display: NONE",
      "Video Fetch: NONE",
      "Banner Display: STATIC",
      "Promotion Display: NONE",
      "Square Display: NONE",
      "Square Frequency: 0",
      "Session: 1",
      "ad_interstitial_before_first: 60",
      "ad_interstitial_interval: 30",
      "ad_interstitial_last_rv: 30",
      rule,
  };
  // Loading may log lines of its own first, so the block is looked for from its opening rule.
  auto start = std::find(lines.begin(), lines.end(), rule);
  ASSERT_NE(start, lines.end());
  // Checked before the copy below, which would otherwise run past the end of a log that is too
  // short.
  ASSERT_GE(static_cast<std::size_t>(lines.end() - start), expected.size());
  EXPECT_EQ(std::vector<std::string>(start, start + static_cast<long>(expected.size())), expected);
  // This looks through all captured lines, not just the block, so a key logged while loading would
  // fail the test too.
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("mediation-key-placeholder"), std::string::npos) << line;
    EXPECT_EQ(line.find("attribution-key-placeholder"), std::string::npos) << line;
  }
}

TEST_F(SettingsFile, DisabledLogsWriteNoBlock) {
  const testsupport::TempDir dir("settings");
  const std::string path = dir / "quiet.json";
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // Start reads it.
  std::ofstream(path) << R"({"disableApplicationLogs": true})";
  LogCapture log;
  Start(path);
  EXPECT_FALSE(log.Contains("Applicaion started"));
  EXPECT_TRUE(Settings::IsApplicationLogsDisabled());
}

TEST_F(SettingsFile, EachCreationCountsASession) {
  Start();
  // The second creation runs over the same preferences, so the count goes from 1 to 2.
  Start();
  EXPECT_EQ(vok::Storage::GetInt("tr.session"), 2);
}

}  // namespace
