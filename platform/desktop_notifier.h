// DesktopNotifier: shows a notification through the desktop's notification service
// (org.freedesktop.Notifications on the D-Bus session bus). Every call to the bus runs on a worker
// thread of its own with a timeout, so a bus or a notifier that hangs never holds up a frame.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/notifier.h"

namespace vok::platform {

// Contract:
// - Notify() queues and returns at once; the worker sends the queued notifications in order.
// - No session bus (no address, nothing listening), no service owning the name, an error or no
//   answer within `timeout`: one log line for that notification, which is dropped; the next one
//   tries the bus afresh.
// - DropQueued() forgets what is queued and not yet sent (the game came back to the front).
// - The destructor stops the worker, waiting at most for the one call in flight (its timeout).
class DesktopNotifier final : public Notifier {
 public:
  struct Options {
    std::string appName = "Quiffle";
    std::string busAddress;  // empty: the session bus of DBUS_SESSION_BUS_ADDRESS
    std::chrono::milliseconds timeout{2000};
  };

  explicit DesktopNotifier(Options options);
  ~DesktopNotifier() override;
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  void Notify(std::string title, std::string body) override;
  void DropQueued() override;

  // Waits until nothing is queued or in flight; false when `limit` passed first (tests).
  bool WaitIdle(std::chrono::milliseconds limit);
  [[nodiscard]] int shown() const;   // notifications the service accepted
  [[nodiscard]] int failed() const;  // notifications dropped on an error

 private:
  struct Item {
    std::string title, body;
  };
  void Run();
  bool Send(const Item& item);

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Item> queue_;
  bool busy_ = false, stop_ = false;
  int shown_ = 0, failed_ = 0;
  std::thread worker_;  // last: starts after everything it reads exists
};

}  // namespace vok::platform
