// Leaderboard: the desktop game services' leaderboard interface: the board's best ten levels with
// their scores and dates, the overall best and the place of the player's last run. It opens over
// the more screen through the process popup's SERVICES mode and closes back to it.
#pragma once

#include <array>
#include <string>

#include "core/application_popup.h"
#include "platform/local_game_services.h"

namespace vok::entities {
class Text;
}

namespace vok::application::popups {

// Contract:
// - Open(view) fills the rows from `view` (unused rows hidden) and shows the popup; an open popup
//   is refilled in place.
// - OnClose() hides it, as the close button and the back key do; nothing when it is not shown.
class Leaderboard : public Popup {
 public:
  struct Row {
    Node* node = nullptr;
    vok::entities::Text* place = nullptr;
    vok::entities::Text* level = nullptr;
    vok::entities::Text* score = nullptr;
    vok::entities::Text* date = nullptr;
  };
  struct Texts {
    vok::entities::Text* best = nullptr;
    vok::entities::Text* status = nullptr;  // the player's place, or why the board is empty
  };

  std::array<Row, platform::LeaderboardView::kTopCount> rows;
  Texts texts;
  Node* close = nullptr;

  virtual void Open(const platform::LeaderboardView& view);
  virtual void OnClose();

  // "25 Dec 2026" for a stamp on the game's wall clock.
  [[nodiscard]] static std::string DateText(long long stamp);
  // The line under the board: the last run's place, or why there is nothing to show.
  [[nodiscard]] static std::string StatusText(const platform::LeaderboardView& view);

 private:
  void Fill(const platform::LeaderboardView& view);
};

}  // namespace vok::application::popups
