// A real preferences file bound to Storage, as the game binds it at start-up. Reopen() is the
// next start of the game: the file closed and opened again, so a test sees only what a Save()
// made durable.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "core/storage.h"
#include "engine/io/preferences.h"

namespace testsupport {

class BoundPreferences {
 public:
  explicit BoundPreferences(std::string file) : file_(std::move(file)) {}
  ~BoundPreferences() { Close(); }
  BoundPreferences(const BoundPreferences&) = delete;
  BoundPreferences& operator=(const BoundPreferences&) = delete;

  void Reopen() {
    Close();
    std::string error;
    prefs_ = engine::Preferences::Open(file_, &error);
    ASSERT_NE(prefs_, nullptr) << error;
    vok::Storage::Bind(prefs_.get());
  }
  void Close() {
    vok::Storage::Bind(nullptr);
    prefs_.reset();
  }

  [[nodiscard]] engine::Preferences* get() const { return prefs_.get(); }
  engine::Preferences* operator->() const { return prefs_.get(); }

 private:
  std::string file_;
  std::unique_ptr<engine::Preferences> prefs_;
};

}  // namespace testsupport
