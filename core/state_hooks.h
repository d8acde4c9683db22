// StateHooks: the per-state hooks the state machine's fan-out calls on the game's entities.
// Each is empty here; an entity overrides the ones its rules fill.
#pragma once

namespace vok::application {

class StateHooks {
 public:
  virtual ~StateHooks() = default;
  virtual void OnMenu() {}
  virtual void OnPrepare() {}
  virtual void OnGame() {}
  virtual void OnLose() {}
  virtual void OnFinish() {}
  virtual void OnRevive() {}
  virtual void OnStore() {}
  virtual void OnSong() {}
  virtual void OnRent() {}
  virtual void OnMore() {}
  virtual void OnWheel() {}
  virtual void OnCapture() {}
  virtual void OnPromotion() {}
  virtual void UpdateMenu() {}
  virtual void UpdatePrepare() {}
  virtual void UpdateGame() {}
  virtual void UpdateFinish() {}
  virtual void UpdateRevive() {}
  virtual void UpdateStore() {}
  virtual void UpdateSong() {}
  virtual void UpdateRent() {}
  virtual void UpdateMore() {}
  virtual void UpdateWheel() {}
  virtual void UpdateCapture() {}
  virtual void UpdatePromotion() {}
};

}  // namespace vok::application
