// Element: a pooled track object built from one level node. It takes its colour role from the
// node (friend in the ball's colour, enemy in the enemy colour and layer), keeps the pose it
// had as a template, and goes back to its pool once the camera has left it behind.
#pragma once

#include "core/entity.h"
#include "engine/math.h"
#include "gameplay/level/line_node.h"

namespace engine {
class Collider;
}

namespace vok::application::entities {

inline constexpr int kFriendLayer = 8;  // "FRIEND": pushed by the ball
inline constexpr int kEnemyLayer = 9;   // "ENEMY": touching it loses the run
inline constexpr std::string_view kNeutralColor = "#CBCBCB";

// Contract:
// - `node` is the element's own copy of the level node it was built from (set by UpdateData).
// - On every show (OnCreate) the element is Reset(): original pose, no parent, at rest, no beat,
//   neutral colour; the generator then places, scales and colours it.
// - Once per frame, except in MENU, an element more than 4 units behind the camera, below
//   y = -10 or more than 10 units aside from the camera returns to its pool (LeavesScene()).
class Element : public Entity {
 public:
  level::LineNode node;
  bool group = false;  // not used
  engine::Vec3 orgScale{1, 1, 1};
  engine::Vec3 orgPosition{0, 0, 0};
  engine::Quat orgRotation{1, 0, 0, 0};
  bool beat = false;  // reacts to beats
  engine::Collider* collider = nullptr;

  virtual void SetBeat(bool b) { beat = b; }

  // Stores the node, then by its colour role: 0 friend, 1 enemy, 2 either (enemy when a draw
  // of 0..100 is below 50); any other role leaves colour and layer as they are. A body on the
  // enemy layer becomes kinematic (it moves only as its transform is moved), any other dynamic.
  void UpdateData(const level::LineNode& fromNode);
  // Local scale, then UpdateMass().
  void SetScale(const engine::Vec3& scale);
  // A body's mass is multiplied by the larger of the x and y scale when that is at least 1
  // (on every call: a Decoration sets its mass back to 1 each time it is shown).
  void UpdateMass();
  void Reset();
  // Friend or enemy look and layer on the object and its direct children.
  void ApplyRole(bool enemy);
  // The layer carries the role's stripes and body: the enemy layer is striped and kinematic,
  // any other plain and dynamic, so an enemy turned friend (a revive) can be blown away.
  void UpdateLayer(int layer) override;

  void LateUpdate() override;

 protected:
  void OnStart() override;
  void OnCreate() override;
  void OnDestroy() override;

  void FitBodyToLayer();

  // Whether this frame's leaving-the-scene rule sends it back; overridden by groups.
  [[nodiscard]] virtual bool LeavesScene() const;

  // ---- what the rules read from the rest of the game; safe without a controller ----
  [[nodiscard]] bool StateIs(int state) const;
  // GAME, MENU or PREPARE.
  [[nodiscard]] bool InPlay() const;
  [[nodiscard]] engine::Vec3 CameraPosition() const;
  // The generator's build distance (0 without a generator).
  [[nodiscard]] float Distance() const;
};

}  // namespace vok::application::entities
