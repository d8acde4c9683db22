// StateFlow: what entering each state and each frame in it does across the game. The
// controller only decides which of these runs; the flow layer, the one folder that sees every
// subsystem, fills them in, so nothing below it needs to know the screens or the track.
#pragma once

#include <string>

namespace engine {
class Camera;
}

namespace vok::application {

class StateFlow {
 public:
  virtual ~StateFlow() = default;

  // The start-up after the controller's own: catalogues, skins, services, the first song.
  virtual void OnStart() = 0;
  // Once a frame: a start-up that waits for its inputs (the remote parameters) polls here.
  virtual void UpdateStart() {}

  virtual void OnMenu() = 0;
  virtual void OnPrepare() = 0;
  virtual void OnGame() = 0;
  virtual void OnLose() = 0;
  virtual void OnComplete() = 0;
  virtual void OnFinish() = 0;
  virtual void OnRevive() = 0;
  virtual void OnStore() = 0;
  virtual void OnSong() = 0;
  virtual void OnRent() = 0;
  virtual void OnMore() = 0;
  virtual void OnWheel() = 0;
  virtual void OnCapture() = 0;
  virtual void OnPromotion() = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void OnGotoPrepare() = 0;
  // A touch on the menu or the prepare screen: that screen hides, then the run starts.
  virtual void StartRun() = 0;
  // Clears every pooled track element.
  virtual void Reset() = 0;
  // The run earned `points` (the counter, during GAME): the missions count them.
  virtual void OnScore(int points) {}
  // The run beat a best score above 0: the best-score banner.
  virtual void OnBest() {}

  virtual void UpdateMenu() = 0;
  virtual void UpdatePrepare() = 0;
  virtual void UpdateGame() = 0;
  virtual void UpdateFinish() = 0;
  virtual void UpdateRevive() = 0;
  virtual void UpdateStore() = 0;
  virtual void UpdateSong() = 0;
  virtual void UpdateRent() = 0;
  virtual void UpdateMore() = 0;
  virtual void UpdateWheel() = 0;
  virtual void UpdateCapture() = 0;
  virtual void UpdatePromotion() = 0;

  // What the platform layer asks of the running game (analytics screen names and figures).
  [[nodiscard]] virtual engine::Camera* Camera() const = 0;
  [[nodiscard]] virtual std::string ScreenName() const = 0;
  [[nodiscard]] virtual int SessionCount() const = 0;
  [[nodiscard]] virtual int PlayTime() const = 0;
  [[nodiscard]] virtual int BeginCurrency() const = 0;
  [[nodiscard]] virtual float LevelProgress() const = 0;
  [[nodiscard]] virtual int Currency() const = 0;
};

}  // namespace vok::application
