// Plate: lays a level out row by row in front of the ball. Each node of a row becomes a pooled
// track element on a grid sized by the floor width and the level's width; the plate also places
// the finish line and the progress marks and picks the random decoration of each stretch.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "gameplay/components.h"
#include "gameplay/level/level_data.h"
#include "gameplay/unique_random.h"

namespace engine {
class GameObject;
}
namespace vok {
class Pool;
}
namespace vok::entities {
class Text;
}

namespace vok::application {
class ControllerChallenges;
}

namespace vok::application::entities {
class Element;
}

namespace vok::application::generators {

// Contract:
// - Reset() prepares the current level (the counter's level): new colour skin and sky, the
//   level from the challenges, the front one unit ahead of the ball, the grid step, the level
//   length on the counter, the finish line and the progress marks. Shape builds still pending
//   from the previous level are cancelled.
// - Create() builds one row (when State() allows): every node becomes an element; a row with
//   no node draws a new random decoration; after the last row the finish line moves one step
//   beyond it. State() is false once every row is built.
// - Bad content (a node naming a missing pool or shape template) is logged and that node is
//   skipped; the rest of the level is built.
class Plate : public Components {
 public:
  struct Settings {};
  struct Texts {
    vok::entities::Text* stage = nullptr;  // level number
    Node* line25 = nullptr;
    Node* line50 = nullptr;
    Node* line75 = nullptr;
    Node* linebest = nullptr;
  };

  Settings settings;
  Node* finishLine = nullptr;
  Texts texts;
  int index = 0;             // next row to build
  bool decorations = false;  // not used
  level::LevelData levelData;
  float stepZ = 1, stepX = 1;
  float floorWidth = 8;
  int randomDecoration = 0;
  // Holder of the shape templates: child t is the shape of decorationGroupIndex 3 + t.
  engine::GameObject* holder = nullptr;
  misc::UniqueRandom uniqueRandom;
  ControllerChallenges* challenges = nullptr;  // set by the scene

  void Reset() override;
  void Create() override;
  [[nodiscard]] bool State() override;

  [[nodiscard]] const level::LevelData& GetCurrentStage() const { return levelData; }
  [[nodiscard]] int GetTotalLine() const { return static_cast<int>(levelData.lines.size()); }

  // Places one node of the row just built (front.z is that row's z).
  void ProcessNode(level::LineNode& node);
  // Takes an element from `pool` and places, scales, colours it for `node` at (x, node y, z).
  entities::Element* CreateElement(Pool& pool, level::LineNode& node, float x, float z);

 private:
  // One block of a shape, waiting for its delay. Its callback holds only the record's index, so
  // scheduling a block allocates nothing once the records are warm.
  struct ShapePart {
    Pool* pool = nullptr;
    level::LineNode node;
    float x = 0, z = 0;        // the block's place; its height comes from the node
    engine::Vec3 scale{1.0f};  // the template child's, unless the node sets its own
  };

  void PlaceProgressMarks();
  void BuildShape(Pool& pool, const level::LineNode& node, float x);
  void BuildShapePart(std::uint32_t part);
  void CancelShapeParts();

  std::vector<ShapePart> shapeParts_;
  std::vector<std::uint32_t> freeShapeParts_;
};

}  // namespace vok::application::generators
