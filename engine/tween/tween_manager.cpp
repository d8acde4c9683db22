// Playing tweens: slots, loops, shakes, kills (sequences are in tween_sequences.cpp). Slots are reached by
// index and re-checked after every call into user code, because a callback may create or kill tweens, its own
// included.
#include "engine/tween/tween_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/tween/tween_values.h"

namespace engine {

using tween_detail::AsQuat;
using tween_detail::FromVec4;
using tween_detail::kMaxLoopsPerAdvance;
using tween_detail::kTimeEpsilon;
using tween_detail::kToEnd;
using tween_detail::Shifted;
using tween_detail::ToVec4;

namespace {

// Entries of the sequences the game builds most (a delay and a call, a pulse out and back).
constexpr std::size_t kShortSequence = 4;

// Keeps a slot's buffers (id text, entry lists) so that reusing it allocates nothing.
template <class Slot>
void ResetKeepingBuffers(Slot& s) {
  // The generation must survive the reset. Free has already raised it, and going back to the
  // default could let an old handle match the slot's next tween.
  const auto generation = s.generation;
  std::string id = std::move(s.id);
  auto entries = std::move(s.entries);
  auto order = std::move(s.order);
  id.clear();
  entries.clear();
  order.clear();
  // Besides restoring the defaults, this drops the stored getter, setter and callbacks along with
  // whatever they captured.
  s = Slot{};
  s.generation = generation;
  s.id = std::move(id);
  s.entries = std::move(entries);
  s.order = std::move(order);
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() {
  if (attached_) *attached_ = nullptr;  // scenes that outlive us stop calling in
}

// ---- creation ----

Tween TweenManager::Make(Kind kind, float duration) {
  // Freed slots are used before the list grows. The returned handle pairs the index with the
  // slot's current generation, which Free raised when the previous tween ended.
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    Slot& fresh = slots_.emplace_back();
    // A slot serves values and sequences by turns: with room for a short sequence from the
    // start, its first turn as one grows no list in the middle of play.
    fresh.entries.reserve(kShortSequence);
    fresh.order.reserve(kShortSequence);
  }
  Slot& s = slots_[index];
  playOrder_.push_back({index, s.generation});
  s.alive = true;
  s.kind = kind;
  // Negative, NaN and infinite durations become 0, so later code can divide after a plain test for
  // > 0. A zero duration is legal and passes without a warning.
  s.duration = duration > 0 && std::isfinite(duration) ? duration : 0.0f;
  // Update raises the counter before its walk. A tween made between updates is therefore older
  // than the next walk and plays in it, while one made by a callback during the walk carries the
  // same number and waits.
  s.born = updates_;
  if (!(duration >= 0) || !std::isfinite(duration))
    spdlog::warn("tween: duration {} is not usable; using 0", duration);
  return Tween(this, index, s.generation);
}

// Every value type is stored as a Vec4, so starting, looping and blending need one code path. Only
// the typed accessors know the real type, and the quaternion flag selects rotation arithmetic
// where plain addition would be wrong.
template <class T>
Tween TweenManager::MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  Tween t = Make(Kind::VALUE, duration);
  Slot& s = slots_[t.index_];
  s.access = Access<T>{std::move(get), std::move(set)};
  s.endValue = ToVec4(end);
  s.quaternion = std::is_same_v<T, Quat>;
  return t;
}

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
  return MakeValue<float>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return MakeValue<Vec2>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return MakeValue<Vec3>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end, float duration) {
  return MakeValue<Vec4>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       float duration) {
  return MakeValue<Color>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration) {
  return MakeValue<Quat>(std::move(get), std::move(set), end, duration);
}

Tween TweenManager::Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                          float strength, int vibrato, float randomness, bool fadeOut) {
  Tween t = Make(Kind::SHAKE, duration);
  Slot& s = slots_[t.index_];
  s.access = Access<Vec3>{std::move(get), std::move(set)};
  s.strength = std::isfinite(strength) ? strength : 0.0f;
  // At least one step per second; ApplyShake multiplies this by the duration to get its number of
  // steps.
  s.vibrato = std::max(1, vibrato);
  s.randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f;
  s.fadeOut = fadeOut;
  return t;
}

Tween TweenManager::Interval(float seconds) {
  return Make(Kind::INTERVAL, seconds);
}

