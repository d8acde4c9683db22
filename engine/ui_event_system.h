// UiEventSystem: turns the frame's pointer events into PointerTarget calls on the interface
// element under the pointer (topmost first: higher canvas sorting order, then later siblings).
#pragma once

#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/letterbox.h"

namespace engine {

class GameObject;
class Scene;
class PointerTarget;

class UiEventSystem {
 public:
  void Process(Scene& scene, const Input& input, const Letterbox& letterbox);
  // Topmost interactable target whose rect holds the design-unit point, or null.
  [[nodiscard]] PointerTarget* HitTest(Scene& scene, Vec2 design) const;
  // The scene frees objects at frame end; forget a target that is going away.
  void Forget(const PointerTarget* target);

 private:
  PointerTarget* pressed_ = nullptr;
  PointerTarget* hovered_ = nullptr;
  // HitTest's canvas list, kept for its storage: it runs several times a frame.
  mutable std::vector<std::pair<int, GameObject*>> canvases_;
};

}  // namespace engine
