// Interface queries. They walk only the canvases, so a scene full of track blocks costs them
// nothing; they run only for scripts and the interface tree, never in plain play.
#include "engine/ui_query.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/pointer_target.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui_event_system.h"

namespace engine {

namespace {

// Below this a canvas group is still fading in (or already fading out): a finger would see a
// ghost of the button, and the game may not take the tap yet.
constexpr float kSettledAlpha = 0.99f;

// Adds a parent before its children and goes into inactive objects too, so FindNamed can still
// return an element that is hidden at the moment.
void WalkNamed(GameObject& object, std::vector<NamedElement>& out) {
  if (const UiName* name = object.GetComponent<UiName>()) out.push_back({&object, name});
  for (const auto& child : object.children()) WalkNamed(*child, out);
}

// One blocking group anywhere up the chain is enough, the same rule HitTest applies. Keep the two
// in step, or CheckTap would report a blocked element as COVERED instead of INACTIVE.
bool GroupsAllowInput(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* group = o->GetComponent<CanvasGroup>())
      if (!group->interactable || !group->blocksRaycasts) return false;
  return true;
}

// The object's own text wins over its children's. A disabled Text doesn't end the search, but an
// inactive object cuts off its whole subtree.
const Text* ShownText(const GameObject& object) {
  if (!object.activeSelf()) return nullptr;
  if (const Text* text = object.GetComponent<Text>(); text && text->enabled) return text;
  for (const auto& child : object.children())
    if (const Text* text = ShownText(*child)) return text;
  return nullptr;
}

}  // namespace

void CollectNamed(const Scene& scene, std::vector<NamedElement>& out) {
  out.clear();
  std::vector<std::pair<int, GameObject*>> canvases;
  for (const auto& root : scene.roots())
    if (const auto* canvas = root->GetComponent<Canvas>(); canvas && root->activeSelf())
      canvases.emplace_back(canvas->sortingOrder, root.get());
  // Matches HitTest's canvas order; stability keeps equal sorting orders in scene order. Orders 0,
  // 10, 10 are walked as the first 10, the second 10, then 0.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [order, root] : canvases) WalkNamed(*root, out);
}

// Names may repeat: the first shown match wins over hidden ones before it. Null means no match
// under the active canvas roots, since CollectNamed skips inactive ones.
GameObject* FindNamed(const Scene& scene, std::string_view name) {
  std::vector<NamedElement> all;
  CollectNamed(scene, all);
  GameObject* hidden = nullptr;
  for (const NamedElement& e : all) {
    if (e.name->name != name) continue;
    if (IsShown(*e.object)) return e.object;
    if (!hidden) hidden = e.object;
  }
  return hidden;
}

std::vector<std::string> ShownPanels(const Scene& scene) {
  std::vector<NamedElement> all;
  CollectNamed(scene, all);
  std::vector<std::string> shown;
  for (const NamedElement& e : all)
    if (e.name->kind == UiName::Kind::PANEL && IsShown(*e.object)) shown.push_back(e.name->name);
  return shown;
}

// Nested groups multiply: 0.5 inside 0.5 gives 0.25, and a single 0 makes IsShown false.
float GroupAlpha(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* group = o->GetComponent<CanvasGroup>()) alpha *= group->alpha;
  return alpha;
}

bool IsShown(const GameObject& object) {
  return object.activeInHierarchy() && GroupAlpha(object) > 0;
}

std::string TextOf(const GameObject& object) {
  const Text* text = ShownText(object);
  return text ? text->text : std::string{};
}

// The nearest named ancestor stands in for an unnamed object; failing that, the object's own name
// is used, not an ancestor's.
std::string NameOf(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const UiName* name = o->GetComponent<UiName>()) return name->name;
  return object.name;
}

Rect DesignRect(const GameObject& object) {
  return object.rect() ? object.rect()->WorldRect() : Rect{};
}

// The order of checks decides the reason given: an inactive element that is also fading reports
// INACTIVE. The target must sit on the element itself, not on a child.
TapCheck CheckTap(Scene& scene, const GameObject& element, const UiEventSystem& events) {
  using Result = TapCheck::Result;
  if (!IsShown(element) || !element.rect()) return {Result::HIDDEN};
  const PointerTarget* own = element.GetComponent<PointerTarget>();
  if (!own || !own->enabled || !own->raycastTarget) return {Result::NO_TARGET};
  if (!own->interactable || !GroupsAllowInput(element)) return {Result::INACTIVE};
  if (GroupAlpha(element) < kSettledAlpha) return {Result::FADING};
  // Only the centre is probed, so an element covered just at its edges still passes.
  const PointerTarget* hit = events.HitTest(scene, DesignRect(element).Center());
  // HitTest also returns null when the topmost target takes no input, hence a COVERED result
  // without a cover.
  if (hit != own) return {Result::COVERED, hit ? &hit->gameObject() : nullptr};
  return {Result::OK};
}

std::string TapCheck::Reason() const {
  switch (result) {
    case Result::OK:
      return "tappable";
    case Result::HIDDEN:
      return "not shown";
    case Result::NO_TARGET:
      return "takes no taps";
    case Result::INACTIVE:
      return "inactive";
    case Result::FADING:
      return "fading";
    case Result::COVERED:
      return cover ? "covered by " + NameOf(*cover) : "covered by an inactive element";
  }
  return "unknown";
}

}  // namespace engine
