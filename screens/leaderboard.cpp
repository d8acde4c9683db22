// Leaderboard: a plain popup over the more screen; the state stays MORE, so closing it needs no
// state change.
#include "screens/leaderboard.h"

#include <spdlog/spdlog.h>

#include <ctime>

#include "core/text_node.h"

namespace vok::application::popups {

std::string Leaderboard::DateText(long long stamp) {
  // Stamps are read on the local wall clock already: shown as they stand, not converted again.
  const std::time_t t = static_cast<std::time_t>(stamp);
  std::tm parts{};
  // A stamp that cannot be converted gives an empty date. gmtime_r fills the local parts and
  // applies no time zone.
  if (!gmtime_r(&t, &parts)) return "";
  char text[32];
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // tm_mon runs from 0 to 11 and tm_year counts from 1900, so stamp 0 reads "1 Jan 1970".
  std::snprintf(text, sizeof text, "%d %s %d", parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900);
  return text;
}

// The tests go from the broadest case to the narrowest: unreadable board, empty board, player
// without a place. Only after them are lastScore and place shown.
std::string Leaderboard::StatusText(const platform::LeaderboardView& view) {
  if (!view.available) return "The board cannot be read right now.";
  if (view.top.empty()) return "Complete a level to get on the board!";
  if (view.place <= 0) return "Complete a level to take your place!";
  return "Your last score " + std::to_string(view.lastScore) + " is #" + std::to_string(view.place);
}

void Leaderboard::Open(const platform::LeaderboardView& view) {
  Fill(view);
  spdlog::info("Leaderboard: {} levels on the board", view.top.size());
  Show();
}

void Leaderboard::OnClose() {
  if (!states.create) return;
  Hide();
}

void Leaderboard::Fill(const platform::LeaderboardView& view) {
  if (texts.best) {
    // Takes the first entry as the best, so view.top must arrive sorted with the highest score
    // first; an empty board shows 0.
    const long long best = view.top.empty() ? 0 : view.top.front().score;
    texts.best->SetText("BEST " + std::to_string(best));
  }
  if (texts.status) texts.status->SetText(StatusText(view));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    if (!row.node) continue;
    // Rows beyond the entries are hidden: with 3 entries, the rows from index 3 on disappear.
    // Entries beyond the rows are not shown.
    if (i >= view.top.size()) {
      row.node->Destroy(true);
      continue;
    }
    const auto& entry = view.top[i];
    row.node->Create(true);
    if (row.place) row.place->SetText(std::to_string(i + 1));
    // Levels are stored from 0, so level 0 reads "LEVEL 1".
    if (row.level) row.level->SetText("LEVEL " + std::to_string(entry.level + 1));
    if (row.score) row.score->SetText(std::to_string(entry.score));
    if (row.date) row.date->SetText(DateText(entry.at));
  }
}

}  // namespace vok::application::popups
