// SceneSession: answers through the controller's instance, so it stays safe to ask after the
// scene has gone.
#include "scene/game_session.h"

#include "core/controller.h"
#include "core/storage.h"
#include "platform/local_notification.h"
#include "platform/remote.h"
#include "platform/services.h"
#include "platform/tracker.h"

namespace vok::scene {

SceneSession::~SceneSession() {
  // Preferences written without their own save ("guide.*", "tab.index") survive a clean exit.
  Storage::Save();
  platform::Remote::Configure(nullptr, "");
  platform::Tracker::Configure({});
  platform::Services::Unbind();
  platform::LocalNotification::Bind({}, nullptr);
  Storage::Bind(nullptr);
}

std::string SceneSession::StateName() const {
  return CurrentStateName();
}

long long SceneSession::DeliveredBeats() const {
  return providers_.deliveredBeats ? providers_.deliveredBeats() : 0;
}

int SceneSession::FinishedRuns() const {
  return providers_.finishedRuns ? providers_.finishedRuns() : 0;
}

}  // namespace vok::scene
