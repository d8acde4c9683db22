// Components: the base of the generator's two builders (the plate and the floor). Each sits on
// a child object of the generator and keeps a front: how far along the track it has built.
#pragma once

#include "core/node.h"
#include "engine/math.h"

namespace vok::application {
class Controller;
}

namespace vok::application::generators {

// Contract: the generator calls Create() then State() on each builder, pass after pass, until
// every State() is false. State() is the reach test: true while the front lies less than the
// generator's `distance` ahead of the ball (measured from the environment's parent node).
class Components : public Node {
 public:
  Components() { autocreate = true; }

  Controller* controller = nullptr;  // set by the scene; Controller::Instance when left null
  bool active = true;
  engine::Vec3 position{0, 0, 0};  // the front, in world units

  virtual void Reset() { position = {0, 0, 0}; }
  virtual void Create() {}
  [[nodiscard]] virtual bool State();
  [[nodiscard]] virtual engine::Vec3 GetPosition() const { return position; }

 protected:
  [[nodiscard]] Controller* GetController() const;
  // The ball's world z less the track origin's world z (0 without either).
  [[nodiscard]] float BallProgressZ() const;
  [[nodiscard]] float Distance() const;
};

}  // namespace vok::application::generators
