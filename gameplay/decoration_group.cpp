// DecorationGroup: child places, delayed block builds and the group beat actions.
#include "gameplay/decoration_group.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/controller.h"
#include "core/math.h"
#include "core/pool.h"
#include "engine/game_object.h"
#include "gameplay/decoration_pulse.h"
#include "gameplay/elements.h"

namespace vok::application::entities {

namespace {
constexpr int kChildGroup = 2;

// A zero scale on the node means it sets none; BuildOne then uses the scale of the child place.
bool IsZero(const engine::Vec3& v) {
  return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

void DecorationGroup::OnStart() {
  Element::OnStart();
  // The collider of the first placeholder is not the group's: the blocks carry their own.
  collider = nullptr;
  childs.clear();
  for (const auto& placeholder : gameObject().children()) {
    const engine::Transform& t = placeholder->transform();
    childs.push_back({t.localPosition, t.localRotation, t.localScale});
    // Switched off so that LeavesScene cannot count it as a riding block.
    placeholder->SetActive(false);
  }
}

void DecorationGroup::OnCreate() {
  Element::OnCreate();
  // An earlier use may have ended with builds outstanding; a leftover count would hold the group
  // in the scene.
  pendingChildren_ = 0;
}

// With 6 pools, a sub-index of 9 becomes 5. The max keeps the upper bound at 0 when there are no
// pools.
int DecorationGroup::ChildPoolIndex(int randomIndex, int poolCount) const {
  if (node.decorationSubIndex > 0) return Math::Range(node.decorationSubIndex, 0, std::max(poolCount - 1, 0));
  return std::find(shapIndex.begin(), shapIndex.end(), randomIndex) != shapIndex.end() ? randomIndex : 1;
}

void DecorationGroup::BuildChildl(int randomIndex) {
  // Must run before ChildPoolIndex, which reads this list: with a node scale of 2 by 2, a
  // randomIndex of 5 is no longer listed and pool 1 is used.
  if (!IsZero(node.scale) && std::abs(node.scale.y - node.scale.x) < 1e-5f) shapIndex = {1, 2, 3, 8};
  const Elements* elements = controller ? controller->elements : nullptr;
  const int poolIndex = ChildPoolIndex(randomIndex, elements ? elements->DecorationCount(kChildGroup) : 0);
  // The full count is set before any delay runs, because until the first block arrives the group
  // has no riders and LeavesScene would let it go.
  pendingChildren_ = static_cast<int>(childs.size());
  for (std::size_t i = 0; i < childs.size(); ++i) {
    // A pointer and two 32-bit numbers fit the callback's own storage: no allocation per block.
    const auto child = static_cast<std::uint32_t>(i);
    Sequence({Delay(static_cast<float>(i + 1) * 0.01f),
              Finish([this, child, poolIndex] { BuildOne(child, poolIndex); })});
  }
}

void DecorationGroup::BuildOne(std::size_t i, int poolIndex) {
  // Counted down before the checks below, so a missing pool or block cannot keep the group waiting
  // for ever.
  pendingChildren_ = std::max(pendingChildren_ - 1, 0);
  const Elements* elements = controller ? controller->elements : nullptr;
  Pool* pool = elements ? elements->DecorationPool(kChildGroup, poolIndex) : nullptr;
  Element* block = pool ? dynamic_cast<Element*>(pool->Create()) : nullptr;
  if (!block) return;
  const ChildPlace& place = childs[i];
  engine::Transform& t = block->transform();
  t.localRotation = place.localRotation;
  if (node.isGroup) {
    block->gameObject().SetParent(&gameObject());
    // Set after parenting, since a local position is relative to the parent.
    t.localPosition = place.localPosition;
    block->SetBeat(beatActionType != BeatActionType::NONE);
  } else {
    // A free block takes only the group's position plus the offset; the group's rotation and scale
    // are not applied.
    t.SetPosition(transform().position() + place.localPosition);
    // With no riders to carry, the group itself stops reacting to beats.
    beat = false;
  }
  block->SetScale(IsZero(node.scale) ? place.localScale : node.scale);
  // Taken after SetScale, so a block's own pulse returns to the size built here.
  block->orgScale = t.localScale;
  block->UpdateData(node);
}

// Reaches only direct children, so free-standing blocks keep their colour.
void DecorationGroup::UpdateColor(const engine::Color& color) {
  Element::UpdateColor(color);
  for (const auto& child : gameObject().children())
    if (auto* element = child->GetComponent<Element>()) element->UpdateColor(color);
}

// A group whose blocks stand alone has no riders, so it may leave as soon as the last build has
// run.
bool DecorationGroup::LeavesScene() const {
  if (pendingChildren_ > 0 || !InPlay()) return false;
  for (const auto& child : gameObject().children())
    if (child->activeSelf() && child->GetComponent<Element>()) return false;
  return true;
}

void DecorationGroup::OnBeat(const Beat&) {
  if (!InPlay() || !beat || !states.create) return;
  if (!(transform().position().z < CameraPosition().z + Distance())) return;
  switch (beatActionType) {
    case BeatActionType::SCALEY: {
      const engine::Vec3 scale = transform().localScale;
      const float o = orgScale.y;
      const BeatPulse pulse = PlanBeatPulse(o, scale.y, Math::Random(o * 0.5f, o));
      StopTweens(false);
      // The rise changes y only; the return takes half the planned time and restores all three
      // axes.
      Sequence({Scale(kBeatPulseRise, scale.x, scale.y + pulse.grow, scale.z),
                Scale(pulse.back * 0.5f, orgScale.x, orgScale.y, orgScale.z)});
      break;
    }
    case BeatActionType::ROTATION:
      // The sign may flip on each beat, so successive turns of 10 degrees wander back and forth.
      if (Math::Probably(50)) d = -d;
      StopTweens(false);
      Sequence({RotateBy(0.25f, 0, static_cast<float>(d) * 10.0f, 0)});
      break;
    case BeatActionType::NONE:
    case BeatActionType::SCALEX:
      break;
  }
}

}  // namespace vok::application::entities
