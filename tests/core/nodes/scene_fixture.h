// A real scene with a real tween manager, stepped frame by frame in the main loop's order.
#pragma once

#include <memory>
#include <string>

#include "engine/context.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"
#include "engine/tween/tween_manager.h"

namespace vok::testing {

class SceneFixture {
 public:
  SceneFixture() {
    context.tweens = &tweens;
    context.physics = &physics;
    context.scene = &scene;
    tweens.Attach(scene);
  }

  // Adds a root object carrying a T.
  template <class T>
  T& Add(std::string name = "Object") {
    auto object = std::make_unique<engine::GameObject>(std::move(name));
    T& component = object->AddComponent<T>();
    scene.Add(std::move(object));
    return component;
  }

  void Frame(float seconds = 1.0f / 60) {
    scene.RunStarts();
    scene.RunUpdate();
    tweens.Update(seconds, seconds);
    scene.RunLateUpdate();
    if (scene.frameTail) scene.frameTail();
    scene.EndFrame();
  }
  void Advance(float seconds, float step = 1.0f / 60) {
    for (float t = 0; t < seconds; t += step) Frame(step);
  }

  engine::PhysicsWorld physics;
  engine::TweenManager tweens;
  engine::Context context;
  engine::Scene scene{context};
};

}  // namespace vok::testing
