// Screen: a node with a show/hide protocol and completion callbacks. A screen asked to show
// while shown (or hide while hidden) runs the callback at once, so callers may chain on it.
#pragma once

#include <functional>

#include "core/node.h"

namespace vok::screens {

class Screen : public Node {
 public:
  using Action = std::function<void()>;

  // Hidden: unless "tween.show" is playing, keep `action`, then CustomShow(); when that returns
  // false, Create(true) and OnShow(). Shown: `action` runs at once.
  void Show(Action action = {});
  void Hide(Action action = {});
  void Toogle(Action action = {});

  // An animated entrance returns true, calls Create(true) itself and OnShow() when it ends.
  virtual bool CustomShow() { return false; }
  virtual bool CustomHide() { return false; }
  // Run and clear the pending callback.
  virtual void OnShow();
  virtual void OnHide();

  void Update() override;

  Action showAction;
  Action hideAction;
};

}  // namespace vok::screens
