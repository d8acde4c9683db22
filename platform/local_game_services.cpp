// LocalGameServices: sign-in answers at once (there is no account to reach), and a board that
// cannot be used leaves the player signed in with an empty, unavailable leaderboard.
#include "platform/local_game_services.h"

#include <spdlog/spdlog.h>

#include "core/times.h"

namespace vok::platform {

// Answers every request at once from one score file: a Result callback, when given, runs before
// the method returns. Sign-in depends on refuseSignIn alone, and the report methods do not consult
// it. The file is opened only when a path is set, and View gathers its state into a snapshot that
// ShowLeaderboards hands to the game's screen.
LocalGameServices::LocalGameServices(Options options) : options_(std::move(options)) {
  signedIn_ = !options_.refuseSignIn;
  if (options_.refuseSignIn) spdlog::info("Services: sign-in is refused on this run (--services none)");
  if (!options_.file.empty()) file_.Open(options_.file);
}

void LocalGameServices::SignIn(Result done) {
  signedIn_ = !options_.refuseSignIn;
  if (done) done(signedIn_);
}

LeaderboardView LocalGameServices::View() const {
  LeaderboardView view;
  view.available = file_.available();
  view.top = file_.Top(options_.board, LeaderboardView::kTopCount);
  // Without a last score for this board the branch is skipped, so place and lastScore keep their
  // zero defaults.
  if (const auto last = file_.Last(options_.board)) {
    view.lastScore = last->score;
    view.place = file_.PlaceOf(options_.board, last->score);
  }
  return view;
}

void LocalGameServices::ShowLeaderboards() {
  if (options_.showLeaderboards)
    options_.showLeaderboards(View());
  else
    spdlog::info("Services: no leaderboard screen in this scene");
}

void LocalGameServices::ShowAchievements() {
  const auto list = file_.Achievements();
  spdlog::info("Achievements: {} stored", list.size());
  for (const auto& a : list) spdlog::info("Achievement {}: {}", a.id, a.progress);
}

void LocalGameServices::ReportScore(const std::string& board, long long value, int level, Result done) {
  // Report takes level before value, the reverse of this method's parameters. Both are integers,
  // so a swap would still compile.
  const bool kept = file_.Report(board, level, value, Times::Now());
  if (done) done(kept);
}

void LocalGameServices::ReportAchievement(const std::string& id, double progress, Result done) {
  const bool kept = file_.SetAchievement(id, progress, Times::Now());
  if (done) done(kept);
}

}  // namespace vok::platform
