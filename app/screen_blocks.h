// ScreenBlocks: the track blocks a player can see now, the ones whose middle the main camera
// shows on the screen this side of the fog. The player-like bot looks through it, and so does
// the beat watch that counts the blocks reacting to the song.
#pragma once

#include <functional>

#include "app/autoplay_policy.h"
#include "core/controller.h"
#include "core/pool.h"
#include "engine/game_object.h"
#include "gameplay/element.h"
#include "gameplay/elements.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace vok::app {

struct ScreenBlock {
  const application::entities::Element* element = nullptr;
  const engine::MeshRenderer* renderer = nullptr;  // what is drawn of it
  Footprint box;                                   // its drawn box on the floor
  bool striped = false;                            // drawn as an enemy
};

// The world x/z box of an object's shape: its box or sphere collider, else its unit mesh.
[[nodiscard]] Footprint FootprintOf(const engine::GameObject& object, const engine::Collider* collider);

// Calls `f` for every live track element, friend or enemy, seen or not. A template, so the good
// bot's walk every frame allocates nothing.
template <class F>
void ForEachLiveBlock(F&& f) {
  const application::Controller* c = application::Controller::Instance;
  if (!c || !c->elements) return;
  const auto visit = [&](Pool& pool) {
    for (Node* n : pool.GetElements()) {
      if (!n || !n->states.create) continue;
      const auto* e = dynamic_cast<const application::entities::Element*>(n);
      if (e && e->gameObject().activeInHierarchy()) f(*e);
    }
  };
  for (const auto& skin : c->elements->decorationSkin)
    for (const auto& group : skin.decorationGroups)
      for (Pool* pool : group.decorations)
        if (pool) visit(*pool);
  if (c->elements->obstacle) visit(*c->elements->obstacle);
}

// Calls `f` for each block on screen; nothing without a controller, camera or input.
void ForEachBlockOnScreen(const std::function<void(const ScreenBlock&)>& f);

}  // namespace vok::app
