// DecorationGroup: a cluster of blocks built from a template's child places. The blocks come
// from the pools of decoration group 2; as a group (the node's `isGroup`) they ride on it and
// share its beat action, otherwise they stand alone where the template puts them.
#pragma once

#include <array>
#include <vector>

#include "gameplay/element.h"

namespace vok::application {
class Elements;
}

namespace vok::application::entities {

// Contract:
// - `childs` holds the template's child places, recorded at creation; the child objects of the
//   template are inactive placeholders.
// - BuildChildl(randomIndex) builds one block per place, (i + 1) * 0.01 s apart. Until every
//   block is built the group stays; afterwards, in GAME, MENU or PREPARE, it returns to its
//   pool once no block rides on it.
// - OnBeat: SCALEY pulses it on y, ROTATION turns it 10 degrees about y (reversing at random);
//   only when beat-aware and within the build distance ahead of the camera.
class DecorationGroup : public Element {
 public:
  enum class BeatActionType : std::int32_t { NONE = 0, ROTATION = 1, SCALEX = 2, SCALEY = 3 };

  struct ChildPlace {
    engine::Vec3 localPosition{0, 0, 0};
    engine::Quat localRotation{1, 0, 0, 0};
    engine::Vec3 localScale{1, 1, 1};
  };

  BeatActionType beatActionType = BeatActionType::NONE;
  std::vector<int> shapIndex{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<ChildPlace> childs;
  int d = 1;

  // The pool index of the blocks: the node's sub-index (clamped to group 2) when above 0, else
  // `randomIndex` when it is one of `shapIndex`, else 1.
  [[nodiscard]] int ChildPoolIndex(int randomIndex, int poolCount) const;
  void BuildChildl(int randomIndex);
  void SetBeat(bool b) override { beat = b; }
  void UpdateColor(const engine::Color& color) override;
  using Element::UpdateColor;
  void OnBeat(const Beat& beat) override;

 protected:
  void OnStart() override;
  void OnCreate() override;
  [[nodiscard]] bool LeavesScene() const override;

 private:
  void BuildOne(std::size_t i, int poolIndex);
  int pendingChildren_ = 0;
};

}  // namespace vok::application::entities
