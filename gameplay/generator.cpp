// Generator: the building loop and when it resets.
#include "gameplay/generator.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "engine/game_object.h"
#include "gameplay/components.h"

namespace vok::application::entities {

namespace {
// A pass that builds nothing new would loop for ever; no real level comes near this.
constexpr int kMaxPasses = 100000;
}  // namespace

void Generator::CollectBuilders() {
  builders_.clear();
  for (const auto& child : gameObject().children())
    if (auto* builder = child->GetComponent<generators::Components>()) builders_.push_back(builder);
  collected_ = true;
}

void Generator::Reset() {
  if (!collected_) CollectBuilders();
  for (generators::Components* builder : builders_) builder->Reset();
}

void Generator::OnGame() {
  if (controller &&
      (controller->p == Controller::State::FINISH || controller->p == Controller::State::REVIVE))
    Reset();
}

void Generator::UpdateComponents() {
  if (!collected_) CollectBuilders();
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool any = false;
    for (generators::Components* builder : builders_) {
      builder->Create();
      any = builder->State() || any;
    }
    if (!any) return;
  }
  spdlog::error("Generator: still building after {} passes; the rest waits for the next frame", kMaxPasses);
}

}  // namespace vok::application::entities
