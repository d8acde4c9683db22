// PlayerBot. Its judgement is the good bot's lane choice and slide, but fed late, from the
// screen alone and with no care for the friends it may shove into an enemy, so what it fails at
// is what a person fails at: walls that close faster than a reaction, blocks that move while
// the player looks away, gaps narrower than a thumb's aim.
#include "app/player_bot.h"

#include <algorithm>
#include <cmath>

namespace vok::app {

namespace {

constexpr double kMemorySeconds = 1.0;
constexpr float kBallRadius = 0.35f;
// Half-life of the ball's own drift once the finger rests: the steering takes a fifth of its
// velocity off every 0.02 s step.
constexpr float kDriftSeconds = 0.1f;

}  // namespace

PlayerBot::PlayerBot(PlayerOptions options, std::uint32_t seed) : options_(options), random_(seed) {
  enemies_.reserve(256);
}

void PlayerBot::Forget() {
  views_.clear();
  strokes_.clear();
  actingOn_ = -1;
  nextDraw_ = -1e9;
  pending_ = {0, 0};
}

void PlayerBot::See(View view) {
  const double now = view.time;
  views_.push_back(std::move(view));
  while (views_.front().time < now - kMemorySeconds) views_.pop_front();
  while (!strokes_.empty() && strokes_.front().time < now - kMemorySeconds) strokes_.pop_front();
}

const View* PlayerBot::LatestAtMost(double time) const {
  for (auto it = views_.rbegin(); it != views_.rend(); ++it)
    if (it->time <= time) return &*it;
  return nullptr;
}

engine::Vec2 PlayerBot::TravelSince(double time) const {
  engine::Vec2 sum{0, 0};
  for (const Stroke& s : strokes_)
    if (s.time > time) sum += s.travel;
  return sum;
}

void PlayerBot::Judge(double now, const View& view, float unitsPerDrag) {
  // What moved between this view and one a tenth of a second before it is seen to be moving.
  const View* before = LatestAtMost(view.time - 0.1);
  const float widen = kBallRadius + options_.margin, widenZ = kBallRadius + options_.rowMargin;
  enemies_.clear();
  for (const SeenBlock& block : view.blocks) {
    if (!block.enemy) continue;
    Footprint b = block.box;
    if (before) {
      for (const SeenBlock& old : before->blocks) {
        if (old.id != block.id) continue;
        const float dt = static_cast<float>(view.time - before->time);
        const float sx = ((b.minX + b.maxX) - (old.box.minX + old.box.maxX)) * 0.5f / dt * options_.sweepTime;
        const float sz = ((b.minZ + b.maxZ) - (old.box.minZ + old.box.maxZ)) * 0.5f / dt * options_.sweepTime;
        if (std::abs(sx) < 3 && std::abs(sz) < 3) {  // a reused block jumps; that is no movement
          b.minX = std::min(b.minX, b.minX + sx);
          b.maxX = std::max(b.maxX, b.maxX + sx);
          b.minZ = std::min(b.minZ, b.minZ + sz);
          b.maxZ = std::max(b.maxZ, b.maxZ + sz);
        }
        break;
      }
    }
    enemies_.push_back({b.minX - widen, b.maxX + widen, b.minZ - widenZ, b.maxZ + widenZ});
  }
  LaneOptions lanes = options_.lanes;
  lanes.minX = view.minX;
  lanes.maxX = view.maxX;

  // Where the ball will be by now, had the finger rested since the view: carried on by its drift,
  // by the scrolling (along the track), and by the finger's travel the view does not show yet.
  const float age = static_cast<float>(now - view.time);
  const engine::Vec2 travel = TravelSince(view.time) * unitsPerDrag;
  const float slip = (view.ballVelocity.y - view.cameraSpeed) * kDriftSeconds;
  const float ballX = view.ball.x + view.ballVelocity.x * kDriftSeconds + travel.x;
  const float ballZ = view.ball.y + view.cameraSpeed * age + slip + travel.y;

  if (sliding_ && !StripIsFree(slide_.z, view.ball.x, slide_.x, enemies_)) sliding_ = false;
  if (sliding_ && std::abs(ballX - slide_.x) < 0.15f) {
    sliding_ = false;
    targetX_ = slide_.x;
  }
  if (!sliding_) {
    const float forward = std::max({view.ballVelocity.y, view.cameraSpeed, 0.5f});
    const LanePlan plan = ChooseLane(view.ball.x, view.ball.y, forward, targetX_, enemies_, lanes);
    targetX_ = plan.x;
    if (plan.clear < options_.slideLookahead) {
      const SlidePlan slide =
          FindSlide(view.ball.x, view.ball.y, plan.clear - options_.stopMargin, enemies_, lanes);
      if (slide.found && (slide.z - view.ball.y) + slide.clear > plan.clear + 1) {
        slide_ = slide;
        sliding_ = true;
      }
    }
  }

  if (sliding_) {
    // Stop on the free row first, then cross it.
    const bool onRow = std::abs(slide_.z - ballZ) < 0.15f;
    aimX_ = onRow ? std::clamp(slide_.x + aimOffset_ * 0.5f, view.minX, view.maxX) : ballX;
    pending_ = engine::Vec2(aimX_ - ballX, slide_.z - ballZ) / std::max(unitsPerDrag, 1e-4f);
    return;
  }
  aimX_ = std::clamp(targetX_ + aimOffset_, view.minX, view.maxX);
  // Along the track the screen scrolls with the camera: only the ball's place on it counts.
  const float behind = (view.holdZ - view.ball.y) - slip - travel.y;
  pending_ = engine::Vec2(aimX_ - ballX, behind) / std::max(unitsPerDrag, 1e-4f);
}

engine::Vec2 PlayerBot::FingerMove(double now, float dt, float unitsPerDrag) {
  if (now >= nextDraw_) {
    reaction_ = std::uniform_real_distribution<float>(options_.minReaction, options_.maxReaction)(random_);
    aimOffset_ = std::normal_distribution<float>(0, options_.aimError)(random_);
    nextDraw_ = now + options_.redrawEvery;
  }
  const View* view = LatestAtMost(now - reaction_);
  if (view && view->time > actingOn_) {
    actingOn_ = view->time;
    Judge(now, *view, unitsPerDrag);
  }
  const float most = options_.fingerSpeed * dt;
  const auto clamped = [most](engine::Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > most ? v * (most / length) : v;
  };
  const engine::Vec2 meant = clamped(pending_);
  pending_ -= meant;
  strokes_.push_back({now, meant});
  // The jitter goes unnoticed until it shows on the screen.
  std::normal_distribution<float> tremor(0, options_.tremor);
  const engine::Vec2 move = clamped(meant + engine::Vec2(tremor(random_), tremor(random_)));
  return move;
}

}  // namespace vok::app
