// BackKey: one walk of the scene per key press, so two panels never answer the same press (the
// key that opens the pause panel does not also close it).
#include "core/back_key.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/button.h"
#include "core/debug.h"
#include "core/popup.h"
#include "core/screen.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace vok {

namespace {

// A shown panel and how to ask it.
struct Panel {
  // Has to match the type the node was found as, because AskScreen and AskPopup cast without
  // checking.
  bool (*ask)(Node&);
  Node* node;
};

bool AskScreen(Node& node) {
  return static_cast<screens::Screen&>(node).OnBack();
}
bool AskPopup(Node& node) {
  return static_cast<popups::Popup&>(node).OnBack();
}

// Shown panels under `object`, in drawing order.
void CollectPanels(const engine::GameObject& object, std::vector<Panel>& out) {
  // An inactive object cuts off its whole subtree, so a panel under a hidden parent is not asked
  // even if its own flags say it is shown.
  if (!object.activeSelf()) return;
  // An object is listed before its children, so the reverse walk in SendBackKey reaches nested
  // panels first: A with child B, then sibling C, is asked as C, B, A.
  if (auto* screen = object.GetComponent<screens::Screen>(); screen && screen->states.create)
    out.push_back({AskScreen, screen});
  else if (auto* popup = object.GetComponent<popups::Popup>(); popup && popup->states.create)
    out.push_back({AskPopup, popup});
  for (const auto& child : object.children()) CollectPanels(*child, out);
}

// Climbs from the object itself to its root; one group that refuses input is enough to block, and
// objects without a group are passed over.
bool GroupsAllow(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (const auto* group = o->GetComponent<engine::CanvasGroup>();
        group && (!group->interactable || !group->blocksRaycasts))
      return false;
  return true;
}

}  // namespace

bool SendBackKey(engine::Scene& scene) {
  // A scene with no time object counts as running, so the key still goes through.
  if (const engine::Time* time = scene.context().time; time && time->timeScale == 0) {
    Debug::Log("Back key: an ad is open; the game does not take the key");
    return false;
  }
  std::vector<std::pair<int, const engine::GameObject*>> canvases;
  // Only root objects are looked at here, so a canvas deeper in a tree is walked as part of its
  // root and its own sorting order plays no part.
  for (const auto& root : scene.roots())
    if (const auto* canvas = root->GetComponent<engine::Canvas>(); canvas && root->activeSelf())
      canvases.emplace_back(canvas->sortingOrder, root.get());
  // Sorting orders 0, 10 and 5 are walked as 10, 5, 0.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Panel> panels;
  for (const auto& [order, root] : canvases) {
    panels.clear();
    CollectPanels(*root, panels);
    // Returning at the first panel that takes the key also means that a panel opened by that
    // OnBack is not asked about the same press.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
      if (it->ask(*it->node)) return true;
  }
  return false;
}

bool TapForBack(entities::Button& button) {
  const engine::GameObject& object = button.gameObject();
  const auto* target = object.GetComponent<engine::PointerTarget>();
  // OnPointerClick tests only the button's own flag, so the conditions a real tap would meet on
  // the way are checked here first.
  const bool tappable = button.states.create && button.IsInteractable() && object.activeInHierarchy() &&
                        target && target->enabled && target->raycastTarget && target->interactable &&
                        GroupsAllow(object);
  if (tappable)
    button.OnPointerClick();
  else
    Debug::Log("Back key: {} does not take taps yet; the key waits for it", object.name);
  return true;
}

}  // namespace vok
