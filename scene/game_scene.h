// BuildGameScene: the whole game scene, put together on an engine scene from the launch options.
#pragma once

#include <memory>

#include "core/game_session.h"
#include "core/launch_options.h"

namespace engine {
class Scene;
}

namespace vok {

// Binds the game's static services (storage, clock seed, remote, analytics, connectivity) to
// the scene's context, creates the settings object first, then every subsystem's objects, and
// lets the controller join last so its start-up sees every reference. The session unbinds the
// static services when destroyed: destroy it before the engine.
[[nodiscard]] std::unique_ptr<GameSession> BuildGameScene(engine::Scene& scene, const LaunchOptions& options);

}  // namespace vok
