// GameObject ownership, activation and the hooks they trigger in a scene.
#include "engine/game_object.h"

#include <algorithm>

#include "engine/scene.h"

namespace engine {

// Builds a tree in which each object owns its components and children, and runs behaviour hooks as
// parts of it enter a scene or change activation. Outside a scene, attaching only stores things;
// JoinScene later registers, awakes and enables the whole subtree. Inside one, Attach does this at
// once for a single behaviour. SetActive and SetParent compare the hierarchy state before and
// after their change, and call PropagateActive only when it differs.
GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  // Set by hand because the transform is stored directly, without going through Attach.
  t->owner_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

RectTransform& GameObject::AddRect() {
  // Repeated calls return the same rect, so an object gets at most one this way.
  if (!rect_) rect_ = &AddComponent<RectTransform>();
  return *rect_;
}

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  auto* behaviour = dynamic_cast<Behaviour*>(raw);
  if (!scene_ || !behaviour) return;
  scene_->Register(*behaviour);
  // Marked before the call, so a JoinScene triggered from within Awake does not awake it again.
  behaviour->awoken_ = true;
  behaviour->Awake();
  if (activeInHierarchy() && behaviour->enabled) behaviour->OnEnable();
}

void GameObject::JoinScene(Scene* scene) {
  // Awake the whole subtree first, then enable what is active, so OnEnable can rely on every
  // sibling having run its creation step.
  std::vector<GameObject*> subtree;
  // The list is fixed before any hook runs, parents ahead of their children. Setting scene_ here
  // means components added during an Awake go through the in-scene path of Attach.
  auto collect = [&](auto&& self, GameObject* o) -> void {
    o->scene_ = scene;
    subtree.push_back(o);
    for (size_t i = 0; i < o->children_.size(); ++i) self(self, o->children_[i].get());
  };
  collect(collect, this);
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) scene->Register(*b);
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()); b && !b->awoken_) {
        b->awoken_ = true;
        b->Awake();
      }
  for (GameObject* o : subtree)
    if (o->scene_ == scene && o->activeInHierarchy())
      for (size_t i = 0; i < o->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()); b && b->enabled) b->OnEnable();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag changes. Under an inactive parent both values are false, so only the flag
  // is stored and no hook runs.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool is = activeInHierarchy();
  if (scene_ && was != is) PropagateActive(was, is);
}

void GameObject::PropagateActive(bool was, bool is) {
  if (!activeSelf_ && is) return;  // a hook switched this object off again meanwhile
  // Indexed rather than iterated, because a hook may add components and reallocate the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    if (!b || !b->enabled) continue;
    if (is)
      b->OnEnable();
    else
      b->OnDisable();
  }
  // A child whose own flag is off was inactive before and stays so, hence its subtree is skipped.
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->PropagateActive(was, is);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  // Joins only after being linked to its parent, since activeInHierarchy climbs parent_ to decide
  // whether OnEnable runs.
  if (scene_) ref.JoinScene(scene_);
  return ref;
}

// Hands ownership to the caller, or null if the object is not a direct child. No hooks run and
// scene_ is left as it was, which SetParent relies on afterwards.
std::unique_ptr<GameObject> GameObject::Release(GameObject& child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (const GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would own itself
  // The world pose and active state are taken before the move, while the old parent chain is still
  // in place.
  const Vec3 worldPos = transform_->position();
  const Quat worldRot = transform_->rotation();
  const bool was = activeInHierarchy();
  std::unique_ptr<GameObject> self;
  if (parent_)
    self = parent_->Release(*this);
  else if (scene_)
    self = scene_->ReleaseRoot(*this);
  if (!self) return;  // not owned by anything we know: leave it where it is
  Scene* scene = scene_;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else if (scene) {
    scene->AdoptRoot(std::move(self));
  }
  if (keepWorld) {
    transform_->SetPosition(worldPos);
    transform_->SetRotation(worldRot);
  }
  Scene* target = newParent ? newParent->scene_ : scene;
  // An object built outside a scene arrives here when put under a parent inside one. JoinScene
  // already enables what is active, so returning avoids a second OnEnable from PropagateActive.
  if (target && target != scene_) {
    JoinScene(target);
    return;
  }
  const bool is = activeInHierarchy();
  if (scene_ && was != is) PropagateActive(was, is);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

// Depth first: a match deep inside the first child is returned before a direct second child of the
// same name.
GameObject* GameObject::FindDescendant(std::string_view childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
    if (GameObject* found = c->FindDescendant(childName)) return found;
  }
  return nullptr;
}

}  // namespace engine
