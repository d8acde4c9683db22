// Scene: ownership of the roots, the behaviour registry and the per-frame hook passes.
#include "engine/scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(Context& context) : context_(context) {
  context_.scene = this;
}

Scene::~Scene() {
  // Teardown runs no hooks: services may already be going away behind us.
  behaviours_.clear();
  for (auto& root : roots_) {
    // A lambda cannot name itself, so it is passed in as self to walk down the tree. Listeners see
    // the objects while all of them are still alive.
    auto notify = [&](auto&& self, GameObject& o) -> void {
      for (auto& listener : onObjectFreed) listener(o);
      for (auto& c : o.children()) self(self, *c);
    };
    notify(notify, *root);
  }
  roots_.clear();
  // Cleared only if it still points here, so a scene created later on the same context keeps its
  // entry.
  if (context_.scene == this) context_.scene = nullptr;
}

// The object is stored before JoinScene, so it is already among the roots when its behaviours
// awaken.
GameObject& Scene::Add(std::unique_ptr<GameObject> object) {
  GameObject& ref = *object;
  roots_.push_back(std::move(object));
  ref.JoinScene(this);
  return ref;
}

// Takes ownership only: unlike Add, it does not call JoinScene.
void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
  roots_.push_back(std::move(object));
}

// Returns null if the object is not a root. The remaining roots keep their order.
std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::Register(Behaviour& behaviour) {
  if (std::find(behaviours_.begin(), behaviours_.end(), &behaviour) == behaviours_.end())
    behaviours_.push_back(&behaviour);
}

void Scene::Destroy(GameObject& object) {
  if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object) != pendingDestroy_.end()) return;
  object.SetActive(false);
  pendingDestroy_.push_back(&object);
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& root : roots_) {
    if (root->name == name) return root.get();
    if (GameObject* found = root->FindDescendant(name)) return found;
  }
  return nullptr;
}

// The count is fixed up front, so behaviours registered by a Start wait for the next pass, and
// indexing survives the vector growing. Disabled or inactive ones stay unstarted and are checked
// again next frame.
void Scene::RunStarts() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || b->started_ || !b->enabled || !b->gameObject().activeInHierarchy()) continue;
    b->started_ = true;
    b->Start();
  }
}

void Scene::RunFixedUpdate() {
  ForEachActiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
}

// A behaviour registered or enabled during this pass may not have had its Start yet, so it is
// skipped until RunStarts has reached it.
void Scene::RunUpdate() {
  ForEachActiveBehaviour([](Behaviour& b) {
    if (b.started_) b.Update();
  });
}

void Scene::RunLateUpdate() {
  ForEachActiveBehaviour([](Behaviour& b) {
    if (b.started_) b.LateUpdate();
  });
}

// Unlike the per-frame passes, this also reaches disabled and inactive behaviours.
void Scene::NotifyApplicationPause(bool paused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (behaviours_[i]) behaviours_[i]->OnApplicationPause(paused);
}

// Slots are nulled, not erased, so the positions in a pass that is walking the list by index do
// not shift.
void Scene::Unregister(GameObject& object) {
  for (auto& slot : behaviours_) {
    if (slot && &slot->gameObject() == &object) {
      slot = nullptr;
      hasNullSlots_ = true;
    }
  }
  for (const auto& child : object.children()) Unregister(*child);
}

// Listeners come first, while the subtree is intact; then its behaviours leave the registry, so no
// pointer to them remains there once the memory goes.
void Scene::FreeNow(GameObject& object) {
  auto notify = [&](auto&& self, GameObject& o) -> void {
    for (auto& listener : onObjectFreed) listener(o);
    for (auto& c : o.children()) self(self, *c);
  };
  notify(notify, object);
  Unregister(object);
  std::unique_ptr<GameObject> owned =
      object.parent() ? object.parent()->Release(object) : ReleaseRoot(object);
  // `owned` frees the subtree here.
}

// Objects queued while a batch is being freed land in the emptied pendingDestroy_ and are handled
// by another round of the loop.
void Scene::EndFrame() {
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(pendingDestroy_);
    for (size_t i = 0; i < batch.size(); ++i) {
      GameObject* o = batch[i];
      if (!o) continue;
      // Its descendants go with it: forget them before their memory does.
      auto forget = [&](auto&& self, GameObject& g) -> void {
        for (auto& c : g.children()) {
          // If a batch holds a parent followed by its child, freeing the parent frees the child
          // too, so the child's later slot becomes null and is skipped. A child listed first has
          // already left its parent by then.
          std::replace(batch.begin() + static_cast<long>(i) + 1, batch.end(), c.get(),
                       static_cast<GameObject*>(nullptr));
          self(self, *c);
        }
      };
      forget(forget, *o);
      FreeNow(*o);
    }
  }
  if (hasNullSlots_) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    hasNullSlots_ = false;
  }
}

}  // namespace engine
