/*
 * Decides which face a wheel segment shows and plays its flash. Creation tints the node and runs
 * UpdateStates, which may rewrite the segment's type before choosing a face, so a spin that lands
 * here later reads the type already corrected. Destruction hides the faces before the base class
 * finishes.
 */
#include "rewards/display_wheel_element.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "core/node_accessors.h"
#include "store/controller_store.h"

namespace vok::application::entities {

namespace {

constexpr float kFlashHalf = 0.1f;
constexpr int kFlashes = 3;

// A missing controller or store counts as nothing left, so the segment falls back to gems.
int Winnable(const Controller* controller, Item::Type type) {
  const ControllerStore* store = controller ? controller->controllers.store : nullptr;
  return store ? store->GetCurrencyItemsCount(type, false) : 0;
}

}  // namespace

void DisplayWheelElement::OnCreate() {
  Entity::OnCreate();
  Node_Color::SetColor(*this, colour);
  UpdateStates();
}

void DisplayWheelElement::OnDestroy() {
  for (Node* face : {faces.currency, faces.plate, faces.ball})
    if (face) face->Destroy(true);
  Entity::OnDestroy();
}

void DisplayWheelElement::UpdateStates() {
  for (Node* face : {faces.currency, faces.plate, faces.ball})
    if (face) face->Destroy(true);
  const Controller* owner = controller ? controller : Controller::Instance;
  const auto itemType = type == Type::BALL ? Item::Type::BALL : Item::Type::PLATE;
  if ((type == Type::BALL || type == Type::PLATE) && Winnable(owner, itemType) <= 0) {
    spdlog::info("Lucky wheel: no {} is left to win; the segment now pays {} gems",
                 type == Type::BALL ? "ball" : "plate", parameter);
    // Overwriting the type makes the change stick: later calls skip the store query.
    type = Type::CURRENCY;
  }
  Node* shown = type == Type::BALL ? faces.ball : type == Type::PLATE ? faces.plate : faces.currency;
  if (shown) shown->Create(true);
}

void DisplayWheelElement::Flash(std::function<void()> done) {
  // A flash cut short could leave the node part-way to white, so the colour is restored before the
  // new one starts.
  StopTweens(false);
  Node_Color::SetColor(*this, colour);
  const engine::Color& c = colour;
  Sequence({Name("flash"), Color(kFlashHalf, 1, 1, 1, c.a), Color(kFlashHalf, c.r, c.g, c.b, c.a),
            Loops(kFlashes, engine::LoopType::RESTART), Complete(std::move(done))});
}

}  // namespace vok::application::entities
