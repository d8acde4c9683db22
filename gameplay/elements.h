// Elements: the registry of the track objects' pools. The generator draws decorations, floor
// tiles and coins from here; reward popups draw flying gems. Every pool is set by the scene.
#pragma once

#include <vector>

#include "engine/component.h"

namespace vok {
class Pool;
}

namespace vok::application {

// Contract:
// - Pools may be null (a scene without coins, say); every operation skips what is missing.
// - The generator uses only decorationSkin[0], groups 0, 1 and 2.
// - Clear() hides every live object of every pool except `currency`, without destroy callbacks;
//   the clones stay as idle objects and are reused by the next Create().
class Elements : public engine::Component {
 public:
  // One group's pools (the list of pools, not the group entity).
  struct DecorationGroup {
    std::vector<Pool*> decorations;
  };
  struct DecorationSkin {
    std::vector<DecorationGroup> decorationGroups;
  };

  Pool* coin = nullptr;
  Pool* currency = nullptr;  // flying gem icons of the reward popups
  Pool* wheelParticle = nullptr;
  Pool* obstacle = nullptr;
  Pool* floor = nullptr;
  std::vector<DecorationSkin> decorationSkin;

  // Fills the pools ahead of the first level: 20 clones of every group-0 pool and 100 of
  // group 2's pool 1, for each skin.
  virtual void Prepare();
  virtual void Clear();
  // Node pause of every live object (the obstacle and currency pools are left alone).
  virtual void Pause();
  virtual void Resume();

  // Pool `index` of `group` of the first skin; null when either is out of range.
  [[nodiscard]] Pool* DecorationPool(int group, int index) const;
  // Pools in `group` of the first skin (0 when the group is missing).
  [[nodiscard]] int DecorationCount(int group) const;

 private:
  template <class F>
  void ForEachTrackPool(F&& f) const;
};

}  // namespace vok::application
