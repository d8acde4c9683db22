// Screen and Popup: both run the protocol of screen_protocol.h; only the already-in-state case
// differs. Both answer the back key the same way.
#include "core/screen.h"

#include "core/back_key.h"
#include "core/debug.h"
#include "core/node_accessors.h"
#include "core/popup.h"
#include "core/screen_protocol.h"

namespace vok {

namespace screens {

// The `true` selects the screen's rule that a call finding the state already reached still runs
// `action`; Popup passes `false`.
void Screen::Show(Action action) {
  detail::RunShow(*this, std::move(action), true);
}
void Screen::Hide(Action action) {
  detail::RunHide(*this, std::move(action), true);
}
// Decides by `states.create`, so an animated entrance counts as hidden until it calls
// Create(true).
void Screen::Toogle(Action action) {
  if (states.create)
    Hide(std::move(action));
  else
    Show(std::move(action));
}
void Screen::FadeInBackgroundThenShow(Node* background) {
  if (!background) return OnShow();
  // Ends a fade still running from an earlier show, so two sequences do not drive the same alpha.
  background->StopTweens(false);
  background->Create(true);
  // Set after Create(true), so the fade starts from 0 whatever OnCreate() did to the alpha.
  Node_Color::SetFade(*background, 0);
  // The sequence belongs to the background but its last step holds `this`, so the screen must
  // outlive it.
  background->Sequence({background->Fade(0.2f, 1), background->Finish([this] { OnShow(); })});
}
void Screen::OnShow() {
  detail::RunPending(showAction);
}
void Screen::OnHide() {
  detail::RunPending(hideAction);
}
bool Screen::OnBack() {
  Debug::Log("Screen back");
  return backButton && TapForBack(*backButton);
}

}  // namespace screens

namespace popups {

void Popup::Show(Action action) {
  detail::RunShow(*this, std::move(action), false);
}
void Popup::Hide(Action action) {
  detail::RunHide(*this, std::move(action), false);
}
void Popup::Toogle(Action action) {
  if (states.create)
    Hide(std::move(action));
  else
    Show(std::move(action));
}
void Popup::OnShow() {
  detail::RunPending(showAction);
}
// The callback of this hide runs before the AfterHide one. An override that does not call this
// base method leaves both pending.
void Popup::OnHide() {
  detail::RunPending(hideAction);
  detail::RunPending(afterHideAction);
}
bool Popup::OnBack() {
  Debug::Log("Popup back");
  return backButton && TapForBack(*backButton);
}

}  // namespace popups

}  // namespace vok
