// ControllerMissions: the player's one current mission. It follows the state machine (a run
// starts, a run ends), hears the points and gems a run earns, moves the sequence on once a
// reached mission's run has ended, and pays the reward as it does.
#pragma once

#include <functional>
#include <memory>

#include "core/entity.h"
#include "core/mission_progress.h"
#include "core/state_hooks.h"
#include "rewards/mission.h"

namespace vok::application::popups {
class CurrencyPromotion;
}

namespace vok::application::entities {

// Contract:
// - A run is the time from the first GAME of an attempt to its end; a revive continues it.
// - The end of a run (FINISH, or the way back to PREPARE or MENU for a run that never passes
//   FINISH) lets the mission count the run; a reached mission then gives way to the next, and its
//   reward is credited in the same commit as the new index, so it is paid exactly once whatever
//   stops the game. The gem reward popup only presents it.
// - Points and gems count only while the state is GAME, and the gems the completed level pays.
class ControllerMissions : public Entity,
                           public StateHooks,
                           public MissionProgress,
                           public misc::Mission::Host {
 public:
  static constexpr std::string_view kIndexKey = "missions.index";
  static constexpr std::string_view kSkippedKey = "missions.skipped";

  std::unique_ptr<misc::Mission> mission;
  int skipped = 0;
  popups::CurrencyPromotion* reward = nullptr;  // presents the paid reward; may be absent
  std::function<void()> missionComplete;        // the mission-complete banner; may be empty

  void OnMenu() override;
  void OnGame() override;
  void OnFinish() override;
  void OnRevive() override {}
  void OnStore() override {}
  void OnRent() override {}
  void OnMore() override {}
  void OnWheel() override {}
  void OnCapture() override {}
  void OnPromotion() override {}
  virtual void OnCurrency(int value);
  virtual void OnScore(int value);
  virtual void OnJump(int) {}
  virtual void OnBoost(int) {}
  // The gems a completed level pays count as gems collected in that run.
  virtual void OnLevelCurrency(int value);
  // The run under way has ended, leaving `previous`; nothing when no run is open.
  virtual void EndRun(Controller::State previous);
  virtual void NextMission();
  void SkipMission() override;
  virtual void Save();

  [[nodiscard]] misc::Mission* GetCurrentMission() const { return mission.get(); }
  [[nodiscard]] int GetCurrentMissionIndex() const override;
  [[nodiscard]] std::string GetCurrentMissionDescription() const override;
  [[nodiscard]] int GetCompleteMissions() const override;
  [[nodiscard]] float GetCurrentMissionProgress() const override;
  [[nodiscard]] int GetCurrentMissionReward() const override;
  [[nodiscard]] bool IsCurrentMissionComplete() const override;
  [[nodiscard]] bool RunOpen() const { return runOpen_; }

 protected:
  void OnStart() override;

 protected:
  void After(float seconds, std::function<void()> action) override;
  void OnMissionComplete(const misc::Mission& reached) override;

 private:
  void Advance(bool payReward);
  [[nodiscard]] bool InGame() const;

  bool runOpen_ = false;
  int generation_ = 0;  // moves with every new mission, so a late delay of the old one is dropped
};

}  // namespace vok::application::entities
