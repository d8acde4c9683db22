// Fracture. The pieces are velocity-changed rather than pushed by force, so the burst looks the
// same whatever mass the scene gives them.
#include "gameplay/fracture.h"

#include "engine/game_object.h"
#include "engine/physics/rigid_body.h"

namespace vok::application::entities {

void Fracture::Awake() {
  Record();
}

void Fracture::Record() {
  pieces_.clear();
  for (const auto& child : gameObject().children()) {
    auto* body = child->GetComponent<engine::RigidBody>();
    if (!body) continue;
    pieces_.push_back(
        {child.get(), body, child->transform().localPosition, child->transform().localRotation});
  }
}

void Fracture::ResetChunks() {
  for (Piece& piece : pieces_) {
    piece.object->transform().localPosition = piece.localPosition;
    piece.object->transform().localRotation = piece.localRotation;
    piece.body->SetVelocity({0, 0, 0});
    piece.body->SetAngularVelocity({0, 0, 0});
  }
}

void Fracture::Explode(const engine::Vec3& at, float force) {
  for (Piece& piece : pieces_)
    piece.body->AddExplosionForce(force * explosionSpeed, at, radius, upwards,
                                  engine::ForceMode::VELOCITY_CHANGE);
}

}  // namespace vok::application::entities
