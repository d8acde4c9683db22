// Fracture: the ball's shattered copy. Its pieces wait, hidden, at their places inside the
// ball; on a loss the object is put where the ball was and the pieces fly apart under physics.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class RigidBody;
}  // namespace engine

namespace vok::application::entities {

// Contract:
// - The pieces are the direct children of this object that carry a RigidBody, recorded with
//   their local poses when the object joins the scene (Awake); add them before that.
// - ResetChunks() puts every piece back at its recorded pose, still; it works whether the
//   object is active or not.
// - Explode(at, force) pushes every piece away from `at`: with force 1 a piece leaves at about
//   `explosionSpeed` units per second, less the further it sits from `at` (none beyond
//   `radius`), lifted a little by `upwards`.
class Fracture : public engine::Behaviour {
 public:
  float explosionSpeed = 4.5f;
  float radius = 2;
  float upwards = 0.4f;

  void Awake() override;
  void ResetChunks();
  void Explode(const engine::Vec3& at, float force);

  [[nodiscard]] std::size_t pieceCount() const { return pieces_.size(); }

 private:
  struct Piece {
    engine::GameObject* object = nullptr;
    engine::RigidBody* body = nullptr;
    engine::Vec3 localPosition{0, 0, 0};
    engine::Quat localRotation{1, 0, 0, 0};
  };
  void Record();
  std::vector<Piece> pieces_;
};

}  // namespace vok::application::entities
