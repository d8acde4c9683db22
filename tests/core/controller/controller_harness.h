// A controller with every reference it fans out to, each a recording subclass of the real
// entity, screen or popup class: every hook writes "<object>.<hook>" to one shared log and
// does nothing else, so a test reads the fan-out order straight from the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/storage.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/io/preferences.h"
#include "flow/game_flow.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/control.h"
#include "gameplay/counter.h"
#include "gameplay/environment.h"
#include "gameplay/generator.h"
#include "platform/internet.h"
#include "rewards/controller_missions.h"
#include "rewards/wheel.h"
#include "screens/game.h"
#include "screens/menu.h"
#include "screens/more.h"
#include "screens/prepare.h"
#include "screens/present.h"
#include "screens/process.h"
#include "screens/promotion.h"
#include "screens/revive.h"
#include "screens/store.h"
#include "songs/controller_songs.h"
#include "store/controller_store.h"
#include "tests/core/nodes/scene_fixture.h"

namespace vok::testing {

using CallLog = std::vector<std::string>;

namespace entities = application::entities;
namespace screens = application::screens;
namespace popups = application::popups;

// Builds a scene in which a controller calls out to recorders, and collects those calls as text in
// one list. RECORD generates the recording overrides, and its #hook turns the method name into the
// logged text, so renaming a hook also changes what tests must expect. The recorders inherit a log
// pointer from Recording, and Record fills it in after the object has been added. The harness
// wires the references first, then adds the controller to the scene, runs one frame and clears the
// log. Tests therefore start with an empty log and a controller that has already been through a
// frame.
#define RECORD(hook, name)                         \
  void hook() override {                           \
    log->push_back(std::string(name) + "." #hook); \
  }

// The pointer stays null until Record sets it, and the hooks use it without a check. A recorder
// must therefore be made through Record or Panel, and no recorded hook may run while Add is still
// building the object.
struct Recording {
  CallLog* log = nullptr;
};

// A hook that is not listed here keeps the behaviour of the real class and leaves no trace in the
// log. The same holds for the other recorders.
class RecCharacter : public entities::Character, public Recording {
 public:
  RECORD(OnMenu, "character")
  RECORD(OnPrepare, "character") RECORD(OnGame, "character") RECORD(OnLose, "character")
      RECORD(OnFinish, "character") RECORD(OnStore, "character") RECORD(OnMore, "character")
          RECORD(OnWheel, "character") RECORD(OnPromotion, "character") RECORD(Reset, "character")
              RECORD(OnPause, "character") RECORD(OnResume, "character") RECORD(UpdateMenu, "character")
                  RECORD(UpdateGame, "character") void OnCollisionEnter(const engine::Collision&) override {}
  void OnTriggerEnter(engine::Collider&) override {}
  // Silenced without a log entry, so neither the real movement code nor extra lines appear when a
  // test runs frames.
  void LateUpdate() override {}
};

class RecControl : public entities::Control, public Recording {
 public:
  RECORD(OnMenu, "control")
  RECORD(OnGame, "control") RECORD(OnLose, "control") RECORD(OnFinish, "control") RECORD(OnRevive, "control")
      RECORD(OnStore, "control") RECORD(OnMore, "control") RECORD(OnWheel, "control")
          RECORD(OnPromotion, "control") RECORD(UpdateMenu, "control") RECORD(UpdateGame, "control")
};

class RecGenerator : public entities::Generator, public Recording {
 public:
  RECORD(OnMenu, "generator")
  RECORD(OnPrepare, "generator") RECORD(OnGame, "generator") RECORD(OnFinish, "generator")
      RECORD(OnRevive, "generator") RECORD(OnStore, "generator") RECORD(OnMore, "generator")
          RECORD(OnWheel, "generator") RECORD(OnPromotion, "generator") RECORD(Reset, "generator")
              RECORD(UpdateMenu, "generator") RECORD(UpdateGame, "generator")
};

class RecCounter : public entities::Counter, public Recording {
 public:
  RECORD(OnMenu, "counter")
  RECORD(OnGame, "counter") RECORD(OnLose, "counter") RECORD(OnFinish, "counter") RECORD(OnRevive, "counter")
      RECORD(OnStore, "counter") RECORD(OnMore, "counter") RECORD(OnWheel, "counter")
          RECORD(OnPromotion, "counter") RECORD(Reset, "counter") RECORD(UpdateMenu, "counter")
              RECORD(UpdateGame, "counter")

                  protected : void OnStart() override {
    // The qualified call runs Entity's start directly and passes over any start code in Counter
    // itself.
    Entity::OnStart();
  }
};

class RecCamera : public entities::MainCamera, public Recording {
 public:
  // RECORD fits only hooks that return void and take no arguments. SetSpeed takes a float, so it
  // is written out by hand, and its value is not logged.
  RECORD(OnMenu, "camera")
  RECORD(OnPrepare, "camera") RECORD(OnGame, "camera") RECORD(OnFinish, "camera")
      RECORD(OnLost, "camera") void SetSpeed(float) override {
    log->push_back("camera.SetSpeed");
  }
  void LateUpdate() override {}
};

class RecSongs : public entities::ControllerSongs, public Recording {
 public:
  RECORD(OnMenu, "songs")
  RECORD(OnPrepare, "songs") RECORD(OnGame, "songs") RECORD(Pause, "songs") RECORD(Resume, "songs")
      RECORD(LoadListSong, "songs") void LoadSong(std::function<void()>, std::function<void()>) override {
    log->push_back("songs.LoadSong");
  }
};

class RecStore : public entities::ControllerStore, public Recording {
 public:
  RECORD(LoadData, "store")
};

class RecMissions : public entities::ControllerMissions, public Recording {
 public:
  RECORD(OnMenu, "mission")
  RECORD(OnFinish, "mission") RECORD(OnStore, "mission") RECORD(OnMore, "mission") RECORD(OnWheel, "mission")
      RECORD(OnPromotion, "mission")
};

// One template covers screens and popups alike. The logged name is a member and not a macro
// argument, because the same code serves many panels; it is empty until Panel sets it.
template <class Panel>
class RecPanel : public Panel, public Recording {
 public:
  std::string name;
  bool CustomShow() override {
    log->push_back(name + ".Show");
    return false;
  }
  bool CustomHide() override {
    log->push_back(name + ".Hide");
    return false;
  }
};

class RecGame : public RecPanel<screens::Game> {
 public:
  // Goes straight to the Screen version, which skips what Game would do when shown. OnHide does
  // the same for hiding.
  void OnShow() override { screens::Screen::OnShow(); }
  void OnHide() override { screens::Screen::OnHide(); }
  void OnLose() override { log->push_back("game.OnLose"); }
  void OnComplete() override { log->push_back("game.OnComplete"); }
  void OnPause(bool action) override { log->push_back("game.OnPause"); }
  void OnResume() override { log->push_back("game.OnResume"); }
};

class ControllerHarness : public SceneFixture {
 public:
  // The members below are initialised before this body runs, so preferences and log are ready for
  // use here even though they are declared further down.
  ControllerHarness() {
    Storage::Bind(preferences.get());
    // Fixes the connection as offline, because the loss sequence takes another path when online:
    // PREPARE here, REVIVE with "wifi".
    platform::Internet::SetOverride("none");
    auto object = std::make_unique<engine::GameObject>("Controller");
    // The raw pointer is taken before the scene gets the object. Moving the unique_ptr hands over
    // ownership but leaves the object where it is, so the pointer stays good as long as the scene
    // keeps it.
    controller = &object->AddComponent<application::Controller>();
    controller->autocreate = true;
    application::Controller& c = *controller;
    c.flow = std::make_unique<application::GameFlow>(c);
    c.character = Record<RecCharacter>("character");
    c.control = Record<RecControl>("control");
    c.generator = Record<RecGenerator>("generator");
    c.counter = Record<RecCounter>("counter");
    c.cameras.main = Record<RecCamera>("camera");
    c.controllers.songs = Record<RecSongs>("songs");
    c.controllers.store = Record<RecStore>("store");
    c.controllers.mission = Record<RecMissions>("mission");
    c.environment = &Add<entities::Environment>("environment");
    c.environment->autocreate = true;
    c.environment->background = &Overlay("background");
    c.environment->foreground = &Overlay("foreground");
    c.screens.menu = Panel<RecPanel<screens::Menu>>("menu");
    c.screens.prepare = Panel<RecPanel<screens::Prepare>>("prepare");
    c.screens.game = Panel<RecGame>("game");
    c.screens.revive = Panel<RecPanel<screens::Revive>>("revive");
    c.screens.store = Panel<RecPanel<screens::Store>>("store");
    c.screens.more = Panel<RecPanel<screens::More>>("more");
    c.screens.wheel = Panel<RecPanel<screens::Wheel>>("wheel");
    c.screens.promotion = Panel<RecPanel<screens::Promotion>>("promotion");
    c.popups.process = Panel<RecPanel<popups::Process>>("process");
    c.popups.currency.present = Panel<RecPanel<popups::Present>>("present");
    scene.Add(std::move(object));
    // Lets Frame() drive the controller's per-frame dispatch, so a test gets the Update hooks by
    // running a frame instead of calling UpdateStates itself.
    scene.frameTail = [this] { controller->UpdateStates(); };
    Frame();
    // Must come after Frame(), so that calls made during start-up do not show up in the first
    // expectation of a test.
    log.clear();
  }
  // Storage holds a plain pointer to the preferences, so it is unbound here, before the member
  // that owns them is destroyed.
  ~ControllerHarness() { Storage::Bind(nullptr); }

  std::unique_ptr<engine::Preferences> preferences = engine::Preferences::OpenInMemory();
  application::Controller* controller = nullptr;
  CallLog log;

 private:
  template <class T>
  T* Record(const std::string& name) {
    // The name is passed to Add for the scene object. The text in the log comes from the RECORD
    // lines or from RecPanel::name, so changing only this argument does not change the log of a
    // plain recorder.
    T& object = Add<T>(name);
    object.log = &log;
    return &object;
  }
  template <class T>
  T* Panel(const std::string& name) {
    T* panel = Record<T>(name);
    panel->name = name;
    return panel;
  }
  Node& Overlay(const std::string& name) {
    auto object = std::make_unique<engine::GameObject>(name);
    object->AddRect();
    object->AddComponent<engine::Image>();
    // The reference is returned after the object has moved into the scene, which owns the node
    // from then on; callers only borrow it.
    Node& node = object->AddComponent<Node>();
    scene.Add(std::move(object));
    return node;
  }
};

#undef RECORD

}  // namespace vok::testing
