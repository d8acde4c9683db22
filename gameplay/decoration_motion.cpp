// DecorationMotion: the patrol runs per frame on the physics step length, so the content's
// speeds read as units per step-length of travel.
#include "gameplay/decoration_motion.h"

#include "engine/game_object.h"
#include "engine/physics/collision.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "gameplay/element_rules.h"

namespace vok::application::entities {

namespace {
constexpr float kSpinSeconds = 2;
constexpr float kTrackHalfWidth = 3;
}  // namespace

void DecorationMotion::OnCreate() {
  Decoration::OnCreate();
  allowRotate = true;
}

void DecorationMotion::DoRotate() {
  allowRotate = true;
  const engine::Vec3 turn = node.rotate * (static_cast<float>(d) * -180.0f);
  // Linear and incremental: each loop carries on from where the last ended, a steady spin.
  RotateBy(kSpinSeconds, turn.x, turn.y, turn.z).SetEase(engine::Ease::LINEAR);
  Loops(-1, engine::LoopType::INCREMENTAL);
  Sequence({});
}

void DecorationMotion::TurnBack() {
  d = -d;
  StopTweens(false);
  DoRotate();
}

void DecorationMotion::OnBeat(const Beat&) {
  if (!beat) return;
  TurnBack();
}

void DecorationMotion::LateUpdate() {
  Decoration::LateUpdate();
  if (!states.create || !allowRotate) return;
  engine::Transform& t = transform();
  if (!(t.position().z < CameraPosition().z + Distance())) return;
  const engine::Scene* scene = gameObject().scene();
  const float step = scene && scene->context().time ? scene->context().time->fixedDeltaTime : 0.02f;
  engine::Vec3 p = t.localPosition;
  if (node.velocity.x != 0) {
    const PatrolStep s =
        StepPatrol(p.x, orgPosition.x, d, node.velocity.x, node.move.x, step, kTrackHalfWidth);
    p.x = s.value;
    t.localPosition = p;
    if (s.turn) TurnBack();
  }
  if (node.velocity.z != 0) {
    const PatrolStep s = StepPatrol(p.z, orgPosition.z, d, node.velocity.z, node.move.z, step);
    p.z = s.value;
    t.localPosition = p;
    if (s.turn) TurnBack();
  }
}

void DecorationMotion::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject* other = collision.gameObject;
  if (!other || (other->tag != "CHARACTER" && other->tag != "BALL")) return;
  StopTweens(false);
  allowRotate = false;
  beat = false;
}

}  // namespace vok::application::entities
