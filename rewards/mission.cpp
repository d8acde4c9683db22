// Mission: generation, counting, the end of a run and the stored keys. The goal table and the
// texts are the game's tuning; a stored mission is trusted only as far as a generation could
// have made it.
#include "rewards/mission.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/math.h"
#include "core/storage.h"

namespace vok::application::misc {

namespace {

using State = Mission::State;
using Type = Mission::Type;
using Behaviour = Mission::Behaviour;

// The largest goal and window any generation gives; a stored value beyond is not ours.
constexpr int kMaxScoreGoal = 50 * 1000;
// The larger of the two gem formulas in Generate: 20 * 10 = 200, against 5 * 5 * 5 = 125 for a
// games window. These limits must follow Generate, or Sanitize would cut down genuine missions.
constexpr int kMaxCurrencyGoal = 20 * 10;
constexpr int kMaxGamesGoal = 7;
constexpr int kMaxWindow = 5;
constexpr int kMinReward = 3 * 10;
constexpr int kMaxReward = 8 * 10;

// The 0 for other types is no usable bound, so Sanitize rejects those types before it clamps.
int MaxGoal(Type type) {
  switch (type) {
    case Type::SCORE:
      return kMaxScoreGoal;
    case Type::CURRENCY:
      return kMaxCurrencyGoal;
    case Type::GAMES:
      return kMaxGamesGoal;
    default:
      return 0;
  }
}

// Relies on GAMES to SCORE being consecutive values, 1 to 3; NONE is refused.
bool IsType(int v) {
  return v >= static_cast<int>(Type::GAMES) && v <= static_cast<int>(Type::SCORE);
}

std::string Plural(int n) {
  return n == 1 ? "" : "S";
}

}  // namespace

// Load is virtual, but during construction Mission's own version runs, even for a derived class.
// The host is kept by reference and must outlive the mission.
Mission::Mission(Host& host, int missionIndex) : index(missionIndex), host_(host) {
  Load();
}

// Without a field this is the marker key: "missions.4" marks mission 4 as generated, while
// "missions.4.type" holds its type.
std::string Mission::Key(int missionIndex, std::string_view field) {
  if (field.empty()) return fmt::format("missions.{}", missionIndex);
  return fmt::format("missions.{}.{}", missionIndex, field);
}

void Mission::Load() {
  if (Create()) {
    Save();
    return;
  }
  // The casts accept any stored integer; Sanitize must check the enums before anything else uses
  // them.
  behaviour = static_cast<Behaviour>(Storage::GetInt(Key(index, "behaviour")));
  state = static_cast<State>(Storage::GetInt(Key(index, "state")));
  type = static_cast<Type>(Storage::GetInt(Key(index, "type")));
  values.complete = Storage::GetInt(Key(index, "values.complete"));
  values.start = Storage::GetInt(Key(index, "values.start"));
  values.games = Storage::GetInt(Key(index, "values.games"));
  values.plays = Storage::GetInt(Key(index, "values.plays"));
  values.attempts = Storage::GetInt(Key(index, "values.attempts"));
  values.currency = Storage::GetInt(Key(index, "values.currency"));
  // Neither the running progress nor the reset flag is stored, so both start fresh on a load.
  values.current = 0;
  reset = false;
  if (!Sanitize()) {
    spdlog::warn(
        "Mission {}: the stored mission is not one the game makes (type {}, behaviour {}, goal {}); "
        "generated anew",
        index, static_cast<int>(type), static_cast<int>(behaviour), values.complete);
    Generate();
    Save();
  }
}

// Two stages: a type, behaviour, state or goal that makes no sense returns false and Load
// regenerates; numbers merely out of range are clamped and saved here.
bool Mission::Sanitize() {
  const bool behaviourOk = behaviour == Behaviour::PROGRESSIVE || behaviour == Behaviour::GAMES;
  const bool stateOk = state == State::NORMAL || state == State::COMPLETE;
  if (!IsType(static_cast<int>(type)) || !behaviourOk || !stateOk || values.complete <= 0) return false;
  // Generate never gives a GAMES type a window, and a window mission needs at least one run.
  if (behaviour == Behaviour::GAMES && (values.games <= 0 || type == Type::GAMES)) return false;
  bool clamped = false;
  auto clamp = [&clamped](int& v, int lo, int hi) {
    const int was = v;
    v = std::clamp(v, lo, hi);
    clamped |= v != was;
  };
  clamp(values.complete, 1, MaxGoal(type));
  clamp(values.games, 0, behaviour == Behaviour::GAMES ? kMaxWindow : 0);
  // Uses the window just clamped above, so the order of these two matters. A progressive mission
  // has window 0, which forces its plays to 0 as well.
  clamp(values.plays, 0, std::max(values.games, 0));
  clamp(values.attempts, 0, kMaxIndex);
  clamp(values.currency, kMinReward, kMaxReward);
  // Reached only by counting: an open mission never starts out reached, a reached one never
  // short of its goal.
  if (state == State::NORMAL) clamp(values.start, 0, values.complete - 1);
  // Reopens a mission marked complete without the progress for it: goal 2000 with start 1500
  // becomes NORMAL and keeps its 1500. The flag is set by hand because the start may need no
  // clamping, yet the new state must still be saved.
  if (state == State::COMPLETE && values.start < values.complete) {
    state = State::NORMAL;
    clamped = true;
    clamp(values.start, 0, values.complete - 1);
  }
  if (clamped) {
    spdlog::warn("Mission {}: stored values out of range, clamped (goal {}, progress {}, reward {})", index,
                 values.complete, values.start, values.currency);
    Save();
  }
  return true;
}

// Leaves saving to the caller; until Save writes the marker, another call would generate again.
bool Mission::Create() {
  if (Storage::GetInt(Key(index)) != 0) return false;
  Generate();
  return true;
}

void Mission::Generate() {
  const Math::SideStream stream;
  // The two preceding missions' stored types. After types 1 and 3, for instance, the redraw below
  // can settle on 2 alone; the guard bounds the loop if the draws never fit.
  const int before2 = Storage::GetInt(Key(index - 2, "type"));
  const int before1 = Storage::GetInt(Key(index - 1, "type"));
  int drawn = Math::Random(1, 3);
  // Redraws until it differs from both: from the third mission on the types cycle.
  for (int guard = 0; (drawn == before2 || drawn == before1) && guard < 1000; ++guard)
    drawn = Math::Random(1, 3);
  type = static_cast<Type>(drawn);
  // Also drops whatever Load had read when a rejected mission is regenerated. It must come before
  // the reward is set.
  values = {};
  values.currency = Math::Random(3, 8) * 10;
  const bool early = index <= kEarlyIndex;
  behaviour = Behaviour::PROGRESSIVE;
  switch (type) {
    case Type::SCORE:
      if (early) {
        values.complete = Math::Random(1, 2) * 1000;
      } else if (Math::Probably(50)) {
        values.complete = Math::Random(2, 50) * 1000;
      } else {
        behaviour = Behaviour::GAMES;
        values.games = Math::Random(1, 5);
        // The goal grows with the window: 3 games at 4 thousand each ask for 12000 points in
        // total, not per run.
        values.complete = values.games * Math::Random(2, 8) * 1000;
      }
      break;
    case Type::CURRENCY:
      if (early) {
        values.complete = Math::Random(1, 2) * 10;
      } else if (Math::Probably(50)) {
        values.complete = Math::Random(1, 20) * 10;
      } else {
        behaviour = Behaviour::GAMES;
        values.games = Math::Random(1, 5);
        values.complete = values.games * Math::Random(1, 5) * 5;
      }
      break;
    default:
      // A GAMES mission stays PROGRESSIVE, as Sanitize requires.
      values.complete = early ? 2 : Math::Random(3, 7);
      break;
  }
  state = State::NORMAL;
  reset = false;
}

void Mission::Save() {
  Storage::SetInt(Key(index), 1);
  Storage::SetInt(Key(index, "behaviour"), static_cast<int>(behaviour));
  Storage::SetInt(Key(index, "state"), static_cast<int>(state));
  Storage::SetInt(Key(index, "type"), static_cast<int>(type));
  Storage::SetInt(Key(index, "values.complete"), values.complete);
  Storage::SetInt(Key(index, "values.start"), values.start);
  Storage::SetInt(Key(index, "values.games"), values.games);
  Storage::SetInt(Key(index, "values.plays"), values.plays);
  Storage::SetInt(Key(index, "values.attempts"), values.attempts);
  Storage::SetInt(Key(index, "values.currency"), values.currency);
  Storage::Save();
}

// Commits in memory and resets the running count before Update, so the new run counts from zero.
// Nothing is saved here unless this run completes the mission.
void Mission::OnGame() {
  values.start += values.current;
  values.current = 0;
  if (type == Type::GAMES) Update(1);
}

void Mission::OnCurrency(int value) {
  if (type == Type::CURRENCY) Update(value);
}

void Mission::OnScore(int value) {
  if (type == Type::SCORE) Update(value);
}

void Mission::Update(int value) {
  // Ignoring reports after completion keeps the banner from showing twice; zero and negative
  // amounts can't lower the progress.
  if (state != State::NORMAL || value <= 0) return;
  values.current += value;
  // With goal 2000 and start 1500, a report of 500 gives 2000 and completes the mission in
  // mid-run.
  if (Progress() >= values.complete) ChangeState(State::COMPLETE);
}

void Mission::ChangeState(State newState) {
  if (newState == state) return;
  state = newState;
  if (state == State::COMPLETE)
    OnComplete();
  else if (state == State::NORMAL)
    OnNormal();
}

void Mission::OnComplete() {
  // The state is already COMPLETE here, so reports made from inside the callback are ignored. The
  // mission must survive the call, because Fix uses it afterwards.
  host_.OnMissionComplete(*this);
  Fix();
}

// Moves the running count into start, leaving Progress unchanged. Repeated calls add nothing,
// which matters because OnFinish can call it at once and again after the delay.
void Mission::Fix() {
  values.start += values.current;
  values.current = 0;
  Save();
}

// The goal, reward and attempts stay; the player tries the same mission again with a full window.
void Mission::Reset() {
  values.plays = 0;
  values.current = 0;
  values.start = 0;
  reset = false;
  Save();
}

void Mission::OnFinish(Controller::State previous) {
  using S = Controller::State;
  // A run that was played: from the run itself, its loss, the promotion after it, the declined
  // revive, or its completed level.
  if (previous != S::GAME && previous != S::LOSE && previous != S::PROMOTION && previous != S::REVIVE &&
      previous != S::COMPLETE)
    return;
  if (state == State::COMPLETE) {
    host_.After(kFinishDelay, [this] { Fix(); });
    return;
  }
  if (state != State::NORMAL) return;
  values.plays += 1;
  values.attempts += 1;
  // The flag is read when the action runs, not when it is queued, so the window check below still
  // decides between Reset and Fix.
  host_.After(kFinishDelay, [this] {
    if (reset)
      Reset();
    else
      Fix();
  });
  // With a window of 3, the third counted run without success gets here: progress is committed
  // now, and the delayed action then clears both it and the plays.
  if (behaviour == Behaviour::GAMES && values.plays >= values.games) {
    reset = true;
    Fix();
  }
  Save();
}

std::string Mission::GetDescription() const {
  const int g = values.games;
  const int p = values.plays;
  // The full wording also covers the short wait before a reset, when the count would otherwise
  // read 0 games left.
  const bool whole = reset || state == State::COMPLETE || p == 0;
  switch (type) {
    case Type::GAMES:
      return fmt::format("PLAY {} GAMES", values.complete);
    case Type::SCORE:
      if (behaviour == Behaviour::PROGRESSIVE) return fmt::format("GET {} POINTS", values.complete);
      if (behaviour != Behaviour::GAMES) return {};
      if (whole) return fmt::format("GET {} POINTS IN {} GAME{}", values.complete, g, Plural(g));
      // Goal 6000, window 3, one run played: "GET 6000 POINTS (2 GAMES LEFT)". Before the first
      // run it reads "GET 6000 POINTS IN 3 GAMES".
      return fmt::format("GET {} POINTS ({} GAME{} LEFT)", values.complete, g - p, Plural(g - p));
    case Type::CURRENCY:
      if (behaviour == Behaviour::PROGRESSIVE) return fmt::format("COLLECT {} GEMS", values.complete);
      if (behaviour != Behaviour::GAMES) return {};
      if (whole) return fmt::format("COLLECT {} GEMS IN {} GAME{}", values.complete, g, Plural(g));
      return fmt::format("COLLECT {} GEMS ({} GAME{} LEFT)", values.complete, g - p, Plural(g - p));
    default:
      return {};
  }
}

}  // namespace vok::application::misc
