// Playing tweens: slots, sequences, loops, shakes, kills. Slots are reached by index and
// re-read after every callback, because a callback may create or kill tweens, this one included.
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// ---- creation ----

Tween TweenManager::Make(Kind kind, float duration) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  const std::uint32_t generation = s.generation;
  std::vector<Entry> entries = std::move(s.entries);
  entries.clear();
  s = Slot{};
  s.generation = generation;
  s.entries = std::move(entries);
  s.alive = true;
  s.kind = kind;
  s.duration = std::max(0.0f, duration);
  s.born = updates_;
  return Tween(this, index, generation);
}

Tween TweenManager::MakeValue(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end,
                              float duration) {
  Tween t = Make(Kind::VALUE, duration);
  Slot& s = slots_[t.index_];
  s.get = std::move(get);
  s.set = std::move(set);
  s.target4 = end;
  return t;
}

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
  return MakeValue([get = std::move(get)] { return Vec4(get(), 0, 0, 0); },
                   [set = std::move(set)](const Vec4& v) { set(v.x); }, Vec4(end, 0, 0, 0), duration);
}
Tween TweenManager::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return MakeValue([get = std::move(get)] { return Vec4(get(), 0, 0); },
                   [set = std::move(set)](const Vec4& v) { set(Vec2(v)); }, Vec4(end, 0, 0), duration);
}
Tween TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return MakeValue([get = std::move(get)] { return Vec4(get(), 0); },
                   [set = std::move(set)](const Vec4& v) { set(Vec3(v)); }, Vec4(end, 0), duration);
}
Tween TweenManager::To(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end, float duration) {
  return MakeValue(
      std::move(get), [set = std::move(set)](const Vec4& v) { set(v); }, end, duration);
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       float duration) {
  return MakeValue(
      [get = std::move(get)] {
        const Color c = get();
        return Vec4(c.r, c.g, c.b, c.a);
      },
      [set = std::move(set)](const Vec4& v) {
        set(Color{v.x, v.y, v.z, v.w});
      },
      Vec4(end.r, end.g, end.b, end.a), duration);
}
Tween TweenManager::To(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration) {
  Tween t = MakeValue(
      [get = std::move(get)] {
        const Quat q = get();
        return Vec4(q.x, q.y, q.z, q.w);
      },
      [set = std::move(set)](const Vec4& v) { set(Quat(v.w, v.x, v.y, v.z)); },
      Vec4(end.x, end.y, end.z, end.w), duration);
  slots_[t.index_].quaternion = true;
  return t;
}

Tween TweenManager::Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                          float strength, int vibrato, float randomness, bool fadeOut) {
  Tween t = Make(Kind::SHAKE, duration);
  Slot& s = slots_[t.index_];
  s.get = [get = std::move(get)] { return Vec4(get(), 0); };
  s.set = [set = std::move(set)](const Vec4& v) { set(Vec3(v)); };
  s.strength = strength;
  s.vibrato = std::max(1, vibrato);
  s.randomness = std::clamp(randomness, 0.0f, 180.0f);
  s.fadeOut = fadeOut;
  s.ease = Ease::LINEAR;
  return t;
}

Tween TweenManager::Interval(float seconds) {
  return Make(Kind::INTERVAL, seconds);
}

Tween TweenManager::Interval(float minSeconds, float maxSeconds) {
  if (maxSeconds < minSeconds) std::swap(minSeconds, maxSeconds);
  Tween t = Make(Kind::INTERVAL, Draw(minSeconds, maxSeconds));
  Slot& s = slots_[t.index_];
  s.minDuration = minSeconds;
  s.maxDuration = maxSeconds;
  return t;
}

Tween TweenManager::Callback(std::function<void()> callback) {
  Tween t = Make(Kind::CALLBACK, 0);
  slots_[t.index_].callback = std::move(callback);
  return t;
}

Tween TweenManager::Sequence() {
  return Make(Kind::SEQUENCE, 0);
}

float TweenManager::Draw(float min, float max) {
  if (max <= min) return min;
  if (random_) return std::clamp(random_(min, max), min, max);
  return std::uniform_real_distribution<float>(min, max)(generator_);
}

// ---- lookup ----

bool TweenManager::Alive(std::uint32_t index, std::uint32_t generation) const {
  return index < slots_.size() && slots_[index].alive && slots_[index].generation == generation;
}

TweenManager::Slot* TweenManager::Find(const Tween& t) {
  return t.manager_ == this && Alive(t.index_, t.generation_) ? &slots_[t.index_] : nullptr;
}
const TweenManager::Slot* TweenManager::Find(const Tween& t) const {
  return t.manager_ == this && Alive(t.index_, t.generation_) ? &slots_[t.index_] : nullptr;
}

