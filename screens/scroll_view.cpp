// ScrollView: binding rows to recycled views and placing them by the model's offset.
#include "screens/scroll_view.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace vok::application::screens {

// Starts the list over for a source: the row heights go to the model, every bound view is freed,
// and Layout binds the rows in view afresh. Views built earlier stay in views_, so a second Init
// reuses them.
void ScrollView::Init(Source& source) {
  source_ = &source;
  std::vector<float> heights;
  const int count = source.RowCount();
  heights.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) heights.push_back(source.KindHeight(source.RowKind(row)));
  const engine::RectTransform* rect = gameObject().rect();
  model_.SetRows(std::move(heights), rect ? rect->size.y : 0);
  for (View& view : views_) {
    if (view.row >= 0) source.HideRow(*view.object);
    view.row = -1;
    view.object->SetActive(false);
  }
  Layout(true);
}

void ScrollView::SnapTo(int row) {
  model_.SnapTo(row);
  Layout(false);
}

void ScrollView::Refresh() {
  Layout(true);
}

void ScrollView::ForEachShown(const std::function<void(int, engine::GameObject&)>& visit) const {
  for (const View& view : views_)
    if (view.row >= 0) visit(view.row, *view.object);
}

void ScrollView::OnPointerDown(engine::Vec2 position) {
  model_.Press(position.y);
}

void ScrollView::OnPointerMove(engine::Vec2 position) {
  model_.Move(position.y);
  Layout(false);
}

void ScrollView::OnPointerUp(engine::Vec2) {
  model_.Release();
}

void ScrollView::Update() {
  const engine::Scene* scene = gameObject().scene();
  const engine::Time* time = scene ? scene->context().time : nullptr;
  const float before = model_.offset();
  // Unscaled time keeps inertia and snap running while game time is stopped. Without a Time the
  // step is 1/60 s.
  model_.Update(time ? time->unscaledDeltaTime : 1.0f / 60);
  if (model_.offset() != before) Layout(false);
}

void ScrollView::Layout(bool reshowAll) {
  if (!source_) return;
  const ScrollModel::Range range = model_.Visible();
  // Rows that left the range give up their views before new rows ask for one. In the other order
  // Take would find fewer free views and build extra ones.
  for (View& view : views_)
    if (view.row >= 0 && (view.row < range.first || view.row >= range.last)) {
      view.row = -1;
      source_->HideRow(*view.object);
      view.object->SetActive(false);
    }
  for (int row = range.first; row < range.last; ++row) {
    View* bound = nullptr;
    for (View& view : views_)
      if (view.row == row) bound = &view;
    const bool fresh = !bound;
    if (fresh) {
      bound = Take(source_->RowKind(row));
      if (!bound) return;
      bound->row = row;
      bound->object->SetActive(true);
    }
    Place(*bound);
    // A view that kept its row is only moved, so a drag does not rebind it; reshowAll forces the
    // source to fill it again.
    if (fresh || reshowAll) source_->ShowRow(row, *bound->object);
  }
}

// Prefers a free view of the same kind and calls the factory only when there is none. The pointer
// leads into views_, so it holds only until the next Take, whose push_back may move the elements.
ScrollView::View* ScrollView::Take(int kind) {
  for (View& view : views_)
    if (view.row < 0 && view.kind == kind) return &view;
  if (!factory) {
    spdlog::error("ScrollView {}: no row factory; the list stays empty", gameObject().name);
    return nullptr;
  }
  views_.push_back({&factory(kind, gameObject()), kind, -1});
  return &views_.back();
}

void ScrollView::Place(View& view) const {
  engine::RectTransform* rect = view.object->rect();
  if (!rect) return;
  rect->anchor = {0.5f, 1};
  rect->pivot = {0.5f, 1};
  // Anchor and pivot are both at the top centre and y grows upwards: with offset 250 and a row top
  // of 300, y is -50, so the row starts 50 below the viewport's top.
  rect->anchoredPosition = {0, model_.offset() - model_.RowTop(view.row)};
}

void ScrollButtonTarget::OnPointerDown(engine::Vec2 p) {
  list_.OnPointerDown(p);
  button_.OnPointerDown();
}

void ScrollButtonTarget::OnPointerMove(engine::Vec2 p) {
  // Comparing before and after the move lets the button go once per press, at the step that turns
  // it into a drag.
  const bool wasDrag = list_.dragged();
  list_.OnPointerMove(p);
  if (!wasDrag && list_.dragged()) button_.OnPointerExit();  // the press feedback lets go
}

void ScrollButtonTarget::OnPointerUp(engine::Vec2 p) {
  list_.OnPointerUp(p);
  button_.OnPointerUp();
}

void ScrollButtonTarget::OnPointerClick(engine::Vec2) {
  // The release leaves dragged() set until the next press, so a click that follows it can still be
  // told from a drag.
  if (!list_.dragged()) button_.OnPointerClick();
}

}  // namespace vok::application::screens
