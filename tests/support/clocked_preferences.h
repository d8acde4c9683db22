// A test on a real preferences file under a clock the test moves: Times::Now() reads `now`, and
// prefs.Reopen() is the next start of the game. For the cool-downs and day counters that live on
// stored stamps.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/times.h"
#include "tests/support/bound_preferences.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class ClockedPreferences : public ::testing::Test {
 protected:
  static constexpr int kNow = 1'700'000'000;

  explicit ClockedPreferences(const std::string& name) : dir(name), prefs(dir / "prefs.sqlite3") {}
  void SetUp() override {
    vok::Times::SetClock([this] { return now; });
    prefs.Reopen();
  }
  void TearDown() override {
    prefs.Close();
    vok::Times::SetClock({});
  }

  int now = kNow;
  TempDir dir;
  BoundPreferences prefs;
};

}  // namespace testsupport
