// DisplayWheelElement: one of the wheel's eight segments: what it pays and the face that shows
// it. A ball or plate segment with nothing left to win turns into a gem segment for good.
#pragma once

#include <cstdint>
#include <functional>

#include "core/entity.h"
#include "engine/math.h"

namespace vok::application::entities {

class DisplayWheelElement : public Entity {
 public:
  enum class Type : std::int32_t { NONE = 0, CURRENCY = 1, BALL = 2, PLATE = 3 };
  struct States {
    Node* currency = nullptr;
    Node* plate = nullptr;
    Node* ball = nullptr;
  };

  States faces;
  Type type = Type::NONE;
  int parameter = 0;                 // gems a CURRENCY segment pays
  engine::Color colour{1, 1, 1, 1};  // the segment's own; flashes return to it

  // Hides every face, then shows the one `type` calls for. BALL and PLATE first ask the store
  // whether a locked gem-priced entry of that type is left; if none is, the segment becomes
  // CURRENCY (keeping its `parameter`) and shows the gem face.
  virtual void UpdateStates();
  // Three flashes to white and back, 0.1 s each way; `done` runs after the last.
  void Flash(std::function<void()> done);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace vok::application::entities
