// StoreFixture: a real SQLite preferences file bound to Storage and a ControllerStore loaded from
// the small catalogue in fixtures/, so tests can restart the game on the same saved progress.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/storage.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "store/controller_store.h"
#include "tests/engine/io/temp_dir.h"

namespace vok::testing {

class StoreFixture : public ::testing::Test {
 protected:
  using Item = application::Item;
  using Type = Item::Type;
  using Category = Item::Category;
  using State = Item::State;

  void SetUp() override { Restart(); }
  void TearDown() override {
    store_.reset();
    Storage::Bind(nullptr);
  }

  // A new start of the game: the preferences file reopened, the catalogue read again.
  void Restart(const std::string& content = QUIFFLE_TEST_FIXTURES) {
    store_.reset();
    Storage::Bind(nullptr);
    prefs_.reset();
    std::string error;
    prefs_ = engine::Preferences::Open(data_ / "prefs.sqlite3", &error);
    ASSERT_TRUE(prefs_) << error;
    Storage::Bind(prefs_.get());
    store_ = std::make_unique<application::entities::ControllerStore>();
    store_->LoadData(engine::Resources(content), "");
  }

  [[nodiscard]] Item& ItemOf(Type type, int index) {
    Item* item = store_->GetItemByIndex(type, index);
    EXPECT_NE(item, nullptr) << "no item " << index;
    static Item none;
    return item ? *item : none;
  }

  engine::testing::TempDir data_;
  std::unique_ptr<engine::Preferences> prefs_;
  std::unique_ptr<application::entities::ControllerStore> store_;
};

}  // namespace vok::testing
