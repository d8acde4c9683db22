// Builds the track's part of the main scene: the element pools and their templates, the
// generator with its plate and floor builders, the shape templates, the finish line and the
// progress marks, and the environment's colour skins.
#pragma once

namespace engine {
class Scene;
}
namespace vok {
class Node;
}
namespace vok::application {
class Controller;
class ControllerChallenges;
class Elements;
namespace entities {
class Generator;
}
namespace generators {
class Plate;
class GeneratorFloor;
}  // namespace generators
}  // namespace vok::application

namespace vok::scene {

struct TrackObjects {
  application::Elements* elements = nullptr;
  application::entities::Generator* generator = nullptr;
  application::generators::Plate* plate = nullptr;
  application::generators::GeneratorFloor* floor = nullptr;
  Node* finishLine = nullptr;
};

// Adds the objects to `scene` and wires them into `controller` (elements, generator) and, when
// the controller already has its environment, the colour skins. `challenges` must outlive the
// scene. BuildTrack(SceneBuilder&) calls it with the game's level source; tests call it with
// their own.
TrackObjects BuildTrackObjects(engine::Scene& scene, application::Controller& controller,
                               application::ControllerChallenges& challenges);

// The colour skins alone (for a builder that makes the environment after the track).
void ApplyColorSkins(application::Controller& controller);

}  // namespace vok::scene
