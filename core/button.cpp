// Button: pointer feedback in one fixed order, so a click handler that hides the button still
// leaves the pressed image and scale consistent.
#include "core/button.h"

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/image.h"

namespace vok::entities {

namespace {

// One name for every feedback tween of a button, so each new one can find and stop the one before.
constexpr const char* kButtonAnimation = "button.animation";

}  // namespace

void Button::OnStart() {
  Node::OnStart();
  // The check keeps a second start from adding another target, and the new lookup is needed
  // because the cached components were read before this one existed.
  if (!gameObject().GetComponent<ButtonTarget>()) {
    gameObject().AddComponent<ButtonTarget>(*this);
    CacheComponents();
  }
  // The picture shown at start is what release and exit go back to unless they name their own; the
  // enabled picture is always taken from it. Without an image the name is empty, which ShowSprite
  // ignores.
  const std::string current = components.image ? components.image->texture : std::string{};
  if (buttonSprites.onPointerUp.empty()) buttonSprites.onPointerUp = current;
  if (buttonSprites.onPointerExit.empty()) buttonSprites.onPointerExit = current;
  buttonSprites.onEnabled = current;
}

void Button::OnCreate() {
  Node::OnCreate();
  // A press left over from before must not keep pointerMove firing on a newly created button.
  active = false;
}

void Button::Update() {
  // Fires every frame while the button is held, whether or not the pointer has moved.
  if (active && interactable) pointerMove.Invoke();
}

void Button::OnPointerEnter() {
  if (!interactable) return;
  // Null because entering has no event to raise; only the sound, picture and scale respond.
  React(nullptr, buttonAudio.onPointerEnter, buttonSprites.onPointerEnter, buttonScale.onPointerEnter);
}

void Button::OnPointerExit() {
  if (!interactable) return;
  React(nullptr, buttonAudio.onPointerExit, buttonSprites.onPointerExit, buttonScale.onPointerExit);
}

void Button::OnPointerDown() {
  if (!interactable) return;
  active = true;
  React(&pointerDown, buttonAudio.onPointerDown, buttonSprites.onPointerDown, buttonScale.onPointerDown);
}

void Button::OnPointerUp() {
  if (!interactable) return;
  active = false;
  React(&pointerUp, buttonAudio.onPointerUp, buttonSprites.onPointerUp, buttonScale.onPointerUp);
}

void Button::OnPointerClick() {
  if (!interactable) return;
  React(&pointerClick, buttonAudio.onPointerClick, buttonSprites.onPointerClick, buttonScale.onPointerClick);
}

void Button::OnSelect() {
  if (!interactable) return;
  React(nullptr, buttonAudio.onSelect, buttonSprites.onSelect, buttonScale.onSelect);
}

// Sets two flags: the handlers here test the button's own, while TapForBack also tests the
// target's.
void Button::SetInteractions(bool value) {
  interactable = value;
  ShowSprite(value ? buttonSprites.onEnabled : buttonSprites.onDisabled);
  if (auto* target = components.button) target->interactable = value;
}

// The handler runs first and members are used after it returns, so it must not destroy this button
// on the spot.
void Button::React(const ButtonEvent* event, engine::AudioSource* sound, const std::string& sprite,
                   const Feedback& feedback) {
  if (event) event->Invoke();
  if (sound) sound->Play();
  ShowSprite(sprite);
  // A scale of 0 means no scale feedback, and a tween already running is left to finish.
  if (feedback.scale == 0) return;
  // Without this, a quick press and release would leave two tweens pulling the scale to different
  // values.
  StopTween(kButtonAnimation);
  Sequence(
      {Scale(static_cast<float>(feedback.time), static_cast<float>(feedback.scale)), Name(kButtonAnimation)});
}

void Button::ShowSprite(const std::string& sprite) {
  // An empty name means keep the current picture, so feedback with no sprite of its own changes
  // nothing.
  if (!sprite.empty() && components.image) components.image->texture = sprite;
}

}  // namespace vok::entities
