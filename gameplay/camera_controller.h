// MainCamera: the moving viewpoint of a run. It does not chase the ball forward: its body travels
// at the run speed, the steering keeps the ball up with it, and passing the finish line
// completes the level. It only slides sideways to keep the ball on the screen. It drags a floor
// object along just behind it.
#pragma once

#include "core/entity.h"
#include "engine/math.h"
#include "gameplay/play_area.h"

namespace engine {
class Camera;
}

namespace vok::application::entities {

class Character;

// Contract:
// - The pose of the object when it joins the scene is its start (initPos, initRot): set it
//   before adding the object.
// - SetSpeed(f) gives the body the velocity (0, 0, f * 108 * physics step length): with the
//   0.02 s step, SetSpeed(1) is 2.16 units per second.
// - Every reset stops it at its start and puts the ball back on the start line (x 0, z 0).
// - After each frame's updates: `floor` follows at z - 2, and in GAME passing `finishLine`
//   stops the camera and completes the level; in GAME it slides sideways and tilts down to keep
//   the ball on the screen (`sideFraming`, `tiltFraming`). Resets undo both.
class MainCamera : public Entity {
 public:
  engine::Quat initRot{1, 0, 0, 0};
  engine::Vec3 initPos{0, 0, 0};
  Node* floor = nullptr;
  engine::Camera* camera = nullptr;
  float velocityZ = 0;    // not used
  float followSpeed = 5;  // not used
  engine::Vec3 speed{0, 0, 0};
  // The track's finish line (set by the scene; the plate moves it).
  Node* finishLine = nullptr;
  // The ball the camera places on its resets (set by the scene).
  Character* ball = nullptr;
  SideFraming sideFraming;
  TiltFraming tiltFraming;

  virtual void SetSpeed(float f);
  virtual void Reset();
  virtual void OnMenu();
  virtual void OnPrepare();
  virtual void OnRevice() { Reset(); }
  virtual void OnResume() { Reset(); }
  virtual void OnFinish();
  virtual void OnLost();
  virtual void OnGame() {}
  // The window point of world point v: pixels from the top-left, z the depth in front of the
  // camera (not above 0: behind it). v itself when the scene has no camera or input.
  [[nodiscard]] engine::Vec3 ConvertToSceen(const engine::Vec3& v) const;

  // The body's velocity (what the steering matches the ball to).
  [[nodiscard]] engine::Vec3 Velocity() const;

  void LateUpdate() override;

 protected:
  void OnStart() override;

 private:
  [[nodiscard]] float FixedStep() const;
  void PlaceBall(bool x, bool z);
  void FrameTheBall();
  float homePitch_ = 0;  // degrees below the horizon at the start
};

}  // namespace vok::application::entities
