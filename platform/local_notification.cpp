// LocalNotification: the four reminders in the order the scheduler receives them; on the desktop
// the game itself plays the scheduler while it sits in the background.
#include "platform/local_notification.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/times.h"

namespace vok::platform {

// Keeps one process-wide schedule that Connect fills or clears, Update drains as time passes, and
// Keep mirrors to disk after each change. Bind comes first, because it sets the file and notifier
// the others use and resets the remaining state. Pausing stamps each reminder with a due time;
// from then on Update passes the current second to ShowDue, which removes what is due and
// notifies. Coming back to the front empties the schedule and the notifier's queue.
void LocalNotification::Bind(std::string file, std::unique_ptr<Notifier> notifier) {
  notifier_ = std::move(notifier);
  file_ = std::move(file);
  scheduled_.clear();
  background_ = false;
  checkedAt_ = 0;
  if (file_.empty() || !std::filesystem::exists(file_)) return;
  std::ifstream in(file_, std::ios::binary);
  // The false argument turns parse exceptions off, so damaged text yields a discarded value, which
  // the next test catches.
  const nlohmann::json kept = nlohmann::json::parse(in, nullptr, false);
  // The order matters: contains guards the lookups after it, since operator[] on a const object
  // requires the key to exist.
  if (kept.is_discarded() || !kept.is_object() || !kept.contains("reminders") ||
      !kept["reminders"].is_array()) {
    spdlog::warn("Notifications: {} is not a reminder schedule; it is replaced by an empty one", file_);
  } else if (!kept["reminders"].empty()) {
    spdlog::info("Notifications: the game is back; the {} reminders kept from the last run are cancelled",
                 kept["reminders"].size());
  } else {
    // A valid, empty schedule needs no rewrite. The other two branches fall through to Keep, which
    // writes the list cleared above.
    return;
  }
  Keep();
}

void LocalNotification::SetProductName(std::string_view name) {
  product_ = std::string(name);
}

void LocalNotification::Connect(bool paused) {
  scheduled_.clear();
  background_ = paused;
  // Zero makes the next Update look at the schedule even if it runs in the second that was checked
  // last.
  checkedAt_ = 0;
  if (!paused) {
    if (notifier_) notifier_->DropQueued();
    spdlog::info("Notifications: the app is back; every reminder is cancelled");
    Keep();
    return;
  }
  const std::string title = product_ + " !Go !Go !!!";
  const std::string comeBack = "Come back to " + product_ + " and enjoy the fun time!";
  // Delays are in seconds: 4500 is 75 minutes, 86400 one day, 259200 three days and 604800 seven.
  // The list is not in due order, as next_day_text comes last, so ShowDue has to sort.
  scheduled_ = {
      {"life_full", title, "You got gift now! Come back! " + product_ + " super fun!", 4500},
      {"day3_text", title, comeBack, 259200},
      {"day7_text", title, comeBack, 604800},
      {"next_day_text", title, comeBack, 86400},
  };
  // One clock reading serves all four, so their spacing is exact: at stamp 1000, life_full is due
  // at 5500 and next_day_text at 87400.
  const long long now = Times::Now();
  for (Scheduled& s : scheduled_) s.due = now + s.delaySeconds;
  spdlog::info("Notifications: {} reminders scheduled while the app is away", scheduled_.size());
  Keep();
}

void LocalNotification::Update() {
  if (!background_ || scheduled_.empty()) return;
  const int now = Times::Now();
  if (now == checkedAt_) return;
  checkedAt_ = now;
  ShowDue(now);
}

void LocalNotification::ShowDue(int now) {
  // Due entries are copied out first because the erase below destroys the originals. After a long
  // gap between updates several can be due together.
  std::vector<Scheduled> due;
  for (const Scheduled& s : scheduled_)
    if (s.due <= now) due.push_back(s);
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(),
                   [](const Scheduled& a, const Scheduled& b) { return a.due < b.due; });
  // This test must match the one in the loop above; if they differed, a reminder could be lost or
  // shown twice.
  std::erase_if(scheduled_, [now](const Scheduled& s) { return s.due <= now; });
  for (const Scheduled& s : due) {
    if (notifier_)
      notifier_->Notify(s.title, s.text);
    else
      spdlog::info("Notifications: reminder {} is due; no notifier to show it", s.id);
  }
  Keep();
}

// Written beside and renamed over, so that a crash mid-write leaves the older schedule whole.
void LocalNotification::Keep() {
  if (file_.empty()) return;
  nlohmann::json reminders = nlohmann::json::array();
  for (const Scheduled& s : scheduled_)
    reminders.push_back({{"id", s.id}, {"title", s.title}, {"text", s.text}, {"due", s.due}});
  const nlohmann::json document = {{"reminders", reminders}};
  const std::string temporary = file_ + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << document.dump(1);
    if (!out.flush()) {
      spdlog::warn("Notifications: cannot write {}; the reminders are kept in memory only", temporary);
      return;
    }
  }
  // The stream's block has ended by now, so the temporary file is closed before it is renamed. A
  // failed write returned earlier and left the old file in place.
  std::error_code ec;
  std::filesystem::rename(temporary, file_, ec);
  if (ec) spdlog::warn("Notifications: cannot keep the reminders in {} ({})", file_, ec.message());
}

}  // namespace vok::platform
