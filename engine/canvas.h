// Canvas: marks the root of an interface tree drawn above the 3D scene in design units.
// CanvasGroup: fades an interface subtree and can switch off its input.
#pragma once

#include "engine/component.h"

namespace engine {

class Canvas final : public Component {
 public:
  int sortingOrder = 0;  // higher draws above, and is hit first
};

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
