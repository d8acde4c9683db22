// Popup: a node with the show/hide protocol of screens, except that a show of a shown popup (or
// a hide of a hidden one) drops its callback: callers of popups never wait on it.
#pragma once

#include <functional>

#include "core/node.h"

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

  void Update() override;

  // Runs once, after the next hide completes, whoever asks for that hide (the popup closes
  // itself): the way to wait for a popup the player dismisses.
  void AfterHide(Action action) { afterHideAction = std::move(action); }

  Action showAction;
  Action hideAction;
  Action afterHideAction;
};

}  // namespace vok::popups
