// DesktopNotifier: a private bus connection made and closed for each notification, on the worker.
// Reminders are a handful a day, and a connection kept open would have to survive the bus going
// away in between. sd-bus (LGPL, linked dynamically) speaks the protocol.
#include "platform/desktop_notifier.h"

#include <spdlog/spdlog.h>
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vok::platform {

namespace {

struct BusCloser {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
  void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Bus = std::unique_ptr<sd_bus, BusCloser>;
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// An sd_bus_error freed when it goes.
struct Error {
  sd_bus_error e = SD_BUS_ERROR_NULL;
  ~Error() { sd_bus_error_free(&e); }
  [[nodiscard]] std::string Text(int rc) const {
    if (sd_bus_error_is_set(&e)) return e.message ? e.message : e.name;
    return std::strerror(-rc);
  }
};

// A client connection to the bus at `address`; every call on it, the bus' Hello included, waits
// at most `timeoutUs`.
int Connect(const std::string& address, std::uint64_t timeoutUs, Bus& out) {
  sd_bus* raw = nullptr;
  int rc = sd_bus_new(&raw);
  if (rc < 0) return rc;
  Bus bus(raw);
  if ((rc = sd_bus_set_address(bus.get(), address.c_str())) < 0) return rc;
  if ((rc = sd_bus_set_bus_client(bus.get(), 1)) < 0) return rc;
  if ((rc = sd_bus_set_method_call_timeout(bus.get(), timeoutUs)) < 0) return rc;
  if ((rc = sd_bus_start(bus.get())) < 0) return rc;
  out = std::move(bus);
  return 0;
}

}  // namespace

DesktopNotifier::DesktopNotifier(Options options) : options_(std::move(options)) {
  worker_ = std::thread([this] { Run(); });
}

DesktopNotifier::~DesktopNotifier() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void DesktopNotifier::Notify(std::string title, std::string body) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back({std::move(title), std::move(body)});
  }
  wake_.notify_one();
}

void DesktopNotifier::DropQueued() {
  const std::lock_guard lock(mutex_);
  queue_.clear();
  if (!busy_) idle_.notify_all();
}

bool DesktopNotifier::WaitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return queue_.empty() && !busy_; });
}

int DesktopNotifier::shown() const {
  const std::lock_guard lock(mutex_);
  return shown_;
}

int DesktopNotifier::failed() const {
  const std::lock_guard lock(mutex_);
  return failed_;
}

void DesktopNotifier::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    const Item item = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    const bool ok = Send(item);
    lock.lock();
    busy_ = false;
    (ok ? shown_ : failed_)++;
    if (queue_.empty()) idle_.notify_all();
  }
}

bool DesktopNotifier::Send(const Item& item) {
  std::string address = options_.busAddress;
  if (address.empty()) {
    const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    address = env ? env : "";
  }
  if (address.empty()) {
    spdlog::info("Notifications: no session bus on this desktop; the reminder \"{}\" is not shown",
                 item.body);
    return false;
  }
  const auto timeoutUs = static_cast<std::uint64_t>(options_.timeout.count()) * 1000;
  Bus bus;
  int rc = Connect(address, timeoutUs, bus);
  if (rc < 0) {
    spdlog::warn("Notifications: the session bus cannot be reached ({}); the reminder is not shown",
                 std::strerror(-rc));
    return false;
  }
  sd_bus_message* raw = nullptr;
  rc = sd_bus_message_new_method_call(bus.get(), &raw, "org.freedesktop.Notifications",
                                      "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                      "Notify");
  Message call(raw);
  // app name, replaces id, icon, summary, body, actions, hints, expire (-1: the service's own)
  if (rc >= 0)
    rc = sd_bus_message_append(call.get(), "susssasa{sv}i", options_.appName.c_str(), 0u, "",
                               item.title.c_str(), item.body.c_str(), 0, 0, -1);
  if (rc < 0) {
    spdlog::error("Notifications: a notification could not be built ({}); it is not shown",
                  std::strerror(-rc));
    return false;
  }
  Error error;
  sd_bus_message* reply = nullptr;
  rc = sd_bus_call(bus.get(), call.get(), timeoutUs, &error.e, &reply);
  Message answer(reply);
  if (rc < 0) {
    // A Hello that failed shows here too: sd_bus_start does not wait for it.
    spdlog::warn("Notifications: the desktop's notification service did not take the reminder ({})",
                 error.Text(rc));
    return false;
  }
  spdlog::info("Notifications: shown \"{}\"", item.body);
  return true;
}

}  // namespace vok::platform
