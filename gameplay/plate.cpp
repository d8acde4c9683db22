// Plate: the placement arithmetic of a level. All positions are world positions: the built
// elements are scene roots.
#include "gameplay/plate.h"

#include <spdlog/spdlog.h>

#include <typeinfo>

#include "core/controller.h"
#include "core/math.h"
#include "core/node_accessors.h"
#include "core/pool.h"
#include "core/text_node.h"
#include "engine/game_object.h"
#include "gameplay/character.h"
#include "gameplay/controller_challenges.h"
#include "gameplay/counter.h"
#include "gameplay/decoration.h"
#include "gameplay/decoration_group.h"
#include "gameplay/decoration_motion.h"
#include "gameplay/elements.h"
#include "gameplay/environment.h"
#include "gameplay/plate_layout.h"

namespace vok::application::generators {

using level::BeatType;
using level::LineNode;

namespace {

// The comparison is exact because zero here means "not given": the parser leaves a missing vector
// at 0, 0, 0.
bool IsZero(const engine::Vec3& v) {
  return v.x == 0 && v.y == 0 && v.z == 0;
}

// A null node is ignored, so callers can pass an unset finish line or label directly.
void MoveZ(Node* node, float z) {
  if (!node) return;
  engine::Transform& t = node->transform();
  engine::Vec3 p = t.position();
  p.z = z;
  t.SetPosition(p);
}

}  // namespace

// The steps depend on each other: pending shape parts are cancelled before the level is replaced,
// the new level gives the width, the width gives the step, and the step gives the length, the
// finish line and the progress marks.
void Plate::Reset() {
  Controller* c = GetController();
  CancelShapeParts();
  position = {0, 0, 0};
  if (c && c->environment) {
    c->environment->UpdateSkinIndex();
    c->environment->UpdateColor(true);
  }

  index = 0;
  const int level = c && c->counter ? c->counter->values.level : 0;
  if (challenges)
    levelData = challenges->buildMap(level);
  else {
    spdlog::error("Plate: no level source; the track is empty");
    levelData = {};
  }

  // Create adds a step before it places anything, so the first row lands at the character's z plus
  // 1 plus stepZ.
  position.z = (c && c->character ? c->character->transform().position().z : 0) + 1;
  if (finishLine) finishLine->Create(true);
  if (c && c->environment && c->environment->parent) {
    Node& parent = *c->environment->parent;
    engine::Vec3 p = parent.transform().position();
    p.x = -3.05f;
    p.z = 0;
    parent.transform().SetPosition(p);
  }

  // Cells are square: one step serves both across and along the track. Without a width the
  // division would be by zero, so a step of 1 stands in.
  if (levelData.width > 0) {
    stepX = stepZ = floorWidth / static_cast<float>(levelData.width);
  } else {
    spdlog::warn("Plate: level {} has no width; using a step of 1", level);
    stepX = stepZ = 1;
  }

  if (c && c->counter) {
    c->counter->ResetLevelProgress(LevelLength(stepZ, GetTotalLine()));
    c->counter->UpdateData();
  }

  const int decorationCount = c && c->elements ? c->elements->DecorationCount(2) : 0;
  if (decorationCount < 2)
    spdlog::warn("Plate: decoration group 2 holds {} pools (at least 2 needed); random decoration stays 0",
                 decorationCount);
  uniqueRandom = misc::UniqueRandom(0, decorationCount - 1);
  randomDecoration = uniqueRandom.empty() ? 0 : uniqueRandom.GetNext();

  // A first placement from the text height, which also counts markers and skipped lines. Create
  // moves the line to one step past the last row once that row is placed.
  MoveZ(finishLine, FinishZ(stepZ, levelData.height));
  if (texts.stage) texts.stage->SetValue(std::to_string(level + 1));
  PlaceProgressMarks();
}

void Plate::PlaceProgressMarks() {
  MoveZ(texts.line50, ProgressMarkZ(stepZ, levelData.height, 0.5f));
  MoveZ(texts.line75, ProgressMarkZ(stepZ, levelData.height, 0.75f));
}

// The index test keeps Create within levelData.lines; an empty level is false from the start.
bool Plate::State() {
  return index < GetTotalLine() && Components::State();
}

// Places one row per call, moving position.z ahead first so that every object of the row shares
// the new z.
void Plate::Create() {
  if (!State()) return;
  level::Line& row = levelData.lines[static_cast<std::size_t>(index)];
  position.z += stepZ;
  for (LineNode& node : row.data) ProcessNode(node);
  // The random decoration changes only at an empty row, so the rows between two gaps share one
  // value.
  if (row.data.empty() && !uniqueRandom.empty()) randomDecoration = uniqueRandom.GetNext();
  // Must run before the index moves on; position.z is then still the z of the last row.
  if (index == GetTotalLine() - 1) MoveZ(finishLine, position.z + stepZ);
  index += 1;
}

void Plate::ProcessNode(LineNode& node) {
  const Controller* c = GetController();
  const Elements* elements = c ? c->elements : nullptr;
  if (!elements) return;
  const int group = DecorationGroupOf(node);
  int poolIndex = DecorationPoolIndex(node, randomDecoration, elements->DecorationCount(group));
  int poolGroup = group;
  const bool shape = node.decorationGroupIndex >= 3;
  // Sub-index -1 takes pool 5 of group 0 for the blocks, whatever pool was worked out above; the
  // template still comes from the group index.
  if (shape && node.decorationSubIndex == -1) {
    poolGroup = 0;
    poolIndex = 5;
  }
  Pool* pool = elements->DecorationPool(poolGroup, poolIndex);
  if (!pool) {
    spdlog::warn("Plate: no pool {} in decoration group {} (row {}, part {}-{}); node skipped", poolIndex,
                 poolGroup, index, node.modeId, node.partId);
    return;
  }
  // This is the column alone. Plain objects get the node's offset in the call below, while
  // BuildShape adds it for each part.
  const float x = ColumnX(node, stepX, floorWidth);
  if (!shape)
    CreateElement(*pool, node, x + node.position.x, position.z + node.position.z);
  else
    BuildShape(*pool, node, x);
}

// Queues one block per child of the template; group index 3 uses child 0 of the holder, 4 uses
// child 1. BuildShapePart creates the blocks later through CreateElement.
void Plate::BuildShape(Pool& pool, const LineNode& node, float x) {
  const int t = node.decorationGroupIndex - 3;
  engine::GameObject* shape = holder && t < static_cast<int>(holder->children().size())
                                  ? holder->children()[static_cast<std::size_t>(t)].get()
                                  : nullptr;
  if (!shape) {
    spdlog::warn("Plate: no shape template {} (row {}, part {}-{}); node skipped", t, index, node.modeId,
                 node.partId);
    return;
  }
  const float z0 = position.z;
  for (std::size_t k = 0; k < shape->children().size(); ++k) {
    const engine::Transform& place = shape->children()[k]->transform();
    std::uint32_t part;
    // Freed slots are reused before the list grows. Parts are named by index, not by pointer,
    // since growing the vector can move them.
    if (freeShapeParts_.empty()) {
      part = static_cast<std::uint32_t>(shapeParts_.size());
      shapeParts_.emplace_back();
    } else {
      part = freeShapeParts_.back();
      freeShapeParts_.pop_back();
    }
    // The place is fixed now because position.z will have moved on if more rows are created before
    // the delayed build runs. The pool is held by address and must outlive that delay.
    shapeParts_[part] = {&pool, node, x + place.localPosition.x + node.position.x,
                         z0 + place.localPosition.z + node.position.z, place.localScale};
    // Builds are staggered by 0.01 per child, so the fourth (k = 3) waits 0.03.
    Sequence({Delay(static_cast<float>(k) * 0.01f), Finish([this, part] { BuildShapePart(part); })});
  }
}

void Plate::BuildShapePart(std::uint32_t part) {
  if (part >= shapeParts_.size()) return;
  // Copied before the slot is released, as the next shape may overwrite it.
  ShapePart block = shapeParts_[part];
  freeShapeParts_.push_back(part);
  entities::Element* element = CreateElement(*block.pool, block.node, block.x, block.z);
  if (!element) return;
  // CreateElement has set scale 1 for a node without a scale; here the template child's own scale
  // replaces it. A scale given in the node wins over the template.
  element->orgScale = IsZero(block.node.scale) ? block.scale : block.node.scale;
  element->SetScale(element->orgScale);
  element->UpdateMass();
}

void Plate::CancelShapeParts() {
  // Tweens stop before the lists are cleared: a callback left running could find its index reused
  // by a part of the new level.
  StopTweens(false);  // shape builds of the previous level
  shapeParts_.clear();
  freeShapeParts_.clear();
}

// Returns null when the pool yields no track element, and callers must allow for that. The node is
// taken by reference, and its beat may be changed below.
entities::Element* Plate::CreateElement(Pool& pool, LineNode& node, float x, float z) {
  auto* element = dynamic_cast<entities::Element*>(pool.Create());
  if (!element) {
    spdlog::error("Plate: pool '{}' gave no track element; node skipped", pool.gameObject().name);
    return nullptr;
  }
  element->node = node;

  // A group ignores its scale field and stays at unit scale.
  const engine::Vec3 scale = IsZero(node.scale) || node.isGroup ? engine::Vec3{1, 1, 1} : node.scale;
  element->orgScale = scale;
  element->SetScale(scale);

  engine::Transform& t = element->transform();
  t.SetPosition({x, node.position.y, z});
  // Read back after SetPosition, so the stored origin is in local space.
  element->orgPosition = t.localPosition;

  const bool rotated = !IsZero(node.rotate);
  // typeid matches the exact class, so subclasses of Decoration are not turned here; flagged
  // groups are turned further down.
  if (rotated && typeid(*element) == typeid(entities::Decoration))
    t.localRotation = engine::QuatFromEulerDegrees(node.rotate);

  if (auto* motion = dynamic_cast<entities::DecorationMotion*>(element)) motion->DoRotate();

  element->SetBeat(node.beatType != BeatType::NONE);
  // Decoration 0 with any beat pulses across both axes, whichever beat the cell named. This must
  // come before the node is handed to the group and to UpdateData.
  if (node.decorationIndex == 0 && element->beat) node.beatType = BeatType::SCALE_XY;

  if (auto* group = dynamic_cast<entities::DecorationGroup*>(element)) {
    group->node = node;
    group->BuildChildl(randomDecoration);
    // Turned only after the children are built, so BuildChildl runs before this rotation is
    // applied.
    if (rotated && node.isGroup) t.localRotation = engine::QuatFromEulerDegrees(node.rotate);
  }

  element->UpdateData(node);
  return element;
}

}  // namespace vok::application::generators
