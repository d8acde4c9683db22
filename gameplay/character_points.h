// RunPoints: where a run's points come from. A row passed is worth `rowPoints`, the first push
// of each friend block `friendPoints`; the ball reports both to the counter's OnScore.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math.h"

namespace vok::application::entities {

// Contract:
// - Rows are counted from the start line (z 0) in steps of `rowLength`; going back and forth
//   never pays a row twice, and a row behind the start pays nothing.
// - A friend pays once per placement: the same pooled block placed anew (another `placedAt`)
//   pays again, a block pushed twice where it stands does not.
// - Reset() starts a new attempt; nothing is allocated after the first few pushes.
class RunPoints {
 public:
  int rowPoints = 1;
  int friendPoints = 3;
  float rowLength = 1;

  void Reset();
  // Points earned by reaching `z`.
  [[nodiscard]] int OnBallZ(float z);
  // Points earned by touching the friend block `block` placed at `placedAt`.
  [[nodiscard]] int OnFriendTouched(const void* block, const engine::Vec3& placedAt);

  [[nodiscard]] int rowsPassed() const { return rows_; }

 private:
  struct Pushed {
    const void* block;
    engine::Vec3 placedAt;
  };
  int rows_ = 0;
  std::vector<Pushed> pushed_;
};

}  // namespace vok::application::entities
