// Decoration: the block the ball pushes (friend) or must avoid (enemy). Its first child is the
// visible mesh with the collider; on a beat it pulses along the axis its node names.
#pragma once

#include "gameplay/element.h"

namespace vok {
class Node;
}

namespace vok::application::entities {

// Contract:
// - Shown: reset, then a fresh dynamic body (mass 1, gravity, swept collisions) and the
//   collider enabled; the mesh casts shadows and receives none.
// - OnBeat pulses only while beat-aware, shown, in GAME, MENU or PREPARE, and less than half
//   the build distance ahead of the camera; SCALE_X, SCALE_Y and SCALE_XY pulse, any other beat
//   type does not. A pulse never takes the block past 1.5 times its original size.
class Decoration : public Element {
 public:
  Node* child = nullptr;  // the visible mesh's node

  void OnBeat(const Beat& beat) override;
  void OnSubBeat(const Beat& beat, int count) override {}

 protected:
  void OnStart() override;
  void OnCreate() override;
};

}  // namespace vok::application::entities
