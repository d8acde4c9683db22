// Controller: start-up, ChangeState and the per-frame dispatch. Every handler forwards to the
// StateFlow, which owns the fan-out order; this file only decides which handler runs.
#include "core/controller.h"

#include <spdlog/spdlog.h>

#include "core/back_key.h"
#include "core/check.h"
#include "core/storage.h"
#include "core/times.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace vok::application {

// Every state change funnels through ChangeState, which records the new state in `state` and the
// one it left in `p`, then runs one entry handler. From then on UpdateStates reads `state` each
// time it is called and runs the matching per-frame handler. The entry, per-frame and pause
// handlers use `flow` unchecked, so it must be set before the first of them runs; start-up, Update
// and the queries tolerate a null `flow`. Other code finds the object through `Instance`, which
// the constructor and OnStart set and the destructor clears.
Controller::Controller() {
  Instance = this;
}

// Cleared only while it still points here: if a newer controller has already taken `Instance`,
// destroying the older one must not unregister it.
Controller::~Controller() {
  if (Instance == this) Instance = nullptr;
}

void Controller::OnStart() {
  controllers::Controller::OnStart();
  Instance = this;
  // A stored 0 counts as "not stamped yet". With Now at 1,000,000 the stamp is 1,000,000 + 60 -
  // 86,400 = 913,660, so 24 hours after it is 1,000,060, one minute from now. Later starts find a
  // non-zero value and leave it alone.
  if (Storage::GetInt("promotion.time") == 0) {
    // The promotion measures 24 hours from this stamp: it is offered a minute after first start.
    Storage::SetInt("promotion.time", Times::Now() + 60 - 24 * 3600);
    Storage::Save();
  }
  // Runs last, so the flow's start-up already finds `Instance` and the promotion stamp in place.
  if (flow) flow->OnStart();
}

// The table pairs each required reference with the text logged when it is null. References that
// may go unset without a report, such as `displaySong` and `screens.rent`, are not in it; add a
// row when the flow starts to rely on a new one.
bool Controller::CheckReferences() const {
  const struct {
    const void* reference;
    std::string_view name;
  } references[] = {
      {flow.get(), "the controller's flow is set"},
      {environment, "the controller's environment is set"},
      {character, "the controller's character is set"},
      {control, "the controller's control is set"},
      {counter, "the controller's counter is set"},
      {generator, "the controller's generator is set"},
      {cameras.main, "the controller's main camera is set"},
      {controllers.songs, "the controller's song controller is set"},
      {controllers.store, "the controller's store controller is set"},
      {controllers.mission, "the controller's mission controller is set"},
      {screens.menu, "the controller's menu screen is set"},
      {screens.prepare, "the controller's prepare screen is set"},
      {screens.game, "the controller's game screen is set"},
      {screens.revive, "the controller's revive screen is set"},
      {screens.store, "the controller's store screen is set"},
      {screens.more, "the controller's more screen is set"},
      {screens.wheel, "the controller's wheel screen is set"},
      {screens.promotion, "the controller's promotion screen is set"},
      {popups.process, "the controller's process popup is set"},
  };
  bool all = true;
  // Check stands left of `&&` so that it runs for every row even after one has failed. A release
  // build therefore logs all missing references in one pass, while a debug build stops at the
  // first.
  for (const auto& r : references) all = Check(r.reference != nullptr, r.name) && all;
  return all;
}

void Controller::Update() {
  if (flow) flow->UpdateStart();
  engine::Scene* scene = gameObject().scene();
  const engine::Input* input = scene ? scene->context().input : nullptr;
  // A non-null `input` can only have come from a non-null `scene`, so dereferencing `scene` here
  // needs no test of its own.
  if (input && input->backPressed()) SendBackKey(*scene);
}

