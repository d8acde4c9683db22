// ScrollModel: the arithmetic of a vertical list of rows seen through a viewport: where each
// row sits, which rows are in view, and how a finger drag, the inertia after it and the snap to
// a row move the list. No scene objects: the scroll view owns one and places rows by it.
#pragma once

#include <vector>

namespace vok::application::screens {

// Offsets grow downwards: offset 0 shows the first row at the top of the viewport.
class ScrollModel {
 public:
  // A press that moves less than this (design units) is a tap, not a drag.
  static constexpr float kTapSlop = 24;
  // Inertia loses this share of its speed per second; below kSnapSpeed the list snaps.
  static constexpr float kFriction = 0.95f;
  static constexpr float kSnapSpeed = 120;
  static constexpr float kSnapTime = 0.15f;  // seconds to settle onto a row

  void SetRows(std::vector<float> heights, float viewport);
  [[nodiscard]] int RowCount() const { return static_cast<int>(heights_.size()); }
  [[nodiscard]] float RowTop(int row) const;
  [[nodiscard]] float RowHeight(int row) const;
  [[nodiscard]] float ContentHeight() const;
  [[nodiscard]] float MaxOffset() const;
  [[nodiscard]] float offset() const { return offset_; }

  // Rows [first, last) that are at least partly in view; first == last for an empty list.
  struct Range {
    int first = 0, last = 0;
  };
  [[nodiscard]] Range Visible() const;
  // The most rows a viewport of this height can show at once: what fits plus one cut row.
  [[nodiscard]] int MostVisible() const;

  // Finger y in design units (up is positive): dragging up shows the rows below.
  void Press(float y);
  void Move(float y);
  void Release();
  [[nodiscard]] bool pressed() const { return pressed_; }
  // True once the current (or last) press has moved past the tap slop.
  [[nodiscard]] bool dragged() const { return dragged_; }

  // While pressed: measures the finger's speed; after: inertia, then the settle onto a row top.
  void Update(float dt);
  // Jumps so that `row` is at the top (or as near as the end of the list allows).
  void SnapTo(int row);
  // The row whose top is nearest the current offset.
  [[nodiscard]] int NearestRow() const;

 private:
  [[nodiscard]] float Clamp(float offset) const;
  std::vector<float> heights_;
  std::vector<float> tops_;
  float viewport_ = 0;
  float offset_ = 0;
  float velocity_ = 0;  // design units per second, in offset terms
  float pressY_ = 0, lastY_ = 0;
  float frameMove_ = 0;  // offset change since the last Update, for the release speed
  bool pressed_ = false;
  bool dragged_ = false;
  bool settling_ = false;
  float settleFrom_ = 0, settleTo_ = 0, settleTime_ = 0;
};

}  // namespace vok::application::screens
