// The scroll list's arithmetic: what is in view, how a drag and its inertia move the list, and
// where it comes to rest.
#include "screens/scroll_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace vok::application::screens {
namespace {

// One step of a 60 Hz clock, in seconds. Drag and Settle both advance the model by it.
constexpr float kFrame = 1.0f / 60;

// Ten rows of 100 in a viewport of 350.
ScrollModel TenRows() {
  ScrollModel model;
  // The rows add up to 10 * 100 = 1000, so the offset can run from 0 to 1000 - 350 = 650.
  model.SetRows(std::vector<float>(10, 100), 350);
  return model;
}

// Splits the travel into equal moves with an Update after each, so the model sees the finger's
// speed as well as its path. A growing position scrolls towards the end.
void Drag(ScrollModel& model, float from, float to, int frames) {
  model.Press(from);
  for (int i = 1; i <= frames; ++i) {
    model.Move(from + (to - from) * static_cast<float>(i) / static_cast<float>(frames));
    model.Update(kFrame);
  }
  model.Release();
}

void Settle(ScrollModel& model, float seconds = 5) {
  for (float t = 0; t < seconds; t += kFrame) model.Update(kFrame);
}

TEST(ScrollModel, VisibleRowsAreThoseTouchingTheViewportAndNeverMoreThanFitPlusOne) {
  struct Case {
    float offset;
    int first, last;
  };
  // The range is half-open: at offset 150 the view spans 150 to 500, which takes in rows 1 to 4,
  // and row 5 starting at 500 is left out.
  const Case cases[] = {{0, 0, 4}, {100, 1, 5}, {150, 1, 5}, {650, 6, 10}};
  ScrollModel model = TenRows();
  EXPECT_EQ(model.MostVisible(), 5);
  EXPECT_EQ(model.MaxOffset(), 650);
  for (const Case& c : cases) {
    model.SnapTo(0);
    // SnapTo lands on row tops; a held drag reaches the offsets in between.
    model.Press(0);
    // The slop is not added to the scroll: a finger that travels the slop plus 150 moves the list
    // by 150.
    model.Move(ScrollModel::kTapSlop);
    model.Move(ScrollModel::kTapSlop + c.offset);
    EXPECT_FLOAT_EQ(model.offset(), c.offset);
    const auto range = model.Visible();
    EXPECT_EQ(range.first, c.first) << c.offset;
    EXPECT_EQ(range.last, c.last) << c.offset;
    EXPECT_LE(range.last - range.first, model.MostVisible());
    model.Release();
  }
}

TEST(ScrollModel, APressThatStaysWithinTheSlopIsATapAndMovesNothing) {
  ScrollModel model = TenRows();
  model.Press(500);
  model.Move(500 + ScrollModel::kTapSlop - 1);
  model.Release();
  EXPECT_FALSE(model.dragged());
  Settle(model);
  EXPECT_EQ(model.offset(), 0);
}

TEST(ScrollModel, AFlingCoastsOnAndComesToRestOnARowTop) {
  ScrollModel model = TenRows();
  Drag(model, 200, 300, 6);  // a quick upward flick
  EXPECT_TRUE(model.dragged());
  const float released = model.offset();
  model.Update(kFrame);
  EXPECT_GT(model.offset(), released) << "inertia carries the list on";
  Settle(model);
  const float rest = model.offset();
  EXPECT_GT(rest, released);
  // The end, 650, is no row top, so the list must rest short of it for the next check to hold.
  EXPECT_LT(rest, model.MaxOffset());
  EXPECT_FLOAT_EQ(rest, model.RowTop(model.NearestRow()));
}

TEST(ScrollModel, TheListStopsAtItsEndsAndTheLastRowsStayInView) {
  ScrollModel model = TenRows();
  Drag(model, 0, -400, 4);  // pulling down at the top
  Settle(model);
  EXPECT_EQ(model.offset(), 0);
  Drag(model, 0, 3000, 4);
  Settle(model);
  // Row tops lie at 600 and 700. Resting at 600 would show 600 to 950 and cut the last row in
  // half.
  EXPECT_EQ(model.offset(), model.MaxOffset()) << "no snap back off the end";
  EXPECT_EQ(model.Visible().last, 10);
}

TEST(ScrollModel, SnapToPutsTheRowAtTheTopAsFarAsTheEndAllows) {
  ScrollModel model;
  // Uneven heights: row 2 starts at 100 + 60 = 160. Row 4 starts at 360, past the limit of 460 -
  // 250 = 210, so it is held there.
  model.SetRows({100, 60, 100, 100, 100}, 250);
  model.SnapTo(2);
  EXPECT_EQ(model.offset(), 160);
  model.SnapTo(4);
  EXPECT_EQ(model.offset(), model.MaxOffset());
  EXPECT_EQ(model.MaxOffset(), 210);
  model.SnapTo(-3);
  EXPECT_EQ(model.offset(), 0);
  ScrollModel empty;
  empty.SetRows({}, 300);
  empty.SnapTo(3);
  EXPECT_EQ(empty.offset(), 0);
  EXPECT_EQ(empty.Visible().last, 0);
}

}  // namespace
}  // namespace vok::application::screens
