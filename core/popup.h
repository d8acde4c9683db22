// Popup: a node with the show/hide protocol of screens, except that a show of a shown popup (or
// a hide of a hidden one) drops its callback: callers of popups never wait on it.
#pragma once

#include <functional>

#include "core/node.h"

namespace vok::entities {
class Button;
}

namespace vok::popups {

class Popup : public Node {
 public:
  using Action = std::function<void()>;

  void Show(Action action = {});
  void Hide(Action action = {});
  void Toogle(Action action = {});

  virtual bool CustomShow() { return false; }
  virtual bool CustomHide() { return false; }
  virtual void OnShow();
  virtual void OnHide();

  // The back key reached this panel, the topmost shown one still asked (core/back_key.h). True
  // when the panel took it. By default it taps `backButton` once that takes taps, and with no
  // back button it lets the key pass to the panel below.
  virtual bool OnBack();

  // Runs once, after the next hide completes, whoever asks for that hide (the popup closes
  // itself): the way to wait for a popup the player dismisses.
  void AfterHide(Action action) { afterHideAction = std::move(action); }

  // The button the back key taps: the panel's way back (its close button), set by the scene.
  vok::entities::Button* backButton = nullptr;
  Action showAction;
  Action hideAction;
  Action afterHideAction;
};

}  // namespace vok::popups
