// GameObject: a named scene object with a tag, a layer, an active flag, a parent, owned children
// and owned components. Every object has a Transform; interface objects also a RectTransform.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

class Scene;

class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag;
  int layer = 0;  // 0..31, physics and render layer

  [[nodiscard]] Transform& transform() { return *transform_; }
  [[nodiscard]] const Transform& transform() const { return *transform_; }
  // Null for non-interface objects.
  [[nodiscard]] RectTransform* rect() const { return rect_; }
  RectTransform& AddRect();

  // The component is owned by this object. In a scene, a Behaviour added here is awoken at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Activation runs OnEnable/OnDisable of the behaviours of every object whose
  // active-in-hierarchy state changes, children after their parent.
  void SetActive(bool active);
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const;

  [[nodiscard]] GameObject* parent() const { return parent_; }
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Takes ownership; in a scene the child joins it (awoken) at once.
  GameObject& AddChild(std::unique_ptr<GameObject> child);
  // Moves this object (and its ownership) under another parent, or to the scene root when null.
  // World position is kept when keepWorld is true.
  void SetParent(GameObject* newParent, bool keepWorld = false);
  [[nodiscard]] GameObject* FindChild(std::string_view childName) const;  // direct children
  [[nodiscard]] GameObject* FindDescendant(std::string_view childName) const;

  [[nodiscard]] Scene* scene() const { return scene_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);
  void JoinScene(Scene* scene);
  void PropagateActive(bool wasActive, bool isActive);
  std::unique_ptr<GameObject> Release(GameObject& child);

  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  Transform* transform_ = nullptr;
  RectTransform* rect_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
};

}  // namespace engine
