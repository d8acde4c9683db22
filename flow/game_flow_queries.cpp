// GameFlow's answers to what the platform layer asks: the analytics screen name and the
// session figures the counter keeps.
#include "engine/camera.h"
#include "flow/game_flow.h"
#include "gameplay/camera_controller.h"
#include "gameplay/counter.h"
#include "screens/present.h"
#include "screens/store.h"

namespace vok::application {

// Null without a main camera, and also when that camera's node has no camera component, so callers
// must check.
engine::Camera* GameFlow::Camera() const {
  return c_.cameras.main ? c_.cameras.main->components.camera : nullptr;
}

std::string GameFlow::ScreenName() const {
  // An open gift popup wins over the state beneath it, so this test has to come before the switch.
  if (c_.popups.currency.present && c_.popups.currency.present->states.create) return "gift";
  switch (c_.state) {
    case Controller::State::NONE:
      return "loading";
    case Controller::State::MENU:
      return "menu";
    case Controller::State::GAME:
      return "action_phase";
    case Controller::State::FINISH:
      return "retry";
    case Controller::State::STORE:
      // Without a store screen the index is -1, which falls to the default and reports plain
      // "shop".
      switch (c_.screens.store ? c_.screens.store->TabIndex() : -1) {
        case 0:
          return "shop_ball";
        case 1:
          return "shop_platform";
        case 2:
          return "shop_song";
        default:
          return "shop";
      }
    case Controller::State::MORE:
      return "settings";
    case Controller::State::WHEEL:
      return "spin";
    case Controller::State::PROMOTION:
      return "daily_reward";
    default: {
      std::string name(Controller::StateName(c_.state));
      // Lowers A to Z only and leaves underscores and digits alone: 'R' is 82, and 82 - 65 + 97
      // gives 114, 'r'.
      for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      return name;
    }
  }
}

// The session figures below all read 0 while there is no counter, which a caller cannot tell from
// a real zero.
int GameFlow::SessionCount() const {
  return c_.counter ? c_.counter->values.games : 0;
}
int GameFlow::PlayTime() const {
  return c_.counter ? c_.counter->values.playTime : 0;
}
int GameFlow::BeginCurrency() const {
  return c_.counter ? c_.counter->values.beginCurrency : 0;
}
float GameFlow::LevelProgress() const {
  return c_.counter ? c_.counter->GetLevelProgress() : 0;
}
int GameFlow::Currency() const {
  return c_.counter ? c_.counter->values.currency : 0;
}

}  // namespace vok::application
