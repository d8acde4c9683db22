// MissionProgress: what the layers below the missions read of them (the store's mission-gated
// entries, the prepare screen's mission card). The missions controller implements it; the scene
// hands it to those who read it.
#pragma once

#include <string>

namespace vok::application {

class MissionProgress {
 public:
  virtual ~MissionProgress() = default;

  // Missions reached and advanced past, skipped ones not counted.
  [[nodiscard]] virtual int GetCompleteMissions() const = 0;
  // The current mission's position in the sequence, from 1.
  [[nodiscard]] virtual int GetCurrentMissionIndex() const = 0;
  // "COLLECT 20 GEMS (2 GAMES LEFT)"; empty while no mission is loaded.
  [[nodiscard]] virtual std::string GetCurrentMissionDescription() const = 0;
  // Progress towards the goal, 0..1 (1 once reached).
  [[nodiscard]] virtual float GetCurrentMissionProgress() const = 0;
  // The gems the current mission pays when the sequence moves past it.
  [[nodiscard]] virtual int GetCurrentMissionReward() const = 0;
  [[nodiscard]] virtual bool IsCurrentMissionComplete() const = 0;
  // Moves past the current mission without its reward.
  virtual void SkipMission() = 0;
};

}  // namespace vok::application