float TweenManager::TotalDuration(const Slot& s) const {
  return s.loops > 1 ? s.duration * static_cast<float>(s.loops) : s.duration;
}

void TweenManager::AddEntry(std::uint32_t sequence, Placement placement, float at, Tween tween) {
  Slot* child = Find(tween);
  if (!child || tween.index_ == sequence || child->parent != kNone || child->started) return;
  for (std::uint32_t p = sequence; p != kNone; p = slots_[p].parent)
    if (p == tween.index_) return;  // a sequence may not contain itself
  child->parent = sequence;
  slots_[sequence].entries.push_back(Entry{0, tween.index_, placement, std::max(0.0f, at)});
  Layout(sequence);
}

void TweenManager::Layout(std::uint32_t sequence) {
  Slot& seq = slots_[sequence];
  float cursor = 0, last = 0, length = 0;
  for (Entry& e : seq.entries) {
    switch (e.placement) {
      case Placement::APPEND:
        e.at = cursor;
        break;
      case Placement::JOIN:
        e.at = last;
        break;
      case Placement::INSERT:
        e.at = e.insertAt;
        break;
    }
    const float total = TotalDuration(slots_[e.index]);
    if (e.placement != Placement::INSERT) cursor = std::max(cursor, e.at + total);
    length = std::max(length, e.at + total);
    last = e.at;
  }
  seq.duration = length;
}

// ---- playing ----

void TweenManager::Begin(std::uint32_t index) {
  Slot& s = slots_[index];
  s.started = true;
  if (s.kind == Kind::VALUE) {
    s.start = s.get();
    s.end = s.relative ? s.start + s.target4 : s.target4;
  } else if (s.kind == Kind::SHAKE) {
    s.start = s.get();
    s.shakeStep = -1;
  }
}

void TweenManager::Apply(std::uint32_t index, float local) {
  Slot& s = slots_[index];
  const float progress = s.duration > 0 ? std::clamp(local / s.duration, 0.0f, 1.0f) : 1.0f;
  switch (s.kind) {
    case Kind::VALUE: {
      const float p = s.forward ? progress : 1 - progress;
      const float e = EvaluateEase(s.ease, p, s.amplitude, s.period);
      if (s.quaternion) {
        const Quat a(s.start.w, s.start.x, s.start.y, s.start.z);
        const Quat b(s.end.w, s.end.x, s.end.y, s.end.z);
        const Quat q = glm::slerp(a, b, e);
        s.set(Vec4(q.x, q.y, q.z, q.w));
      } else {
        s.set(s.start + (s.end - s.start) * e);
      }
      break;
    }
    case Kind::SHAKE: {
      if (progress >= 1) {
        s.set(s.start);
        break;
      }
      const int step = static_cast<int>(progress * s.duration * static_cast<float>(s.vibrato));
      if (step != s.shakeStep) {
        s.shakeStep = step;
        // Each new direction turns away from the last by up to `randomness` degrees.
        const float spread = glm::radians(s.randomness);
        const float yaw = Draw(-spread, spread) + (step % 2 ? glm::pi<float>() : 0.0f);
        const float pitch = Draw(-spread, spread) * 0.5f;
        s.shakeDirection =
            Vec3(std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch));
      }
      const float amount = s.strength * (s.fadeOut ? 1 - progress : 1.0f);
      s.set(s.start + Vec4(s.shakeDirection * amount, 0));
      break;
    }
    case Kind::INTERVAL:
      break;
    case Kind::CALLBACK:
      if (!s.fired) {
        s.fired = true;
        if (s.callback) {
          auto callback = s.callback;  // the slot may be reused by what the callback creates
          callback();
        }
      }
      break;
    case Kind::SEQUENCE: {
      const std::uint32_t generation = s.generation;
      for (size_t i = 0; Alive(index, generation) && i < slots_[index].entries.size(); ++i) {
        const Entry entry = slots_[index].entries[i];
        if (local < entry.at) continue;
        Slot& child = slots_[entry.index];
        if (!child.alive || child.parent != index) continue;
        const std::uint32_t childGeneration = child.generation;
        const float childLocal = std::min(local - entry.at, TotalDuration(child));
        if (AdvanceTo(entry.index, childLocal) && Alive(entry.index, childGeneration)) {
          // A finished entry stays in its sequence until the sequence replays or ends.
          Slot& done = slots_[entry.index];
          if (done.onComplete) {
            auto onComplete = done.onComplete;
            onComplete();
          }
        }
      }
      break;
    }
  }
}

