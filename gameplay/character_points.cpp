// RunPoints. Friends pushed in one attempt number a few dozen at most, so a linear search over
// a reused vector is cheaper than any set.
#include "gameplay/character_points.h"

#include <cmath>

namespace vok::application::entities {

void RunPoints::Reset() {
  rows_ = 0;
  pushed_.clear();
}

int RunPoints::OnBallZ(float z) {
  if (!(rowLength > 0) || !std::isfinite(z)) return 0;
  const int reached = static_cast<int>(std::floor(z / rowLength));
  if (reached <= rows_) return 0;
  const int gained = reached - rows_;
  rows_ = reached;
  return gained * rowPoints;
}

int RunPoints::OnFriendTouched(const void* block, const engine::Vec3& placedAt) {
  for (const Pushed& p : pushed_)
    if (p.block == block && p.placedAt == placedAt) return 0;
  for (Pushed& p : pushed_)
    if (p.block == block) {  // a reused clone placed somewhere new
      p.placedAt = placedAt;
      return friendPoints;
    }
  pushed_.push_back({block, placedAt});
  return friendPoints;
}

}  // namespace vok::application::entities