Tween TweenManager::Interval(float minSeconds, float maxSeconds) {
  // Reversed bounds are accepted: (3, 1) draws between 1 and 3.
  if (maxSeconds < minSeconds) std::swap(minSeconds, maxSeconds);
  Tween t = Make(Kind::INTERVAL, minSeconds);
  Slot& s = slots_[t.index_];
  // Make has already cleaned the lower bound, so it is taken from the slot and not from the
  // argument. An unusable upper bound then collapses the range to a fixed length.
  s.minDuration = s.duration;
  s.maxDuration = std::isfinite(maxSeconds) ? std::max(s.minDuration, maxSeconds) : s.minDuration;
  // The first length is drawn now so that Duration has a value before the tween plays; NextLoop
  // and Replay draw again.
  s.duration = Draw(s.minDuration, s.maxDuration);
  return t;
}

// Has zero length, so the first Advance reaches its end and Apply runs the function.
Tween TweenManager::Callback(std::function<void()> callback) {
  Tween t = Make(Kind::CALLBACK, 0);
  slots_[t.index_].callback = std::move(callback);
  return t;
}

Tween TweenManager::Sequence() {
  return Make(Kind::SEQUENCE, 0);
}

// The installed random source takes precedence over the built-in generator. An empty range returns
// min without drawing, so it uses up no number from either.
float TweenManager::Draw(float min, float max) {
  if (!(max > min)) return min;
  const float drawn =
      random_ ? random_(min, max) : std::uniform_real_distribution<float>(min, max)(generator_);
  if (drawn >= min && drawn <= max) return drawn;
  spdlog::warn("tween: random source gave {} outside [{}, {}]; clamped", drawn, min, max);
  // NaN needs its own case because clamp would pass it through.
  return std::isnan(drawn) ? min : std::clamp(drawn, min, max);
}

// ---- lookup ----

bool TweenManager::Alive(std::uint32_t index, std::uint32_t generation) const {
  // The generation tells apart successive tweens in one slot: a handle made at generation 3 stops
  // matching once Free raises the slot to 4, even after the slot is alive again.
  return index < slots_.size() && slots_[index].alive && slots_[index].generation == generation;
}

// The manager is compared too, since a handle from another manager could carry an index and
// generation that happen to exist here.
TweenManager::Slot* TweenManager::Find(const Tween& t) {
  return t.manager_ == this && Alive(t.index_, t.generation_) ? &slots_[t.index_] : nullptr;
}
const TweenManager::Slot* TweenManager::Find(const Tween& t) const {
  return t.manager_ == this && Alive(t.index_, t.generation_) ? &slots_[t.index_] : nullptr;
}

// An endless tween inside a sequence would hold the sequence for ever: it plays once.
int TweenManager::EffectiveLoops(const Slot& s) {
  if (s.loops < 0) return s.parent == kNone ? -1 : 1;
  return std::max(1, s.loops);
}

// The length over all loops: 0.5 seconds with 3 loops gives 1.5. Only an endless tween outside a
// sequence gets kToEnd.
float TweenManager::TotalDuration(const Slot& s) {
  const int loops = EffectiveLoops(s);
  return loops < 0 ? kToEnd : s.duration * static_cast<float>(loops);
}

// ---- playing ----

