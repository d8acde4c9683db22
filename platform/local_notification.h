// LocalNotification: the reminders scheduled while the app is in the background and cancelled
// when it returns. On the desktop the schedule is kept in the data folder with each reminder's due
// time, and one that falls due while the game is still in the background is shown through the
// bound notifier (the desktop's notification service); a phone build hands the same four entries
// to the platform's scheduler.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifier.h"

namespace vok::platform {

// Contract:
// - Connect(true) (the app went to the background) schedules the four reminders afresh, each due
//   its delay after now; Connect(false) (back in front) cancels every one, including any handed to
//   the notifier and not yet shown. Both rewrite the kept file.
// - Update() (each frame) shows, once each and in due order, the reminders whose time has come
//   while the app is in the background, and drops them from the schedule.
// - Bind() reads the kept file: a schedule left by a run that ended in the background is
//   cancelled, since the game is in front again. A damaged file is logged and replaced.
class LocalNotification {
 public:
  struct Scheduled {
    std::string id;  // "life_full", "day3_text", "day7_text", "next_day_text"
    std::string title;
    std::string text;
    int delaySeconds = 0;
    long long due = 0;  // stamp (whole seconds) at which it is shown
  };

  // `file` keeps the schedule (empty: kept in memory only); `notifier` shows what falls due
  // (none: logged only). Bind({}, nullptr) unbinds.
  static void Bind(std::string file, std::unique_ptr<Notifier> notifier);
  // The texts name the product; set once before the first pause.
  static void SetProductName(std::string_view name);
  static void Connect(bool paused);
  static void Update();
  [[nodiscard]] static const std::vector<Scheduled>& scheduled() { return scheduled_; }

 private:
  static void Keep();
  static void ShowDue(int now);

  static inline std::string product_ = "Quiffle";
  static inline std::vector<Scheduled> scheduled_;
  static inline std::string file_;
  static inline std::unique_ptr<Notifier> notifier_;
  static inline bool background_ = false;
  static inline int checkedAt_ = 0;  // the stamp last looked at: one look a second is enough
};

}  // namespace vok::platform
