// Environment: the world's look (sky and track colours, skins, the two full-screen overlays) and
// the ball, plate and song the store's selection gives.
#pragma once

#include <vector>

#include "core/entity.h"
#include "engine/material.h"
#include "engine/math.h"

namespace vok::application::entities {

class Environment : public Entity {
 public:
  struct Scheme {
    float hue = 0, saturation = 0, value = 0;
  };
  struct ColorSkin {
    engine::Color ball, floor, enemy;
  };
  struct ColorSkinSetting {
    std::vector<ColorSkin> skins;
  };
  struct Index {
    int selectBall = 0, selectPlate = 0, ball = 0, plate = 0, selectSong = 0, song = 0, colorSkinIndex = 0;
  };

  Node* background = nullptr;  // full-screen overlay that dims or flashes the scene
  Node* foreground = nullptr;  // overlay of the fade into a new attempt
  Node* control = nullptr;
  Node* parent = nullptr;  // origin of the track
  Scheme schemeBackground;
  Scheme schemeElements;
  ColorSkinSetting settings;
  Index index;

  // ---- look and selection ----
  struct Materials {
    engine::Material* decoration = nullptr;  // not used
    engine::Material* enemy = nullptr;       // not used
  };
  Materials materials;

  // The skin in use: colorSkinIndex clamped to the skins there are. There must be at least one.
  [[nodiscard]] int GetColorSkinIndex() const;
  [[nodiscard]] const ColorSkin& GetColorSkin() const;
  // Not clamped: i must be a valid skin index.
  [[nodiscard]] const ColorSkin& GetSkin(int i) const {
    return settings.skins.at(static_cast<std::size_t>(i));
  }
  // Draws the skin of the next track, uniformly among all skins.
  virtual void UpdateSkinIndex();
  [[nodiscard]] virtual engine::Color GetBackgroundColor() const;
  [[nodiscard]] virtual engine::Color GetColor() const;
  [[nodiscard]] virtual engine::Color GetColor(float hue) const;
  // New random sky and steering-node hues. Animated: both fade there over 5 s (the camera's
  // sequence is named "animation.color"). At once: the steering-node hue is the fixed 0.9.
  using Entity::UpdateColor;
  virtual void UpdateColor(bool animation);
  // The selected ball, plate and song from the store (rules in environment_indexes.h).
  void UpdateIndexes();
};

}  // namespace vok::application::entities
