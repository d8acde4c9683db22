// SceneSession: the executable's view of a running game scene. The state comes from the
// controller; beats and finished runs from whichever subsystems plugged in a provider.
#pragma once

#include <string>

#include "core/game_session.h"
#include "scene/scene_builder.h"

namespace vok::scene {

class SceneSession final : public GameSession {
 public:
  explicit SceneSession(SessionProviders providers) : providers_(std::move(providers)) {}
  SceneSession(const SceneSession&) = delete;
  SceneSession& operator=(const SceneSession&) = delete;
  // Unbinds the static services BuildGameScene bound to the engine's context.
  ~SceneSession() override;

  [[nodiscard]] std::string StateName() const override;
  [[nodiscard]] long long DeliveredBeats() const override;
  [[nodiscard]] int FinishedRuns() const override;

 private:
  SessionProviders providers_;
};

}  // namespace vok::scene
