// LocalNotification: the reminders scheduled while the app is in the background and cancelled
// when it returns. The desktop stand-in keeps the schedule and logs it; a phone build hands the
// same four entries to the platform's scheduler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vok::platform {

class LocalNotification {
 public:
  struct Scheduled {
    std::string id;  // "life_full", "day3_text", "day7_text", "next_day_text"
    std::string title;
    std::string text;
    int delaySeconds = 0;
  };

  // The texts name the product; set once before the first pause.
  static void SetProductName(std::string_view name);
  // Paused: schedules the four reminders afresh. Resumed: cancels every scheduled one.
  static void Connect(bool paused);
  [[nodiscard]] static const std::vector<Scheduled>& scheduled() { return scheduled_; }

 private:
  static inline std::string product_ = "Quiffle";
  static inline std::vector<Scheduled> scheduled_;
};

}  // namespace vok::platform
