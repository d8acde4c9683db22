// The offset a player's taps give: the median of their distances to the clicks, with a missed
// click, a double tap or a stray touch dropped, and no answer from too few taps.
#include "songs/tap_calibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/storage.h"
#include "songs/audio_offset.h"
#include "tests/support/bound_preferences.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::songs::TapCalibration;

constexpr double kFirst = 1.0;
constexpr double kBeat = 0.6;

struct TapCase {
  const char* what;
  std::vector<double> offsets;  // seconds after each click, from the first; NAN: no tap
  std::vector<double> extra;    // taps at these times besides
  std::optional<int> expected;
};

TEST(TapCalibration, MedianOfTheTapsWithOutliersDropped) {
  const double n = NAN;
  const std::vector<double> steady(16, 0.040);
  std::vector<double> wobbly = {0.03,  0.05, 0.045, 0.035, 0.04,  0.06,  0.02,  0.042,
                                0.038, 0.05, 0.03,  0.041, 0.039, 0.044, 0.036, 0.04};
  std::vector<double> withStrays = wobbly;
  withStrays[3] = 0.25;   // a late tap, nearer this click than the next
  withStrays[9] = -0.21;  // a tap far ahead of its click
  withStrays[12] = 0.29;
  std::vector<double> someMissed = steady;
  for (int i : {1, 4, 7, 10, 13}) someMissed[i] = n;
  const std::vector<TapCase> cases = {
      {"steady taps", steady, {}, 40},
      {"taps ahead of the click", std::vector<double>(16, -0.025), {}, -25},
      {"a wobbly hand", wobbly, {}, 40},
      {"strays dropped, not averaged in", withStrays, {}, 40},
      {"a double tap on one click", steady, {kFirst + 5 * kBeat + 0.12}, 40},
      {"taps before and after the clicks count for nothing",
       steady,
       {kFirst - 0.5, kFirst + 16 * kBeat + 0.1},
       40},
      {"some clicks missed", someMissed, {}, 40},
      {"too few taps", {0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04}, {}, std::nullopt},
      {"no taps", {}, {}, std::nullopt},
      {"clamped to the slider's end", std::vector<double>(16, 0.27), {}, 200},
  };
  for (const auto& c : cases) {
    TapCalibration calibration(kFirst, kBeat);
    for (size_t i = 0; i < c.offsets.size(); ++i)
      if (!std::isnan(c.offsets[i])) calibration.Tap(kFirst + i * kBeat + c.offsets[i]);
    for (double t : c.extra) calibration.Tap(t);
    EXPECT_EQ(calibration.OffsetMs(), c.expected) << c.what;
  }
}

TEST(TapCalibration, FinishedHalfABeatAfterTheLastClick) {
  const TapCalibration calibration(kFirst, kBeat);
  const double lastClick = kFirst + 15 * kBeat;
  EXPECT_FALSE(calibration.Finished(lastClick));
  EXPECT_FALSE(calibration.Finished(lastClick + 0.29));
  EXPECT_TRUE(calibration.Finished(lastClick + 0.31));
}

TEST(AudioOffset, StoredValuesOutsideTheRangeAreClamped) {
  EXPECT_EQ(vok::songs::ClampAudioOffsetMs(35), 35);
  EXPECT_EQ(vok::songs::ClampAudioOffsetMs(-200), -200);
  EXPECT_EQ(vok::songs::ClampAudioOffsetMs(5000), 200);
  EXPECT_EQ(vok::songs::ClampAudioOffsetMs(-201), -200);
}

TEST(AudioOffset, SavedInTheRealPreferencesFileAndClampedOnTheWayInAndOut) {
  testsupport::TempDir dir{"offset"};
  testsupport::BoundPreferences prefs{dir / "prefs.sqlite3"};
  prefs.Reopen();
  EXPECT_EQ(vok::songs::StoredAudioOffsetMs(), 0) << "never calibrated";
  vok::songs::StoreAudioOffsetMs(-35);
  prefs.Reopen();
  EXPECT_EQ(vok::songs::StoredAudioOffsetMs(), -35);
  vok::songs::StoreAudioOffsetMs(900);
  EXPECT_EQ(vok::Storage::GetInt(vok::songs::kAudioOffsetKey), 200);
  // An edited save reads inside the range too.
  vok::Storage::SetInt(vok::songs::kAudioOffsetKey, -4000);
  EXPECT_EQ(vok::songs::StoredAudioOffsetMs(), -200);
  prefs.Close();
}

}  // namespace
