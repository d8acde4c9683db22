// SceneBuilder: what every subsystem's builder shares while the game scene is put together:
// the engine scene, the launch options, the controller whose references they fill, the
// interface canvases and the session's plug-in points.
//
// How a subsystem adds itself: it owns one file scene/build_<subsystem>.cpp defining its
// Build<Subsystem>(SceneBuilder&) declared below. There it creates its objects with Add<T>() or
// AddUi<T>(), sets their scene values, and stores them in `controller` (the references the
// state machine fans out to). BuildGameScene calls the builders in the order listed below,
// after the settings object exists and before the controller joins the scene, so every
// reference is set when the controller's start-up runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/controller.h"
#include "core/launch_options.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
}

namespace vok::scene {

// The interface roots. Screens draw above the world, popups above the screens.
struct Canvases {
  engine::GameObject* screens = nullptr;
  engine::GameObject* popups = nullptr;
};

// Where the subsystems report what the executable's session asks for; unset answers 0.
struct SessionProviders {
  std::function<long long()> deliveredBeats;
  std::function<int()> finishedRuns;
};

struct SceneBuilder {
  engine::Scene& scene;
  const LaunchOptions& options;
  application::Controller& controller;
  Canvases canvases;
  SessionProviders session;

  // A new root object carrying a T, added to the scene (so T's creation step runs now).
  template <class T, class... Args>
  T& Add(std::string name, Args&&... args) {
    auto object = std::make_unique<engine::GameObject>(std::move(name));
    T& component = object->AddComponent<T>(std::forward<Args>(args)...);
    scene.Add(std::move(object));
    return component;
  }
  // A new interface object carrying a T under `parent` (a canvas or another interface object).
  template <class T, class... Args>
  T& AddUi(engine::GameObject& parent, std::string name, Args&&... args) {
    auto object = std::make_unique<engine::GameObject>(std::move(name));
    object->AddRect();
    T& component = object->AddComponent<T>(std::forward<Args>(args)...);
    parent.AddChild(std::move(object));
    return component;
  }
  // A new child object carrying a T under `parent`, in the world.
  template <class T, class... Args>
  T& AddChild(engine::GameObject& parent, std::string name, Args&&... args) {
    auto object = std::make_unique<engine::GameObject>(std::move(name));
    T& component = object->AddComponent<T>(std::forward<Args>(args)...);
    parent.AddChild(std::move(object));
    return component;
  }
};

// A sound source on `object` playing `file` (a path under the content root). A file that cannot
// be read gives none, with a log line saying what stays silent (`silence`).
engine::AudioSource* AddSound(SceneBuilder& builder, engine::GameObject& object, std::string_view file,
                              std::string_view silence);

// The subsystem builders, in the order BuildGameScene calls them. Each file is its subsystem's.
void BuildCore(SceneBuilder& builder);      // environment (fan-out, overlays), counter and displays
void BuildSongs(SceneBuilder& builder);     // song controller, song label
void BuildTrack(SceneBuilder& builder);     // generator, elements, environment colours
void BuildBall(SceneBuilder& builder);      // ball, camera, steering, bot
void BuildStore(SceneBuilder& builder);     // store catalogue
void BuildScreens(SceneBuilder& builder);   // menu, prepare, game screens, the other screens and popups
void BuildAds(SceneBuilder& builder);       // ads, revive
void BuildMissions(SceneBuilder& builder);  // missions, the prepare screen's mission card, in-game banners

}  // namespace vok::scene
