// Node: every object of the game placed in a scene. It gives each object the same lifecycle
// (created and shown, destroyed and hidden, paused), its tween sequences and optional
// membership of an object pool.
#pragma once

#include "core/tweener.h"
#include "engine/math.h"

namespace vok {

class Pool;

// Contract:
// - Awake (the engine's creation step) caches the components and calls OnStart() once.
// - Start (the first activation): a node not created deactivates itself, unless `autocreate`
//   makes it Create(true); a node created meanwhile is left alone. So every node starts hidden.
// - Disabling the object for any reason runs StopTweens(false).
// - `states.create` is the one "is shown" flag every caller tests.
class Node : public Tweener {
 public:
  struct PauseState {
    bool state = false;
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 angularVelocity{0, 0, 0};
  };
  struct States {
    bool create = false;
    bool pool = false;
  };

  bool autocreate = false;
  int poolIndex = 0;
  Pool* pool = nullptr;
  PauseState pause;
  States states;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // Shows the node if hidden; `action` also zeroes its velocities and runs OnCreate().
  Node& Create(bool action);
  // Hides the node. With `action` true a hidden node is left alone, otherwise tweens are reset
  // and OnDestroy() runs. With `action` false the object is deactivated even when hidden. A
  // pooled node that was shown goes back to its pool.
  void Destroy(bool action);

  // Node pause: saves the body's velocities, suspends its physics and pauses the tweens.
  void PauseNode();
  void ResumeNode();

  [[nodiscard]] bool IsCreated() const { return states.create; }

 protected:
  virtual void OnStart() {}
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
};

}  // namespace vok
