// Node lifecycle. Order matters: the flag changes before the object's activation so that
// enable/disable hooks already see the new state.
#include "core/node.h"
#include "core/pool.h"
#include "engine/game_object.h"
#include "engine/physics/rigid_body.h"

namespace vok {

void Node::Awake() {
  CacheComponents();
  OnStart();
}

void Node::Start() {
  if (states.create) return;
  if (autocreate)
    Create(true);
  else
    gameObject().SetActive(false);
}

void Node::OnDisable() {
  StopTweens(false);
}

Node& Node::Create(bool action) {
  // Repeating the call on a shown node changes nothing: its velocities stay and OnCreate() does
  // not run again.
  if (states.create) return *this;
  states.create = true;
  gameObject().SetActive(true);
  if (action) {
    if (auto* body = components.rigidbody) {
      body->SetVelocity({0, 0, 0});
      body->SetAngularVelocity({0, 0, 0});
    }
    OnCreate();
  }
  return *this;
}

void Node::Destroy(bool action) {
  if (action && !states.create) return;
  const bool wasCreated = states.create;
  states.create = false;
  gameObject().SetActive(false);
  // `wasCreated` keeps a hidden node from being returned twice, which would shrink the live range
  // by an element still in use. With three live elements (index 2), destroying slot 0 swaps slots
  // 0 and 2 and leaves index 1.
  if (states.pool && wasCreated && pool) pool->Destroy(poolIndex);
  if (action) {
    StopTweens(true);
    OnDestroy();
  }
}

void Node::PauseNode() {
  // Without this test a second pause would overwrite the saved velocities with those of the halted
  // body.
  if (pause.state) return;
  pause.state = true;
  if (auto* body = components.rigidbody) {
    pause.velocity = body->velocity();
    pause.angularVelocity = body->angularVelocity();
    body->SetKinematic(true);
  }
  PauseTweens();
}

void Node::ResumeNode() {
  if (!pause.state) return;
  pause.state = false;
  if (auto* body = components.rigidbody) {
    // The body leaves kinematic mode before it gets its saved velocities back.
    body->SetKinematic(false);
    body->SetVelocity(pause.velocity);
    body->SetAngularVelocity(pause.angularVelocity);
  }
  ResumeTweens();
}

}  // namespace vok
