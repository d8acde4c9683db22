// StoreFixture: a real SQLite preferences file bound to Storage and a ControllerStore loaded from
// the small catalogue in fixtures/, so tests can restart the game on the same saved progress.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/resources.h"
#include "store/controller_store.h"
#include "tests/support/bound_preferences.h"
#include "tests/support/temp_dir.h"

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
    prefs_.Close();
  }

  // A new start of the game: the preferences file reopened, the catalogue read again.
  void Restart(const std::string& content = QUIFFLE_TEST_FIXTURES) {
    store_.reset();
    prefs_.Reopen();
    store_ = std::make_unique<application::entities::ControllerStore>();
    store_->LoadData(engine::Resources(content), "");
  }

  [[nodiscard]] Item& ItemOf(Type type, int index) {
    Item* item = store_->GetItemByIndex(type, index);
    EXPECT_NE(item, nullptr) << "no item " << index;
    static Item none;
    return item ? *item : none;
  }

  testsupport::TempDir data_;
  testsupport::BoundPreferences prefs_{data_ / "prefs.sqlite3"};
  std::unique_ptr<application::entities::ControllerStore> store_;
};

}  // namespace vok::testing
