// TweenManager: owns and plays every tween of the game. Tweens live in reused slots and are
// reached through Tween handles; the main loop calls Update once per frame, after the per-frame
// hooks. Callbacks run inside Update, in order, on the frame the tween reaches them, even when
// one large frame passes several of them. Once warm, an Update allocates nothing. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>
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

  // Value tweens from the value `get` returns when the tween starts playing (inside a sequence:
  // when the sequence reaches it) to `end` over `duration` seconds. The default ease is OUT_QUAD.
  // Every tween created before an Update starts in it; one created during an Update (in a
  // callback) starts in the next.
  Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  Tween To(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end, float duration);
  Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  // Rotations take the shorter way round (spherical interpolation).
  Tween To(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration);
  // Shakes a position around the value read at start and ends exactly on it. `vibrato` is the
  // number of direction changes per second, `randomness` 0..180 degrees of spread from the
  // opposite of the last direction; with `fadeOut` the strength falls to 0 at the end.
  Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, float strength,
              int vibrato = 10, float randomness = 90, bool fadeOut = true);
  Tween Interval(float seconds);
  // Its length is drawn from the random source each time it starts.
  Tween Interval(float minSeconds, float maxSeconds);
  Tween Callback(std::function<void()> callback);
  Tween Sequence();

  // Advances every playing tween by the scaled delta, or the unscaled one for tweens set so, times
  // its own time scale. Zero-length tweens and sequences complete in the first Update they take
  // part in, whatever the delta.
  void Update(float scaledDelta, float unscaledDelta);

  // Kill every live tween with this target or id (inside sequences too; their sequence plays on
  // without them). Return how many were killed. Safe from inside callbacks.
  int KillTarget(const void* target, bool complete = false);
  int KillId(std::string_view id, bool complete = false);
  void KillAll();                         // never completes
  [[nodiscard]] int ActiveCount() const;  // tweens playing on their own (not inside a sequence)

  // Draws for random intervals and shakes: must return a value in [min, max] (one outside is
  // clamped). Defaults to a fixed-seed std::mt19937.
  void SetRandom(std::function<float(float, float)> random) { random_ = std::move(random); }
  // Kills the tweens whose target is an object the scene frees, or one of its components. Safe
  // whichever of the scene and the manager goes first.
  void Attach(Scene& scene);

 private:
  friend class Tween;
  enum class Kind : std::uint8_t { VALUE, SHAKE, INTERVAL, CALLBACK, SEQUENCE };
  enum class Placement : std::uint8_t { APPEND, JOIN, INSERT };
  static constexpr std::uint32_t kNone = UINT32_MAX;

  template <class T>
  struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
  };
  using Accessor = std::variant<std::monostate, Access<float>, Access<Vec2>, Access<Vec3>, Access<Vec4>,
                                Access<Color>, Access<Quat>>;

  struct Entry {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // a killed entry is skipped even when its slot is reused
    Placement placement = Placement::APPEND;
    float insertAt = 0;  // INSERT only
    float at = 0;        // start within the sequence, set by Layout
  };

  // Settings first, then the state of the current play. Invariant: a slot with `parent` set is
  // advanced only by that sequence.
  struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    Kind kind = Kind::INTERVAL;
    std::uint32_t parent = kNone;
    std::uint64_t born = 0;  // Update count at creation

    bool playing = true;
    bool relative = false;
    bool unscaled = false;
    bool quaternion = false;
    int loops = 1;  // < 0: for ever
    LoopType loopType = LoopType::RESTART;
    float timeScale = 1;
    Ease ease = Ease::OUT_QUAD;
    float amplitude = 0, period = 0;
    std::string id;
    const void* target = nullptr;
    std::function<void()> onComplete;

    bool started = false;  // start values captured
    bool running = false;  // inside a play; a sequence clears it on each of its own loops
    bool done = false;     // finished within its sequence's current loop
    bool fired = false;    // the callback of the current loop ran
    bool forward = true;   // yoyo direction of the current loop
    float duration = 0;
    float elapsed = 0;  // into the current loop
    float played = 0;   // since the play began, across loops
    int loopIndex = 0;

    float minDuration = 0, maxDuration = 0;  // random intervals
    std::function<void()> callback;

    // Values travel as Vec4 whatever their type; quaternions as (x, y, z, w).
    Accessor access;
    Vec4 endValue{0};             // as given: absolute, or the offset when relative
    Vec4 playFrom{0}, playTo{0};  // of the first loop of a play
    Vec4 from{0}, to{0};          // of the current loop
    Vec4 last{0};                 // the value set last

    float strength = 0, randomness = 0;
    int vibrato = 0;
    bool fadeOut = true;
    int shakeStep = -1;
    float shakeAngle = 0;
    Vec3 shakeFrom{0}, shakeTo{0};

    std::vector<Entry> entries;        // in the order they were added
    std::vector<std::uint32_t> order;  // entries by start time, ties in order added
  };

  Tween Make(Kind kind, float duration);
  template <class T>
  Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration);
  [[nodiscard]] Slot* Find(const Tween& t);
  [[nodiscard]] const Slot* Find(const Tween& t) const;
  [[nodiscard]] bool Alive(std::uint32_t index, std::uint32_t generation) const;
  [[nodiscard]] static int EffectiveLoops(const Slot& s);
  [[nodiscard]] static float TotalDuration(const Slot& s);
  void AddEntry(std::uint32_t sequence, Placement placement, float at, Tween tween);
  void Layout(std::uint32_t sequence);
  void Relayout(std::uint32_t sequence);  // and every sequence holding it

  // Advances a tween by `delta` seconds of its own time (infinity: to its end); true when its
  // last loop completed. Runs user code: the slot may be dead afterwards.
  bool Advance(std::uint32_t index, float delta);
  void Begin(std::uint32_t index);
  void Apply(std::uint32_t index);
  void ApplyValue(std::uint32_t index);
  void ApplyShake(std::uint32_t index);
  void ApplySequence(std::uint32_t index);
  void RunKept(std::uint32_t index, std::function<void()> Slot::*member);
  void NextLoop(std::uint32_t index);
  void Replay(std::uint32_t index, bool incremental);
  void Rewind(std::uint32_t sequence);
  void Seek(std::uint32_t sequence, float position);
  void Place(std::uint32_t index, float position);
  [[nodiscard]] static Vec4 ValueAt(const Slot& s, const Vec4& from, const Vec4& to, float progress);
  [[nodiscard]] Vec4 Read(const Slot& s) const;
  void Write(std::uint32_t index, const Vec4& value);

  void Complete(std::uint32_t index);
  void Kill(std::uint32_t index, bool complete);
  void Free(std::uint32_t index);
  void Recycle();
  [[nodiscard]] float Draw(float min, float max);

  struct Handle {
    std::uint32_t index, generation;
  };
  std::deque<Slot> slots_;  // a deque: creating tweens in callbacks never moves a slot
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Handle> playOrder_;  // tweens made, oldest first, until they die or join a sequence
  // Slots freed while user code runs keep their functions until it returns, so a callback that
  // kills its own tween is never destroyed mid-call.
  std::vector<std::uint32_t> retired_;
  int busy_ = 0;
  bool updating_ = false;
  std::shared_ptr<TweenManager*> attached_;  // shared with the scenes' hooks; null once we are gone
  std::uint64_t updates_ = 0;
  std::function<float(float, float)> random_;
  std::mt19937 generator_{0x51f1e};
};

}  // namespace engine
