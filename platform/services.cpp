// Services: the sign-in rules in one place, so that a refused player is asked once a run and a
// signed-in one is never asked at all.
#include "platform/services.h"

#include <spdlog/spdlog.h>

#include "core/debug.h"
#include "platform/settings.h"

namespace vok::platform {

// Puts one sign-in gate in front of the platform's game services. The show, update and clear calls
// go through Connect, which answers at once for a signed-in player, else asks the bound client and
// records the attempt in connections_; the real work then runs inside the answer's callback. Bind
// must come before a call that is to reach a client, and Bind and Unbind both drop the old client
// and forget the attempt.
void Services::Bind(std::unique_ptr<GameServicesClient> client) {
  client_ = std::move(client);
  connections_ = false;
}

void Services::Unbind() {
  client_.reset();
  connections_ = false;
}

bool Services::State() {
  return client_ && client_->SignedIn();
}

void Services::Connect(bool automatic, Result action) {
  if (State()) {
    if (action) action(true);
    return;
  }
  // Tested after State(), so an earlier refusal does not block a player who has signed in since; a
  // non-automatic call passes this test and asks again.
  if (automatic && connections_) {
    if (action) action(false);
    return;
  }
  // Set before the client test, so an attempt made with no client bound counts too.
  connections_ = true;
  if (!client_) {
    spdlog::info("Services: no game services on this build; sign-in answers false");
    if (action) action(false);
    return;
  }
  client_->SignIn([action = std::move(action)](bool ok) mutable {
    if (!ok) spdlog::info("Services: the sign-in was refused");
    if (action) action(ok);
  });
}

void Services::ShowLeaderboards(Result action) {
  Connect(false, [action = std::move(action)](bool ok) mutable {
    if (!ok || !client_) return;
    client_->ShowLeaderboards();
    if (action) action(true);
  });
}

void Services::ShowLeaderboard(int) {
  Connect(false, {});
}

void Services::UpdateLeaderboard(int index, long long value, int level, Result action) {
  Connect(true, [index, value, level, action = std::move(action)](bool ok) mutable {
    // client_ is tested again because Unbind may have run before a late answer arrives.
    if (!ok || !client_) {
      if (action) action(false);
      return;
    }
    const std::string id = Settings::GetServicesLeaderboardID(index);
    client_->ReportScore(id, value, level, [id, action = std::move(action)](bool reported) mutable {
      spdlog::info("Update Leadboard {} {}", Debug::Mask(id), reported);
      if (action) action(reported);
    });
  });
}

void Services::ShowAchievements() {
  Connect(false, [](bool ok) {
    if (ok && client_) client_->ShowAchievements();
  });
}

void Services::UpdateAchievement(const std::string& id, double value, Result action) {
  Connect(true, [id, value, action = std::move(action)](bool ok) mutable {
    if (!ok || !client_) {
      if (action) action(false);
      return;
    }
    client_->ReportAchievement(id, value, std::move(action));
  });
}

void Services::ClearLeaderboards() {
  Connect(false, {});
}

void Services::ClearAchievements() {
  Connect(false, {});
}

}  // namespace vok::platform
