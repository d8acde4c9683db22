// Entity: a game node that knows the application controller and hears the song's beats. The
// ball, steering, counters, generator, environment, camera, track objects and the game's
// controllers are entities.
#pragma once

#include <string_view>

#include "core/beat.h"
#include "core/node.h"
#include "engine/math.h"

namespace vok::application {
class Controller;
}

namespace vok::application::entities {

class Entity : public Node {
 public:
  // A scene torn down runs no destroy step: leave the beat hub here so it never calls a freed entity.
  ~Entity() override;
  virtual void OnBeat(const Beat& beat) {}
  virtual void OnSubBeat(const Beat& beat, int count) {}
  // Colours the node itself, then every material of each direct child's mesh renderer.
  virtual void UpdateColor(const engine::Color& color);
  // A hexadecimal "RRGGBB[AA]" text; anything else is logged and ignored.
  virtual void UpdateColor(std::string_view hex);
  // The layer of the object and of each direct child.
  virtual void UpdateLayer(int layer);

  Controller* controller = nullptr;

 protected:
  void OnStart() override;
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace vok::application::entities
