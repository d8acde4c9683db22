// ControllerMissions: run boundaries, counting gates, and the advance that pays the reward in
// one commit with the new index.
#include "rewards/controller_missions.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/storage.h"
#include "gameplay/counter.h"
#include "platform/tracker.h"
#include "screens/currency_promotion.h"

namespace vok::application::entities {

using misc::Mission;
using State = Controller::State;

// The stored index counts from 0 while missions count from 1, so a stored 0 builds mission 1.
// Clamping to kMaxIndex - 1 keeps the mission built here at or below kMaxIndex.
void ControllerMissions::OnStart() {
  Entity::OnStart();
  int stored = Storage::GetInt(kIndexKey);
  if (stored < 0 || stored > Mission::kMaxIndex - 1) {
    const int clamped = std::clamp(stored, 0, Mission::kMaxIndex - 1);
    spdlog::warn("Missions: stored index {} out of range, read as {}", stored, clamped);
    stored = clamped;
  }
  skipped = Storage::GetInt(kSkippedKey);
  // Skips may not outnumber the missions passed, or GetCompleteMissions would go negative. With 5
  // stored and 7 skips, the count is read as 5 and the completed missions come to 0.
  if (skipped < 0 || skipped > stored) {
    const int clamped = std::clamp(skipped, 0, stored);
    spdlog::warn("Missions: stored skip count {} out of range, read as {}", skipped, clamped);
    skipped = clamped;
  }
  // Raised before the mission is built, so a delay requested during its construction already
  // carries the new number.
  ++generation_;
  mission = std::make_unique<Mission>(*this, stored + 1);
}

bool ControllerMissions::InGame() const {
  return controller && controller->state == State::GAME;
}

void ControllerMissions::OnMenu() {
  if (controller) EndRun(controller->p);
}

void ControllerMissions::OnGame() {
  if (!mission) return;
  // Back in GAME after a revive: the same run goes on.
  if (runOpen_) return;
  runOpen_ = true;
  mission->OnGame();
}

void ControllerMissions::OnFinish() {
  if (controller) EndRun(controller->p);
}

// runOpen_ is cleared first, so when FINISH is followed by MENU the second call returns early and
// the run is counted once. COMPLETE is tested after OnFinish because that call may be what
// completes the mission.
void ControllerMissions::EndRun(State previous) {
  if (!runOpen_ || !mission) return;
  runOpen_ = false;
  mission->OnFinish(previous);
  if (mission->state == Mission::State::COMPLETE) NextMission();
}

void ControllerMissions::OnCurrency(int value) {
  if (mission && InGame()) mission->OnCurrency(value);
}

void ControllerMissions::OnScore(int value) {
  if (mission && InGame()) mission->OnScore(value);
}

// Gated on the open run rather than on GAME, so the level's payment still counts after play has
// stopped. It has to arrive before EndRun closes the run.
void ControllerMissions::OnLevelCurrency(int value) {
  if (mission && runOpen_) mission->OnCurrency(value);
}

void ControllerMissions::NextMission() {
  Advance(true);
}

void ControllerMissions::SkipMission() {
  if (!mission) return;
  ++skipped;
  Advance(false);
}

void ControllerMissions::Advance(bool payReward) {
  if (!mission) return;
  if (mission->index >= Mission::kMaxIndex) {
    spdlog::warn("Missions: the sequence is at its last index {}; it stays there", mission->index);
    return;
  }
  // State and reward are read from the old mission here because the assignment below destroys it.
  // A negative reward is treated as none.
  const bool pays = payReward && mission->state == Mission::State::COMPLETE;
  const int amount = pays ? std::max(mission->values.currency, 0) : 0;
  Counter* counter = controller ? controller->counter : nullptr;
  {
    // The new index and the reward commit together: a stop at any moment pays once or not yet.
    const Storage::Transaction advance;
    const int next = mission->index + 1;
    // From here on, actions that the old mission left waiting in After no longer match and are
    // dropped.
    ++generation_;
    mission = std::make_unique<Mission>(*this, next);
    Save();
    if (amount > 0 && counter) {
      counter->OnCurrency(amount);
      counter->Save();
    }
  }
  // The event and the popup follow the closed transaction, so they come after the new index has
  // been stored.
  if (amount <= 0) return;
  if (!counter) spdlog::error("Missions: no gem counter; the reward of {} gems is not paid", amount);
  platform::Tracker::CurrencyIncome::Send(platform::Tracker::CurrencyIncomeType::mission, amount);
  if (reward) reward->Present(amount);
}

// Writes the index back from 0, the inverse of OnStart: mission 1 is stored as 0.
void ControllerMissions::Save() {
  if (!mission) return;
  Storage::SetInt(kIndexKey, mission->index - 1);
  Storage::SetInt(kSkippedKey, skipped);
  Storage::Save();
}

int ControllerMissions::GetCurrentMissionIndex() const {
  return mission ? mission->index : 1;
}

std::string ControllerMissions::GetCurrentMissionDescription() const {
  return mission ? mission->GetDescription() : std::string();
}

// The current mission is not done yet, hence the extra 1: at mission 7 with 2 skipped, 4 are
// complete.
int ControllerMissions::GetCompleteMissions() const {
  return GetCurrentMissionIndex() - skipped - 1;
}

// A target of zero or less gives 0 and avoids the division. The casts keep the fraction: 3 of 4
// gives 0.75, where integers would give 0.
float ControllerMissions::GetCurrentMissionProgress() const {
  if (!mission || mission->values.complete <= 0) return 0;
  if (mission->state == Mission::State::COMPLETE) return 1;
  return std::clamp(static_cast<float>(mission->Progress()) / static_cast<float>(mission->values.complete),
                    0.0f, 1.0f);
}

int ControllerMissions::GetCurrentMissionReward() const {
  return mission ? mission->values.currency : 0;
}

bool ControllerMissions::IsCurrentMissionComplete() const {
  return mission && mission->state == Mission::State::COMPLETE;
}

// The action keeps the generation it was requested under. If that was 3 and the mission has since
// advanced to 4, the delay still runs out but the action is not called.
void ControllerMissions::After(float seconds, std::function<void()> action) {
  const int generation = generation_;
  Sequence({Delay(seconds), Finish([this, generation, action = std::move(action)] {
              if (generation == generation_) action();
            })});
}

// Announces only; moving on is left to EndRun, so the reached mission stays current while its run
// continues.
void ControllerMissions::OnMissionComplete(const Mission& reached) {
  spdlog::info("Mission {} complete: {}", reached.index, reached.GetDescription());
  if (missionComplete) missionComplete();
}

}  // namespace vok::application::entities
