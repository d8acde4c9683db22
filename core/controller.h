// Controller: the one application object. It holds every controller, entity, screen and popup
// of the scene, owns the state and is the only place the state changes; each entry and
// per-frame handler forwards to the StateFlow, which fans out in fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/framework_controller.h"
#include "core/state_flow.h"

namespace vok::application {

class Elements;
namespace entities {
class Entity;
class Character;
class Control;
class Counter;
class Generator;
class Environment;
class MainCamera;
class ControllerSongs;
class ControllerStore;
class ControllerMissions;
class ControllerNotifications;
class DisplaySong;
}  // namespace entities
namespace screens {
class Menu;
class Prepare;
class Game;
class Revive;
class Store;
class Rent;
class More;
class Wheel;
class Promotion;
}  // namespace screens
namespace popups {
class Process;
class RateUs;
class Present;
class CurrencyPromotion;
class UnlockIndex;
class UnlockRandom;
}  // namespace popups

// Every reference is set by the scene builder before the scene starts and never changes.
class Controller : public controllers::Controller {
 public:
  enum class State : std::int32_t {
    NONE = 0,
    LOSE = 1,
    MENU = 2,
    PREPARE = 3,
    GAME = 4,
    FINISH = 5,
    REVIVE = 6,
    STORE = 7,
    SONG = 8,
    RENT = 9,
    MORE = 10,
    WHEEL = 11,
    CAPTURE = 12,
    PROMOTION = 13,
    PAUSE = 14,
    COMPLETE = 15,
  };

  struct Cameras {
    entities::MainCamera* main = nullptr;
    Node* ui = nullptr;
  };
  struct Controllers {
    entities::ControllerStore* store = nullptr;
    entities::ControllerMissions* mission = nullptr;
    entities::Entity* applications = nullptr;
    entities::ControllerNotifications* notifications = nullptr;
    entities::ControllerSongs* songs = nullptr;
    entities::Entity* challenges = nullptr;
  };
  struct Screens {
    screens::Menu* menu = nullptr;
    screens::Prepare* prepare = nullptr;
    screens::Game* game = nullptr;
    screens::Revive* revive = nullptr;
    screens::Store* store = nullptr;
    screens::Rent* rent = nullptr;
    screens::More* more = nullptr;
    screens::Wheel* wheel = nullptr;
    screens::Promotion* promotion = nullptr;
  };
  struct Popups {
    struct Currency {
      popups::Present* present = nullptr;
      popups::CurrencyPromotion* promotion = nullptr;  // the gem reward popup
    };
    struct Unlock {
      popups::UnlockIndex* index = nullptr;
      popups::UnlockRandom* random = nullptr;
    };
    popups::Process* process = nullptr;
    popups::RateUs* rateUs = nullptr;
    Currency currency;
    Unlock unlock;
  };

  // The one controller. Set when it is made, so that every entity's creation step finds it
  // whatever the order the scene creates them in, and again in OnStart.
  static inline Controller* Instance = nullptr;

  Controller();
  ~Controller() override;

  Cameras cameras;
  Controllers controllers;
  entities::Character* character = nullptr;
  entities::Control* control = nullptr;
  entities::Counter* counter = nullptr;
  entities::Generator* generator = nullptr;
  entities::Environment* environment = nullptr;
  Elements* elements = nullptr;
  Screens screens;
  Popups popups;
  entities::DisplaySong* displaySong = nullptr;  // may be absent
  State state = State::NONE;
  State p = State::NONE;
  // What each state does across the game; set with the references, before the scene starts.
  std::unique_ptr<StateFlow> flow;

  // Entry handlers; `parameter` is passed on and ignored by every handler.
  virtual void OnLose(int parameter);
  virtual void OnComplete(int parameter);
  virtual void OnMenu(int parameter);
  virtual void OnPrepare(int parameter);
  virtual void OnGame(int parameter);
  virtual void OnFinish(int parameter);
  virtual void OnRevive(int parameter);
  virtual void OnStore(int parameter);
  virtual void OnSong(int parameter);
  virtual void OnRent(int parameter);
  virtual void OnMore(int parameter);
  virtual void OnWheel(int parameter);
  virtual void OnCapture(int parameter);
  virtual void OnPromotion(int parameter);
  // Clears every pooled track element.
  virtual void Reset();
  // NONE means "back" to the previous state; the current state again is ignored; the entry
  // handler runs after `state` and `p` changed. PAUSE and unknown values run no handler.
  virtual void ChangeState(State newState, int parameter = 0);
  virtual void UpdateMenu();
  virtual void UpdatePrepare();
  virtual void UpdateGame();
  virtual void UpdateFinish();
  virtual void UpdateRevive();
  virtual void UpdateStore();
  virtual void UpdateSong();
  virtual void UpdateRent();
  virtual void UpdateMore();
  virtual void UpdateWheel();
  virtual void UpdateCapture();
  virtual void UpdatePromotion();
  // Once per frame, after every other per-frame update: the current state's handler.
  virtual void UpdateStates();

  // The references the flow uses without asking, each a logged programmer error when unset
  // (see core/check.h). Run once, when the scene is built.
  bool CheckReferences() const;

  // The common way back to a new attempt (lose, complete, finish, promotion screen).
  void OnGotoPrepare();
  // A touch on the menu or the prepare screen: that screen hides, then the run starts.
  void StartRun();

  void OnPause() override;
  void OnResume() override;
  // Lets a start-up that waits for its inputs poll them, and sends the back key to the panels.
  void Update() override;
  [[nodiscard]] engine::Camera* GetCamera() const override;
  [[nodiscard]] std::string GetScreenName() const override;
  [[nodiscard]] int GetSessionCount() const override;
  [[nodiscard]] int GetPlayTime() const override;
  [[nodiscard]] int GetBeginCurrency() const override;
  [[nodiscard]] float GetLevelProgress() const override;
  [[nodiscard]] int GetCurrency() const override;

  [[nodiscard]] static std::string_view StateName(State state);

 protected:
  // Start-up: stamp the promotion timer on the first run, then the flow's start-up (catalogues,
  // skins, services, the selected song behind the process popup).
  void OnStart() override;
};

}  // namespace vok::application

namespace vok {
// The state name the exit line reports ("MENU"), or "NONE" without a controller.
[[nodiscard]] std::string CurrentStateName();
}  // namespace vok
