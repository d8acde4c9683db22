// TrackAttribution: milestone events for the attribution service. The desktop stand-in logs
// each event (developer key masked) and keeps the list of what it sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/tracker.h"

namespace vok::platform {

class TrackAttribution {
 public:
  struct SentEvent {
    std::string name;
    EventParameters values;
  };

  // Starts the service with the build's app id and developer key; debug mode follows the logs.
  static void Connect();
  static void FireEvent(std::string_view key, std::string_view value);
  static void FireEvent(std::string_view key);
  // At start, after the session was counted: stamps "session.time" on the first start and,
  // within seven days of it, fires "7day_session9" at session 8 or "7day_session8" at 7.
  static void CheckMilestones();

  [[nodiscard]] static const std::vector<SentEvent>& sent() { return sent_; }
  [[nodiscard]] static bool connected() { return connected_; }

 private:
  static void Send(std::string_view name, EventParameters values);
  static inline std::vector<SentEvent> sent_;
  static inline bool connected_ = false;
};

}  // namespace vok::platform
