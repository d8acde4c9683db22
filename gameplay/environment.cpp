// Environment's fan-out: the order of every call below is the state machine's behaviour, and
// the entities rely on it (the counter resets before the generator builds, and so on).
#include "gameplay/environment.h"

#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/control.h"
#include "gameplay/counter.h"
#include "gameplay/display_level_progress.h"
#include "gameplay/elements.h"
#include "gameplay/generator.h"
#include "platform/ad.h"
#include "platform/internet.h"
#include "rewards/controller_missions.h"
#include "screens/game.h"
#include "screens/menu.h"
#include "screens/more.h"
#include "screens/prepare.h"
#include "screens/process.h"
#include "screens/promotion.h"
#include "screens/rate_us.h"
#include "screens/revive.h"
#include "screens/store.h"
#include "screens/wheel.h"
#include "songs/controller_songs.h"

namespace vok::application::entities {

using State = Controller::State;
using platform::Ad;

// Turns each state change into an ordered series of calls on the controller's parts, such as the
// camera, ball, songs, generator, steering, counter and screens. Entry hooks run once per change,
// while per-frame hooks go through a shared helper and end with the counter. A lost or completed
// run first waits on a timer, then hides the game screen and only then moves on, often through the
// fade into a new attempt. The controller must be set before any state hook runs.
void Environment::FadeBackground(float alpha, float time) {
  if (background) background->Sequence({background->Fade(time, alpha)});
}

// Visits the entities in this fixed order and skips missing ones. The counter is not in the list,
// so hooks that concern it call it themselves afterwards.
template <class Hook>
void Environment::ForEachStateEntity(Hook hook) {
  Controller& c = *controller;
  StateHooks* order[] = {c.character, c.controllers.mission, c.generator, c.control};
  for (StateHooks* entity : order)
    if (entity) hook(*entity);
}

// The same walk without the mission controller, which therefore gets no per-frame calls from here.
template <class Hook>
void Environment::UpdateEach(Hook hook) {
  Controller& c = *controller;
  StateHooks* order[] = {c.character, c.generator, c.control};
  for (StateHooks* entity : order)
    if (entity) hook(*entity);
}

void Environment::OnMenu(bool showMenu) {
  Controller& c = *controller;
  // The selection is refreshed first, so the ball, song and generator hooks below run with the
  // current ball, plate and song.
  UpdateIndexes();
  if (parent) Node_Position::Set(*parent, {0, 0, 0});
  c.counter->OnMenu();
  // A camera tween still running, such as the shake of a loss, would otherwise work against the
  // menu hook that follows.
  c.cameras.main->StopTweens(false);
  c.cameras.main->OnMenu();
  c.character->OnMenu();
  c.controllers.songs->OnMenu();
  c.controllers.mission->OnMenu();
  c.counter->OnMenu();
  c.generator->OnMenu();
  c.control->OnMenu();
  // With showMenu false the world still enters its menu state, but no screen is shown and the ad
  // call in its callback is not made.
  if (showMenu) c.screens.menu->Show([] { Ad::OnMenu({}, {}); });
  FadeBackground(0, 0.5f);
  UpdateColor(false);
}

void Environment::OnPrepare() {
  Controller& c = *controller;
  c.Resume();
  c.controllers.songs->OnPrepare();
  c.screens.prepare->Show();
  c.generator->OnPrepare();
  // Only with c.p at FINISH or REVIVE is the ball reset and the game screen told of a revive.
  if (c.p == State::FINISH || c.p == State::REVIVE) {
    c.character->Reset();
    c.screens.game->OnRevive();
  }
  FadeBackground(0, 0.5f);
}

void Environment::OnGame() {
  Controller& c = *controller;
  // Returns before anything is touched, so while paused neither the screen nor the hooks below
  // start.
  if (c.IsPause()) return;
  FadeBackground(0, 0.5f);
  c.cameras.main->OnGame();
  // With c.p at MENU or PREPARE the controller is not reset. Any other value resets it, and FINISH
  // resets the ball as well.
  if (c.p != State::MENU && c.p != State::PREPARE) {
    Reset();
    if (c.p == State::FINISH) c.character->Reset();
  }
  c.screens.game->Show([] { Ad::OnGame({}, {}); });
  c.character->OnGame();
  c.controllers.songs->OnGame();
  c.generator->OnGame();
  c.control->OnGame();
  c.counter->OnGame();
}

void Environment::OnLose() {
  Controller& c = *controller;
  MainCamera& camera = *c.cameras.main;
  camera.Sequence({camera.Shake(0.5f, 0.5f, 10, 10, true), camera.Delay(0.5f), camera.Name("shake")});
  if (background) {
    // The colour is read before the overlay turns white, because the tween has to bring it back:
    // white holds for 0.05 seconds, then fades over one second to the old colour at alpha 0.8.
    const engine::Color was = Node_Color::GetColor(*background);
    background->Create(true);
    Node_Color::SetColor(*background, engine::Color::White());
    background->Sequence({background->Delay(0.05f), background->Color(1, was.r, was.g, was.b, 0.8f)});
  }
  c.control->OnLose();
  c.counter->OnLose();
  c.controllers.songs->Pause();
  c.character->OnLose();
  camera.OnLost();
  // The first loss of each kind leaves time for its guide on the game screen.
  const bool guideDue = c.counter->brokenBall ? !Storage::GetBool("guide.0") : !Storage::GetBool("guide.1");
  // A broken ball with "guide.0" unset waits 5 seconds, and 2 once it is set. The flag is read
  // before the game screen's OnLose(), so the wait does not depend on what that call stores.
  const float wait = guideDue ? 5.0f : 2.0f;
  c.screens.game->OnLose();
  // Drops a delayed step queued earlier, so that it cannot fire on top of the one queued next.
  c.StopTweens(false);
  c.Sequence({c.Delay(wait), c.Finish([&c] {
                c.screens.game->Hide([&c] {
                  // The revive screen is offered only with a connection. Offline, the promotion is
                  // next if its State() is 1, and otherwise a new attempt starts directly.
                  if (platform::Internet::Status() != platform::Internet::Type::NONE)
                    c.ChangeState(State::REVIVE);
                  else if (c.screens.promotion && c.screens.promotion->State() == 1)
                    c.ChangeState(State::PROMOTION);
                  else
                    c.OnGotoPrepare();
                });
              })});
}

void Environment::OnComplete() {
  Controller& c = *controller;
  Counter& counter = *c.counter;
  // Progress is forced to its maximum, so the level counts as full even if the last update stopped
  // short of it.
  counter.values.levelProgress.progress = counter.values.levelProgress.max;
  {
    // The gems and the level they pay for are saved together or not at all.
    const Storage::Transaction completion;
    counter.OnCurrency(10);
    counter.OnLevel();
    counter.Save();
  }
  FadeBackground(0.5f, 1);
  if (counter.displayLevelProgress) counter.displayLevelProgress->Hide();
  c.cameras.main->SetSpeed(0);
  c.screens.game->OnComplete();
  c.StopTweens(false);
  c.Sequence({c.Delay(2), c.Finish([this, &c] {
                c.screens.game->Hide([this, &c] {
                  // Both branches end in OnGotoPrepare(): one after the popup and without the
                  // finish ad, the other through FinishWithAd().
                  if (c.popups.rateUs && c.popups.rateUs->isCooledDown()) {
                    // The next attempt waits until the player has dismissed the popup.
                    c.popups.rateUs->AfterHide([&c] { c.OnGotoPrepare(); });
                    c.popups.rateUs->Show();
                  } else {
                    FinishWithAd();
                  }
                });
              })});
}

void Environment::FinishWithAd() {
  Controller& c = *controller;
  // The first callback ignores its argument, so whatever the ad reports, the process popup is
  // hidden and the next attempt begins. The second only shows or hides that popup.
  Ad::OnFinish(
      [&c](bool) {
        if (c.popups.process) c.popups.process->Hide();
        c.OnGotoPrepare();
      },
      [&c](bool waiting) {
        if (!c.popups.process) return;
        if (waiting)
          c.popups.process->Show();
        else
          c.popups.process->Hide();
      });
}

void Environment::OnFinish() {
  Controller& c = *controller;
  c.character->OnFinish();
  c.controllers.mission->OnFinish();
  c.generator->OnFinish();
  c.control->OnFinish();
  c.cameras.main->OnFinish();
  // The generator is emptied here and asked to prepare only after the controller and counter
  // resets, so it builds from cleared values.
  c.generator->Reset();
  Reset();
  c.counter->Reset();
  c.generator->OnPrepare();
  // With c.p at LOSE, GAME, REVIVE or COMPLETE the finish leads through the ad to a new attempt;
  // with any other value this hook starts none.
  if (c.p == State::LOSE || c.p == State::GAME || c.p == State::REVIVE || c.p == State::COMPLETE)
    FinishWithAd();
  c.counter->OnFinish();
}

void Environment::OnRevive() {
  Controller& c = *controller;
  c.screens.revive->Show([] { Ad::Display(Ad::Type::BANNER); });
  c.generator->OnRevive();
  c.control->OnRevive();
  c.counter->OnRevive();
  FadeBackground(0.9f, 0.5f);
}

// The screen is asked to show first, then the four entities are told, then the counter. OnMore()
// and OnWheel() keep the same order.
void Environment::OnStore() {
  controller->screens.store->Show([] {});
  ForEachStateEntity([](StateHooks& e) { e.OnStore(); });
  controller->counter->OnStore();
}

void Environment::OnMore() {
  controller->screens.more->Show([] {});
  ForEachStateEntity([](StateHooks& e) { e.OnMore(); });
  controller->counter->OnMore();
}

void Environment::OnWheel() {
  controller->screens.wheel->Show([] {});
  ForEachStateEntity([](StateHooks& e) { e.OnWheel(); });
  controller->counter->OnWheel();
}

void Environment::OnPromotion() {
  Controller& c = *controller;
  // The hooks sit inside two nested callbacks, so the entities hear of the promotion only when its
  // screen's own callback runs, not while the process popup is still up.
  c.popups.process->Show(
      popups::Process::Type::PROMOTION,
      [this, &c](bool) {
        c.screens.promotion->Show([this, &c] {
          ForEachStateEntity([](StateHooks& e) { e.OnPromotion(); });
          c.counter->OnPromotion();
        });
      },
      "");
}

// The counter is not told here, unlike in the rent and capture hooks below.
void Environment::OnSong() {
  ForEachStateEntity([](StateHooks& e) { e.OnSong(); });
}
void Environment::OnRent() {
  ForEachStateEntity([](StateHooks& e) { e.OnRent(); });
  controller->counter->OnRent();
}
void Environment::OnCapture() {
  ForEachStateEntity([](StateHooks& e) { e.OnCapture(); });
  controller->counter->OnCapture();
}

void Environment::OnGotoPrepare() {
  Controller& c = *controller;
  // The overlay is required for a new attempt: the state change and all resets run from its
  // sequence.
  if (!foreground) return;
  Node& f = *foreground;
  f.Create(true);
  f.StopTweens(false);
  // The swap happens once the overlay has faded to full alpha, so the player does not see it. The
  // state changes first, then ball and camera prepare, and the counter is reset before the level
  // bar is shown again. The overlay is destroyed last.
  f.Sequence({f.Fade(0.2f, 1), f.Finish([&c] {
                c.ChangeState(State::PREPARE);
                c.character->OnPrepare();
                c.cameras.main->OnPrepare();
                c.generator->Reset();
                c.environment->Reset();
                c.counter->Reset();
                if (c.counter->displayLevelProgress) c.counter->displayLevelProgress->Show();
              }),
              f.Fade(0.01f, 0), f.Finish([&f] { f.Destroy(true); })});
}

void Environment::OnPause(bool paused) {
  Controller& c = *controller;
  // Camera, ball and track pools are paused node by node; the ball's own OnPause() follows once
  // its node is paused.
  c.cameras.main->PauseNode();
  c.character->PauseNode();
  if (c.elements) c.elements->Pause();
  c.control->UpdateGame();
  c.character->OnPause();
  if (c.state == State::GAME) c.screens.game->OnPause(false);
}

void Environment::OnResume() {
  Controller& c = *controller;
  c.cameras.main->ResumeNode();
  c.character->ResumeNode();
  c.character->OnResume();
  if (c.elements) c.elements->Resume();
  c.controllers.songs->Resume();
  // Wider than the test in OnPause(), which accepts GAME alone: the screen also hears of a resume
  // in PREPARE and COMPLETE.
  if (c.state == State::PREPARE || c.state == State::GAME || c.state == State::COMPLETE)
    c.screens.game->OnResume();
}

// Passes the reset on to the controller; callers that also need the generator or counter reset
// call those themselves.
void Environment::Reset() {
  controller->Reset();
}

// Per-frame: ball, generator, steering, then the counter.
void Environment::UpdateMenu() {
  // The counter runs last, after the ball, generator and steering have made their moves for this
  // frame. The per-frame hooks below follow the same pattern.
  UpdateEach([](StateHooks& e) { e.UpdateMenu(); });
  controller->counter->UpdateMenu();
}
void Environment::UpdatePrepare() {
  UpdateEach([](StateHooks& e) { e.UpdatePrepare(); });
  controller->counter->UpdatePrepare();
}
void Environment::UpdateGame() {
  UpdateEach([](StateHooks& e) { e.UpdateGame(); });
  controller->counter->UpdateGame();
}
void Environment::UpdateFinish() {
  UpdateEach([](StateHooks& e) { e.UpdateFinish(); });
  controller->counter->UpdateFinish();
}
void Environment::UpdateRevive() {
  UpdateEach([](StateHooks& e) { e.UpdateRevive(); });
  controller->counter->UpdateRevive();
}
void Environment::UpdateStore() {
  UpdateEach([](StateHooks& e) { e.UpdateStore(); });
  controller->counter->UpdateStore();
}
void Environment::UpdateRent() {
  UpdateEach([](StateHooks& e) { e.UpdateRent(); });
  controller->counter->UpdateRent();
}
void Environment::UpdateMore() {
  UpdateEach([](StateHooks& e) { e.UpdateMore(); });
  controller->counter->UpdateMore();
}
void Environment::UpdateWheel() {
  UpdateEach([](StateHooks& e) { e.UpdateWheel(); });
  controller->counter->UpdateWheel();
}
void Environment::UpdateCapture() {
  UpdateEach([](StateHooks& e) { e.UpdateCapture(); });
  controller->counter->UpdateCapture();
}
// Missions are told when the promotion begins, but are not among the entities updated during it.
void Environment::UpdatePromotion() {
  UpdateEach([](StateHooks& e) { e.UpdatePromotion(); });
  controller->counter->UpdatePromotion();
}

}  // namespace vok::application::entities
