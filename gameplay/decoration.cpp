// Decoration: body set-up on every show and the beat pulse.
#include "gameplay/decoration.h"

#include "core/math.h"
#include "core/node.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "gameplay/decoration_pulse.h"

namespace vok::application::entities {

using level::BeatType;

void Decoration::OnStart() {
  Element::OnStart();
  // `child` keeps its old value when there are no children, and may be null when the first one has
  // no Node; OnCreate checks for that.
  if (!gameObject().children().empty()) child = gameObject().children().front()->GetComponent<Node>();
}

void Decoration::OnCreate() {
  Element::OnCreate();
  if (auto* body = components.rigidbody) {
    // Undoes whatever scale a pulse cut off in an earlier use left behind.
    transform().localScale = orgScale;
    body->SetMass(1);
    body->SetDrag(0);
    body->SetAngularDrag(0.05f);
    body->SetContinuousCollision(true);
    body->SetUseGravity(true);
    body->SetKinematic(false);
    if (collider) collider->enabled = true;
    if (child) {
      if (auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>()) {
        renderer->castShadows = true;
        renderer->receiveShadows = false;
      }
    }
  }
}

void Decoration::OnBeat(const Beat&) {
  if (!gameObject().activeInHierarchy() || !beat) return;
  // The whole built stretch pulses, as groups and movers do: it shows up to the fog, and a still
  // far half of the screen hid the beat.
  if (!(transform().position().z < CameraPosition().z + Distance())) return;
  // Stopped before the scale is read below, so the new pulse starts from where the block then
  // stands and two pulses never fight over it.
  StopTweens(false);
  if (!InPlay() || !states.create) return;

  const BeatType type = node.beatType;
  if (type != BeatType::SCALE_X && type != BeatType::SCALE_Y && type != BeatType::SCALE_XY) return;
  const bool alongY = type == BeatType::SCALE_Y;
  const engine::Vec3 scale = transform().localScale;
  const float o = alongY ? orgScale.y : orgScale.x;
  const float s = alongY ? scale.y : scale.x;
  // An original size of 2 draws a value between 1 and 2, which varies the strength from beat to
  // beat.
  const float r = Math::Random(o * 0.5f, o);
  const BeatPulse pulse = PlanBeatPulse(o, s, r);

  engine::Vec3 peak = scale;
  // For SCALE_XY the growth is planned from x alone and added to both axes: a 1 by 3 block with
  // grow 0.4 peaks at 1.4 by 3.4.
  if (type == BeatType::SCALE_X || type == BeatType::SCALE_XY) peak.x += pulse.grow;
  if (type == BeatType::SCALE_Y || type == BeatType::SCALE_XY) peak.y += pulse.grow;
  // The way back aims at orgScale, not at the starting scale, so interrupted pulses do not add up
  // to a lasting change.
  Sequence(
      {Scale(kBeatPulseRise, peak.x, peak.y, peak.z), Scale(pulse.back, orgScale.x, orgScale.y, orgScale.z)});
}

}  // namespace vok::application::entities
