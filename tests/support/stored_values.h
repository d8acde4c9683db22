// Saved values a fresh data folder holds before the game's first start there, as earlier
// sessions of a player would have left them (a level reached, a mission under way).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/preferences.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

using StoredValues = std::vector<std::pair<std::string, int>>;

// Writes `values` into `dir`/data, where RunQuiffle keeps the game's data; nothing for none.
inline ::testing::AssertionResult StoreBeforeFirstStart(const TempDir& dir, const StoredValues& values) {
  if (values.empty()) return ::testing::AssertionSuccess();
  std::filesystem::create_directories(dir / "data");
  std::string error;
  auto prefs = engine::Preferences::Open(dir / "data/prefs.sqlite3", &error);
  if (!prefs) return ::testing::AssertionFailure() << "preferences not opened: " << error;
  for (const auto& [key, value] : values) prefs->SetInt(key, value);
  if (!prefs->Save()) return ::testing::AssertionFailure() << "preferences not saved";
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
