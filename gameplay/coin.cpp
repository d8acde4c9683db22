// Coin: two endless sequences started on every show.
#include "gameplay/coin.h"

#include "engine/game_object.h"

namespace vok::application::entities {

void Coin::OnCreate() {
  Element::OnCreate();
  Sequence({MoveBy(0.5f, 0, 0.3f, 0).SetEase(engine::Ease::IN_OUT_SINE),
            MoveBy(0.5f, 0, -0.3f, 0).SetEase(engine::Ease::IN_OUT_SINE), Loops()});
  Sequence({RotateBy(0.1f, 0, 10, 0), Loops()});
}

void Coin::OnDestroy() {
  Element::OnDestroy();
  gameObject().SetParent(nullptr);
}

}  // namespace vok::application::entities
