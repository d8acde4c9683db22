// SocialManager: keeps the social SDK's app activation up to date. The desktop stand-in has no
// SDK: it initialises at once and counts the activations it reports.
#pragma once

namespace vok::platform {

class SocialManager {
 public:
  // One per process; it outlives scene restarts.
  static SocialManager& Instance();

  // At start-up: initialise when needed, then report an app activation.
  void StartInit(double secondsSinceLaunch);
  // Coming back from the background reports an activation; going there does nothing.
  void OnApplicationPause(bool paused);

  [[nodiscard]] bool initialised() const { return initialised_; }
  [[nodiscard]] int activations() const { return activations_; }

 private:
  void Activate();
  bool initialised_ = false;
  int activations_ = 0;
};

// The social SDK's login layer: nothing to do on this build.
struct Social {
  static void Connect() {}
  template <class F>
  static void LogIn(F&&) {}
};

}  // namespace vok::platform
