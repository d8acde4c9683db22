// Autoplay. The bot reads the world (ball, camera, live enemy blocks) but acts only through
// engine::Input, so every run it plays goes through the touch area, the steering's step and
// the physics exactly as a player's would.
#include "app/autoplay.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/screen_blocks.h"
#include "core/button.h"
#include "core/controller.h"
#include "core/pool.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui_event_system.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/control.h"
#include "gameplay/control_touch_area.h"
#include "gameplay/decoration_motion.h"
#include "gameplay/element.h"
#include "gameplay/elements.h"
#include "gameplay/floor.h"
#include "rewards/wheel.h"
#include "screens/currency_promotion.h"
#include "screens/promotion.h"
#include "screens/rate_us.h"
#include "screens/screen_revive.h"
#include "store/unlock_random.h"

namespace vok::app {

namespace {

using application::Controller;
using application::entities::Character;
using application::entities::DecorationMotion;
using application::entities::Element;
using application::entities::MainCamera;
using State = Controller::State;

constexpr float kBallRadius = 0.35f;
constexpr float kEdgeKeep = 0.3f;              // between the ball and the floor's edge
constexpr engine::Vec2 kPressPoint{540, 900};  // design units; where a press lands when it can

using Box = Footprint;

// Where an enemy block may be while the ball passes: its shape, grown for a spin, a pulse across
// and the whole of a patrol.
Box ReachOf(const Element& e, const Box& shape) {
  float hx = (shape.maxX - shape.minX) * 0.5f, hz = (shape.maxZ - shape.minZ) * 0.5f;
  const float cx = (shape.minX + shape.maxX) * 0.5f, cz = (shape.minZ + shape.maxZ) * 0.5f;
  const auto& node = e.node;
  const auto* motion = dynamic_cast<const DecorationMotion*>(&e);
  if (motion && motion->allowRotate && node.rotate != engine::Vec3(0))
    hx = hz = std::sqrt(hx * hx + hz * hz);  // it spins
  const bool pulsesAcross = e.beat && (node.beatType == application::level::BeatType::SCALE_X ||
                                       node.beatType == application::level::BeatType::SCALE_XY);
  if (pulsesAcross) hx *= 1.5f;
  Box b{cx - hx, cx + hx, cz - hz, cz + hz};
  if (node.velocity.x != 0) {
    b.minX = std::min(b.minX, e.orgPosition.x - node.move.x - hx);
    b.maxX = std::max(b.maxX, e.orgPosition.x + node.move.x + hx);
  }
  if (node.velocity.z != 0) {
    b.minZ = std::min(b.minZ, e.orgPosition.z - node.move.z - hz);
    b.maxZ = std::max(b.maxZ, e.orgPosition.z + node.move.z + hz);
  }
  return b;
}

}  // namespace

// Room for more blocks than a screen of track shows, so that looking ahead never grows a list
// in the middle of a run.
Autoplay::Autoplay() {
  constexpr std::size_t kBlocksInView = 256;
  enemies_.reserve(kBlocksInView);
  enemyBlocks_.reserve(kBlocksInView);
  friendsAhead_.reserve(kBlocksInView);
  blockers_.reserve(2 * kBlocksInView);
  seen_.reserve(kBlocksInView);
  seenNext_.reserve(kBlocksInView);
}

void Autoplay::Press(engine::Vec2 pixels) {
  pointer_ = pixels;
  input->PushPointer(engine::PointerEvent::Type::DOWN, pointer_);
  phase_ = Phase::PRESSED;
  const auto* time = gameObject().scene()->context().time;
  pressedAt_ = time ? time->time : 0;
}

void Autoplay::PressOnPlayArea() {
  const auto* time = gameObject().scene()->context().time;
  if (time && time->time - lookedAt_ < settleTime) return;  // looked a moment ago, found nothing
  if (const auto point = TouchPoint()) {
    Press(*point);
    return;
  }
  lookedAt_ = time ? time->time : 0;
}

void Autoplay::Release() {
  if (phase_ == Phase::LIFTED) return;
  input->PushPointer(engine::PointerEvent::Type::UP, pointer_);
  phase_ = Phase::LIFTED;
}

bool Autoplay::OnTouchArea(const engine::PointerTarget* target) const {
  return dynamic_cast<const application::entities::ControlTouchArea*>(target) != nullptr;
}

std::optional<engine::Vec2> Autoplay::TouchPoint() const {
  const engine::Letterbox box = engine::Letterbox::Fit(input->screenSize);
  static constexpr engine::Vec2 kCandidates[] = {kPressPoint, {540, 700}, {540, 1100}, {320, 900},
                                                 {760, 900},  {540, 500}, {540, 1300}, {320, 1300}};
  auto& scene = *gameObject().scene();
  for (const engine::Vec2 design : kCandidates)
    if (OnTouchArea(ui_.HitTest(scene, design))) return box.ToPixels(design);
  // Something covers the play area (an ad): a player closes it.
  for (float y = 60; y < 1920; y += 120)
    for (float x = 60; x < 1080; x += 120) {
      const engine::PointerTarget* target = ui_.HitTest(scene, {x, y});
      if (target && target->gameObject().name == "Close") return box.ToPixels({x, y});
    }
  return std::nullopt;  // never a blind tap: it could land on an ad
}

void Autoplay::Update() {
  const Controller* c = Controller::Instance;
  const auto* time = gameObject().scene()->context().time;
  if (!c || !input || !time) return;
  const int state = static_cast<int>(c->state);
  const bool justEntered = state != lastState_;
  if (justEntered) {
    const bool wasUnderWay = runs_.underWay();
    (void)runs_.Observe(c->state, static_cast<State>(lastState_), {});
    if (!wasUnderWay && runs_.underWay()) revivedThisRun_ = slippedThisRun_ = false;
    if (player_ && c->state == State::GAME) player_->Forget();
    lastState_ = state;
    stateSince_ = time->time;
  }
  if (c->state != State::GAME) {
    if (mode_ == Mode::SLIP) slippedThisRun_ = true;
    mode_ = Mode::RUN;
  }
  if (tapPending_) {
    tapPending_ = false;
    Release();
    return;
  }
  switch (c->state) {
    case State::MENU:
    case State::PREPARE:
      PlayMenu(justEntered);
      break;
    case State::GAME:
      if (policy == Policy::IDLE) {
        Release();
      } else if (phase_ == Phase::LIFTED) {
        PressOnPlayArea();
      } else if (policy == Policy::PLAYER && !SlipDue()) {
        SteerLikeAPerson();
      } else {
        Steer();
      }
      break;
    case State::REVIVE:
      PlayRevive(justEntered);
      break;
    case State::PROMOTION:
      PlayPromotion(justEntered);
      break;
    case State::COMPLETE:
      PlayRateUs(justEntered);
      break;
    case State::WHEEL:
      PlayWheel(justEntered);
      break;
    default:
      Release();
      break;
  }
}

void Autoplay::Tap(const engine::GameObject& element) {
  if (!element.rect()) return;
  const engine::Letterbox box = engine::Letterbox::Fit(input->screenSize);
  Release();
  Press(box.ToPixels(element.rect()->WorldRect().Center()));
  tapPending_ = true;
}

void Autoplay::PlayRevive(bool justEntered) {
  const Controller& c = *Controller::Instance;
  auto* revive = c.screens.revive;
  if (justEntered) {
    Release();
    actionTapped_ = false;
  }
  if (!revive || !revive->states.create || revive->requesting()) return;
  auto* action = revive->buttons.action;
  auto* close = revive->buttons.close;
  if (!revivedThisRun_ && !actionTapped_ && action && action->IsInteractable()) {
    actionTapped_ = true;
    revivedThisRun_ = true;
    Tap(action->gameObject());
    return;
  }
  // Declining, or the video was not to be had: the close button once it takes taps.
  if (close && close->IsInteractable() && close->gameObject().activeInHierarchy()) Tap(close->gameObject());
}

// The daily reward: its close button once it has come in and the gem reward popup over it has
// gone, as a player would wait for both.
void Autoplay::PlayPromotion(bool justEntered) {
  const Controller& c = *Controller::Instance;
  if (justEntered) Release();
  const auto* reward = c.popups.currency.promotion;
  if (reward && reward->states.create) return;
  const auto* screen = c.screens.promotion;
  if (!screen || !screen->states.create) return;
  auto* close = screen->buttons.close;
  if (close && close->IsInteractable() && close->gameObject().activeInHierarchy()) Tap(close->gameObject());
}

// The rate-us popup after a level: closed, as a player who does not want to rate would, once
// its close button takes taps.
void Autoplay::PlayRateUs(bool justEntered) {
  if (justEntered) Release();
  const auto* popup = Controller::Instance->popups.rateUs;
  if (!popup || !popup->states.create) return;
  auto* close = popup->buttons.close;
  if (close && close->IsInteractable() && close->gameObject().activeInHierarchy()) Tap(close->gameObject());
}

// The lucky wheel is not the bot's to play: it closes whatever prize is shown and then the
// wheel, once each takes taps.
void Autoplay::PlayWheel(bool justEntered) {
  const Controller& c = *Controller::Instance;
  if (justEntered) Release();
  const auto* reward = c.popups.currency.promotion;
  if (reward && reward->states.create) return;
  if (const auto* unlock = c.popups.unlock.random; unlock && unlock->states.create) {
    auto* close = unlock->buttons.close;
    if (close && close->IsInteractable() && close->gameObject().activeInHierarchy()) Tap(close->gameObject());
    return;
  }
  const auto* wheel = c.screens.wheel;
  if (!wheel || !wheel->states.create || wheel->Busy()) return;
  auto* close = wheel->buttons.close;
  if (close && close->IsInteractable() && close->gameObject().activeInHierarchy()) Tap(close->gameObject());
}

void Autoplay::PlayMenu(bool justEntered) {
  const auto* time = gameObject().scene()->context().time;
  if (justEntered) Release();
  if (phase_ == Phase::PRESSED) {
    // A press that started nothing (a screen still animating) is lifted and tried again.
    if (policy == Policy::IDLE || time->time - pressedAt_ > retryTime) Release();
    return;
  }
  if (time->time - stateSince_ < settleTime || time->time - pressedAt_ < settleTime) return;
  PressOnPlayArea();
}

void Autoplay::UpdateTrackEdges() {
  const Controller& c = *Controller::Instance;
  if (!c.elements || !c.elements->floor) return;
  float lo = 1e9f, hi = -1e9f;
  for (Node* tile : c.elements->floor->GetElements()) {
    if (!tile || !tile->states.create) continue;
    const auto* renderer = tile->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    if (!renderer) continue;
    const Box b = FootprintOf(renderer->gameObject(), nullptr);
    lo = std::min(lo, b.minX);
    hi = std::max(hi, b.maxX);
  }
  if (lo >= hi) return;
  lanes.minX = lo + kBallRadius + kEdgeKeep;
  lanes.maxX = hi - kBallRadius - kEdgeKeep;
  // Steering stops the ball at the play area's sides: a lane beyond them is never reached.
  if (c.control) {
    const auto& area = c.control->playArea;
    lanes.minX = std::max(lanes.minX, area.left);
    lanes.maxX = std::min(lanes.maxX, area.right);
  }
}

void Autoplay::CollectBlocks(float ballZ, float fromZ, float toZ) {
  enemies_.clear();
  enemyBlocks_.clear();
  friendsAhead_.clear();
  seenNext_.clear();
  const auto* time = gameObject().scene()->context().time;
  const float dt = time ? time->deltaTime : 0;
  const Controller& c = *Controller::Instance;
  if (!c.elements) return;
  const float widen = kBallRadius + safetyMargin, widenZ = kBallRadius + rowMargin;
  ForEachLiveBlock([&](const Element& e) {
    const int layer = e.gameObject().layer;
    if (layer == Character::kFriendLayer) {
      const Box b = FootprintOf(e.gameObject(), e.collider);
      // One the ball already leans on is being pushed: steering clear of it is too late, and
      // counting it would wall the ball's own place.
      if (b.minZ - widenZ > ballZ && b.minZ <= toZ) friendsAhead_.push_back({b.minX, b.maxX, b.minZ, b.maxZ});
      return;
    }
    if (layer != Character::kEnemyLayer) return;
    const Box shape = FootprintOf(e.gameObject(), e.collider);
    if (shape.maxZ + widen < fromZ || shape.minZ - widen > toZ) return;
    Box b = ReachOf(e, shape);
    // A block that moved since last frame sweeps ahead along its way.
    const engine::Vec2 centre{(b.minX + b.maxX) * 0.5f, (b.minZ + b.maxZ) * 0.5f};
    seenNext_.push_back({&e, centre});
    for (const Seen& before : seen_)
      if (before.element == &e && dt > 0) {
        const engine::Vec2 sweep = (centre - before.centre) * (sweepTime / dt);
        if (glm::length(sweep) < 3) {  // a reused clone jumps; that is no movement
          b.minX = std::min(b.minX, b.minX + sweep.x);
          b.maxX = std::max(b.maxX, b.maxX + sweep.x);
          b.minZ = std::min(b.minZ, b.minZ + sweep.y);
          b.maxZ = std::max(b.maxZ, b.maxZ + sweep.y);
        }
        break;
      }
    enemyBlocks_.push_back({b.minX, b.maxX, b.minZ, b.maxZ});
    enemies_.push_back({b.minX - widen, b.maxX + widen, b.minZ - widenZ, b.maxZ + widenZ});
  });
  std::swap(seen_, seenNext_);
}

void Autoplay::CollectBlockers() {
  blockers_.assign(enemies_.begin(), enemies_.end());
  // Grazing a friend is harmless, so the bot passes them closer than it passes enemies.
  const float widen = kBallRadius + friendMargin, widenZ = kBallRadius + rowMargin;
  for (const Footprint& f : friendsAhead_)
    if (WouldJam(f, enemyBlocks_))
      blockers_.push_back({f.minX - widen, f.maxX + widen, f.minZ - widenZ, f.maxZ + widenZ});
}

void Autoplay::Steer() {
  const Controller& c = *Controller::Instance;
  const Character* ball = c.character;
  const MainCamera* camera = c.cameras.main;
  if (!ball || !camera || !ball->states.create || !ball->components.rigidbody) return;
  const auto* time = gameObject().scene()->context().time;

  const engine::Vec3 p = ball->transform().position();
  const engine::Vec3 v = ball->components.rigidbody->velocity();
  const engine::Vec3 vc = camera->Velocity();
  UpdateTrackEdges();
  CollectBlocks(p.z, p.z - 1, p.z + lanes.horizon + 1);
  CollectBlockers();
  const float forward = std::max({v.z, vc.z, 0.5f});
  const float holdZ = camera->transform().position().z - camera->initPos.z + holdAhead;
  const float gap = p.z - camera->transform().position().z;
  if (SlipDue()) {
    mode_ = Mode::SLIP;
  } else if (mode_ == Mode::SLIDE && !RestOfCrossingIsFree(p.x, p.z, slide_, slideLateral_, blockers_)) {
    mode_ = Mode::RUN;
  }
  if (mode_ == Mode::SLIDE) CrossFromHereWhenHeld(p, v, gap, static_cast<float>(time->deltaTime));
  if (mode_ == Mode::SLIDE && ReachedLane(p.x, p.z, forward, slide_.x, slideLookahead, blockers_, lanes)) {
    mode_ = Mode::RUN;
    targetX_ = slide_.x;
  }
  if (mode_ == Mode::RUN) {
    CrossingOptions options;
    // Short of lead, a quicker flick across costs less of it.
    options.lateralSpeed = gap < shortLead ? flickSpeed : slideSpeed;
    options.forwardSpeed = std::max(v.z, 0.0f);
    options.cameraSpeed = vc.z;
    options.gap = gap;
    options.lowestGap = lowestGap;
    options.shortLead = shortLead;
    const WayPlan way =
        PlanWay(p.x, p.z, forward, targetX_, {blockers_, enemies_}, lanes, options, slideLookahead);
    targetX_ = way.lane.x;
    if (way.crossing.found) {
      slide_ = way.crossing;
      slideLateral_ = options.lateralSpeed;
      crossingStarted_ = false;
      mode_ = Mode::SLIDE;
    }
  }

  // A crossing needs the finger's whole reach: as a player would, the finger is set down again
  // at the middle while the ball still rolls straight on to the start.
  if (mode_ == Mode::SLIDE && !crossingStarted_ &&
      SetFingerDownBeforeCrossing(FingerOffset(), slide_.startZ - p.z, forward)) {
    Release();
    return;
  }
  DragInput drag;
  drag.ballVelocity = v;
  drag.cameraVelocity = vc;
  drag.wantedVelocity = WantedVelocity(p, v, holdZ, vc.z);
  if (c.control) {
    drag.sensitivity = c.control->DesignSensitivity();
    drag.clampDelta = c.control->DesignClampDelta();
  }
  // The step sees the finger's travel since the previous step: spread it over the frames.
  const float framesPerStep = time->fixedDeltaTime > 0 ? time->deltaTime / time->fixedDeltaTime : 1;
  DragFinger(DragForStep(drag) * framesPerStep);
}

void Autoplay::CrossFromHereWhenHeld(const engine::Vec3& ball, const engine::Vec3& velocity, float gap,
                                     float dt) {
  // Short of the start and not rolling on: something the planner does not count holds it (a
  // friend it pushes, jammed against an enemy), and the start would never come.
  const float shortBy = slide_.startZ - ball.z;
  // Rolling at well under the speed the approach asks for (at least 6 a second per unit short).
  const bool held = !crossingStarted_ && shortBy > 0.1f && velocity.z < 0.5f * std::min(6 * shortBy, 3.0f);
  heldFor_ = held ? heldFor_ + dt : 0;
  if (heldFor_ < heldTime) return;
  heldFor_ = 0;
  // Beside an enemy its row is no way across: it waits on for what holds it to give, while it
  // has the lead to spare, and then plans its way anew.
  if (!StripIsFree(ball.z, ball.x, slide_.x, blockers_)) {
    if (gap < shortLead) mode_ = Mode::RUN;
    return;
  }
  slide_.startZ -= shortBy;
  slide_.endZ -= shortBy;
}

engine::Vec2 Autoplay::FingerOffset() const {
  return engine::Letterbox::Fit(input->screenSize).ToDesign(pointer_) - kPressPoint;
}

void Autoplay::DragFinger(engine::Vec2 design) {
  const engine::Letterbox box = engine::Letterbox::Fit(input->screenSize);
  const engine::Vec2 next = pointer_ + engine::Vec2(design.x, -design.y) * box.scale;
  const engine::Vec2 size = input->screenSize;
  const bool nearEdge =
      next.x < size.x * 0.1f || next.x > size.x * 0.9f || next.y < size.y * 0.1f || next.y > size.y * 0.9f;
  if (nearEdge) {
    Release();  // pressed again at the middle next frame
    return;
  }
  pointer_ = next;
  input->PushPointer(engine::PointerEvent::Type::MOVE, pointer_);
}

void Autoplay::PlayLikeAPerson(PlayerOptions options, std::uint32_t seed) {
  policy = Policy::PLAYER;
  player_ = std::make_unique<PlayerBot>(options, seed);
}

View Autoplay::LookAtTheScreen() const {
  const Controller& c = *Controller::Instance;
  const MainCamera* camera = c.cameras.main;
  View view;
  const auto* time = gameObject().scene()->context().time;
  view.time = time ? time->time : 0;
  const engine::Vec3 p = c.character->transform().position();
  const engine::Vec3 v = c.character->components.rigidbody->velocity();
  view.ball = {p.x, p.z};
  view.ballVelocity = {v.x, v.z};
  view.holdZ = camera->transform().position().z - camera->initPos.z;
  view.cameraSpeed = camera->Velocity().z;
  view.minX = lanes.minX;
  view.maxX = lanes.maxX;
  ForEachBlockOnScreen([&](const ScreenBlock& block) {
    view.blocks.push_back({block.box, block.striped, block.element});
  });
  return view;
}

void Autoplay::SteerLikeAPerson() {
  const Controller& c = *Controller::Instance;
  const Character* ball = c.character;
  if (!ball || !c.cameras.main || !ball->states.create || !ball->components.rigidbody) return;
  const auto* time = gameObject().scene()->context().time;
  UpdateTrackEdges();
  player_->See(LookAtTheScreen());
  // How far the ball goes for a unit of drag: each step's push decays by a fifth a step.
  const float sensitivity = c.control ? c.control->DesignSensitivity() : 0.08f;
  const float unitsPerDrag = sensitivity * 5 * static_cast<float>(time->fixedDeltaTime);
  targetX_ = player_->aimX();
  DragFinger(player_->FingerMove(time->time, static_cast<float>(time->deltaTime), unitsPerDrag));
}

bool Autoplay::SlipDue() const {
  if (mode_ == Mode::SLIP) return true;
  const Controller& c = *Controller::Instance;
  const int run = runs_.finishedRuns() + 1;  // the one under way
  const bool slipRun = slipEvery > 0 && run % slipEvery == 0;
  return slipRun && !slippedThisRun_ && c.GetLevelProgress() >= slipAt;
}

engine::Vec2 Autoplay::SlipVelocity(const engine::Vec3& ball, float cameraSpeed) {
  // The mix-up a player makes: the nearest enemy ahead taken for a friend and gone for.
  const Footprint* nearest = nullptr;
  for (const Footprint& e : enemies_)
    if (e.maxZ > ball.z && (!nearest || e.minZ < nearest->minZ)) nearest = &e;
  if (nearest) {
    const float centre = (nearest->minX + nearest->maxX) * 0.5f;
    return {std::clamp(4.0f * (centre - ball.x), -slipSpeed, slipSpeed), cameraSpeed + 0.5f};
  }
  if (ball.x > lanes.maxX) slipDirection_ = -1;
  if (ball.x < lanes.minX) slipDirection_ = 1;
  return {slipDirection_ * slipSpeed, cameraSpeed};
}

engine::Vec2 Autoplay::WantedVelocity(const engine::Vec3& ball, const engine::Vec3& velocity, float holdZ,
                                      float cameraSpeed) {
  if (mode_ == Mode::SLIP) return SlipVelocity(ball, cameraSpeed);
  if (mode_ == Mode::SLIDE) {
    // Roll straight on to where the crossing starts, slowing to its pace; a stop (pace 0) waits
    // on the row until the ball is still.
    const float dz = slide_.startZ - ball.z;
    const float pace = slide_.forwardSpeed;
    if (!crossingStarted_)
      crossingStarted_ = pace > 0 ? dz < 0.05f : std::abs(dz) < 0.08f && std::abs(velocity.z) < 0.6f;
    const float across =
        crossingStarted_ ? std::clamp(20.0f * (slide_.x - ball.x), -slideLateral_, slideLateral_) : 0;
    if (pace > 0 && crossingStarted_) return {across, pace};
    // Up to the row no slower than the camera, or the ball would fall back before it crosses.
    return {across, std::clamp(pace + 6.0f * dz, -2.0f, std::max({3.0f, cameraSpeed + catchUpSpeed, pace}))};
  }
  return {std::clamp(3.0f * (targetX_ - ball.x), -maxLateralSpeed, maxLateralSpeed),
          cameraSpeed + std::clamp(catchUpRate * (holdZ - ball.z), -1.5f, catchUpSpeed)};
}

Autoplay& AttachAutoplay(engine::Scene& scene, engine::Input& input, const std::string& bot,
                         std::uint32_t seed) {
  auto object = std::make_unique<engine::GameObject>("Autoplay");
  auto& autoplay = object->AddComponent<Autoplay>();
  autoplay.input = &input;
  if (bot == "idle") {
    autoplay.policy = Autoplay::Policy::IDLE;
  } else if (bot == "player") {
    autoplay.PlayLikeAPerson({}, seed);
  } else if (bot != "good") {
    spdlog::warn("Autoplay: unknown bot '{}'; playing with the good bot", bot);
  }
  autoplay.lanes.maxX = 2.9f;
  autoplay.lanes.minX = -3.9f;
  scene.Add(std::move(object));
  return autoplay;
}

}  // namespace vok::app
