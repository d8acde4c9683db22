// A purchase in the store as a player makes it: `quiffle --headless --script` on a data folder
// that holds some gems, tapping through the menu, the balls tab, a tile, the unlock popup and
// the close; then what the saved preferences say.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/io/preferences.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kBuyBall2007 = R"(until MENU
tap menu.store
until STORE
tap store.tab.0
tap store.item.1.2007
tap unlock_index.close
wait 0.5
tap store.close
until MENU
)";

class StorePurchase : public ::testing::Test {
 protected:
  void Save(const std::string& key, int value) {
    auto prefs = engine::Preferences::Open(data / "prefs.sqlite3", nullptr);
    ASSERT_NE(prefs, nullptr);
    prefs->SetInt(key, value);
    prefs->Save();
  }
  [[nodiscard]] int Saved(const std::string& key) {
    auto prefs = engine::Preferences::Open(data / "prefs.sqlite3", nullptr);
    return prefs ? prefs->GetInt(key) : -1;
  }
  // The exit code of the game playing `script`.
  int Play(const std::string& script) {
    const std::string file = folder / "script.txt";
    std::ofstream(file) << script;
    const std::string command =
        std::string(QUIFFLE_BINARY_DIR) + "/quiffle --headless --network none --data-dir '" + data.path() +
        "' --script '" + file + "' >'" + (folder / "stdout.txt") + "' 2>'" + (folder / "stderr.txt") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  testsupport::TempDir folder{"store-script"};
  testsupport::TempDir data{"store-script-data"};
};

TEST_F(StorePurchase, FiveHundredGemsBuyBall2007WhichIsThenSelectedAndSaved) {
  Save("values.currency", 500);
  ASSERT_EQ(Play(kBuyBall2007), 0) << "a step failed: see " << (folder / "stdout.txt");
  EXPECT_EQ(Saved("values.currency"), 400);
  EXPECT_EQ(Saved("store.element.1.2007.state"), 2);
  EXPECT_EQ(Saved("store.element.1.2006.state"), 1) << "the previous ball is back to owned";
  EXPECT_EQ(Saved("update.store.1.1"), 1);
}

TEST_F(StorePurchase, WithNoGemsTheSameTapsLeaveTheBallLocked) {
  // No unlock popup opens, so its close is never there to tap: the script stops on that step.
  EXPECT_EQ(Play(kBuyBall2007), 3);
  EXPECT_EQ(Saved("values.currency"), 0);
  EXPECT_EQ(Saved("store.element.1.2007.state"), 0);
  EXPECT_EQ(Saved("update.store.1.1"), 1);
}

}  // namespace
