// Trail points and ribbon: the trail keeps where its object was for TrailRenderer::time seconds;
// the ribbon is a camera-facing strip that narrows and fades towards the oldest point.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/trail_renderer.h"

namespace engine {

struct TrailVertex {
  Vec3 position;
  Color color;
};

// Appends the object's position once it moved far enough from the newest point (else moves
// the newest point along), and drops points older than trail.time.
void UpdateTrailPoints(TrailRenderer& trail, Vec3 position, double now);

// Triangles (three vertices each) of the ribbon; nothing with fewer than two points.
void BuildTrailRibbon(const TrailRenderer& trail, Vec3 cameraPosition, double now,
                      std::vector<TrailVertex>& out);

}  // namespace engine
