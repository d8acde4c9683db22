// RemoteStartup: holds back the start-up steps that read start-up-only parameters (the song and
// store catalogues, the ad vendor, the first banner, the level map) until the one remote fetch
// has completed or a time-out has passed. Polled once a frame, so it never blocks one.
#pragma once

#include <functional>

namespace vok::platform {

class RemoteStartup {
 public:
  static constexpr double kDefaultTimeout = 3;

  // `now` is the wall clock in seconds. `steps` run exactly once: here when the fetch has
  // completed already, else from the Poll that sees it complete or the time-out pass. A
  // time-out that is no number of seconds from 0 to 60 is logged and replaced by the default.
  void Begin(double now, double timeoutSeconds, std::function<void()> steps);
  void Poll(double now);
  [[nodiscard]] bool waiting() const { return static_cast<bool>(steps_); }

 private:
  void Run();

  std::function<void()> steps_;
  double started_ = 0;
  double deadline_ = 0;
};

}  // namespace vok::platform
