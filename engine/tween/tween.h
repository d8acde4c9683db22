// Tween: a copyable handle to one tween, interval, callback or sequence owned by a TweenManager.
// The handle carries a generation number, so every call on a tween that has ended or was killed
// (or whose slot now holds another tween) safely does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/ease.h"

namespace engine {

class TweenManager;

enum class LoopType { RESTART = 0, YOYO = 1, INCREMENTAL = 2 };

class Tween {
 public:
  Tween() = default;

  [[nodiscard]] bool IsValid() const;  // alive: not ended, not killed
  [[nodiscard]] bool IsActive() const { return IsValid(); }
  explicit operator bool() const { return IsValid(); }
  [[nodiscard]] bool IsPlaying() const;  // alive and not paused
  bool operator==(const Tween& other) const = default;

  // Fluent settings; each returns this handle.
  Tween& SetEase(Ease ease, float amplitude = 0, float period = 0);
  // count -1 repeats for ever. YOYO on a sequence plays it forward again (sequences only restart).
  Tween& SetLoops(int count, LoopType type = LoopType::RESTART);
  Tween& SetId(std::string id);
  Tween& SetTarget(const void* target);
  Tween& SetUpdateUnscaled(bool unscaled = true);
  Tween& SetTimeScale(float scale);
  // The end value is taken as an offset from the start value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  // Runs once when the tween (all its loops) completes; never after a kill without completing.
  Tween& OnComplete(std::function<void()> callback);

  // Sequences: entries play one after another; Join plays with the last appended entry; Insert
  // at a time from the start. An appended tween belongs to the sequence and no longer plays alone.
  Tween& Append(Tween tween);
  Tween& AppendInterval(float seconds);
  Tween& AppendInterval(float minSeconds, float maxSeconds);  // drawn each time it starts
  Tween& AppendCallback(std::function<void()> callback);
  Tween& Join(Tween tween);
  Tween& Insert(float atSeconds, Tween tween);

  void Pause();
  void Play();
  // complete=false: stops where it is, no further callbacks. complete=true: jumps to the end,
  // running the callbacks still ahead and the completion.
  void Kill(bool complete = false);

  [[nodiscard]] std::string_view Id() const;
  [[nodiscard]] const void* Target() const;
  [[nodiscard]] float Duration() const;  // of one loop
  [[nodiscard]] float Elapsed() const;   // of the current loop

 private:
  friend class TweenManager;
  Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
