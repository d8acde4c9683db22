// GameFlow: the state machine's entry sequences and per-frame fan-out. Each state change
// reaches the ball, steering, counters, generator, camera, the song and mission controllers,
// the screens and the ad policy in a fixed order, and the entities rely on that order (the
// counter resets before the generator builds, and so on).
#pragma once

#include "core/controller.h"
#include "core/state_flow.h"
#include "platform/remote_startup.h"

namespace vok::application {

class GameFlow : public StateFlow {
 public:
  // The controller owns the flow and outlives it.
  explicit GameFlow(Controller& controller) : c_(controller) {}

  // The catalogues, the ad vendor, the banner policy and the level map are read once: the
  // start-up waits for the remote fetch (or the settings' time-out) before it reads them.
  void OnStart() override;
  void UpdateStart() override;

  void OnMenu() override;
  void OnPrepare() override;
  void OnGame() override;
  void OnLose() override;
  void OnComplete() override;
  void OnFinish() override;
  void OnRevive() override;
  void OnStore() override;
  void OnSong() override;
  void OnRent() override;
  void OnMore() override;
  void OnWheel() override;
  void OnCapture() override;
  void OnPromotion() override;
  void OnPause() override;
  void OnResume() override;
  void OnGotoPrepare() override;
  void StartRun() override;
  void Reset() override;
  void OnScore(int points) override;
  void OnBest() override;

  void UpdateMenu() override;
  void UpdatePrepare() override;
  void UpdateGame() override;
  void UpdateFinish() override;
  void UpdateRevive() override;
  void UpdateStore() override;
  void UpdateSong() override {}
  void UpdateRent() override;
  void UpdateMore() override;
  void UpdateWheel() override;
  void UpdateCapture() override;
  void UpdatePromotion() override;

  [[nodiscard]] engine::Camera* Camera() const override;
  [[nodiscard]] std::string ScreenName() const override;
  [[nodiscard]] int SessionCount() const override;
  [[nodiscard]] int PlayTime() const override;
  [[nodiscard]] int BeginCurrency() const override;
  [[nodiscard]] float LevelProgress() const override;
  [[nodiscard]] int Currency() const override;

 private:
  // Connects the ad layer, loads the catalogues and skins, starts the social SDK and the first
  // song.
  void RunStartUp();
  [[nodiscard]] double WallClock() const;
  // Once the first song has loaded: the currency, overlays, pools, track and ball are built.
  void SetUpScene();
  // Then the process popup closes onto the menu.
  void EnterMenu();
  // A one-step sequence on the background overlay.
  void FadeBackground(float alpha, float time);
  // The end of the complete and finish sequences: the end-of-run ad rule, then a new attempt.
  void FinishWithAd();
  // STORE, MORE, WHEEL, PROMOTION: the same hook on each entity, in fixed order.
  template <class Hook>
  void ForEachStateEntity(Hook hook);
  template <class Hook>
  void UpdateEach(Hook hook);

  Controller& c_;
  platform::RemoteStartup startup_;
};

}  // namespace vok::application
