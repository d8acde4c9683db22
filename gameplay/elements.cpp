// Elements: pool bookkeeping for the whole track.
#include "gameplay/elements.h"

#include <spdlog/spdlog.h>

#include "core/node.h"
#include "core/pool.h"

namespace vok::application {

namespace {

// Runs bulk operations over the track's pools: filling them ahead of play, clearing them, and
// pausing or resuming their objects. The single pools are listed by hand in each method, while
// clear, pause and resume reach the decoration pools through one shared walk; missing pools are
// skipped. The two lookups turn an index out of range into null or zero.
void CreateMany(Pool* pool, int count) {
  if (!pool) return;
  for (int i = 0; i < count; ++i)
    if (!pool->Create()) return;  // the pool logged why
}

// The pool forgets its clones' membership when it clears them; they are still its idle clones,
// so they are handed back, or every later reuse would leak a slot and clone anew.
void ClearKeepingMembership(Pool& pool) {
  // Clear() has to run first, because it drops the very flag that the loop then sets again.
  pool.Clear();
  for (Node* element : pool.elements)
    if (element) element->states.pool = true;
}

}  // namespace

template <class F>
void Elements::ForEachTrackPool(F&& f) const {
  // Covers the pools of every skin, not just the first one that the lookups below read.
  for (const DecorationSkin& skin : decorationSkin)
    for (const DecorationGroup& group : skin.decorationGroups)
      for (Pool* pool : group.decorations)
        if (pool) f(*pool);
}

void Elements::Prepare() {
  for (const DecorationSkin& skin : decorationSkin) {
    if (!skin.decorationGroups.empty())
      for (Pool* pool : skin.decorationGroups[0].decorations) CreateMany(pool, 20);
    // Both sizes are checked before indexing: group 2 needs at least three groups, and its pool 1
    // at least two pools.
    if (skin.decorationGroups.size() > 2 && skin.decorationGroups[2].decorations.size() > 1)
      CreateMany(skin.decorationGroups[2].decorations[1], 100);
  }
}

void Elements::Clear() {
  for (Pool* pool : {coin, wheelParticle, obstacle, floor})
    if (pool) ClearKeepingMembership(*pool);
  ForEachTrackPool([](Pool& pool) { ClearKeepingMembership(pool); });
}

void Elements::Pause() {
  for (Pool* pool : {coin, wheelParticle, floor})
    if (pool) pool->Pause();
  ForEachTrackPool([](Pool& pool) { pool.Pause(); });
}

void Elements::Resume() {
  for (Pool* pool : {coin, wheelParticle, floor})
    if (pool) pool->Resume();
  ForEachTrackPool([](Pool& pool) { pool.Resume(); });
}

Pool* Elements::DecorationPool(int group, int index) const {
  // Negative values are turned away here, so the casts below only see 0 and up. With two groups,
  // group 2 passes this line and fails the size check.
  if (decorationSkin.empty() || group < 0 || index < 0) return nullptr;
  const auto& groups = decorationSkin[0].decorationGroups;
  if (static_cast<std::size_t>(group) >= groups.size()) return nullptr;
  const auto& pools = groups[static_cast<std::size_t>(group)].decorations;
  return static_cast<std::size_t>(index) < pools.size() ? pools[static_cast<std::size_t>(index)] : nullptr;
}

int Elements::DecorationCount(int group) const {
  if (decorationSkin.empty() || group < 0) return 0;
  const auto& groups = decorationSkin[0].decorationGroups;
  if (static_cast<std::size_t>(group) >= groups.size()) return 0;
  return static_cast<int>(groups[static_cast<std::size_t>(group)].decorations.size());
}

}  // namespace vok::application
