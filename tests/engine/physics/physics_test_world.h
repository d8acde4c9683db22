// A small scene with a real PhysicsWorld for the physics tests, and builders for the objects the
// game puts on a track: a floor, blocks, a ball, triggers, and a behaviour that records contacts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"

namespace engine::testing {

inline constexpr int kFriend = 8;
inline constexpr int kEnemy = 9;
inline constexpr float kStep = 0.02f;

struct Recorder : Behaviour {
  std::vector<Collision> collisions;
  std::vector<Collider*> triggers;
  std::function<void(const Collision&)> onCollision;
  std::function<void(Collider&)> onTrigger;
  bool heardWhileInactive = false;

  void OnCollisionEnter(const Collision& collision) override {
    heardWhileInactive |= !gameObject().activeInHierarchy();
    collisions.push_back(collision);
    if (onCollision) onCollision(collision);
  }
  void OnTriggerEnter(Collider& other) override {
    heardWhileInactive |= !gameObject().activeInHierarchy();
    triggers.push_back(&other);
    if (onTrigger) onTrigger(other);
  }
  [[nodiscard]] int CollisionsWith(const GameObject& other) const {
    int n = 0;
    for (const auto& c : collisions) n += c.gameObject == &other;
    return n;
  }
  [[nodiscard]] int TriggersWith(const GameObject& other) const {
    int n = 0;
    for (Collider* c : triggers) n += &c->gameObject() == &other;
    return n;
  }
};

class PhysicsTestWorld {
 public:
  PhysicsTestWorld() {
    context.physics = &physics;
    scene = std::make_unique<Scene>(context);
  }

  GameObject& Add(std::unique_ptr<GameObject> object) { return scene->Add(std::move(object)); }

  // A static floor whose top is at y = 0.
  GameObject& Floor() {
    auto floor = std::make_unique<GameObject>("floor");
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->AddComponent<BoxCollider>().size = {20, 1, 200};
    return Add(std::move(floor));
  }

  // A block the way the track builds one: the body (if any) on the block, its collider on a child
  // object. Contacts name the body's object, or the collider's own object when there is no body.
  GameObject& Block(const std::string& name, const Vec3& position, int layer, bool dynamic,
                    Vec3 size = Vec3(1)) {
    auto block = std::make_unique<GameObject>(name);
    block->layer = layer;
    block->transform().localPosition = position;
    block->AddComponent<Recorder>();
    if (dynamic) block->AddComponent<RigidBody>();
    auto mesh = std::make_unique<GameObject>(name + ".mesh");
    mesh->layer = layer;
    mesh->AddComponent<BoxCollider>().size = size;
    mesh->AddComponent<Recorder>();
    block->AddChild(std::move(mesh));
    return Add(std::move(block));
  }
  // What contacts with a block name as its object.
  static GameObject& Hit(GameObject& block) {
    return block.GetComponent<RigidBody>() ? block : *block.children().front();
  }
  // Moves a block and its mesh to another layer, as recolouring does.
  static void SetLayer(GameObject& block, int layer) {
    block.layer = layer;
    for (const auto& child : block.children()) child->layer = layer;
  }

  GameObject& Ball(const Vec3& position, float radius = 0.35f) {
    auto ball = std::make_unique<GameObject>("ball");
    ball->tag = "BALL";
    ball->transform().localPosition = position;
    auto& body = ball->AddComponent<RigidBody>();
    body.SetContinuousCollision(true);
    body.SetSleepingAllowed(false);
    ball->AddComponent<SphereCollider>().radius = radius;
    ball->AddComponent<Recorder>();
    return Add(std::move(ball));
  }

  GameObject& Trigger(const std::string& name, const Vec3& position, const Vec3& size) {
    auto volume = std::make_unique<GameObject>(name);
    volume->tag = "FINISH";
    volume->transform().localPosition = position;
    auto& box = volume->AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    volume->AddComponent<Recorder>();
    return Add(std::move(volume));
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      physics.Step(kStep);
      physics.DispatchContacts();
    }
  }

  static Recorder& Log(GameObject& object) { return *object.GetComponent<Recorder>(); }
  static RigidBody& Body(GameObject& object) { return *object.GetComponent<RigidBody>(); }

  Context context;
  PhysicsWorld physics;
  std::unique_ptr<Scene> scene;  // freed before the world
};

}  // namespace engine::testing
