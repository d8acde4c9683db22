// GameSession: what the executable asks of a running game scene: its state for the exit line,
// the beats delivered so far and the runs finished (for --runs and the JSON lines).
#pragma once

#include <string>

namespace vok {

class GameSession {
 public:
  virtual ~GameSession() = default;
  [[nodiscard]] virtual std::string StateName() const = 0;  // "MENU", "GAME", ...
  [[nodiscard]] virtual long long DeliveredBeats() const = 0;
  [[nodiscard]] virtual int FinishedRuns() const = 0;
};

}  // namespace vok
