// PlayArea: the projection onto the design canvas and the nudges that keep the ball on it.
#include "gameplay/play_area.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/transform.h"

namespace vok::application::entities {

namespace {
constexpr float kDesignWidth = engine::RectTransform::kDesignWidth;
constexpr float kDesignHeight = engine::RectTransform::kDesignHeight;
}  // namespace

engine::Vec3 ProjectOnto(const engine::Transform& camera, const engine::Camera& lens, engine::Vec3 world,
                         engine::Vec2 canvas) {
  // The renderer looks along +z with +x right and y up.
  const engine::Vec3 local = glm::inverse(camera.rotation()) * (world - camera.position());
  if (local.z <= 0) return {0, 0, local.z};
  const float halfHeight = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
  const float halfWidth = halfHeight * canvas.x / canvas.y;
  const float nx = local.x / local.z / halfWidth;
  const float ny = local.y / local.z / halfHeight;
  return {(nx + 1) * 0.5f * canvas.x, (ny + 1) * 0.5f * canvas.y, local.z};
}

engine::Vec3 DesignPoint(const engine::Transform& camera, const engine::Camera& lens, engine::Vec3 world) {
  // Into the letterboxed design canvas.
  return ProjectOnto(camera, lens, world, {kDesignWidth, kDesignHeight});
}

float KeepOnTrack(const PlayArea& area, float ballX, float ballSpeedX, float step) {
  // A fast ball must stop at the side, not a step past it: past the track's edge it drops off.
  const float next = ballX + ballSpeedX * step;
  if (ballSpeedX > 0 && next > area.right) return std::max(0.0f, (area.right - ballX) / step) - ballSpeedX;
  if (ballSpeedX < 0 && next < area.left) return std::min(0.0f, (area.left - ballX) / step) - ballSpeedX;
  return 0;
}

bool OutOfView(const PlayArea& area, engine::Vec3 drawn) {
  if (!(drawn.z > 0) || !std::isfinite(drawn.x) || !std::isfinite(drawn.y)) return true;
  return drawn.x < 0 || drawn.x > kDesignWidth || drawn.y < area.bottom;
}

bool FellOff(const PlayArea& area, float y) {
  return !(y >= area.fallen);
}

float TiltDown(const TiltFraming& framing, float pitch, float homePitch, float drop, float ahead,
               float fieldOfView, float dt) {
  if (!std::isfinite(drop) || !std::isfinite(ahead) || !std::isfinite(pitch)) return pitch;
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Lowest allowed, as an angle under the view's axis.
  const float ny = 2 * framing.lowest / kDesignHeight - 1;
  const float below = glm::degrees(std::atan(-ny * tanHalf));
  const float toBall = glm::degrees(std::atan2(drop, ahead));
  const float needed = std::clamp(toBall - below, homePitch, framing.maxPitch);
  float next = pitch + (homePitch - pitch) * std::clamp(framing.returnRate * dt, 0.0f, 1.0f);
  return std::max(next, needed);
}

float FrameSideways(const SideFraming& framing, float cameraX, float homeX, engine::Vec3 ball,
                    float fieldOfView, float dt) {
  if (!(ball.z > 0) || !std::isfinite(ball.x) || !std::isfinite(cameraX)) return cameraX;
  const float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * kDesignWidth / kDesignHeight;
  const float unitsPerDesign = 2 * halfWidth * ball.z / kDesignWidth;
  if (!(unitsPerDesign > 0)) return cameraX;
  const float left = framing.margin, right = kDesignWidth - framing.margin;
  // Where the ball would be drawn from a given camera x: one unit right moves it left.
  const float fromHome = ball.x + (cameraX - homeX) / unitsPerDesign;
  auto drawnFrom = [&](float x) { return fromHome - (x - homeX) / unitsPerDesign; };
  float wanted = homeX;
  if (fromHome > right) wanted += (fromHome - right) * unitsPerDesign;
  if (fromHome < left) wanted -= (left - fromHome) * unitsPerDesign;
  float x = cameraX + (wanted - cameraX) * std::clamp(framing.returnRate * dt, 0.0f, 1.0f);
  if (drawnFrom(x) > right) x += (drawnFrom(x) - right) * unitsPerDesign;
  if (drawnFrom(x) < left) x -= (left - drawnFrom(x)) * unitsPerDesign;
  return x;
}

}  // namespace vok::application::entities
