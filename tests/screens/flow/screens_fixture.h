// A real scene for the screens: tweens, physics and in-memory preferences bound to Storage, and
// a controller that records the state changes it is asked for instead of fanning them out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/storage.h"
#include "engine/io/preferences.h"
#include "screens/ui_widgets.h"
#include "tests/core/nodes/scene_fixture.h"

namespace vok::testing {

using State = application::Controller::State;

class RecordingController : public application::Controller {
 public:
  struct Change {
    State state;
    bool screenShown;  // whether the watched screen was still shown when the change came
  };
  void ChangeState(State newState, int) override {
    changes.push_back({newState, watched && watched->states.create});
  }
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }

  std::vector<Change> changes;
  const Node* watched = nullptr;
  int pauses = 0, resumes = 0;
};

class ScreensFixture : public SceneFixture {
 public:
  ScreensFixture() {
    Storage::Bind(preferences.get());
    controller = &Add<RecordingController>("Controller");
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
  RecordingController* controller = nullptr;
  engine::GameObject* canvas = nullptr;
};

}  // namespace vok::testing