void Controller::ChangeState(State newState, int parameter) {
  // Back is one step deep, not a stack. With `state` STORE and `p` MENU, NONE leads to MENU and
  // leaves `p` as STORE, so a second NONE returns to STORE. If `p` is still NONE, the state itself
  // becomes NONE and no handler runs.
  if (newState == State::NONE) newState = p;
  // Besides not running the entry handler twice, this keeps `p` intact: a repeated request would
  // otherwise set `p` equal to `state` and lose the way back.
  if (newState == state) return;
  p = state;
  state = newState;
  // Both fields are final before this dispatch, and nothing follows it. An entry handler may
  // therefore call ChangeState itself: the nested change completes first and its state is the one
  // that stays.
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
    // Going back from PAUSE is an ordinary change, so GAME, PAUSE, then NONE runs OnGame a second
    // time.
    case State::NONE:
    case State::PAUSE:
    default:
      break;  // stored, nothing runs
  }
}

// The state is read once per call. If a per-frame handler changes the state, the new entry handler
// runs at once, but the new per-frame handler waits for the next call.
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
  flow->OnLose();
}
void Controller::OnComplete(int) {
  flow->OnComplete();
}
void Controller::OnMenu(int) {
  flow->OnMenu();
}
void Controller::OnPrepare(int) {
  flow->OnPrepare();
}
void Controller::OnGame(int) {
  flow->OnGame();
}
void Controller::OnFinish(int) {
  flow->OnFinish();
}
void Controller::OnRevive(int) {
  flow->OnRevive();
}
void Controller::OnStore(int) {
  flow->OnStore();
}
void Controller::OnSong(int) {
  flow->OnSong();
}
void Controller::OnRent(int) {
  flow->OnRent();
}
void Controller::OnMore(int) {
  flow->OnMore();
}
void Controller::OnWheel(int) {
  flow->OnWheel();
}
void Controller::OnCapture(int) {
  flow->OnCapture();
}
void Controller::OnPromotion(int) {
  flow->OnPromotion();
}
void Controller::UpdateMenu() {
  flow->UpdateMenu();
}
void Controller::UpdatePrepare() {
  flow->UpdatePrepare();
}
void Controller::UpdateGame() {
  flow->UpdateGame();
}
void Controller::UpdateFinish() {
  flow->UpdateFinish();
}
void Controller::UpdateRevive() {
  flow->UpdateRevive();
}
void Controller::UpdateStore() {
  flow->UpdateStore();
}
void Controller::UpdateSong() {
  flow->UpdateSong();
}
void Controller::UpdateRent() {
  flow->UpdateRent();
}
void Controller::UpdateMore() {
  flow->UpdateMore();
}
void Controller::UpdateWheel() {
  flow->UpdateWheel();
}
void Controller::UpdateCapture() {
  flow->UpdateCapture();
}
void Controller::UpdatePromotion() {
  flow->UpdatePromotion();
}
// Reached from the base class's Pause, after its `pause` flag is set. That flag is separate from
// State::PAUSE, and Pause itself does not touch `state`.
void Controller::OnPause() {
  flow->OnPause();
}
void Controller::OnResume() {
  flow->OnResume();
}
// Not an entry handler: ChangeState never calls it, and calling it does not by itself write
// `state` or `p`.
void Controller::OnGotoPrepare() {
  flow->OnGotoPrepare();
}
void Controller::StartRun() {
  flow->StartRun();
}

void Controller::Reset() {
  flow->Reset();
}

// ---- queries ----

engine::Camera* Controller::GetCamera() const {
  // A null camera is a valid answer; GetCameraBounds turns it into default bounds.
  return flow ? flow->Camera() : nullptr;
}
std::string Controller::GetScreenName() const {
  return flow ? flow->ScreenName() : std::string(StateName(state));
}
int Controller::GetSessionCount() const {
  return flow ? flow->SessionCount() : 0;
}
int Controller::GetPlayTime() const {
  return flow ? flow->PlayTime() : 0;
}
int Controller::GetBeginCurrency() const {
  return flow ? flow->BeginCurrency() : 0;
}
float Controller::GetLevelProgress() const {
  return flow ? flow->LevelProgress() : 0;
}
int Controller::GetCurrency() const {
  return flow ? flow->Currency() : 0;
}

// The names are indexed by the enum's number, so MENU = 2 reads names[2]. A new state needs its
// name at the matching position. The cast to an unsigned type turns a negative value into a huge
// index, so the single bounds test catches both ends, and 16 or -1 gives "UNKNOWN".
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
