// The show/hide protocol shared by screens and popups; they differ only in what a request on a
// node already in the asked state does with its callback.
#pragma once

#include <functional>
#include <utility>

namespace vok::detail {

template <class Panel>
void RunShow(Panel& panel, std::function<void()> action, bool runWhenAlreadyShown) {
  if (panel.states.create) {
    if (runWhenAlreadyShown && action) action();
    return;
  }
  if (panel.GetTween("tween.show").IsValid()) return;
  panel.showAction = std::move(action);
  if (!panel.CustomShow()) {
    panel.Create(true);
    panel.OnShow();
  }
}

template <class Panel>
void RunHide(Panel& panel, std::function<void()> action, bool runWhenAlreadyHidden) {
  if (!panel.states.create) {
    if (runWhenAlreadyHidden && action) action();
    return;
  }
  if (panel.GetTween("tween.hide").IsValid()) return;
  panel.hideAction = std::move(action);
  if (!panel.CustomHide()) {
    panel.Destroy(true);
    panel.OnHide();
  }
}

// Moved out before it runs, so a callback that shows the panel again keeps its new one.
inline void RunPending(std::function<void()>& pending) {
  if (!pending) return;
  std::function<void()> action = std::move(pending);
  pending = nullptr;
  action();
}

}  // namespace vok::detail
