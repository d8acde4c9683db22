// ScrollView: our virtualised list. It sits on the viewport object and builds a row's view
// only while that row is in view, recycling views of rows that scrolled out, so a long list
// costs no more objects than fit on screen plus one row. Dragged by finger or mouse (on the
// viewport or on any row), with inertia and a snap to a row.
#pragma once

#include <functional>
#include <vector>

#include "core/button.h"
#include "engine/pointer_target.h"
#include "screens/scroll_model.h"

namespace engine {
class GameObject;
}

namespace vok::application::screens {

// Contract:
// - Init(source) asks the source for the row count and heights; views are built lazily by
//   `factory` (one kind per template) the first time a row of that kind comes into view and
//   never destroyed: a view whose row scrolls out is deactivated and reused for the next row
//   of its kind that comes in.
// - ShowRow runs each time a view is given a row (and for every row in view on Refresh), so a
//   view always shows the row it stands for.
// - A press that moves past the tap slop is a drag: the row under it gets no click.
class ScrollView : public engine::PointerTarget {
 public:
  class Source {
   public:
    virtual ~Source() = default;
    [[nodiscard]] virtual int RowCount() const = 0;
    [[nodiscard]] virtual int RowKind(int row) const = 0;
    [[nodiscard]] virtual float KindHeight(int kind) const = 0;
    virtual void ShowRow(int row, engine::GameObject& view) = 0;
    // The view's row scrolled out; it is deactivated and kept for reuse.
    virtual void HideRow(engine::GameObject& view) {}
  };
  // Makes a new (inactive) view of `kind` under `content`.
  using Factory = std::function<engine::GameObject&(int kind, engine::GameObject& content)>;

  Factory factory;

  void Init(Source& source);
  void SnapTo(int row);
  void Refresh();
  // Every row in view with its view, top first.
  void ForEachShown(const std::function<void(int row, engine::GameObject& view)>& visit) const;
  [[nodiscard]] int ViewsBuilt() const { return static_cast<int>(views_.size()); }
  [[nodiscard]] const ScrollModel& model() const { return model_; }

  void OnPointerDown(engine::Vec2 position) override;
  void OnPointerMove(engine::Vec2 position) override;
  void OnPointerUp(engine::Vec2 position) override;
  [[nodiscard]] bool dragged() const { return model_.dragged(); }

  void Update() override;

 private:
  struct View {
    engine::GameObject* object = nullptr;
    int kind = 0;
    int row = -1;  // -1: free
  };
  void Layout(bool reshowAll);
  View* Take(int kind);
  void Place(View& view) const;

  Source* source_ = nullptr;
  ScrollModel model_;
  std::vector<View> views_;
};

// The pointer target of a button inside a scroll view's row: the press drags the list, and the
// button gets its click only when the press stayed a tap.
class ScrollButtonTarget final : public engine::PointerTarget {
 public:
  ScrollButtonTarget(vok::entities::Button& button, ScrollView& list) : button_(button), list_(list) {}
  void OnPointerDown(engine::Vec2 p) override;
  void OnPointerMove(engine::Vec2 p) override;
  void OnPointerUp(engine::Vec2 p) override;
  void OnPointerClick(engine::Vec2 p) override;
  void OnPointerEnter(engine::Vec2) override { button_.OnPointerEnter(); }
  void OnPointerExit(engine::Vec2) override { button_.OnPointerExit(); }

 private:
  vok::entities::Button& button_;
  ScrollView& list_;
};

}  // namespace vok::application::screens
