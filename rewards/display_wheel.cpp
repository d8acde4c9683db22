// DisplayWheel: the disc's angle is kept here rather than read back from its rotation, which
// only knows the angle modulo a turn; the pointer's ticks slow down with the disc by running
// their loop under a time scale that eases from 2 to 0.4 over the spin.
#include "rewards/display_wheel.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "core/math.h"
#include "core/node_accessors.h"
#include "core/pool.h"
#include "engine/tween/tween_manager.h"
#include "rewards/wheel_particle.h"
#include "songs/music.h"

namespace vok::application::entities {

namespace {

using engine::Ease;
constexpr float kTick = 0.05f;  // each half of a pointer tick
constexpr float kTickAngle = 20;
// Tied to kSpinTime and the two speeds. The eased time scale averages about 2 - 1.6 x 0.64 = 0.98,
// so 4 s of spin plays about 3.9 s of ticking, which is 39 ticks of 0.1 s. Changing one of these
// alone makes the pointer stop early or tick on after the disc.
constexpr int kTicks = 39;
constexpr float kTickFastest = 2, kTickSlowest = 0.4f;
constexpr float kSparkleEvery = 1;

}  // namespace

// Turning is negative, and SegmentAt undoes it. Index 3 with jitter 5 gives -135 - 3600 + 5 =
// -3730; divided by -45 that rounds to 83, and 83 modulo 8 is 3 again. Jitter must stay below
// 22.5, half a segment, for the rounding to come back to the same index.
float DisplayWheel::LandingAngle(int index, float jitter) {
  return -kSegmentAngle * static_cast<float>(index) - kTurns + jitter;
}

DisplayWheel::Landing DisplayWheel::DrawLanding(int segments) {
  const int index = Math::Random(0, segments - 1);
  return {index, Math::Random(-kJitter, kJitter)};
}

// The remainder of a negative number is negative in C++, hence the added kSegments: an angle of 90
// gives -2, which becomes segment 6.
int DisplayWheel::SegmentAt(float angle) {
  const int nearest = static_cast<int>(std::lround(-angle / kSegmentAngle));
  return ((nearest % kSegments) + kSegments) % kSegments;
}

DisplayWheelElement* DisplayWheel::Element(int index) const {
  if (index < 0 || index >= static_cast<int>(elements.size())) return nullptr;
  return elements[static_cast<std::size_t>(index)];
}

void DisplayWheel::OnCreate() {
  Entity::OnCreate();
  spinning_ = false;
  if (decoration1) {
    decoration1->StopTweens(false);
    Node_Rotation::Set(*decoration1, {0, 0, 0});
  }
  TurnDisc(0);
  for (DisplayWheelElement* element : elements) {
    if (!element) continue;
    // A segment that is already created only needs its face refreshed; the others are created now.
    if (element->states.create)
      element->UpdateStates();
    else
      element->Create(true);
  }
  Sequence({Name("sparkles"), Delay(kSparkleEvery), Finish([this] { Sparkle(); }), Loops()});
}

// The disc and the pointer carry tweens of their own, so they are stopped here by name of node,
// besides what the base class does for this entity.
void DisplayWheel::OnDestroy() {
  spinning_ = false;
  if (particles) particles->Clear();
  for (DisplayWheelElement* element : elements)
    if (element) element->Destroy(true);
  if (background) background->StopTweens(false);
  if (decoration1) decoration1->StopTweens(false);
  Entity::OnDestroy();
}

// The one place that changes angle_, so the kept angle and the drawn rotation stay in step. The
// angle is kept even without a background node.
void DisplayWheel::TurnDisc(float angle) {
  angle_ = angle;
  if (background) Node_Rotation::Set(*background, {0, 0, angle});
}

// The result is fixed before anything moves: the index is returned at once, while the action waits
// for the disc to stop and the segment to flash.
int DisplayWheel::OnAction(Action action) {
  // spinning_ stays set through the settle delay, so a new spin is refused for about 5 s, not just
  // the 4 s of turning. An empty wheel must not reach DrawLanding, whose range would run from 0 to
  // -1.
  if (spinning_ || elements.empty()) {
    spdlog::warn("Lucky wheel: a spin was asked for while {}; ignored",
                 spinning_ ? "one is running" : "the wheel has no segments");
    return -1;
  }
  spinning_ = true;
  const auto [index, jitter] = DrawLanding(static_cast<int>(elements.size()));
  const float from = angle_;
  const float to = LandingAngle(index, jitter);
  audio::Sound::Play(audioSources.action);
  StartTicking();
  Sequence(
      {Name("animation"),
       Append(Tweens()
                  .To([from] { return from; }, [this](float a) { TurnDisc(a); }, to, kSpinTime)
                  .SetEase(Ease::OUT_SINE)),
       Finish([this, index, action = std::move(action)]() mutable { OnStopped(index, std::move(action)); })});
  return index;
}

// Two tweens work together: the pointer loops its tick, and a second one on the wheel eases the
// time scale of that loop so the ticks slow with the disc.
void DisplayWheel::StartTicking() {
  if (!decoration1) return;
  Node& pointer = *decoration1;
  // An earlier loop under this name is ended first, so that GetTween below finds the new one.
  pointer.StopTween("animation");
  Node_Rotation::Set(pointer, {0, 0, 0});
  // Each tick swings to -20 degrees and back to 0, so restarting the loop causes no visible jump.
  pointer.Sequence({pointer.Name("animation"), pointer.Rotate(kTick, -kTickAngle), pointer.Rotate(kTick, 0),
                    pointer.Loops(kTicks, engine::LoopType::RESTART)});
  engine::Tween ticking = pointer.GetTween("animation");
  tickSpeed_ = kTickFastest;
  ticking.SetTimeScale(tickSpeed_);
  Sequence({Name("ticking"), Append(Tweens()
                                        .To([this] { return tickSpeed_; },
                                            [this, ticking](float speed) mutable {
                                              tickSpeed_ = speed;
                                              ticking.SetTimeScale(speed);
                                            },
                                            kTickSlowest, kSpinTime)
                                        .SetEase(Ease::OUT_SINE))});
}

// The settle delay counts from the stop and does not wait for the flash. Type and parameter are
// copied now, so the report does not depend on what the segment holds later. With no segment at
// the index, NONE and 0 are reported at once.
void DisplayWheel::OnStopped(int index, Action action) {
  audio::Sound::Play(audioSources.complete);
  Sequence({Name("settle"), Delay(kSettleTime), Finish([this] { Settle(); })});
  DisplayWheelElement* landed = Element(index);
  const Type type = landed ? landed->type : Type::NONE;
  const int parameter = landed ? landed->parameter : 0;
  auto report = [action = std::move(action), type, parameter] {
    if (action) action(type, parameter);
  };
  if (landed)
    landed->Flash(std::move(report));
  else
    report();
}

// Back at 0, the next spin again covers its ten turns plus offset. The flag is cleared last, so no
// spin is accepted before the faces are updated.
void DisplayWheel::Settle() {
  TurnDisc(0);
  for (DisplayWheelElement* element : elements)
    if (element && element->states.create) element->UpdateStates();
  spinning_ = false;
}

float DisplayWheel::Draw(float min, float max) {
  return std::uniform_real_distribution<float>(min, max)(sparkleDraws_);
}

void DisplayWheel::Sparkle() {
  if (!particles || !sparkles) return;
  auto* particle = dynamic_cast<WheelParticle*>(particles->Create());
  if (!particle) return;
  Node_Misc::SetParent(*particle, sparkles);
  particle->SetSprite(static_cast<int>(Draw(0, 1000)));
  Node_Color::SetFade(*particle, 1);
  Node_Scale::Set(*particle, 0);
  // The direction is a number of radians, so the sparkles fall all round the disc.
  const float a = Draw(0, 360);
  // Uniform in radius, not in area, so sparkles gather towards the centre: half fall within 200 of
  // a 400 radius, a quarter of the surface.
  const float r = Draw(0, sparkleRadius);
  Node_Position::Set(*particle, {std::cos(a) * r, std::sin(a) * r, 0});
  Node_Rotation::Set(*particle, {0, 0, Draw(0, 360)});
  particle->Sequence({particle->Name("turn"), particle->RotateBy(Draw(0.2f, 0.3f), 100),
                      particle->Loops(-1, engine::LoopType::INCREMENTAL)});
  // This sequence sets the sparkle's life, since the turn above loops without end: growing,
  // holding and shrinking take between 0.3 and 1.2 s, then the particle is destroyed.
  particle->Sequence({particle->Scale(Draw(0.1f, 0.5f), Draw(0.5f, 1.5f)).SetEase(Ease::IN_OUT_SINE),
                      particle->Delay(Draw(0.1f, 0.2f)),
                      particle->Scale(Draw(0.1f, 0.5f), 0).SetEase(Ease::IN_OUT_SINE),
                      particle->Finish([particle] { particle->Destroy(true); })});
}

}  // namespace vok::application::entities
