// DisplayScore: the gold badge and its new-best pulse.
#include "gameplay/display_score.h"

#include "core/controller.h"
#include "core/node_accessors.h"
#include "gameplay/counter.h"

namespace vok::application::entities {

namespace {

// Dresses the badge in gold when it is created and, if the counter reports a new best, starts
// endless pulses of scale and colour. Each half of a pulse takes the same time, so both loops last
// 0.6 seconds.
constexpr float kPulseSeconds = 0.3f;

void PulseColor(Node& node, const engine::Color& rest) {
  // White comes first and the resting colour last, so a loop ends where the next begins.
  node.Sequence({node.Color(kPulseSeconds, 1, 1, 1, 1).SetEase(engine::Ease::IN_OUT_SINE),
                 node.Color(kPulseSeconds, rest.r, rest.g, rest.b, rest.a).SetEase(engine::Ease::IN_OUT_SINE),
                 node.Loops()});
}

}  // namespace

void DisplayScore::OnCreate() {
  Entity::OnCreate();
  // The pulse swings between 1.1 and 1, so the badge starts from 1 whatever scale it was left at.
  Node_Scale::Set(*this, 1);
  if (icon) Node_Color::SetColor(*icon, kGold);
  if (text) Node_Color::SetColor(*text, kGold);
  const Counter* counter = controller ? controller->counter : nullptr;
  if (!counter) return;
  if (text) text->SetData({counter->values.score.best});
  if (!counter->values.score.update) return;
  Sequence({Scale(kPulseSeconds, 1.1f).SetEase(engine::Ease::IN_OUT_SINE),
            Scale(kPulseSeconds, 1).SetEase(engine::Ease::IN_OUT_SINE), Loops()});
  if (icon) PulseColor(*icon, kGold);
  if (text) PulseColor(*text, kGold);
}

}  // namespace vok::application::entities
