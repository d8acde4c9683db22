// ScrollModel: drag, inertia and snap. A release keeps the finger's last speed; friction slows
// it, and once it is slow the list eases onto the nearest row so a row never sits half cut at
// the top.
#include "screens/scroll_model.h"

#include <algorithm>
#include <cmath>

namespace vok::application::screens {

void ScrollModel::SetRows(std::vector<float> heights, float viewport) {
  heights_ = std::move(heights);
  tops_.assign(heights_.size(), 0);
  float top = 0;
  for (std::size_t i = 0; i < heights_.size(); ++i) {
    tops_[i] = top;
    top += std::max(heights_[i], 1.0f);
  }
  viewport_ = std::max(viewport, 0.0f);
  offset_ = Clamp(offset_);
  velocity_ = 0;
  settling_ = false;
}

float ScrollModel::RowTop(int row) const {
  if (tops_.empty()) return 0;
  return tops_[static_cast<std::size_t>(std::clamp(row, 0, RowCount() - 1))];
}

float ScrollModel::RowHeight(int row) const {
  if (row < 0 || row >= RowCount()) return 0;
  return std::max(heights_[static_cast<std::size_t>(row)], 1.0f);
}

float ScrollModel::ContentHeight() const {
  return tops_.empty() ? 0 : tops_.back() + RowHeight(RowCount() - 1);
}

float ScrollModel::MaxOffset() const {
  return std::max(0.0f, ContentHeight() - viewport_);
}

float ScrollModel::Clamp(float offset) const {
  return std::clamp(offset, 0.0f, MaxOffset());
}

ScrollModel::Range ScrollModel::Visible() const {
  Range range;
  const float bottom = offset_ + viewport_;
  // The first row whose bottom lies below the viewport's top.
  const auto first = std::upper_bound(tops_.begin(), tops_.end(), offset_);
  range.first = std::max(0, static_cast<int>(first - tops_.begin()) - 1);
  range.last = range.first;
  while (range.last < RowCount() && RowTop(range.last) < bottom) ++range.last;
  if (RowCount() == 0) range.first = range.last = 0;
  return range;
}

int ScrollModel::MostVisible() const {
  if (heights_.empty()) return 0;
  const float smallest = std::max(*std::min_element(heights_.begin(), heights_.end()), 1.0f);
  return std::min(RowCount(), static_cast<int>(std::ceil(viewport_ / smallest)) + 1);
}

void ScrollModel::Press(float y) {
  pressed_ = true;
  dragged_ = false;
  settling_ = false;
  velocity_ = 0;
  pressY_ = lastY_ = y;
  frameMove_ = 0;
}

void ScrollModel::Move(float y) {
  if (!pressed_) return;
  if (!dragged_ && std::fabs(y - pressY_) < kTapSlop) return;
  if (!dragged_) {
    dragged_ = true;
    lastY_ = pressY_ + std::copysign(kTapSlop, y - pressY_);  // no jump as the drag takes over
  }
  const float dy = y - lastY_;
  lastY_ = y;
  const float before = offset_;
  offset_ = Clamp(offset_ + dy);
  frameMove_ += offset_ - before;
}

void ScrollModel::Release() {
  pressed_ = false;
  if (!dragged_) velocity_ = 0;
}

void ScrollModel::Update(float dt) {
  if (dt <= 0) return;
  if (pressed_) {
    // Smoothed over a few frames, so one uneven frame does not fling the list.
    velocity_ = velocity_ * 0.5f + (frameMove_ / dt) * 0.5f;
    frameMove_ = 0;
    return;
  }
  if (settling_) {
    settleTime_ += dt;
    const float t = std::min(settleTime_ / kSnapTime, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t);
    offset_ = settleFrom_ + (settleTo_ - settleFrom_) * eased;
    if (t >= 1) settling_ = false;
    return;
  }
  if (std::fabs(velocity_) > kSnapSpeed) {
    const float before = offset_;
    offset_ = Clamp(offset_ + velocity_ * dt);
    velocity_ *= std::pow(1 - kFriction, dt);
    if (offset_ == before) velocity_ = 0;  // ran into an end
    return;
  }
  velocity_ = 0;
  if (offset_ >= MaxOffset() - 0.5f) return;  // the end of the list stays in view
  const float target = Clamp(RowTop(NearestRow()));
  if (std::fabs(target - offset_) > 0.5f) {
    settling_ = true;
    settleFrom_ = offset_;
    settleTo_ = target;
    settleTime_ = 0;
  } else {
    offset_ = target;
  }
}

void ScrollModel::SnapTo(int row) {
  velocity_ = 0;
  settling_ = false;
  offset_ = Clamp(RowTop(row));
}

int ScrollModel::NearestRow() const {
  int best = 0;
  for (int row = 1; row < RowCount(); ++row)
    if (std::fabs(RowTop(row) - offset_) < std::fabs(RowTop(best) - offset_)) best = row;
  return best;
}

}  // namespace vok::application::screens
