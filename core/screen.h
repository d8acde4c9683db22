// Screen: a node with a show/hide protocol and completion callbacks. A screen asked to show
// while shown (or hide while hidden) runs the callback at once, so callers may chain on it.
#pragma once

#include <functional>

#include "core/node.h"

namespace vok::entities {
class Button;
}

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

  // The back key reached this panel, the topmost shown one still asked (core/back_key.h). True
  // when the panel took it. By default it taps `backButton` once that takes taps, and with no
  // back button it lets the key pass to the panel below.
  virtual bool OnBack();

  // The button the back key taps: the panel's way back (its close button), set by the scene.
  vok::entities::Button* backButton = nullptr;
  Action showAction;
  Action hideAction;

 protected:
  // The full-screen panels' entrance: `background` fades in over 0.2 s, then OnShow(); with no
  // background, OnShow() at once.
  void FadeInBackgroundThenShow(Node* background);
};

}  // namespace vok::screens
