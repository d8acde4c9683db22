// Trail upkeep. Points are spaced by distance, not by frame, so the ribbon looks the same at any
// frame rate, and the head always sits on the object so the trail never lags behind the ball.
#include "engine/render/trail_builder.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kMinSpacing = 0.1f;  // world units between kept points

// Expired points leave from the front by moving the live ones down and trimming the back: a
// deque frees a block whenever pop_front empties one, which a trail of steady length would pay
// every few frames, while trimming the back frees one only when the trail gets shorter.
void DropExpired(std::deque<TrailRenderer::Point>& points, double now, float lifetime) {
  size_t expired = 0;
  while (expired < points.size() && now - points[expired].born > lifetime) ++expired;
  if (expired == 0) return;
  std::move(points.begin() + static_cast<std::ptrdiff_t>(expired), points.end(), points.begin());
  points.resize(points.size() - expired);
}

}  // namespace

void UpdateTrailPoints(TrailRenderer& trail, Vec3 position, double now) {
  auto& points = trail.points;
  DropExpired(points, now, trail.time);
  if (!trail.emitting || trail.time <= 0) return;
  if (points.size() >= 2 && glm::distance(points[points.size() - 2].position, position) < kMinSpacing) {
    points.back() = {position, now};
    return;
  }
  points.push_back({position, now});
}

void BuildTrailRibbon(const TrailRenderer& trail, Vec3 cameraPosition, double now,
                      std::vector<TrailVertex>& out) {
  const auto& p = trail.points;
  if (p.size() < 2 || trail.time <= 0) return;
  const auto sideAt = [&](size_t i) {
    const Vec3 along = p[std::min(i + 1, p.size() - 1)].position - p[i > 0 ? i - 1 : 0].position;
    const Vec3 toCamera = cameraPosition - p[i].position;
    Vec3 side = glm::cross(along, toCamera);
    const float length = glm::length(side);
    return length > 1e-6f ? side / length : Vec3(1, 0, 0);
  };
  const auto edge = [&](size_t i, TrailVertex& left, TrailVertex& right) {
    const float life = std::clamp(1.0f - static_cast<float>((now - p[i].born) / trail.time), 0.0f, 1.0f);
    const Vec3 half = sideAt(i) * (trail.width * 0.5f * (0.35f + 0.65f * life));
    Color c = trail.color;
    c.a *= life;
    left = {p[i].position - half, c};
    right = {p[i].position + half, c};
  };
  TrailVertex l0, r0, l1, r1;
  edge(0, l0, r0);
  for (size_t i = 1; i < p.size(); ++i) {
    edge(i, l1, r1);
    out.insert(out.end(), {l0, r0, r1, l0, r1, l1});
    l0 = l1;
    r0 = r1;
  }
}

}  // namespace engine
