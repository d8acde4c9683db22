// TrackChallenges: the scene object that owns the level source the plate builds from, wired to
// the remote parameters and the content resources.
#pragma once

#include <memory>

#include "engine/component.h"
#include "gameplay/controller_challenges.h"

namespace engine {
class Resources;
}

namespace vok::scene {

class TrackChallenges final : public engine::Component {
 public:
  // Levels from "map_data"/"part_count" (remote, with the built-in defaults) and from the
  // "Levels" and "Parts" resources; without resources every level is the empty track.
  explicit TrackChallenges(const engine::Resources* resources);
  [[nodiscard]] application::ControllerChallenges& challenges() { return *challenges_; }

 private:
  std::unique_ptr<application::ControllerChallenges> challenges_;
};

}  // namespace vok::scene
