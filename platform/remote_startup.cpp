// RemoteStartup: the wait is measured on the wall clock because the fetch is real network
// time, whatever pace the frames run at.
#include "platform/remote_startup.h"

#include <spdlog/spdlog.h>

#include "platform/remote.h"

namespace vok::platform {

namespace {
constexpr double kLongestTimeout = 60;  // a start longer than this looks hung to a player
}

void RemoteStartup::Begin(double now, double timeoutSeconds, std::function<void()> steps) {
  if (!(timeoutSeconds >= 0 && timeoutSeconds <= kLongestTimeout)) {
    spdlog::warn("Remote: start-up time-out {} s is unusable; waiting {} s", timeoutSeconds, kDefaultTimeout);
    timeoutSeconds = kDefaultTimeout;
  }
  steps_ = std::move(steps);
  started_ = now;
  deadline_ = now + timeoutSeconds;
  Poll(now);
}

void RemoteStartup::Poll(double now) {
  if (!steps_) return;
  if (Remote::remoteLoaded()) {
    if (now > started_) spdlog::info("Remote: parameters ready after {:.2f} s of start-up", now - started_);
    return Run();
  }
  if (now < deadline_) return;
  spdlog::warn(
      "Remote: no parameters after {:.1f} s; starting on the kept or default ones (later values apply only "
      "to what is read later)",
      now - started_);
  Run();
}

void RemoteStartup::Run() {
  std::function<void()> steps = std::move(steps_);
  steps_ = nullptr;
  steps();
}

}  // namespace vok::platform