void TweenManager::ResetForReplay(std::uint32_t index) {
  Slot& s = slots_[index];
  s.started = false;
  s.fired = false;
  s.time = -1;
  s.loopIndex = 0;
  s.loopStart = 0;
  s.forward = true;
  if (s.kind == Kind::INTERVAL && s.maxDuration > s.minDuration)
    s.duration = Draw(s.minDuration, s.maxDuration);
  if (s.kind == Kind::SEQUENCE) {
    for (const Entry& e : s.entries)
      if (slots_[e.index].alive) ResetForReplay(e.index);
    Layout(index);
  }
}

void TweenManager::PrepareLoop(std::uint32_t index) {
  PrepareLoopValues(index);
  if (slots_[index].kind == Kind::SEQUENCE) Layout(index);
}

void TweenManager::PrepareLoopValues(std::uint32_t index) {
  Slot& s = slots_[index];
  switch (s.loopType) {
    case LoopType::RESTART:
      if (s.kind == Kind::SEQUENCE) {
        for (const Entry& e : s.entries)
          if (slots_[e.index].alive) ResetForReplay(e.index);
      } else if (s.kind == Kind::CALLBACK) {
        s.fired = false;
      } else if (s.kind == Kind::INTERVAL && s.maxDuration > s.minDuration) {
        s.duration = Draw(s.minDuration, s.maxDuration);
      }
      break;
    case LoopType::YOYO:
      if (s.kind == Kind::SEQUENCE) {
        for (const Entry& e : s.entries)
          if (slots_[e.index].alive) ResetForReplay(e.index);
      } else {
        s.forward = !s.forward;
        s.fired = false;
      }
      break;
    case LoopType::INCREMENTAL:
      if (s.kind == Kind::VALUE) {
        const Vec4 step = s.end - s.start;
        s.start = s.end;
        s.end += step;
      } else if (s.kind == Kind::SEQUENCE) {
        for (const Entry& e : s.entries)
          if (slots_[e.index].alive) ResetForReplay(e.index);
      }
      s.fired = false;
      break;
  }
}

bool TweenManager::AdvanceTo(std::uint32_t index, float total) {
  const std::uint32_t generation = slots_[index].generation;
  if (total <= slots_[index].time) return false;
  if (!slots_[index].started) {
    Begin(index);
    slots_[index].time = 0;
  }
  while (Alive(index, generation)) {
    Slot& s = slots_[index];
    const float loopStart = s.loopStart;
    const float loopEnd = loopStart + s.duration;
    if (s.duration > 0 && total < loopEnd) {
      Apply(index, total - loopStart);
      if (Alive(index, generation)) slots_[index].time = total;
      return false;
    }
    Apply(index, s.duration);  // finish this loop: remaining callbacks run, values land on their end
    if (!Alive(index, generation)) return false;
    Slot& after = slots_[index];
    after.loopIndex += 1;
    after.loopStart = loopEnd;
    // A zero-length tween repeating for ever would never let the frame end: play it once.
    const bool endless = after.loops < 0 && after.duration > 0;
    if (!endless && after.loopIndex >= std::max(1, after.loops)) {
      after.time = total;
      return true;
    }
    PrepareLoop(index);
    if (after.duration <= 0) return false;
  }
  return false;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  ++updates_;
  const size_t count = slots_.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    Slot& s = slots_[i];
    if (!s.alive || !s.playing || s.parent != kNone || s.born == updates_) continue;
    const std::uint32_t generation = s.generation;
    const float delta = (s.unscaled ? unscaledDelta : scaledDelta) * s.timeScale;
    if (delta <= 0 && s.started) continue;
    const float from = std::max(0.0f, s.time);
    if (AdvanceTo(i, from + std::max(0.0f, delta)) && Alive(i, generation)) Complete(i);
  }
}

void TweenManager::Complete(std::uint32_t index) {
  std::function<void()> onComplete = std::move(slots_[index].onComplete);
  Free(index);
  if (onComplete) onComplete();
}

void TweenManager::Free(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.alive) return;
  s.alive = false;
  s.generation += 1;
  s.get = nullptr;
  s.set = nullptr;
  s.callback = nullptr;
  s.onComplete = nullptr;
  std::vector<Entry> entries;
  entries.swap(s.entries);
  for (const Entry& e : entries)
    if (slots_[e.index].alive && slots_[e.index].parent == index) Free(e.index);
  entries.clear();
  slots_[index].entries = std::move(entries);
  freeSlots_.push_back(index);
}

