// TrackChallenges: the sources of the level composer.
#include "scene/track_challenges.h"

#include <string>

#include "engine/io/resources.h"
#include "platform/remote.h"

namespace vok::scene {

TrackChallenges::TrackChallenges(const engine::Resources* resources) {
  application::ControllerChallenges::Sources sources;
  sources.remoteText = [](std::string_view key, std::string_view fallback) {
    return platform::Remote::Parameters::GetString(key, fallback);
  };
  // The lambda keeps the bare pointer, so the Resources object must outlive every later read
  // through challenges_. A null pointer is accepted and answers nullopt for each path, which the
  // composer has to handle.
  sources.resourceText = [resources](std::string_view path) -> std::optional<std::string> {
    return resources ? resources->LoadText(path) : std::nullopt;
  };
  challenges_ = std::make_unique<application::ControllerChallenges>(std::move(sources));
}

}  // namespace vok::scene