bool TweenManager::Advance(std::uint32_t index, float delta) {
  // Advance returns true only when the last loop has ended and the tween is still alive; the
  // caller must then finish it with Complete. The generation is remembered because user code below
  // may kill the tween, after which the slot must not be touched on its behalf.
  const std::uint32_t generation = slots_[index].generation;
  // `running` covers one play and `started` the tween's whole life. Replay clears only the first,
  // so a tween played again by its sequence keeps the start value it captured the first time.
  if (!slots_[index].running) {
    Slot& s = slots_[index];
    s.running = true;
    s.elapsed = s.played = 0;
    s.loopIndex = 0;
    s.forward = true;
    s.fired = false;
    s.shakeStep = -1;
    if (!s.started) {
      s.started = true;
      Begin(index);
      if (!Alive(index, generation)) return false;
    }
    Slot& b = slots_[index];
    // Incremental loops move the working ends `from` and `to`, while `playFrom` and `playTo` keep
    // the ends this play began with, for a later replay.
    b.from = b.playFrom;
    b.to = b.playTo;
  }
  // Each pass plays to the end of one loop and carries the unused time into the next. With a
  // duration of 1, elapsed 0.8 and delta 0.5, the loop ends after 0.2 and the next one starts 0.3
  // in.
  for (int loopsNow = 0;; ++loopsNow) {
    // Bounds the work when a very short loop meets a long frame.
    if (loopsNow == kMaxLoopsPerAdvance) {
      spdlog::warn("tween: {} loops in one frame; dropping the rest of the frame's time", loopsNow);
      return false;
    }
    Slot& s = slots_[index];
    const float remaining = std::max(0.0f, s.duration - s.elapsed);
    // A step that stops within the epsilon of the end counts as reaching it, so rounding leaves no
    // sliver of a loop for the next frame.
    if (delta < remaining - kTimeEpsilon) {
      s.elapsed += delta;
      s.played += delta;
      Apply(index);
      return false;
    }
    // Can come out slightly negative after an end reached through the epsilon, hence the floor at
    // 0.
    delta = std::max(0.0f, delta - remaining);
    s.played += remaining;
    s.elapsed = s.duration;
    Apply(index);  // values land on their end, the callbacks still ahead run
    if (!Alive(index, generation)) return false;
    Slot& after = slots_[index];
    after.loopIndex += 1;
    const int loops = EffectiveLoops(after);
    if (loops >= 0 && after.loopIndex >= loops) return true;
    NextLoop(index);  // a restart writes values: user code again
    if (!Alive(index, generation)) return false;
    // An endless zero-length tween would never let the frame end: it plays once per Update.
    if (loops < 0 && slots_[index].duration <= 0) return false;
  }
}

void TweenManager::Begin(std::uint32_t index) {
  // Only values and shakes have a start to capture. This runs at the first start and not at
  // creation, so a tween picks up whatever the value has become by then.
  Slot& s = slots_[index];
  if (s.kind != Kind::VALUE && s.kind != Kind::SHAKE) return;
  const Vec4 start = Read(s);
  Slot& r = slots_[index];  // the getter is user code
  r.playFrom = start;
  r.last = start;
  // A shake returns to where it began. Otherwise a start of 2 with an end value of 3 runs to 3, or
  // to 5 when relative; a relative rotation is multiplied on and normalized, since quaternions do
  // not combine by adding.
  if (r.kind == Kind::SHAKE)
    r.playTo = start;
  else if (!r.relative)
    r.playTo = r.endValue;
  else if (r.quaternion)
    r.playTo = ToVec4(glm::normalize(AsQuat(start) * AsQuat(r.endValue)));
  else
    r.playTo = start + r.endValue;
}

void TweenManager::Apply(std::uint32_t index) {
  Slot& s = slots_[index];
  switch (s.kind) {
    case Kind::VALUE:
      ApplyValue(index);
      break;
    case Kind::SHAKE:
      ApplyShake(index);
      break;
    case Kind::INTERVAL:
      break;
    case Kind::CALLBACK:
      // Waits for the end of the slot's time and fires once per play; NextLoop and a fresh run in
      // Advance clear the flag.
      if (s.elapsed >= s.duration && !s.fired) {
        s.fired = true;  // first, so that a kill with completion from inside does not run it again
        RunKept(index, &Slot::callback);
      }
      break;
    case Kind::SEQUENCE:
      ApplySequence(index);
      break;
  }
}

Vec4 TweenManager::ValueAt(const Slot& s, const Vec4& from, const Vec4& to, float progress) {
  const float eased = EvaluateEase(s.ease, progress, s.amplitude, s.period);
  // The ends are set exactly, not through the arithmetic.
  if (eased == 0) return from;
  if (eased == 1) return to;
  // Back and elastic curves leave 0..1, and the value then goes past its ends: from 0 to 10 at 1.1
  // gives 11.
  return s.quaternion ? ToVec4(glm::slerp(AsQuat(from), AsQuat(to), eased)) : from + (to - from) * eased;
}

// Runs a callback that may run again (a loop, a replay). It is moved out while it runs, so that
// it survives being replaced from inside itself, and put back unless it was.
void TweenManager::RunKept(std::uint32_t index, std::function<void()> Slot::*member) {
  std::function<void()> callback = std::move(slots_[index].*member);
  if (!callback) return;
  const std::uint32_t generation = slots_[index].generation;
  callback();
  // A replacement assigned during the call wins over the old callback. If the tween died, the old
  // callback is not put back and is destroyed on return.
  if (Alive(index, generation) && !(slots_[index].*member)) slots_[index].*member = std::move(callback);
}

