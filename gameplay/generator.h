// Generator: builds the track ahead of the ball. Each frame of the menu, prepare and game states
// its builders (the plate, then the floor) build everything that lies within `distance`.
#pragma once

#include <vector>

#include "core/entity.h"
#include "core/state_hooks.h"

namespace vok::application::generators {
class Components;
class Plate;
class GeneratorFloor;
}  // namespace vok::application::generators

namespace vok::application::entities {

// Contract:
// - Builders are the Components on the generator's child objects, in child order; the list is
//   read once, on the first build.
// - UpdateComponents() repeats passes (Create() then State() on each builder) until a pass in
//   which every State() is false: everything in reach is built in the same frame.
// - OnGame() after FINISH or REVIVE resets the builders; Reset() resets every builder.
class Generator : public Entity, public StateHooks {
 public:
  // `components` in the level design; named apart from the node's engine components.
  struct Parts {
    generators::Plate* plate = nullptr;
    generators::GeneratorFloor* floor = nullptr;
  };

  Parts parts;
  float distance = 30;  // how far ahead of the ball rows are built (set by the scene)

  virtual void Reset();
  void OnGame() override;
  void UpdateMenu() override { UpdateComponents(); }
  void UpdatePrepare() override { UpdateComponents(); }
  void UpdateGame() override { UpdateComponents(); }
  virtual void UpdateComponents();

 private:
  void CollectBuilders();
  std::vector<generators::Components*> builders_;
  bool collected_ = false;
};

}  // namespace vok::application::entities
