// entities::Button: an interface or world button with per-event images, sounds and a scale
// feedback. The engine's pointer events reach it through a ButtonTarget on the same object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/node.h"
#include "engine/math.h"
#include "engine/pointer_target.h"

namespace engine {
class AudioSource;
}

namespace vok::entities {

// An event other objects bind to; listeners run in the order they were added.
class ButtonEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const {
    for (const auto& listener : listeners_) listener();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

// Contract:
// - Every pointer event is ignored unless `interactable`. Down sets `active`, up clears it.
// - Each event runs, in order: its bindable event (click, up, down), its sound, its image, and
//   its scale feedback (a "button.animation" sequence; a scale of 0 means none).
// - While `active` and `interactable` `pointerMove` fires once per frame.
// - An empty image path means "unset"; unset images never replace the current one.
class Button : public Node {
 public:
  struct Sprites {
    std::string onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onSelect,
        onDisabled, onEnabled;
  };
  struct Feedback {
    double scale = 0;
    double time = 0;
  };
  struct Scales {
    Feedback onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onSelect;
  };
  struct Sounds {
    engine::AudioSource *onPointerEnter = nullptr, *onPointerExit = nullptr, *onPointerDown = nullptr,
                        *onPointerUp = nullptr, *onPointerClick = nullptr, *onSelect = nullptr;
  };

  bool interactable = true;
  bool active = false;
  Sprites buttonSprites;
  Scales buttonScale;
  Sounds buttonAudio;
  ButtonEvent pointerClick;
  ButtonEvent pointerUp;
  ButtonEvent pointerDown;
  ButtonEvent pointerMove;

  void OnPointerEnter();
  void OnPointerExit();
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick();
  void OnSelect();

  void SetInteractions(bool value);
  void EnableInteractions() { SetInteractions(true); }
  void DisableInteractions() { SetInteractions(false); }
  [[nodiscard]] bool IsInteractable() const { return interactable; }

  void Update() override;

 protected:
  void OnStart() override;
  void OnCreate() override;

 private:
  void React(const ButtonEvent* event, engine::AudioSource* sound, const std::string& sprite,
             const Feedback& feedback);
  void ShowSprite(const std::string& sprite);
};

// Hands the engine's pointer events to the Button of its object.
class ButtonTarget final : public engine::PointerTarget {
 public:
  explicit ButtonTarget(Button& button) : button_(button) {}
  void OnPointerDown(engine::Vec2) override { button_.OnPointerDown(); }
  void OnPointerUp(engine::Vec2) override { button_.OnPointerUp(); }
  void OnPointerClick(engine::Vec2) override { button_.OnPointerClick(); }
  void OnPointerEnter(engine::Vec2) override { button_.OnPointerEnter(); }
  void OnPointerExit(engine::Vec2) override { button_.OnPointerExit(); }

 private:
  Button& button_;
};

}  // namespace vok::entities
