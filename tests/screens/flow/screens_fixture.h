// A real scene for the screens: tweens, physics and in-memory preferences bound to Storage, and
// a controller that records the state changes, pauses and resumes it is asked for.
#pragma once

#include <memory>
#include <string>

#include "core/controller.h"
#include "core/storage.h"
#include "engine/io/preferences.h"
#include "screens/ui_widgets.h"
#include "tests/core/nodes/scene_fixture.h"
#include "tests/screens/recording_controller.h"

namespace vok::testing {

class FlowController : public RecordingController {
 public:
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }

  int pauses = 0, resumes = 0;
};

class ScreensFixture : public SceneFixture {
 public:
  ScreensFixture() {
    Storage::Bind(preferences.get());
    controller = &Add<FlowController>("Controller");
    canvas = &scene.Add(std::make_unique<engine::GameObject>("Canvas"));
    canvas->AddRect();
  }
  ~ScreensFixture() {
    Storage::Bind(nullptr);
    application::Controller::Instance = nullptr;
  }

  // A screen (or any node) on the canvas, its creation step run.
  template <class T>
  T& AddPanel(const std::string& name) {
    return application::screens::AddNode<T>(*canvas, name, {}, false);
  }

  std::unique_ptr<engine::Preferences> preferences = engine::Preferences::OpenInMemory();
  FlowController* controller = nullptr;
  engine::GameObject* canvas = nullptr;
};

}  // namespace vok::testing
