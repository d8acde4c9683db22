// TweenManager: owns and plays every tween of the game. Tweens live in reused slots and are
// reached through Tween handles; the main loop calls Update once per frame, after the per-frame
// hooks. Callbacks run inside Update, in order, on the frame the tween reaches them, even when
// one large frame passes several of them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Scene;

class TweenManager {
 public:
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // Value tweens from the value read at start to `end` over `duration` seconds.
  Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  Tween To(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end, float duration);
  Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  // Spherical interpolation of rotations.
  Tween To(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration);
  // Shakes a position around the value read at start and ends exactly on it. `vibrato` is the
  // number of direction changes per second, `randomness` 0..180 degrees of spread.
  Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, float strength,
              int vibrato = 10, float randomness = 90, bool fadeOut = true);
  Tween Interval(float seconds);
  Tween Interval(float minSeconds, float maxSeconds);
  Tween Callback(std::function<void()> callback);
  Tween Sequence();

  void Update(float scaledDelta, float unscaledDelta);

  int KillTarget(const void* target, bool complete = false);
  int KillId(std::string_view id, bool complete = false);
  void KillAll();
  [[nodiscard]] int ActiveCount() const;

  // Draws for random intervals and shakes: uniform in [min, max].
  void SetRandom(std::function<float(float, float)> random) { random_ = std::move(random); }
  // Kills the tweens whose target is an object the scene frees.
  void Attach(Scene& scene);

 private:
  friend class Tween;
  enum class Kind : std::uint8_t { VALUE, SHAKE, INTERVAL, CALLBACK, SEQUENCE };
  static constexpr std::uint32_t kNone = UINT32_MAX;

  enum class Placement : std::uint8_t { APPEND, JOIN, INSERT };
  struct Entry {
    float at = 0;
    std::uint32_t index = 0;
    Placement placement = Placement::APPEND;
    float insertAt = 0;
  };
  struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    bool playing = true;
    bool started = false;
    bool fired = false;  // callbacks
    bool relative = false;
    bool unscaled = false;
    bool quaternion = false;
    bool forward = true;  // yoyo direction of the current loop
    Kind kind = Kind::INTERVAL;
    std::uint32_t parent = kNone;
    std::uint64_t born = 0;
    float duration = 0;
    float minDuration = 0, maxDuration = 0;  // random intervals
    float time = -1;                         // total local time played; -1 before any
    int loops = 1;
    int loopIndex = 0;
    float loopStart = 0;  // own time at which the current loop began
    LoopType loopType = LoopType::RESTART;
    float timeScale = 1;
    Ease ease = Ease::OUT_QUAD;
    float amplitude = 0, period = 0;
    std::string id;
    const void* target = nullptr;
    std::function<void()> onComplete;
    std::function<void()> callback;
    // Values travel as Vec4 whatever their type.
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
    Vec4 start{0}, end{0}, target4{0};
    // Shake
    float strength = 0, randomness = 0;
    int vibrato = 0;
    bool fadeOut = true;
    Vec3 shakeDirection{0};
    int shakeStep = -1;
    std::vector<Entry> entries;  // sequences, in the order they were added
  };

  Tween Make(Kind kind, float duration);
  Tween MakeValue(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end, float duration);
  [[nodiscard]] Slot* Find(const Tween& t);
  [[nodiscard]] const Slot* Find(const Tween& t) const;
  [[nodiscard]] bool Alive(std::uint32_t index, std::uint32_t generation) const;
  [[nodiscard]] float TotalDuration(const Slot& s) const;
  void AddEntry(std::uint32_t sequence, Placement placement, float at, Tween tween);
  // Recomputes entry start times and the length (random intervals redraw on replay).
  void Layout(std::uint32_t sequence);
  void Begin(std::uint32_t index);
  // Advances a tween to `total` seconds of its own time; true when it completed.
  bool AdvanceTo(std::uint32_t index, float total);
  void Apply(std::uint32_t index, float local);
  void PrepareLoop(std::uint32_t index);
  void PrepareLoopValues(std::uint32_t index);
  void ResetForReplay(std::uint32_t index);
  void Complete(std::uint32_t index);
  void Free(std::uint32_t index);
  void Kill(std::uint32_t index, bool complete);
  [[nodiscard]] float Draw(float min, float max);

  std::deque<Slot> slots_;  // a deque: creating tweens in callbacks never moves a slot
  std::vector<std::uint32_t> freeSlots_;
  std::uint64_t updates_ = 0;
  std::function<float(float, float)> random_;
  std::mt19937 generator_{0x51f1e};
};

}  // namespace engine
