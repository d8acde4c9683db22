// Tween: a copyable handle to one tween, interval, callback or sequence owned by a TweenManager.
// The handle carries a generation number, so every call on a tween that has ended or was killed
// (or whose slot now holds another tween) safely does nothing. Handles must not outlive their manager.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/tween/ease.h"

namespace engine {

class TweenManager;

// RESTART replays from the values captured at the first start; YOYO plays every other loop
// backwards; INCREMENTAL starts each loop where the last one ended, moved on by the same change.
enum class LoopType { RESTART = 0, YOYO = 1, INCREMENTAL = 2 };

class Tween {
 public:
  Tween() = default;

  [[nodiscard]] bool IsValid() const;  // alive: not completed, not killed
  [[nodiscard]] bool IsActive() const { return IsValid(); }
  explicit operator bool() const { return IsValid(); }
  [[nodiscard]] bool IsPlaying() const;  // alive and not paused
  bool operator==(const Tween& other) const = default;

  // ---- fluent settings; each returns this handle and does nothing on a dead tween ----
  // Amplitude and period shape back and elastic curves (see EvaluateEase); value tweens only.
  Tween& SetEase(Ease ease, float amplitude = 0, float period = 0);
  // `count` < 0 repeats for ever, 0 is taken as 1. Inside a sequence an endless tween plays once.
  // A YOYO sequence plays its values back on every other loop; its callbacks (and the completions
  // of its entries) run on the forward loops only.
  Tween& SetLoops(int count, LoopType type = LoopType::RESTART);
  Tween& SetId(std::string_view id);
  // Any address the tween animates; TweenManager::KillTarget finds it by it. Never dereferenced.
  Tween& SetTarget(const void* target);
  // Plays in unscaled time: keeps running while the game's time scale is 0 (an ad is open).
  Tween& SetUpdateUnscaled(bool unscaled = true);
  // Speeds up (> 1) or slows down this tween; negative is taken as 0. Sequences pass it on to
  // what they hold; the scale of a tween inside a sequence is ignored.
  Tween& SetTimeScale(float scale);
  // The end value becomes an offset from the start value read when the tween starts (a rotation
  // is applied after the start rotation). Value tweens only.
  Tween& SetRelative(bool relative = true);
  // Runs once when the tween (all its loops) completes, and for a tween inside a sequence each
  // time the sequence plays it to its end; never after a kill without completing.
  Tween& OnComplete(std::function<void()> callback);

  // ---- sequences (no effect on other kinds) ----
  // Append plays an entry after everything appended before; Join plays it together with the last
  // appended entry; Insert at a fixed time from the sequence's start. The tween must be new (not
  // yet playing, not in another sequence): the sequence owns it from now on and it no longer plays
  // alone. Entries that start at the same time play in the order they were added.
  Tween& Append(Tween tween);
  Tween& AppendInterval(float seconds);
  Tween& AppendInterval(float minSeconds, float maxSeconds);  // drawn anew each time it starts
  Tween& AppendCallback(std::function<void()> callback);
  Tween& Join(Tween tween);
  Tween& Insert(float atSeconds, Tween tween);

  // A paused tween holds its place; a tween inside a sequence follows its sequence instead.
  void Pause();
  void Play();
  // complete=false: stops where it is; no further callback or completion runs. complete=true:
  // jumps to the end of the current loop of an endless tween, else of the last loop, running the
  // callbacks still ahead in order, then the completion. Safe from inside any callback.
  void Kill(bool complete = false);

  [[nodiscard]] std::string_view Id() const;
  [[nodiscard]] const void* Target() const;
  [[nodiscard]] float Duration() const;  // of one loop (a sequence: of its entries' span)
  [[nodiscard]] float Elapsed() const;   // into the current loop

 private:
  friend class TweenManager;
  // Applies `change` to this tween's slot when it is alive; a dead handle ignores every setting.
  template <class Change>
  Tween& Edit(Change&& change);
  Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