void TweenManager::ApplyValue(std::uint32_t index) {
  Slot& s = slots_[index];
  // A zero-length tween counts as finished at once, which also avoids dividing by zero.
  const float progress = s.duration > 0 ? std::clamp(s.elapsed / s.duration, 0.0f, 1.0f) : 1.0f;
  // On a backward loop the curve itself is run in reverse: a quarter of the way back evaluates the
  // ease at 0.75. The result is kept in `last` so that an incremental replay can continue from it.
  s.last = ValueAt(s, s.from, s.to, s.forward ? progress : 1 - progress);
  Write(index, s.last);
}

// The shake moves smoothly between points that jump to the far side of the start each step,
// turned by up to `randomness` degrees. It stays near the x-y plane, which is the screen's for
// interface objects and a camera looking along z; the last step returns to the start.
void TweenManager::ApplyShake(std::uint32_t index) {
  Slot& s = slots_[index];
  const float duration = s.duration;
  // The end writes the captured start exactly, whatever offset the previous frame left.
  if (duration <= 0 || s.elapsed >= duration) {
    Write(index, s.from);
    return;
  }
  // Half a second at a vibrato of 10 gives 5 steps of 0.1 seconds; at 0.25 seconds the shake is in
  // step 2, halfway between its two points.
  const int steps = std::max(1, static_cast<int>(std::lround(duration * static_cast<float>(s.vibrato))));
  const float stepLength = duration / static_cast<float>(steps);
  // Rounding in the division could yield `steps` itself just before the end, so the index is
  // capped.
  const int step = std::min(steps - 1, static_cast<int>(s.elapsed / stepLength));
  const auto point = [&](int at) {
    // The point after the last step is the start itself, so the offset shrinks to zero instead of
    // snapping back.
    if (at >= steps) return Vec3(0);
    const float spread = glm::radians(s.randomness);
    // Half a turn plus a random deviation. With a randomness of 0 the points alternate along one
    // straight line.
    s.shakeAngle += glm::pi<float>() + Draw(-spread, spread);
    const float pitch = Draw(-spread, spread) * 0.5f;
    // Strength falls linearly with the step number: point 3 of 5 keeps 0.4 of it.
    const float fade = s.fadeOut ? 1 - static_cast<float>(at) / static_cast<float>(steps) : 1.0f;
    return Vec3(std::cos(s.shakeAngle) * std::cos(pitch), std::sin(s.shakeAngle) * std::cos(pitch),
                std::sin(pitch)) *
           (s.strength * fade);
  };
  // Points are drawn only on entering a step, so frames within the same step move between fixed
  // ends and consume no random numbers.
  if (step != s.shakeStep) {
    if (s.shakeStep < 0) s.shakeAngle = Draw(0, 2 * glm::pi<float>());
    // A step that directly follows the previous one continues from its target, which keeps the
    // motion unbroken. If a long frame skipped steps, no such target exists and a new point is
    // drawn.
    s.shakeFrom = step == 0 ? Vec3(0) : step == s.shakeStep + 1 ? s.shakeTo : point(step);
    s.shakeTo = point(step + 1);
    s.shakeStep = step;
  }
  const float t = (s.elapsed - static_cast<float>(step) * stepLength) / stepLength;
  Write(index, s.from + Vec4(glm::mix(s.shakeFrom, s.shakeTo, std::clamp(t, 0.0f, 1.0f)), 0));
}

