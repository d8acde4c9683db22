// Screen and Popup: both run the protocol of screen_protocol.h; only the already-in-state case
// differs.
#include "core/screen.h"

#include "core/debug.h"
#include "core/popup.h"
#include "core/screen_protocol.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace vok {

namespace {
bool BackPressed(const engine::Component& component) {
  const engine::Scene* scene = component.gameObject().scene();
  const engine::Input* input = scene ? scene->context().input : nullptr;
  return input && input->backPressed();
}
}  // namespace

namespace screens {

void Screen::Show(Action action) {
  detail::RunShow(*this, std::move(action), true);
}
void Screen::Hide(Action action) {
  detail::RunHide(*this, std::move(action), true);
}
void Screen::Toogle(Action action) {
  if (states.create)
    Hide(std::move(action));
  else
    Show(std::move(action));
}
void Screen::OnShow() {
  detail::RunPending(showAction);
}
void Screen::OnHide() {
  detail::RunPending(hideAction);
}
void Screen::Update() {
  if (states.create && BackPressed(*this)) Debug::Log("Screen back");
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
void Popup::OnHide() {
  detail::RunPending(hideAction);
  detail::RunPending(afterHideAction);
}
void Popup::Update() {
  if (states.create && BackPressed(*this)) Debug::Log("Popup back");
}

}  // namespace popups

}  // namespace vok
