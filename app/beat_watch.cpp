// BeatWatch. Looking at poses rather than at each block's beat flag counts what a player sees:
// a flagged block too far ahead to pulse, or one whose pulse is too small to notice, does not
// count.
#include "app/beat_watch.h"

#include <cmath>
#include <memory>

#include "app/screen_blocks.h"
#include "core/event_manager.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace vok::app {

namespace {

// Turns poses into counts by looking twice at each beat it takes. Update polls the hub's beat
// counter, and when it has changed TakePoses records the blocks on screen and dueAt_ is set
// lookAfter seconds on. The first Update at or past that time runs Compare, which finds the same
// blocks again and adds their share to totals_. poses_ and dueAt_ carry one beat at a time between
// frames.
constexpr float kScaleChange = 0.04f;  // of the block's size
constexpr float kMoveChange = 0.04f;   // units
constexpr float kTurnDegrees = 2.0f;

// Compares addresses only, so a pointer whose block has left the scene since the snapshot is never
// dereferenced here; Compare must ask this before it touches the element.
bool StillLive(const application::entities::Element* element) {
  bool live = false;
  ForEachLiveBlock([&](const application::entities::Element& e) { live = live || &e == element; });
  return live;
}

}  // namespace

void BeatWatch::TakePoses() {
  poses_.clear();
  ForEachBlockOnScreen([&](const ScreenBlock& block) {
    const engine::Transform& t = block.renderer->transform();
    poses_.push_back({block.element, t.lossyScale(), t.rotation(), t.position()});
  });
}

void BeatWatch::Compare() {
  int seen = 0, reacted = 0;
  for (const Pose& before : poses_) {
    if (!StillLive(before.element)) continue;
    const auto* renderer = before.element->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    if (!renderer) continue;
    const engine::Transform& t = renderer->transform();
    const engine::Vec3 scale = t.lossyScale();
    // The floor keeps the scale threshold above zero for a block flattened to nothing.
    const float size = std::max({std::abs(before.scale.x), std::abs(before.scale.y), 1e-3f});
    // The angle can come out near 360 for a tiny turn, since a quaternion and its negative are the
    // same rotation; 359 is folded to 1 below.
    const float turned =
        glm::degrees(glm::angle(glm::normalize(t.rotation() * glm::inverse(before.rotation))));
    const bool moved = glm::length(scale - before.scale) > kScaleChange * size ||
                       glm::length(t.position() - before.position) > kMoveChange ||
                       std::min(turned, 360 - turned) > kTurnDegrees;
    ++seen;
    if (moved) ++reacted;
  }
  // A beat with no surviving block is left out of the totals, which also avoids dividing by zero.
  if (seen == 0) return;
  const double share = static_cast<double>(reacted) / seen;
  totals_.shareSum += share;
  totals_.beats += 1;
  if (share >= plainShare) totals_.plainBeats += 1;
}

void BeatWatch::Update() {
  const auto* c = application::Controller::Instance;
  const auto* time = gameObject().scene()->context().time;
  if (!c || !time) return;
  const long long raised = application::EventManager::beatsRaised();
  // Beats raised before the first look are taken as already seen.
  if (beatsSeen_ < 0) beatsSeen_ = raised;
  // Runs before the new-beat check, so a beat arriving in the frame a comparison falls due can
  // still be recorded. Leaving the watched state drops the pending comparison.
  if (dueAt_ >= 0 && time->time >= dueAt_) {
    dueAt_ = -1;
    if (c->state == watched) Compare();
  }
  if (raised == beatsSeen_) return;
  beatsSeen_ = raised;
  // The beat is already marked seen, so one raised while another waits is skipped, not queued.
  if (c->state != watched || dueAt_ >= 0) return;
  TakePoses();
  dueAt_ = time->time + lookAfter;
}

BeatWatch& AttachBeatWatch(engine::Scene& scene) {
  auto object = std::make_unique<engine::GameObject>("BeatWatch");
  auto& watch = object->AddComponent<BeatWatch>();
  scene.Add(std::move(object));
  return watch;
}

}  // namespace vok::app