void TweenManager::NextLoop(std::uint32_t index) {
  Slot& s = slots_[index];
  // Time, the fired flag and the shake step start over for all kinds; setting the step to -1 makes
  // a shake pick a new starting angle.
  s.elapsed = 0;
  s.fired = false;
  s.shakeStep = -1;
  switch (s.kind) {
    case Kind::VALUE:
      if (s.loopType == LoopType::YOYO) s.forward = !s.forward;
      if (s.loopType == LoopType::INCREMENTAL) {
        // Copied first because `from` is overwritten before the shift needs it. A loop from 0 to
        // 10 is followed by one from 10 to 20.
        const Vec4 from = s.from;
        s.from = s.to;
        s.to = Shifted(s.to, from, s.to, s.quaternion);
      }
      break;
    case Kind::INTERVAL:
      if (s.maxDuration > s.minDuration) s.duration = Draw(s.minDuration, s.maxDuration);
      break;
    case Kind::SEQUENCE:
      if (s.loopType == LoopType::YOYO) {
        s.forward = !s.forward;
        // The entries must keep their played state for the way back, so they are neither replayed
        // nor laid out again until the next forward loop.
        if (!s.forward) break;  // the way back seeks through what the last loop played
      }
      for (const Entry& e : s.entries)
        if (Alive(e.index, e.generation)) Replay(e.index, s.loopType == LoopType::INCREMENTAL);
      // Comes after the replays because intervals with a range may have drawn new lengths.
      Layout(index);
      if (s.loopType == LoopType::RESTART) Rewind(index);
      break;
    case Kind::SHAKE:
    case Kind::CALLBACK:
      break;
  }
}

// Sets an entry up to be played again by its sequence: from its first values, or (incremental)
// from where its last play left the value.
void TweenManager::Replay(std::uint32_t index, bool incremental) {
  Slot& s = slots_[index];
  // Clearing `running` is enough for a plain replay: the next Advance copies `playFrom` and
  // `playTo` back into the working ends.
  s.running = false;
  s.done = false;
  // A tween that never started has no captured values to move on, so it is left to capture them at
  // its first start.
  if (s.kind == Kind::VALUE && s.started && incremental) {
    // The old start is saved before being replaced, because the shift measures the change against
    // it.
    const Vec4 playFrom = s.playFrom;
    s.playFrom = s.last;
    s.playTo = Shifted(s.playTo, playFrom, s.last, s.quaternion);
  }
  if (s.kind == Kind::INTERVAL && s.maxDuration > s.minDuration)
    s.duration = Draw(s.minDuration, s.maxDuration);
  if (s.kind == Kind::SEQUENCE) {
    // Nested entries come first, so that this sequence is laid out with their new lengths.
    for (const Entry& e : s.entries)
      if (Alive(e.index, e.generation)) Replay(e.index, incremental);
    Layout(index);
  }
}

// Yields zero for slots without accessors and for an empty getter, so a value tween made without a
// getter starts from zero.
Vec4 TweenManager::Read(const Slot& s) const {
  return std::visit(
      [](const auto& access) -> Vec4 {
        if constexpr (std::is_same_v<std::decay_t<decltype(access)>, std::monostate>)
          return Vec4(0);
        else
          return access.get ? ToVec4(access.get()) : Vec4(0);
      },
      s.access);
}

// Converts back to the type the getter returns, and does nothing without a setter. The setter is
// user code and may end this very tween, so callers check Alive before relying on the slot again.
void TweenManager::Write(std::uint32_t index, const Vec4& value) {
  std::visit(
      [&value](const auto& access) {
        using A = std::decay_t<decltype(access)>;
        if constexpr (!std::is_same_v<A, std::monostate>) {
          using T = std::decay_t<decltype(access.get())>;
          if (access.set) access.set(FromVec4<T>(value));
        }
      },
      slots_[index].access);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  // A nested walk would compact the play order while the outer walk is still indexing it.
  if (updating_) {
    spdlog::error("tween: Update called from inside a tween callback; ignored");
    return;
  }
  updating_ = true;
  // Time never runs backwards, and a broken clock holds the tweens rather than ending them.
  for (float* delta : {&scaledDelta, &unscaledDelta}) {
    if (!std::isfinite(*delta))
      spdlog::warn("tween: frame delta {} is not finite; tweens hold this frame", *delta);
    *delta = std::isfinite(*delta) ? std::max(0.0f, *delta) : 0.0f;
  }
  ++updates_;
  // While this is above zero, freed slots stay untouched: a setter or callback that kills its own
  // tween neither destroys the function being run nor has its slot reused under it.
  ++busy_;
  // In order of creation; dead and adopted tweens drop out as the walk passes them.
  const size_t count = playOrder_.size();
  // The list is compacted in place while walking, and callbacks may append beyond `count`. With 5
  // handles of which 2 are dead and 1 added meanwhile, positions 3 and 4 are erased and 4 handles
  // remain.
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    const Handle h = playOrder_[i];
    // A tween taken into a sequence leaves the play order for good, since its sequence drives it.
    // Paused tweens are kept.
    if (!Alive(h.index, h.generation) || slots_[h.index].parent != kNone) continue;
    playOrder_[kept++] = h;
    const Slot& s = slots_[h.index];
    // Made during this Update (by a callback): it starts in the next one.
    if (!s.playing || s.born == updates_) continue;
    float delta = (s.unscaled ? unscaledDelta : scaledDelta) * s.timeScale;
    // The product of two finite numbers can still overflow; the tween then holds for this frame.
    if (!std::isfinite(delta)) delta = 0;
    // A tween that has not begun is let through even with no time passing, so it captures its
    // start, and a zero-length callback fires while the game's time scale is 0. Once running, it
    // has nothing to do.
    if (delta == 0 && s.running) continue;
    if (Advance(h.index, delta) && Alive(h.index, h.generation)) Complete(h.index);
  }
  playOrder_.erase(playOrder_.begin() + static_cast<std::ptrdiff_t>(kept),
                   playOrder_.begin() + static_cast<std::ptrdiff_t>(count));
  // The counter must drop before Recycle, which returns at once while it is above zero.
  --busy_;
  updating_ = false;
  Recycle();
}

