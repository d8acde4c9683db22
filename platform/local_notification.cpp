// LocalNotification: the four reminders in the order the scheduler receives them.
#include "platform/local_notification.h"

#include <spdlog/spdlog.h>

namespace vok::platform {

void LocalNotification::SetProductName(std::string_view name) {
  product_ = std::string(name);
}

void LocalNotification::Connect(bool paused) {
  scheduled_.clear();
  if (!paused) {
    spdlog::info("Notifications: the app is back; every reminder is cancelled");
    return;
  }
  const std::string title = product_ + " !Go !Go !!!";
  const std::string comeBack = "Come back to " + product_ + " and enjoy the fun time!";
  scheduled_ = {
      {"life_full", title, "You got gift now! Come back! " + product_ + " super fun!", 4500},
      {"day3_text", title, comeBack, 259200},
      {"day7_text", title, comeBack, 604800},
      {"next_day_text", title, comeBack, 86400},
  };
  spdlog::info("Notifications: {} reminders scheduled while the app is away", scheduled_.size());
}

}  // namespace vok::platform
