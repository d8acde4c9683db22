// Interface queries by stable name: which named elements exist and are shown, the text they
// show, and whether a finger on their centre would reach them. Scripts and the interface tree
// read the scene only through these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/transform.h"
#include "engine/ui_name.h"

namespace engine {

class GameObject;
class Scene;
class UiEventSystem;

struct NamedElement {
  GameObject* object = nullptr;
  const UiName* name = nullptr;
};

// Every named object under an active canvas, highest canvas first (the order taps reach them),
// then in tree order. Hidden ones are included; `out` is cleared first.
void CollectNamed(const Scene& scene, std::vector<NamedElement>& out);

// The named object, preferring a shown one when recycled objects share the name; null when no
// object carries it.
[[nodiscard]] GameObject* FindNamed(const Scene& scene, std::string_view name);

// The names of the shown panels (screens, popups, overlays), highest canvas first.
[[nodiscard]] std::vector<std::string> ShownPanels(const Scene& scene);

// Active in the hierarchy and not faded out by a canvas group.
[[nodiscard]] bool IsShown(const GameObject& object);
// The product of the canvas groups' alphas from the object up to its canvas.
[[nodiscard]] float GroupAlpha(const GameObject& object);
// The object's own text, else the first text below it; empty when none.
[[nodiscard]] std::string TextOf(const GameObject& object);
// The nearest name on the object or above it, else the object's own name.
[[nodiscard]] std::string NameOf(const GameObject& object);

// Whether a tap on the centre of a shown element reaches it, and if not, why.
struct TapCheck {
  enum class Result {
    OK = 0,
    HIDDEN = 1,     // not shown
    NO_TARGET = 2,  // shown, but takes no taps (a text, a picture)
    INACTIVE = 3,   // its button or its canvas group refuses input
    FADING = 4,     // still fading in or out
    COVERED = 5,    // something above it takes the tap
  };
  Result result = Result::HIDDEN;
  const GameObject* cover = nullptr;  // COVERED: what the tap would reach (null: nothing tappable)
  [[nodiscard]] bool ok() const { return result == Result::OK; }
  // "covered by ad", "inactive", ...
  [[nodiscard]] std::string Reason() const;
};
[[nodiscard]] TapCheck CheckTap(Scene& scene, const GameObject& element, const UiEventSystem& events);

// The element's rectangle in design units; empty for an object without a rect.
[[nodiscard]] Rect DesignRect(const GameObject& object);

}  // namespace engine
