// controllers::Controller: the framework side of the application controller, a node with the
// pause flag and the queries that the platform layer (analytics, ads) asks without knowing the
// game. The defaults answer 0, 0.0 and the empty text.
#pragma once

#include <string>

#include "core/node.h"
#include "engine/math.h"

namespace engine {
class Camera;
}

namespace vok::controllers {

struct Bounds {
  engine::Vec3 center{0, 0, 0};
  engine::Vec3 size{0, 0, 0};
  [[nodiscard]] engine::Vec3 max() const { return center + size * 0.5f; }
  [[nodiscard]] engine::Vec3 min() const { return center - size * 0.5f; }
};

class Controller : public Node {
 public:
  bool pause = false;

  // Screen size and pointer, in screen pixels.
  [[nodiscard]] virtual float GetWidth() const;
  [[nodiscard]] virtual float GetHeight() const;
  [[nodiscard]] virtual engine::Vec2 GetMousePosition() const;
  [[nodiscard]] virtual bool GetMouseState() const;
  // A box centred on the origin of size (2 s width / height, 2 s, 0) for the camera's
  // orthographic half-size s.
  [[nodiscard]] virtual Bounds GetCameraBounds() const;
  [[nodiscard]] virtual engine::Vec2 GetBoundsMax() const;
  [[nodiscard]] virtual engine::Vec2 GetBoundsMin() const;
  [[nodiscard]] virtual engine::Camera* GetCamera() const { return nullptr; }
  virtual void OnApplicationPauseHook(bool paused) {}
  virtual void OnApplicationFocusHook(bool focused) {}
  virtual void OnPause() {}
  virtual void OnResume() {}
  // Sets the flag and runs OnPause() unless already paused.
  virtual void Pause();
  // Clears the flag and runs OnResume() when paused.
  virtual void Resume();
  virtual void SwitchPause();
  [[nodiscard]] virtual bool IsPause() const { return pause; }
  [[nodiscard]] virtual std::string GetScreenName() const { return {}; }
  [[nodiscard]] virtual int GetSessionCount() const { return 0; }
  [[nodiscard]] virtual int GetPlayTime() const { return 0; }
  [[nodiscard]] virtual int GetBeginCurrency() const { return 0; }
  [[nodiscard]] virtual float GetLevelProgress() const { return 0; }
  [[nodiscard]] virtual int GetCurrency() const { return 0; }
  // No side effects.
  void SetPause(bool paused) { pause = paused; }

  // The system put the app in the background or brought it back: the ad layer hears of it;
  // the game's own pause is not entered.
  void OnApplicationPause(bool paused) override;
};

}  // namespace vok::controllers
