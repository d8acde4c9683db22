// SocialManager stand-in: the log lines say what the SDK would have done.
#include "platform/social_manager.h"

#include "core/debug.h"

namespace vok::platform {

// Counts and logs app activations on one process-wide manager: StartInit at launch and each return
// from the background both end in Activate, so a start followed by one resume gives 2.
SocialManager& SocialManager::Instance() {
  static SocialManager manager;
  return manager;
}

void SocialManager::StartInit(double secondsSinceLaunch) {
  Debug::Log("Social: start {:.2f} s after launch, initialised: {}", secondsSinceLaunch, initialised_);
  if (!initialised_) {
    initialised_ = true;
    Debug::Log("Social: initialised, logged in: false, no access token");
  }
  Activate();
}

void SocialManager::OnApplicationPause(bool paused) {
  if (paused) return;
  // A resume may come before StartInit, so it marks the manager as initialised too.
  if (!initialised_) initialised_ = true;
  Activate();
}

void SocialManager::Activate() {
  ++activations_;
  Debug::Log("Social: app activation reported");
}

}  // namespace vok::platform
