// Components: the reach test shared by the builders.
#include "gameplay/components.h"

#include "core/controller.h"
#include "engine/game_object.h"
#include "gameplay/character.h"
#include "gameplay/environment.h"
#include "gameplay/generator.h"

namespace vok::application::generators {

Controller* Components::GetController() const {
  return controller ? controller : Controller::Instance;
}

float Components::BallProgressZ() const {
  const Controller* c = GetController();
  if (!c) return 0;
  const float ball = c->character ? c->character->transform().position().z : 0;
  const Node* parent = c->environment ? c->environment->parent : nullptr;
  // Moving the parent back counts as progress: a ball at z 30 with the parent at -20 gives 50.
  return ball - (parent ? parent->transform().position().z : 0);
}

float Components::Distance() const {
  const Controller* c = GetController();
  return c && c->generator ? c->generator->distance : 0;
}

bool Components::State() {
  // With the ball at 12.5 and a distance of 30, a front at 40 is 27.5 ahead and needs building; at
  // 45 it does not. Create() must therefore advance the front, or the generator's passes would not
  // end.
  return active && position.z - BallProgressZ() < Distance();
}

}  // namespace vok::application::generators
