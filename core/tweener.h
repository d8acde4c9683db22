// Tweener: the tween sequences a node owns. Builders append to one open sequence, Sequence()
// closes it, and every sequence the node made stays listed until it is destroyed, so a node can
// stop, pause or find its animations by name.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/base.h"
#include "engine/tween/tween.h"

namespace engine {
class TweenManager;
}

namespace vok {

class Node;

class Tweener : public Base {
 public:
  using Tween = engine::Tween;

  // Remembers one tween for GetTween().
  virtual Tween SetTween(Tween tween);
  [[nodiscard]] virtual Tween GetTween() const { return tween_; }
  // A new empty sequence on this node, added to `sequences`.
  virtual Tween CreateSequence();
  // Kills without completing and forgets it.
  virtual void DestroySequence(Tween sequence);
  virtual void PauseSequence(Tween sequence);
  virtual void ResumeSequence(Tween sequence);
  // Does nothing (parallel groups are separate sequences).
  virtual void Spawn(std::initializer_list<Tween> tweens) {}
  // Closes the open sequence; the builders written as its elements were already appended, in
  // order, so they play one after another.
  virtual void Sequence(std::initializer_list<Tween> tweens);
  // The open sequence, created when none is open.
  virtual Tween GetSequence();
  // Destroys every sequence, newest first; with `reset` false "button.animation" survives, with
  // `reset` true every tween targeting this node is killed as well.
  virtual void StopTweens(bool reset);
  virtual void PauseTweens();
  virtual void ResumeTweens();
  // Destroys every sequence named `name`.
  virtual void StopTween(std::string_view name);
  [[nodiscard]] virtual const std::vector<Tween>& GetTweens() const { return sequences; }
  // The last sequence named `name` that is still playing, else an empty handle.
  [[nodiscard]] virtual Tween GetTween(std::string_view name) const;

  // ---- builders: each appends to GetSequence() and returns the tween (to set its ease) ----
  Tween Delay(float time);
  Tween Delay(float min, float max);
  Tween Finish(std::function<void()> callback);
  Tween Complete(std::function<void()> callback);
  Tween Name(std::string name);
  // Makes the open sequence repeat forever (or `count` times), restarting from its start.
  Tween Loops();
  Tween Loops(int count, engine::LoopType type);
  Tween Move(float time, float x, float y, float z);
  Tween MoveBy(float time, float dx, float dy, float dz = 0);
  Tween Scale(float time, float s);
  Tween Scale(float time, float x, float y, float z);
  Tween ScaleBy(float time, float ds);
  Tween Rotate(float time, float x, float y, float z);
  Tween Rotate(float time, float z);
  Tween RotateBy(float time, float dx, float dy, float dz);
  Tween RotateBy(float time, float dz);
  // Alpha of the first of canvas group, image, text, mesh renderer.
  Tween Fade(float time, float alpha);
  Tween Color(float time, float r, float g, float b, float a);
  Tween Size(float time, float width, float height);
  Tween Progress(float time, float fill);
  Tween FieldOfView(float time, float degrees);
  Tween Shake(float time, float strength, int vibrato, float randomness, bool fadeOut);

  std::vector<Tween> sequences;

 protected:
  [[nodiscard]] engine::TweenManager& Tweens() const;
  // Appends to the open sequence and returns the tween.
  Tween Append(Tween tween);

 private:
  // The builders act on the node this tweener is the base of.
  [[nodiscard]] Node& Self();
  [[nodiscard]] const void* TargetKey() const;
  void Forget(const Tween& sequence);
  Tween tween_;
  Tween sequence_;
};

}  // namespace vok
