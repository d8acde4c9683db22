// Controller: start-up, ChangeState and the per-frame dispatch. Every handler forwards to the
// Environment, which owns the fan-out order; this file only decides which handler runs.
#include "core/controller.h"

#include <spdlog/spdlog.h>

#include "core/debug.h"
#include "core/storage.h"
#include "core/times.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/counter.h"
#include "gameplay/elements.h"
#include "gameplay/environment.h"
#include "gameplay/generator.h"
#include "platform/ad.h"
#include "platform/social_manager.h"
#include "rewards/controller_missions.h"
#include "screens/game.h"
#include "screens/present.h"
#include "screens/process.h"
#include "screens/store.h"
#include "songs/controller_songs.h"
#include "store/controller_store.h"

namespace vok::application {

Controller::Controller() {
  Instance = this;
}

Controller::~Controller() {
  if (Instance == this) Instance = nullptr;
}

void Controller::OnStart() {
  controllers::Controller::OnStart();
  Instance = this;
  if (Storage::GetInt("promotion.time") == 0) {
    // The promotion measures 24 hours from this stamp: it is offered a minute after first start.
    Storage::SetInt("promotion.time", Times::Now() + 60 - 24 * 3600);
    Storage::Save();
  }
  if (controllers.songs) controllers.songs->LoadListSong();
  if (controllers.store) controllers.store->LoadData();
  if (environment) environment->UpdateIndexes();
  const engine::Scene* scene = gameObject().scene();
  const engine::Time* time = scene ? scene->context().time : nullptr;
  platform::SocialManager::Instance().StartInit(time ? time->realtimeSinceStartup : 0.0);
  if (controllers.songs) controllers.songs->LoadSong([this] { SetUpScene(); }, [this] { EnterMenu(); });
}

void Controller::SetUpScene() {
  if (counter && counter->currency) counter->currency->Create(true);
  if (environment && environment->background) environment->background->Create(true);
  if (elements) {
    elements->Prepare();
    elements->Clear();
  }
  if (screens.store) screens.store->OnContent();
  platform::Ad::OnMenu({}, {});
  if (generator) {
    // The plate builder's own header is the track helper's; resetting every builder covers it.
    generator->Reset();
    generator->UpdateGame();
  }
  if (character) {
    character->Create(true);
    character->Reset();
  }
  // No collector to run: ownership is explicit.
}

void Controller::EnterMenu() {
  if (screens.game) screens.game->UpdateSong();
  auto menu = [this] {
    ChangeState(State::MENU);
    platform::Ad::Fetch(platform::Ad::Type::INTERSTITIAL);
  };
  if (popups.process)
    popups.process->Hide(1.0, std::move(menu));
  else
    menu();
}

void Controller::ChangeState(State newState, int parameter) {
  if (newState == State::NONE) newState = p;
  if (newState == state) return;
  p = state;
  state = newState;
  switch (state) {
    case State::LOSE:
      OnLose(parameter);
      break;
    case State::MENU:
      OnMenu(parameter);
      break;
    case State::PREPARE:
      OnPrepare(parameter);
      break;
    case State::GAME:
      OnGame(parameter);
      break;
    case State::FINISH:
      OnFinish(parameter);
      break;
    case State::REVIVE:
      OnRevive(parameter);
      break;
    case State::STORE:
      OnStore(parameter);
      break;
    case State::SONG:
      OnSong(parameter);
      break;
    case State::RENT:
      OnRent(parameter);
      break;
    case State::MORE:
      OnMore(parameter);
      break;
    case State::WHEEL:
      OnWheel(parameter);
      break;
    case State::CAPTURE:
      OnCapture(parameter);
      break;
    case State::PROMOTION:
      OnPromotion(parameter);
      break;
    case State::COMPLETE:
      OnComplete(parameter);
      break;
    case State::NONE:
    case State::PAUSE:
    default:
      break;  // stored, nothing runs
  }
}

void Controller::UpdateStates() {
  switch (state) {
    case State::MENU:
      UpdateMenu();
      break;
    case State::PREPARE:
      UpdatePrepare();
      break;
    case State::GAME:
      UpdateGame();
      break;
    case State::FINISH:
      UpdateFinish();
      break;
    case State::REVIVE:
      UpdateRevive();
      break;
    case State::STORE:
      UpdateStore();
      break;
    case State::SONG:
      UpdateSong();
      break;
    case State::RENT:
      UpdateRent();
      break;
    case State::MORE:
      UpdateMore();
      break;
    case State::WHEEL:
      UpdateWheel();
      break;
    case State::CAPTURE:
      UpdateCapture();
      break;
    case State::PROMOTION:
      UpdatePromotion();
      break;
    default:
      break;  // NONE, LOSE, PAUSE, COMPLETE have no per-frame handler
  }
}

// ---- forwarding to the fan-out ----

void Controller::OnLose(int) {
  environment->OnLose();
}
void Controller::OnComplete(int) {
  environment->OnComplete();
}
void Controller::OnMenu(int) {
  environment->OnMenu(true);
}
void Controller::OnPrepare(int) {
  environment->OnPrepare();
}
void Controller::OnGame(int) {
  environment->OnGame();
}
void Controller::OnFinish(int) {
  environment->OnFinish();
}
void Controller::OnRevive(int) {
  environment->OnRevive();
}
void Controller::OnStore(int) {
  environment->OnStore();
}
void Controller::OnSong(int) {
  environment->OnSong();
}
void Controller::OnRent(int) {
  environment->OnRent();
}
void Controller::OnMore(int) {
  environment->OnMore();
}
void Controller::OnWheel(int) {
  environment->OnWheel();
}
void Controller::OnCapture(int) {
  environment->OnCapture();
}
void Controller::OnPromotion(int) {
  environment->OnPromotion();
}
void Controller::UpdateMenu() {
  environment->UpdateMenu();
}
void Controller::UpdatePrepare() {
  environment->UpdatePrepare();
}
void Controller::UpdateGame() {
  environment->UpdateGame();
}
void Controller::UpdateFinish() {
  environment->UpdateFinish();
}
void Controller::UpdateRevive() {
  environment->UpdateRevive();
}
void Controller::UpdateStore() {
  environment->UpdateStore();
}
void Controller::UpdateSong() {
  environment->UpdateSong();
}
void Controller::UpdateRent() {
  environment->UpdateRent();
}
void Controller::UpdateMore() {
  environment->UpdateMore();
}
void Controller::UpdateWheel() {
  environment->UpdateWheel();
}
void Controller::UpdateCapture() {
  environment->UpdateCapture();
}
void Controller::UpdatePromotion() {
  environment->UpdatePromotion();
}
void Controller::OnPause() {
  environment->OnPause(true);
}
void Controller::OnResume() {
  environment->OnResume();
}
void Controller::OnGotoPrepare() {
  environment->OnGotoPrepare();
}

void Controller::Reset() {
  if (elements) elements->Clear();
}

// ---- queries ----

engine::Camera* Controller::GetCamera() const {
  return cameras.main ? cameras.main->components.camera : nullptr;
}

std::string Controller::GetScreenName() const {
  if (popups.currency.present && popups.currency.present->states.create) return "gift";
  switch (state) {
    case State::NONE:
      return "loading";
    case State::MENU:
      return "menu";
    case State::GAME:
      return "action_phase";
    case State::FINISH:
      return "retry";
    case State::STORE:
      switch (screens.store ? screens.store->TabIndex() : -1) {
        case 0:
          return "shop_ball";
        case 1:
          return "shop_platform";
        case 2:
          return "shop_song";
        default:
          return "shop";
      }
    case State::MORE:
      return "settings";
    case State::WHEEL:
      return "spin";
    case State::PROMOTION:
      return "daily_reward";
    default: {
      std::string name(StateName(state));
      for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      return name;
    }
  }
}

int Controller::GetSessionCount() const {
  return counter ? counter->values.games : 0;
}
int Controller::GetPlayTime() const {
  return counter ? counter->values.playTime : 0;
}
int Controller::GetBeginCurrency() const {
  return counter ? counter->values.beginCurrency : 0;
}
float Controller::GetLevelProgress() const {
  return counter ? counter->GetLevelProgress() : 0;
}
int Controller::GetCurrency() const {
  return counter ? counter->values.currency : 0;
}

std::string_view Controller::StateName(State s) {
  static constexpr std::string_view names[] = {"NONE",    "LOSE",      "MENU",  "PREPARE", "GAME", "FINISH",
                                               "REVIVE",  "STORE",     "SONG",  "RENT",    "MORE", "WHEEL",
                                               "CAPTURE", "PROMOTION", "PAUSE", "COMPLETE"};
  const auto i = static_cast<std::size_t>(s);
  return i < std::size(names) ? names[i] : "UNKNOWN";
}

}  // namespace vok::application

namespace vok {
std::string CurrentStateName() {
  const auto* controller = application::Controller::Instance;
  return std::string(application::Controller::StateName(controller ? controller->state
                                                                   : application::Controller::State::NONE));
}
}  // namespace vok
