// Scene: owns the root GameObjects, awakens what joins it and runs the per-frame hooks of every
// active behaviour. Objects destroyed during a frame are freed at the end of it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "engine/game_object.h"

namespace engine {

class Scene {
 public:
  explicit Scene(Context& context);
  ~Scene();

  [[nodiscard]] Context& context() const { return context_; }

  // Takes ownership of a root object; awakens its behaviours (and those of its children), then
  // runs OnEnable for those active in the hierarchy.
  GameObject& Add(std::unique_ptr<GameObject> object);
  // Deactivates now and frees at the end of the frame.
  void Destroy(GameObject& object);
  [[nodiscard]] GameObject* Find(std::string_view name) const;  // depth-first, roots in order
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Main loop steps, in frame order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void EndFrame();  // frees destroyed objects
  void NotifyApplicationPause(bool paused);

  // Runs once per frame after every LateUpdate and the tweens: the controller's per-state slot.
  std::function<void()> frameTail;

  // Called for every object about to be freed (tweens drop their targets, physics its bodies).
  std::vector<std::function<void(GameObject&)>> onObjectFreed;

  // Every behaviour whose object is active in the hierarchy and which is enabled.
  template <class F>
  void ForEachActiveBehaviour(F&& f) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->enabled && b->gameObject().activeInHierarchy()) f(*b);
    }
  }

 private:
  friend class GameObject;
  void Register(Behaviour& behaviour);
  void Unregister(GameObject& object);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);
  void AdoptRoot(std::unique_ptr<GameObject> object);
  void FreeNow(GameObject& object);

  Context& context_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Behaviour*> behaviours_;  // null slots are compacted at EndFrame
  std::vector<GameObject*> pendingDestroy_;
  bool hasNullSlots_ = false;
};

}  // namespace engine
