// GameFlow: the order of every call below is the state machine's behaviour.
#include "flow/game_flow.h"

#include "core/node_accessors.h"
#include "core/storage.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/control.h"
#include "gameplay/counter.h"
#include "gameplay/display_level_progress.h"
#include "gameplay/elements.h"
#include "gameplay/environment.h"
#include "gameplay/generator.h"
#include "platform/ad.h"
#include "platform/internet.h"
#include "platform/services.h"
#include "rewards/controller_missions.h"
#include "rewards/wheel.h"
#include "screens/controller_notifications.h"
#include "screens/game.h"
#include "screens/menu.h"
#include "screens/more.h"
#include "screens/prepare.h"
#include "screens/process.h"
#include "screens/promotion.h"
#include "screens/rate_us.h"
#include "screens/revive.h"
#include "screens/store.h"
#include "songs/controller_songs.h"

namespace vok::application {

using entities::Counter;
using entities::Environment;
using entities::MainCamera;
using State = Controller::State;
using platform::Ad;

constexpr int kLevelGems = 10;  // paid for every completed level

// Without a background this does nothing, so the sequences below call it unchecked.
void GameFlow::FadeBackground(float alpha, float time) {
  Node* background = c_.environment->background;
  if (background) background->Sequence({background->Fade(time, alpha)});
}

// Null entities are skipped. The counter is not in this list, so a sequence that wants it told
// calls it separately, after the walk.
template <class Hook>
void GameFlow::ForEachStateEntity(Hook hook) {
  Controller& c = c_;
  StateHooks* order[] = {c.character, c.controllers.mission, c.generator, c.control};
  for (StateHooks* entity : order)
    if (entity) hook(*entity);
}

template <class Hook>
void GameFlow::UpdateEach(Hook hook) {
  Controller& c = c_;
  StateHooks* order[] = {c.character, c.generator, c.control};
  for (StateHooks* entity : order)
    if (entity) hook(*entity);
}

void GameFlow::OnMenu() {
  Controller& c = c_;
  Environment& environment = *c.environment;
  environment.UpdateIndexes();
  if (environment.parent) Node_Position::Set(*environment.parent, {0, 0, 0});
  c.counter->OnMenu();
  // Camera tweens, such as the shake OnLose starts, are stopped before the camera's OnMenu puts it
  // back at its start pose; a live one could move it off again.
  c.cameras.main->StopTweens(false);
  c.cameras.main->OnMenu();
  c.character->OnMenu();
  c.controllers.songs->OnMenu();
  c.controllers.mission->OnMenu();
  c.counter->OnMenu();
  c.generator->OnMenu();
  c.control->OnMenu();
  c.screens.menu->Show([] { Ad::OnMenu({}, {}); });
  FadeBackground(0, 0.5f);
  environment.UpdateColor(false);
}

void GameFlow::OnPrepare() {
  Controller& c = c_;
  c.Resume();
  c.controllers.songs->OnPrepare();
  c.screens.prepare->Show();
  c.generator->OnPrepare();
  // Back from a revive the run goes on; from anywhere else the attempt has ended.
  if (c.p != State::REVIVE) c.controllers.mission->EndRun(c.p);
  // p is the state being left: FINISH ends the run above and resets the ball here, REVIVE only
  // resets the ball, and MENU only ends the run.
  if (c.p == State::FINISH || c.p == State::REVIVE) {
    c.character->Reset();
    c.screens.game->OnRevive();
  }
  FadeBackground(0, 0.5f);
}

void GameFlow::OnGame() {
  Controller& c = c_;
  // A change to GAME during a pause is dropped whole: none of the resets, screens or hooks below
  // run.
  if (c.IsPause()) return;
  FadeBackground(0, 0.5f);
  c.cameras.main->OnGame();
  // Coming from MENU or PREPARE nothing is reset, from REVIVE only the controller, and from FINISH
  // the ball as well.
  if (c.p != State::MENU && c.p != State::PREPARE) {
    c.Reset();
    if (c.p == State::FINISH) c.character->Reset();
  }
  c.screens.game->Show([] { Ad::OnGame({}, {}); });
  c.character->OnGame();
  c.controllers.mission->OnGame();
  c.controllers.songs->OnGame();
  c.generator->OnGame();
  c.control->OnGame();
  c.counter->OnGame();
}

void GameFlow::OnLose() {
  Controller& c = c_;
  MainCamera& camera = *c.cameras.main;
  camera.Sequence({camera.Shake(0.5f, 0.5f, 10, 10, true), camera.Delay(0.5f), camera.Name("shake")});
  if (Node* background = c.environment->background) {
    // Read before the overlay turns white: after the 0.05 flash the tween returns to this red,
    // green and blue, with alpha 0.8 in place of the old one. Read later, it would yield white and
    // the flash would never fade back.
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
  const float wait = c.screens.game->HintDue() ? 5.0f : 2.0f;
  c.screens.game->OnLose();
  // OnLose and OnComplete both put their delayed exit on the controller, so an earlier one is
  // stopped before the next is queued; otherwise two could each change the state.
  c.StopTweens(false);
  c.Sequence({c.Delay(wait), c.Finish([&c] {
                c.screens.game->Hide([&c] {
                  // Online, the player is offered a revive. Offline, the promotion screen comes
                  // next if its State() is 1, and failing that a new attempt starts behind the
                  // foreground fade.
                  if (platform::Internet::Status() != platform::Internet::Type::NONE)
                    c.ChangeState(State::REVIVE);
                  else if (c.screens.promotion && c.screens.promotion->State() == 1)
                    c.ChangeState(State::PROMOTION);
                  else
                    c.OnGotoPrepare();
                });
              })});
}

void GameFlow::OnComplete() {
  Controller& c = c_;
  Counter& counter = *c.counter;
  counter.values.levelProgress.progress = counter.values.levelProgress.max;
  // Taken before OnLevel runs, so the leaderboard below gets the level just played even when
  // OnLevel moves the counter on.
  const int playedLevel = counter.values.level;
  {
    // The gems and the level they pay for are saved together or not at all.
    const Storage::Transaction completion;
    counter.OnCurrency(kLevelGems);
    counter.OnLevel();
    c.controllers.mission->OnLevelCurrency(kLevelGems);
    // Has to stay inside the braces: the transaction ends with them, and a later save would no
    // longer be tied to the gems and the level.
    counter.Save();
  }
  platform::Services::UpdateLeaderboard(0, counter.values.score.current, playedLevel, {});
  FadeBackground(0.5f, 1);
  if (counter.displayLevelProgress) counter.displayLevelProgress->Hide();
  c.cameras.main->SetSpeed(0);
  c.screens.game->OnComplete();
  c.screens.game->CountGems(kLevelGems);
  c.StopTweens(false);
  c.Sequence({c.Delay(2), c.Finish([this, &c] {
                c.screens.game->Hide([this, &c] {
                  // The rating popup takes the place of the end-of-run ad: its path goes straight
                  // to OnGotoPrepare and skips FinishWithAd.
                  if (c.popups.rateUs && c.popups.rateUs->isCooledDown()) {
                    // The next attempt waits until the player has dismissed the popup.
                    c.popups.rateUs->Show([&c] { c.OnGotoPrepare(); });
                  } else {
                    FinishWithAd();
                  }
                });
              })});
}

// Hands the ad layer two callbacks. The first starts the next attempt whatever its flag says, so a
// run without an ad still moves on; the second shows the process popup while waiting is true and
// hides it otherwise.
void GameFlow::FinishWithAd() {
  Controller& c = c_;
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

void GameFlow::OnFinish() {
  Controller& c = c_;
  c.character->OnFinish();
  c.controllers.mission->OnFinish();
  c.generator->OnFinish();
  c.control->OnFinish();
  c.cameras.main->OnFinish();
  // The counter reports the run before anything resets it: the song's score and progress.
  c.counter->OnFinish();
  c.generator->Reset();
  c.Reset();
  c.counter->Reset();
  c.generator->OnPrepare();
  // Only a finish that follows a run moves on by itself, through the ad rule to PREPARE. Entered
  // from another state, such as MENU, the flow stays in FINISH.
  if (c.p == State::LOSE || c.p == State::GAME || c.p == State::REVIVE || c.p == State::COMPLETE)
    FinishWithAd();
}

void GameFlow::OnScore(int points) {
  if (c_.controllers.mission) c_.controllers.mission->OnScore(points);
}

void GameFlow::OnBest() {
  if (c_.controllers.notifications)
    c_.controllers.notifications->Show(entities::ControllerNotifications::Type::SCORE);
}

void GameFlow::OnRevive() {
  Controller& c = c_;
  c.screens.revive->Show([] { Ad::Display(Ad::Type::BANNER); });
  c.generator->OnRevive();
  c.control->OnRevive();
  c.counter->OnRevive();
  FadeBackground(0.9f, 0.5f);
}

void GameFlow::OnStore() {
  c_.screens.store->Show([] {});
  ForEachStateEntity([](StateHooks& e) { e.OnStore(); });
  c_.counter->OnStore();
}

void GameFlow::OnMore() {
  c_.screens.more->Show([] {});
  ForEachStateEntity([](StateHooks& e) { e.OnMore(); });
  c_.counter->OnMore();
}

void GameFlow::OnWheel() {
  c_.screens.wheel->Show([] {});
  ForEachStateEntity([](StateHooks& e) { e.OnWheel(); });
  c_.counter->OnWheel();
}

// The entity hooks wait for two callbacks here: the process popup's opens the promotion screen,
// and that screen's runs them. In OnStore they follow the Show call directly.
void GameFlow::OnPromotion() {
  Controller& c = c_;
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

void GameFlow::OnSong() {
  ForEachStateEntity([](StateHooks& e) { e.OnSong(); });
}
void GameFlow::OnRent() {
  ForEachStateEntity([](StateHooks& e) { e.OnRent(); });
  c_.counter->OnRent();
}
void GameFlow::OnCapture() {
  ForEachStateEntity([](StateHooks& e) { e.OnCapture(); });
  c_.counter->OnCapture();
}

// Restarts the run behind a cover: the foreground fades to opaque in 0.2, the state change and
// resets happen while it hides the scene, then it clears in 0.01 and is destroyed. Without a
// foreground nothing happens, and the state stays as it is.
void GameFlow::OnGotoPrepare() {
  Controller& c = c_;
  if (!c.environment->foreground) return;
  Node& f = *c.environment->foreground;
  f.Create(true);
  // A cover still fading from an earlier call loses its sequence first, so the restart below is
  // not run by both.
  f.StopTweens(false);
  f.Sequence({f.Fade(0.2f, 1), f.Finish([&c] {
                // The ball's and camera's OnPrepare are called here and not in
                // GameFlow::OnPrepare, so their jump back to the start stays behind the cover.
                c.ChangeState(State::PREPARE);
                c.character->OnPrepare();
                c.cameras.main->OnPrepare();
                c.generator->Reset();
                c.Reset();
                c.counter->Reset();
                if (c.counter->displayLevelProgress) c.counter->displayLevelProgress->Show();
              }),
              f.Fade(0.01f, 0), f.Finish([&f] { f.Destroy(true); })});
}

void GameFlow::StartRun() {
  Controller& c = c_;
  // Captures the controller, not a local, because Hide may run it after StartRun has returned. In
  // states other than MENU and PREPARE it is not used and the call has no effect.
  auto start = [&c] { c.ChangeState(State::GAME); };
  if (c.state == State::MENU) {
    if (c.screens.menu)
      c.screens.menu->Hide(start);
    else
      start();
  } else if (c.state == State::PREPARE) {
    if (c.screens.prepare)
      c.screens.prepare->Hide(start);
    else
      start();
  }
}

void GameFlow::OnPause() {
  Controller& c = c_;
  c.cameras.main->PauseNode();
  c.character->PauseNode();
  if (c.elements) c.elements->Pause();
  c.control->UpdateGame();
  c.character->OnPause();
  if (c.state == State::GAME) {
    // The song stops where it is, so the run resumes on the same beat.
    c.controllers.songs->Hold();
    c.screens.game->OnPause(false);
  }
}

void GameFlow::OnResume() {
  Controller& c = c_;
  c.cameras.main->ResumeNode();
  c.character->ResumeNode();
  c.character->OnResume();
  if (c.elements) c.elements->Resume();
  // Called in every state, although OnPause holds the song only in GAME, so the state may change
  // during a pause without leaving the song held.
  c.controllers.songs->Release();
  c.controllers.songs->Resume();
  // Wider than the test in OnPause, so the game screen is also resumed if the state has moved on
  // to PREPARE or COMPLETE since the pause.
  if (c.state == State::PREPARE || c.state == State::GAME || c.state == State::COMPLETE)
    c.screens.game->OnResume();
}

// Clears the elements alone; the sequences reset the ball, generator and counter with separate
// calls, in the order each needs.
void GameFlow::Reset() {
  if (c_.elements) c_.elements->Clear();
}

// Per-frame: ball, generator, steering, then the counter.
void GameFlow::UpdateMenu() {
  // UpdateEach skips a missing entity, but the counter is called unchecked here and in the updates
  // below, so it must exist before the first menu frame.
  UpdateEach([](StateHooks& e) { e.UpdateMenu(); });
  c_.counter->UpdateMenu();
}
void GameFlow::UpdatePrepare() {
  UpdateEach([](StateHooks& e) { e.UpdatePrepare(); });
  c_.counter->UpdatePrepare();
}
void GameFlow::UpdateGame() {
  UpdateEach([](StateHooks& e) { e.UpdateGame(); });
  c_.counter->UpdateGame();
}
void GameFlow::UpdateFinish() {
  UpdateEach([](StateHooks& e) { e.UpdateFinish(); });
  c_.counter->UpdateFinish();
}
void GameFlow::UpdateRevive() {
  UpdateEach([](StateHooks& e) { e.UpdateRevive(); });
  c_.counter->UpdateRevive();
}
void GameFlow::UpdateStore() {
  UpdateEach([](StateHooks& e) { e.UpdateStore(); });
  c_.counter->UpdateStore();
}
void GameFlow::UpdateRent() {
  UpdateEach([](StateHooks& e) { e.UpdateRent(); });
  c_.counter->UpdateRent();
}
void GameFlow::UpdateMore() {
  UpdateEach([](StateHooks& e) { e.UpdateMore(); });
  c_.counter->UpdateMore();
}
void GameFlow::UpdateWheel() {
  UpdateEach([](StateHooks& e) { e.UpdateWheel(); });
  c_.counter->UpdateWheel();
}
void GameFlow::UpdateCapture() {
  UpdateEach([](StateHooks& e) { e.UpdateCapture(); });
  c_.counter->UpdateCapture();
}
void GameFlow::UpdatePromotion() {
  UpdateEach([](StateHooks& e) { e.UpdatePromotion(); });
  c_.counter->UpdatePromotion();
}

}  // namespace vok::application
