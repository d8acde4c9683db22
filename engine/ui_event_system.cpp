// Interface event routing: hit-testing of canvases, press / move / release / click delivery.
#include "engine/ui_event_system.h"

#include <algorithm>
#include <vector>

#include "engine/canvas.h"
#include "engine/pointer_target.h"
#include "engine/scene.h"

namespace engine {

namespace {

bool GroupAllows(const GameObject& o) {
  for (const GameObject* g = &o; g; g = g->parent()) {
    if (const auto* group = g->GetComponent<CanvasGroup>())
      if (!group->interactable || !group->blocksRaycasts) return false;
  }
  return true;
}

// Depth first, children after their parent: the last hit found is the topmost one drawn.
void HitWalk(GameObject& o, Vec2 point, PointerTarget*& best) {
  if (!o.activeSelf()) return;
  if (o.rect()) {
    if (auto* target = o.GetComponent<PointerTarget>();
        target && target->enabled && target->raycastTarget && o.rect()->WorldRect().Contains(point))
      best = target;
  }
  for (const auto& child : o.children()) HitWalk(*child, point, best);
}

}  // namespace

PointerTarget* UiEventSystem::HitTest(Scene& scene, Vec2 design) const {
  auto& canvases = canvases_;
  canvases.clear();
  // Highest order first, ties in scene order: inserted after their equals, which, unlike
  // stable_sort, needs no buffer of its own.
  for (const auto& root : scene.roots())
    if (const auto* canvas = root->GetComponent<Canvas>(); canvas && root->activeSelf()) {
      const int order = canvas->sortingOrder;
      const auto at = std::upper_bound(canvases.begin(), canvases.end(), order,
                                       [](int o, const auto& entry) { return o > entry.first; });
      canvases.emplace(at, order, root.get());
    }
  for (auto& [order, root] : canvases) {
    PointerTarget* best = nullptr;
    HitWalk(*root, design, best);
    if (best) {
      // An element that swallows the pointer but takes no input (a disabled button) still blocks.
      if (!best->interactable || !GroupAllows(best->gameObject())) return nullptr;
      return best;
    }
  }
  return nullptr;
}

void UiEventSystem::Forget(const PointerTarget* target) {
  if (pressed_ == target) pressed_ = nullptr;
  if (hovered_ == target) hovered_ = nullptr;
}

void UiEventSystem::Process(Scene& scene, const Input& input, const Letterbox& letterbox) {
  auto alive = [](PointerTarget* t) { return t && t->gameObject().activeInHierarchy(); };
  for (const PointerEvent& e : input.events()) {
    const Vec2 p = letterbox.ToDesign(e.position);
    switch (e.type) {
      case PointerEvent::Type::DOWN: {
        pressed_ = HitTest(scene, p);
        if (pressed_) {
          if (hovered_ != pressed_) {
            if (alive(hovered_)) hovered_->OnPointerExit(p);
            hovered_ = pressed_;
            hovered_->OnPointerEnter(p);
          }
          pressed_->OnPointerDown(p);
        }
        break;
      }
      case PointerEvent::Type::MOVE:
        if (alive(pressed_)) pressed_->OnPointerMove(p);
        break;
      case PointerEvent::Type::UP: {
        PointerTarget* released = pressed_;
        pressed_ = nullptr;
        if (!alive(released)) break;
        released->OnPointerUp(p);
        if (alive(released) && HitTest(scene, p) == released) released->OnPointerClick(p);
        if (alive(released) && hovered_ == released) {
          released->OnPointerExit(p);
          hovered_ = nullptr;
        }
        break;
      }
    }
  }
}

}  // namespace engine