// ---- ending ----

void TweenManager::Complete(std::uint32_t index) {
  // The callback is moved out and the slot freed before the call. Inside it the handle is already
  // dead, so killing the same tween or its target there cannot complete it a second time.
  std::function<void()> onComplete = std::move(slots_[index].onComplete);
  Free(index);
  if (onComplete) onComplete();
}

void TweenManager::Kill(std::uint32_t index, bool complete) {
  if (!slots_[index].alive) return;
  if (!complete) {
    Free(index);
    Recycle();
    return;
  }
  const std::uint32_t generation = slots_[index].generation;
  // Caps an endless tween at the loop it is in, so that Advance can finish: with loopIndex 4 the
  // count becomes 5.
  if (slots_[index].loops < 0) slots_[index].loops = slots_[index].loopIndex + 1;
  // Completing runs user code outside Update as well, so the slot needs the same protection from
  // recycling. If this kill came from the tween's own callback, the outer Advance finds the
  // generation changed and stops.
  ++busy_;
  if (Advance(index, kToEnd) && Alive(index, generation)) Complete(index);
  --busy_;
  Recycle();
}

void TweenManager::Free(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.alive) return;
  s.alive = false;
  // Invalidates every handle at once, although the slot's contents stay in place until Recycle.
  s.generation += 1;
  retired_.push_back(index);
  // A sequence owns its entries, so they die with it, nested sequences included, without running
  // any completion.
  for (size_t i = 0; i < slots_[index].entries.size(); ++i) {
    const Entry e = slots_[index].entries[i];
    if (Alive(e.index, e.generation)) Free(e.index);
  }
}

void TweenManager::Recycle() {
  // Still inside an Update or a completing kill; the outermost one recycles when it is done.
  if (busy_ > 0) return;
  for (const std::uint32_t index : retired_) {
    ResetKeepingBuffers(slots_[index]);
    freeSlots_.push_back(index);
  }
  retired_.clear();
}

int TweenManager::KillTarget(const void* target, bool complete) {
  // Null kills nothing, instead of matching tweens whose target is null.
  if (!target) return 0;
  int killed = 0;
  // The size is read on each pass because completing runs callbacks that may add slots. A tween
  // they create for the same target can be killed by this walk too.
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].alive && slots_[i].target == target) {
      Kill(i, complete);
      ++killed;
    }
  return killed;
}

// Ids need not be unique: every match is killed, entries inside sequences included. The view must
// stay readable for the whole walk, so it should not come from Id() of a tween killed here.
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
  // Freeing the tweens outside sequences is enough, since Free descends into entries. No
  // completion runs.
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].alive && slots_[i].parent == kNone) Free(i);
  Recycle();
}

// A sequence counts as one, however many entries it holds.
int TweenManager::ActiveCount() const {
  int n = 0;
  for (const Slot& s : slots_)
    if (s.alive && s.parent == kNone) ++n;
  return n;
}

