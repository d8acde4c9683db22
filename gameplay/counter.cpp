// Counter: load, save and the run arithmetic. Gems are the one currency: they change only in
// OnCurrency, and every caller saves right after it.
#include "gameplay/counter.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "core/times.h"
#include "gameplay/display_level_progress.h"
#include "platform/track_counter.h"
#include "platform/tracker.h"
#include "songs/controller_songs.h"

namespace vok::application::entities {

using State = Controller::State;
using platform::Tracker;

// Leaves the gem widget at scale 0, so it stays invisible until the tween in OnMenu grows it to 1.
void Counter::OnStart() {
  Entity::OnStart();
  tutorialStart = false;
  if (currency) Node_Scale::Set(*currency, 0);
  Load();
}

namespace {

// Far above what play reaches, far enough below the 32-bit limit that the next gain cannot wrap.
constexpr int kMaxCount = 1'000'000'000;
// Levels get a tighter ceiling than the other counts: a stored 5,000,000 loads as 1,000,000.
constexpr int kMaxLevel = 1'000'000;

// A tampered or damaged save may hold any number; a counter stays within what play can reach.
int LoadCount(std::string_view key, int max) {
  const int stored = Storage::GetInt(key);
  const int value = std::clamp(stored, 0, max);
  if (value != stored)
    spdlog::warn("Counter: the saved '{}' is {}, outside 0..{}; using {}", key, stored, max, value);
  return value;
}

}  // namespace

// Overwrites the in-memory figures with the stored ones, so a change not yet written to Storage is
// lost. Per-run fields such as score.current and levelProgress are left alone.
void Counter::Load() {
  values.score.best = LoadCount(PrefKey::best, kMaxCount);
  values.currency = LoadCount(PrefKey::currency, kMaxCount);
  values.games = LoadCount(PrefKey::games, kMaxCount);
  values.level = LoadCount(PrefKey::level, kMaxLevel);
  // The full int range is allowed because OnPlateIndex wraps just below it, far above kMaxCount.
  values.plateIndex = LoadCount(PrefKey::plateIndex, std::numeric_limits<int>::max());
  values.stageCounter = LoadCount(PrefKey::stageCounter, kMaxCount);
}

void Counter::Save() {
  Storage::SetInt(PrefKey::plateIndex, values.plateIndex);
  Storage::SetInt(PrefKey::plateUnlock, values.plateUnlockIndex);
  Storage::SetInt(PrefKey::stageCounter, values.stageCounter);
  Storage::SetInt(PrefKey::best, values.score.best);
  Storage::SetInt(PrefKey::currency, values.currency);
  Storage::SetInt(PrefKey::games, values.games);
  Storage::SetInt(PrefKey::level, values.level);
  Storage::Save();
}

// After OnLevel the running score carries over, because nextLevel is still set; otherwise it
// starts again at 0. Load then drops unsaved changes, so gems have to be saved before this runs.
void Counter::Reset() {
  values.levelProgress.complete = false;
  values.score.update = false;
  if (!nextLevel) values.score.current = 0;
  Load();
  UpdateData();
}

void Counter::OnMenu() {
  Reset();
  if (controller && controller->p != State::GAME) Save();
  // Read after Reset, so this is the stored gem total.
  values.beginCurrency = values.currency;
  values.games += 1;
  values.levelProgress.complete = false;
  if (currency) currency->Sequence({currency->Scale(0.2f, 1)});
}

// Reset has to come before OnTimeStart, which records the score and gems as the baselines of the
// run.
void Counter::OnGame() {
  if (controller && (controller->p == State::FINISH || controller->p == State::MENU)) Reset();
  OnTimeStart();
  if (displayLevelProgress) displayLevelProgress->Show();
  values.levelProgress.complete = false;
}

void Counter::OnPrepare() {
  if (displayLevelProgress) displayLevelProgress->Show();
  values.levelProgress.complete = false;
  // From here on a Reset zeroes the score again.
  nextLevel = false;
}

void Counter::ResetLevelProgress(int max) {
  values.levelProgress.progress = 0;
  values.levelProgress.max = max;
}

// Completion latches: once the end is reached, a smaller v still returns true until OnMenu,
// OnGame, OnPrepare or Reset clears the flag. With max 200, v = -5 gives 0 and v = 250 gives 200
// and true.
bool Counter::OnProgress(int v) {
  // The camera starts behind the start line: distance before it counts as none covered.
  values.levelProgress.progress = std::clamp(v, 0, std::max(values.levelProgress.max, 0));
  // Listeners called from here still see `complete` as false on the step that reaches the end.
  UpdateData();
  if (values.levelProgress.progress >= values.levelProgress.max) values.levelProgress.complete = true;
  return values.levelProgress.complete;
}

float Counter::GetLevelProgress() const {
  if (values.levelProgress.max <= 0) return 0;
  return static_cast<float>(values.levelProgress.progress) / static_cast<float>(values.levelProgress.max);
}

// Setting nextLevel makes the following Reset keep the score.
void Counter::OnLevel() {
  nextLevel = true;
  values.level += 1;
  values.games += 1;
  // Reset reloads the level from Storage, so an increment held only in memory would be undone
  // there.
  Storage::SetInt(PrefKey::level, values.level);
  platform::TrackCounter::UpdateCounter(platform::TrackCounter::CountType::lvl, values.level);
  Tracker::LevelEvents::Send(values.level);
}

// Adds v without checking the balance, so a caller that spends must know there is enough.
void Counter::OnCurrency(int v) {
  values.currency += v;
  if (currency) {
    currency->Sequence({currency->Scale(0.1f, 1.1f).SetEase(engine::Ease::OUT_SINE),
                        currency->Scale(0.1f, 1).SetEase(engine::Ease::IN_SINE)});
  }
  UpdateData();
}

// With best 100 and current 95, a gain of 10 gives 105: OnBest runs once while best is still 100,
// then best becomes 105. Later gains skip OnBest because `update` is set.
void Counter::OnScore(int v) {
  if (!controller || controller->state != State::GAME) return;
  values.score.current += v;
  if (!values.score.update && values.score.best < values.score.current) OnBest();
  values.score.best = std::max(values.score.current, values.score.best);
  UpdateData();
  if (controller && controller->flow) controller->flow->OnScore(v);
}

// Runs before the new best is stored: `score.best` is still the previous one here.
void Counter::OnBest() {
  values.score.update = true;
  // With no earlier best there is nothing to beat, so the flow is not told, though the flag is
  // set.
  if (values.score.best > 0 && controller && controller->flow) controller->flow->OnBest();
}

// Song events report differences from these baselines: a score carried in at 40 that ends at 70
// counts as 30.
void Counter::OnTimeStart() {
  values.time = Times::Now();
  score_start = values.score.current;
  currency_start = values.currency;
}

// Without a controller or song list this yields a default SongData, so the events are still sent.
SongData Counter::PlayingSong() const {
  const ControllerSongs* songs = controller ? controller->controllers.songs : nullptr;
  return songs ? songs->PlayingSong() : SongData{};
}

void Counter::OnTimeFinish() {
  const int played = Times::Now() - values.time;
  const SongData song = PlayingSong();
  Tracker::SongEvents::SongResult(song.id, song.filename, song.unlockType, played,
                                  values.score.current - score_start, values.currency - currency_start);
  values.playTime = played;
}

// Leaves playTime untouched; only OnTimeFinish sets it.
void Counter::OnTimeFail(std::string_view broken) {
  const SongData song = PlayingSong();
  Tracker::SongEvents::SongFail(song.id, song.filename, song.unlockType, Times::Now() - values.time, broken,
                                "", values.score.current - score_start);
  brokenBall = broken == "ball";
}

void Counter::OnFinish() {
  Save();
  // Sends the whole balance, not the gain of this run.
  Tracker::CurrencyIncome::Send(Tracker::CurrencyIncomeType::play, values.currency);
  OnTimeFinish();
  // The stored flag limits this event to the first finish.
  if (!Storage::GetBool("tutorial")) {
    Tracker::Events::Send(Tracker::FireEvent::tutorial_finish, "");
    Storage::SetBool("tutorial", true);
  }
}

void Counter::OnLose() {
  UpdateData();
}

void Counter::OnPlateIndex(int i) {
  // The sum is widened first because it can pass the int limit: 2147483640 + 10 wraps to 4.
  values.plateIndex = static_cast<int>((static_cast<long long>(values.plateIndex) + i) % 2147483646LL);
  Storage::SetInt(PrefKey::plateIndex, values.plateIndex);
}

// figuresChanged runs synchronously, so a listener must not call back into anything that ends
// here, or it recurses.
void Counter::UpdateData() {
  if (texts.currency) texts.currency->SetData({values.currency});
  if (figuresChanged) figuresChanged();
  if (displayLevelProgress)
    displayLevelProgress->OnUpdateProgress(values.level, values.levelProgress.progress,
                                           values.levelProgress.max);
}

}  // namespace vok::application::entities
