// BuildGameScene: the fixed order of the start. Static services are bound first (the settings
// object's creation step already counts the session and starts the remote fetch), the settings
// object joins, every subsystem builds, and the controller joins last.
#include "scene/game_scene.h"

#include <spdlog/spdlog.h>

#include <filesystem>

#include "core/controller.h"
#include "core/math.h"
#include "core/storage.h"
#include "engine/canvas.h"
#include "engine/context.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "flow/game_flow.h"
#include "platform/ad.h"
#include "platform/desktop_notifier.h"
#include "platform/internet.h"
#include "platform/local_notification.h"
#include "platform/remote.h"
#include "platform/settings.h"
#include "platform/tracker.h"
#include "scene/game_session.h"
#include "scene/scene_builder.h"

namespace vok {

namespace {

void BindServices(engine::Context& context, const LaunchOptions& options) {
  Storage::Bind(context.preferences);
  if (options.seed) Math::Seed(*options.seed);
  platform::Internet::SetOverride(options.network);
  const engine::Time* time = context.time;
  platform::Tracker::Configure({
      .analyticsFile = options.dataDir.empty() ? std::string{} : options.dataDir + "/analytics.jsonl",
      .secondsSinceLaunch = [time] { return time ? time->realtimeSinceStartup : 0.0; },
      .advertisingId = platform::Ad::GetAdvertisingId(),
  });
  // Headless runs (tests, the bot) never reach the desktop's notifier.
  std::unique_ptr<platform::Notifier> notifier;
  if (!options.headless)
    notifier = std::make_unique<platform::DesktopNotifier>(platform::DesktopNotifier::Options{});
  platform::LocalNotification::Bind(
      options.dataDir.empty() ? std::string{} : options.dataDir + "/reminders.json", std::move(notifier));
}

// The settings object, loaded and pointed at its remote service before its creation step runs.
Settings& AddSettings(engine::Scene& scene, const LaunchOptions& options) {
  auto object = std::make_unique<engine::GameObject>("Settings");
  Settings& settings = object->AddComponent<Settings>();
  const std::string shipped =
      options.contentRoot.empty() ? std::string{} : options.contentRoot + "/Json/settings.json";
  settings.Load(shipped, options.settingsFile);
  // The command line wins over the build's own address.
  const std::string source = options.remote.empty() ? settings.remote.source : options.remote;
  // The last fetched document lives beside the preferences, as the phone service keeps it.
  platform::Remote::Configure(scene.context().web, source,
                              options.dataDir.empty() ? std::string{} : options.dataDir + "/remote.json");
  scene.Add(std::move(object));
  return settings;
}

engine::GameObject& AddCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
  auto object = std::make_unique<engine::GameObject>(std::move(name));
  object->AddRect();
  object->AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return scene.Add(std::move(object));
}

}  // namespace

std::unique_ptr<GameSession> BuildGameScene(engine::Scene& scene, const LaunchOptions& options) {
  BindServices(scene.context(), options);
  Settings& settings = AddSettings(scene, options);

  // Made now (it becomes the instance every creation step finds), joins the scene last.
  auto controllerObject = std::make_unique<engine::GameObject>("Controller");
  auto& controller = controllerObject->AddComponent<application::Controller>();
  controller.autocreate = true;
  controller.flow = std::make_unique<application::GameFlow>(controller);
  settings.controller = &controller;

  scene::SceneBuilder builder{scene, options, controller, {}, {}};
  builder.canvases.screens = &AddCanvas(scene, "Canvas.Screens", 0);
  builder.canvases.popups = &AddCanvas(scene, "Canvas.Popups", 10);

  scene::BuildCore(builder);
  scene::BuildSongs(builder);
  scene::BuildTrack(builder);
  scene::BuildBall(builder);
  scene::BuildStore(builder);
  scene::BuildScreens(builder);
  scene::BuildAds(builder);
  scene::BuildMissions(builder);

  controller.CheckReferences();
  scene.Add(std::move(controllerObject));
  scene.frameTail = [&controller] { controller.UpdateStates(); };
  spdlog::info("Game scene built: {} root objects", scene.roots().size());
  return std::make_unique<scene::SceneSession>(std::move(builder.session));
}

}  // namespace vok