void TweenManager::Attach(Scene& scene) {
  // One shared cell serves all attached scenes. Their callbacks hold the cell rather than the
  // manager, so after the destructor clears it they find null and return.
  if (!attached_) attached_ = std::make_shared<TweenManager*>(this);
  scene.onObjectFreed.push_back([manager = attached_](GameObject& object) {
    if (!*manager) return;
    (*manager)->KillTarget(&object);
    // Tweens may name a component as their target instead of its object, so both are looked up. A
    // tween with no target set is not found this way and plays on.
    for (const auto& component : object.components()) (*manager)->KillTarget(component.get());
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

template <class Change>
Tween& Tween::Edit(Change&& change) {
  if (auto* s = manager_ ? manager_->Find(*this) : nullptr) change(*s);
  return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  Edit([&](auto& s) {
    s.ease = ease;
    s.amplitude = amplitude;
    s.period = period;
  });
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  Edit([&](auto& s) {
    // Any negative count is stored as -1 and zero as 1.
    s.loops = count < 0 ? -1 : std::max(1, count);
    s.loopType = type;
  });
  // An entry's loops change how long it lasts, so the sequence holding it has to be laid out
  // again.
  if (manager_ && manager_->Find(*this)) {
    const std::uint32_t parent = manager_->slots_[index_].parent;
    if (parent != TweenManager::kNone) manager_->Relayout(parent);
  }
  return *this;
}
Tween& Tween::SetId(std::string_view id) {
  Edit([&](auto& s) { s.id.assign(id); });
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  Edit([&](auto& s) { s.target = target; });
  return *this;
}
Tween& Tween::SetUpdateUnscaled(bool unscaled) {
  Edit([&](auto& s) { s.unscaled = unscaled; });
  return *this;
}
Tween& Tween::SetTimeScale(float scale) {
  Edit([&](auto& s) {
    if (!std::isfinite(scale)) spdlog::warn("tween: time scale {} is not finite; using 1", scale);
    // Zero is allowed and holds a running tween in place without pausing it.
    s.timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
  });
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  // Read only when the start value is captured, so a change after the tween has started has no
  // effect.
  Edit([&](auto& s) { s.relative = relative; });
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  // There is one completion callback; a second call replaces the first.
  Edit([&](auto& s) { s.onComplete = std::move(callback); });
  return *this;
}

// On any other kind nothing is adopted, and the tween passed in goes on playing alone. The same
// holds for Join and Insert.
Tween& Tween::Append(Tween tween) {
  Edit([&](auto& s) {
    if (s.kind == TweenManager::Kind::SEQUENCE)
      manager_->AddEntry(index_, TweenManager::Placement::APPEND, 0, tween);
  });
  return *this;
}
Tween& Tween::Join(Tween tween) {
  Edit([&](auto& s) {
    if (s.kind == TweenManager::Kind::SEQUENCE)
      manager_->AddEntry(index_, TweenManager::Placement::JOIN, 0, tween);
  });
  return *this;
}
Tween& Tween::Insert(float atSeconds, Tween tween) {
  Edit([&](auto& s) {
    if (s.kind == TweenManager::Kind::SEQUENCE)
      manager_->AddEntry(index_, TweenManager::Placement::INSERT, atSeconds, tween);
  });
  return *this;
}
// The helpers below make their entry only for a live sequence, so a dead handle leaks nothing.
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

void Tween::Pause() {
  // Only Update looks at this flag, so a paused tween keeps its elapsed time, and Kill with
  // completion still runs it to its end.
  Edit([](auto& s) { s.playing = false; });
}
void Tween::Play() {
  Edit([](auto& s) { s.playing = true; });
}
void Tween::Kill(bool complete) {
  if (manager_ && manager_->Find(*this)) manager_->Kill(index_, complete);
}

// The view points into the slot's own text: it is good until the id is set again or the slot is
// recycled, so copy it to keep it.
std::string_view Tween::Id() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  return s ? std::string_view(s->id) : std::string_view();
}
const void* Tween::Target() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  return s ? s->target : nullptr;
}
// For an interval with a range this is the length drawn last, which may differ from loop to loop.
float Tween::Duration() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  return s ? s->duration : 0.0f;
}
float Tween::Elapsed() const {
  const auto* s = manager_ ? manager_->Find(*this) : nullptr;
  return s ? s->elapsed : 0.0f;
}

}  // namespace engine
