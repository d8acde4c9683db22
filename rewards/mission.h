// Mission: one numbered goal of the endless mission sequence (points, gems or runs). It generates
// itself the first time its index is reached, persists under "missions.{index}.*" and counts the
// progress of the runs its owner reports.
#pragma once

#include <functional>
#include <string>

#include "core/controller.h"

namespace vok::application::misc {

// Contract:
// - Constructing a mission loads it, generating and saving it first when its index was never
//   reached. A stored mission that no generation could have made (a tampered or half-written
//   save) is regenerated or clamped, with one log line.
// - Progress is values.start + values.current; the mission completes at most once, the moment the
//   progress reaches values.complete, and then ignores every further report.
// - Every Save writes the ten keys, marker first, then flushes.
class Mission {
 public:
  enum class Type : int { NONE = 0, GAMES = 1, CURRENCY = 2, SCORE = 3 };
  enum class Behaviour : int { NONE = 0, GAMES = 1, PROGRESSIVE = 2, ONCE = 3 };
  enum class State : int { NONE = 0, NORMAL = 1, COMPLETE = 2 };

  struct Values {
    int complete = 0;  // the goal
    int start = 0;     // committed by earlier runs
    int current = 0;   // the run under way (not persisted)
    int games = 0;     // the window of a GAMES-behaviour mission
    int plays = 0;     // counted runs in the window
    int attempts = 0;  // counted runs since the mission began
    int currency = 0;  // the reward in gems
  };

  // What a mission needs of its owner.
  class Host {
   public:
    virtual ~Host() = default;
    // Runs `action` after `seconds` of the owner's tween time, unless the owner has moved on to
    // another mission by then.
    virtual void After(float seconds, std::function<void()> action) = 0;
    // The mission has just been reached: the mission-complete banner.
    virtual void OnMissionComplete(const Mission& mission) = 0;
  };

  // Indexes stop short of overflowing the neighbours' keys; a save beyond is clamped.
  static constexpr int kMaxIndex = 2147483647 - 8;
  static constexpr float kFinishDelay = 0.1f;
  static constexpr int kEarlyIndex = 6;  // missions up to this index get the gentle goals

  Mission(Host& host, int index);
  virtual ~Mission() = default;
  Mission(const Mission&) = delete;
  Mission& operator=(const Mission&) = delete;

  int index = 0;
  Type type = Type::NONE;
  Behaviour behaviour = Behaviour::NONE;
  State state = State::NONE;
  Values values;
  bool reset = false;  // the games window is used up: the progress clears 0.1 s after the run

  virtual void OnNormal() {}
  virtual void OnComplete();
  // A run starts: the last run's progress is committed; a GAMES mission counts the run.
  virtual void OnGame();
  // The run has ended; `previous` is the state it ended from. Only runs that were played count.
  virtual void OnFinish(Controller::State previous);
  virtual void OnCurrency(int value);
  virtual void OnScore(int value);
  virtual void OnJump(int) {}
  virtual void OnBoost(int) {}

  [[nodiscard]] int GetIndex() const { return index; }
  [[nodiscard]] int Progress() const { return values.start + values.current; }
  [[nodiscard]] virtual std::string GetDescription() const;
  virtual void ChangeState(State newState);
  // Commits the run's progress and saves.
  virtual void Fix();
  // Clears the window's progress and saves.
  virtual void Reset();
  virtual void Load();
  virtual void Save();
  // Generates the mission unless its marker says it was generated already; true when it did.
  virtual bool Create();
  virtual void Update(int value);

  [[nodiscard]] static std::string Key(int index, std::string_view field = {});

 private:
  void Generate();
  // False when the stored values cannot be a mission; fixes what can be clamped.
  bool Sanitize();

  Host& host_;
};

}  // namespace vok::application::misc
