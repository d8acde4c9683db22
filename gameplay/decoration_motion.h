// DecorationMotion: a decoration that patrols along x or z and spins, turning back at each end
// of its patrol and on every beat, until the ball hits it.
#pragma once

#include "gameplay/decoration.h"

namespace vok::application::entities {

// Contract:
// - The node's `velocity` is the speed along x and z, `move` the half-width of the patrol; the
//   patrol also turns back past |x| = 3, so a patrol never leaves the track.
// - DoRotate() spins it by node.rotate * (d * -180) degrees every 2 seconds, for ever.
// - Beat-aware ones reverse on every beat, whatever their beat type.
// - A hit by the ball ("CHARACTER" or "BALL") stops patrol, spin and beats for good.
class DecorationMotion : public Decoration {
 public:
  int d = 1;  // direction
  bool allowRotate = true;

  void DoRotate();
  void OnBeat(const Beat& beat) override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  void OnCreate() override;

 private:
  void TurnBack();
};

}  // namespace vok::application::entities