void TweenManager::Kill(std::uint32_t index, bool complete) {
  Slot& s = slots_[index];
  if (!s.alive) return;
  if (!complete) {
    Free(index);
    return;
  }
  const std::uint32_t generation = s.generation;
  if (s.loops < 0) s.loops = s.loopIndex + 1;  // an endless tween completes its current loop
  const float end = TotalDuration(slots_[index]) + 1;
  if (AdvanceTo(index, end) || Alive(index, generation)) {
    if (Alive(index, generation)) {
      if (slots_[index].parent == kNone)
        Complete(index);
      else
        Free(index);
    }
  }
}

int TweenManager::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].alive && slots_[i].target == target) {
      Kill(i, complete);
      ++killed;
    }
  return killed;
}

int TweenManager::KillId(std::string_view id, bool complete) {
  int killed = 0;
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].alive && slots_[i].id == id) {
      Kill(i, complete);
      ++killed;
    }
  return killed;
}

void TweenManager::KillAll() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].alive && slots_[i].parent == kNone) Free(i);
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const Slot& s : slots_)
    if (s.alive && s.parent == kNone) ++n;
  return n;
}

void TweenManager::Attach(Scene& scene) {
  scene.onObjectFreed.push_back([this](GameObject& object) {
    KillTarget(&object);
    for (const auto& component : object.components()) KillTarget(component.get());
  });
}

// ---- handle ----

bool Tween::IsValid() const {
  return manager_ && manager_->Find(*this);
}
bool Tween::IsPlaying() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  return s && s->playing;
}

#define WITH_SLOT(body)                                       \
  if (auto* s = manager_ ? manager_->Find(*this) : nullptr) { \
    body;                                                     \
  }                                                           \
  return *this

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  WITH_SLOT(s->ease = ease; s->amplitude = amplitude; s->period = period);
}
Tween& Tween::SetLoops(int count, LoopType type) {
  WITH_SLOT(s->loops = count == 0 ? 1 : count; s->loopType = type);
}
Tween& Tween::SetId(std::string id) {
  WITH_SLOT(s->id = std::move(id));
}
Tween& Tween::SetTarget(const void* target) {
  WITH_SLOT(s->target = target);
}
Tween& Tween::SetUpdateUnscaled(bool unscaled) {
  WITH_SLOT(s->unscaled = unscaled);
}
Tween& Tween::SetTimeScale(float scale) {
  WITH_SLOT(s->timeScale = std::max(0.0f, scale));
}
Tween& Tween::SetRelative(bool relative) {
  WITH_SLOT(s->relative = relative);
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  WITH_SLOT(s->onComplete = std::move(callback));
}

Tween& Tween::Append(Tween tween) {
  WITH_SLOT(if (s->kind == TweenManager::Kind::SEQUENCE)
                manager_->AddEntry(index_, TweenManager::Placement::APPEND, 0, tween));
}
Tween& Tween::AppendInterval(float seconds) {
  if (manager_ && manager_->Find(*this)) Append(manager_->Interval(seconds));
  return *this;
}
Tween& Tween::AppendInterval(float minSeconds, float maxSeconds) {
  if (manager_ && manager_->Find(*this)) Append(manager_->Interval(minSeconds, maxSeconds));
  return *this;
}
Tween& Tween::AppendCallback(std::function<void()> callback) {
  if (manager_ && manager_->Find(*this)) Append(manager_->Callback(std::move(callback)));
  return *this;
}
Tween& Tween::Join(Tween tween) {
  WITH_SLOT(if (s->kind == TweenManager::Kind::SEQUENCE) {
    manager_->AddEntry(index_, TweenManager::Placement::JOIN, 0, tween);
  });
}
Tween& Tween::Insert(float atSeconds, Tween tween) {
  WITH_SLOT(if (s->kind == TweenManager::Kind::SEQUENCE)
                manager_->AddEntry(index_, TweenManager::Placement::INSERT, atSeconds, tween));
}

#undef WITH_SLOT

void Tween::Pause() {
  if (auto* s = manager_ ? manager_->Find(*this) : nullptr) s->playing = false;
}
void Tween::Play() {
  if (auto* s = manager_ ? manager_->Find(*this) : nullptr) s->playing = true;
}
void Tween::Kill(bool complete) {
  if (manager_ && manager_->Find(*this)) manager_->Kill(index_, complete);
}
std::string_view Tween::Id() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  return s ? std::string_view(s->id) : std::string_view();
}
const void* Tween::Target() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  return s ? s->target : nullptr;
}
float Tween::Duration() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  return s ? s->duration : 0.0f;
}
float Tween::Elapsed() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  if (!s || s->time < 0) return 0.0f;
  return s->time - s->loopStart;
}

}  // namespace engine
