// Tweener: a node's sequences and the builders that append value tweens to the open one. Every
// tween a node makes targets the node, so the scene kills them when the object is freed.
#include "core/tweener.h"

#include <algorithm>

#include "core/node.h"
#include "core/node_accessors.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/tween/tween_manager.h"

namespace vok {

namespace {

constexpr std::string_view kButtonAnimation = "button.animation";

}  // namespace

// The manager is reached through the object's scene with no null checks, so builders may run only
// while the object belongs to a scene.
engine::TweenManager& Tweener::Tweens() const {
  return *gameObject().scene()->context().tweens;
}

const void* Tweener::TargetKey() const {
  // The same address the scene reports for the component when it frees the object.
  return static_cast<const engine::Component*>(this);
}

Node& Tweener::Self() {
  // An unchecked downcast: it holds only while the object really is a Node, so no other class may
  // derive from Tweener directly and use the builders.
  return static_cast<Node&>(*this);
}

// Keeps a handle apart from `sequences`: stopping or destroying sequences does not clear it, so
// the GetTween() without a name can return a tween that has already ended.
Tweener::Tween Tweener::SetTween(Tween tween) {
  tween_ = tween;
  return tween;
}

Tweener::Tween Tweener::CreateSequence() {
  // Ended sequences do nothing any more; dropping them keeps a node that animates every beat
  // from growing its list for the whole session.
  std::erase_if(sequences, [](const Tween& t) { return !t.IsValid(); });
  Tween sequence = Tweens().Sequence();
  // Both the sequence and the tweens put in it by Append() carry this key, which is what
  // KillTarget() in StopTweens(true) looks for.
  sequence.SetTarget(TargetKey());
  sequences.push_back(sequence);
  // The new sequence is listed but not made the open one; only GetSequence() does that, so
  // builders do not append to a sequence obtained by calling this directly.
  return sequence;
}

void Tweener::Forget(const Tween& sequence) {
  std::erase(sequences, sequence);
  // Without this the open handle would still name the destroyed sequence. Emptying it makes the
  // next builder start a new one.
  if (sequence_ == sequence) sequence_ = {};
}

// The handle is taken by value because Forget() erases from `sequences`; a reference to an element
// of that list would go stale during the erase.
void Tweener::DestroySequence(Tween sequence) {
  sequence.Kill(false);
  Forget(sequence);
}

void Tweener::PauseSequence(Tween sequence) {
  sequence.Pause();
}

void Tweener::ResumeSequence(Tween sequence) {
  sequence.Play();
}

void Tweener::Sequence(std::initializer_list<Tween> tweens) {
  // The arguments were evaluated before this body runs, so in Sequence({Delay(1), Move(1, 0, 5,
  // 0)}) both tweens are already appended. Only the handle is dropped; the sequence stays in
  // `sequences` and the next builder opens another.
  sequence_ = {};
}

Tweener::Tween Tweener::GetSequence() {
  // Testing validity also replaces an open sequence that has ended or been killed since the last
  // builder call.
  if (!sequence_.IsValid()) sequence_ = CreateSequence();
  return sequence_;
}

void Tweener::StopTweens(bool reset) {
  // With `reset` false and the list holding A, "button.animation", B, the walk destroys B, then A,
  // and leaves the middle one. With `reset` true nothing survives.
  const auto survives = [reset](const Tween& t) {
    return !reset && t.IsValid() && t.Id() == kButtonAnimation;
  };
  // Destroying edits the list, so the walk runs over the list taken out of `sequences`; its
  // storage goes back afterwards, so stopping every beat allocates nothing.
  std::vector<Tween> all;
  all.swap(sequences);
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (!survives(*it)) DestroySequence(*it);
  std::erase_if(all, [&](const Tween& t) { return !survives(t); });
  // `sequences` was empty during the walk, so whatever it holds now was added meanwhile, for
  // instance by an override of DestroySequence(). It goes after the survivors, which keeps the
  // list oldest first, as GetTween() by name expects.
  all.insert(all.end(), sequences.begin(), sequences.end());
  sequences.swap(all);
  // Reaches tweens that carry this node's key but are not in `sequences`.
  if (reset) Tweens().KillTarget(TargetKey());
}

void Tweener::PauseTweens() {
  for (Tween& t : sequences) t.Pause();
}

void Tweener::ResumeTweens() {
  for (Tween& t : sequences) t.Play();
}

void Tweener::StopTween(std::string_view name) {
  // DestroySequence() erases from `sequences`, which would invalidate the iterators of a loop over
  // the list itself, so the loop runs over a copy. Paused sequences are stopped too, unlike in
  // GetTween(), which finds only playing ones.
  const std::vector<Tween> all = sequences;
  for (const Tween& t : all)
    if (t.IsValid() && t.Id() == name) DestroySequence(t);
}

Tweener::Tween Tweener::GetTween(std::string_view name) const {
  // Walking backwards gives the newest match when several sequences share a name. A paused one is
  // passed over.
  for (auto it = sequences.rbegin(); it != sequences.rend(); ++it)
    if (it->IsPlaying() && it->Id() == name) return *it;
  return {};
}

Tweener::Tween Tweener::Append(Tween tween) {
  tween.SetTarget(TargetKey());
  GetSequence().Append(tween);
  // Returns the appended tween, not the sequence, so an ease or SetRelative() chained by the
  // caller affects this step alone.
  return tween;
}

// ---- builders ----

Tweener::Tween Tweener::Delay(float time) {
  return Append(Tweens().Interval(time));
}

Tweener::Tween Tweener::Delay(float min, float max) {
  return Append(Tweens().Interval(min, max));
}

// The callback is a step at its place in the sequence, so builders called later play after it.
// Complete() instead hooks the end of the whole sequence, wherever it is written.
Tweener::Tween Tweener::Finish(std::function<void()> callback) {
  return Append(Tweens().Callback(std::move(callback)));
}

Tweener::Tween Tweener::Complete(std::function<void()> callback) {
  return GetSequence().OnComplete(std::move(callback));
}

// Names the sequence rather than its last step, since GetTween() and StopTween() compare the ids
// of entries in `sequences`. Call it before Sequence() closes the group; afterwards it would open
// and name a new, empty sequence.
Tweener::Tween Tweener::Name(std::string name) {
  return GetSequence().SetId(std::move(name));
}

Tweener::Tween Tweener::Loops() {
  // Like Name() and Complete(), this returns the sequence, so a setter chained here applies to the
  // whole of it.
  return GetSequence().SetLoops(-1, engine::LoopType::RESTART);
}

Tweener::Tween Tweener::Loops(int count, engine::LoopType type) {
  return GetSequence().SetLoops(count, type);
}

Tweener::Tween Tweener::Move(float time, float x, float y, float z) {
  Node& node = Self();
  // The accessors hold the node by reference, so the tween must not outlive it. The target key set
  // in Append() lets the scene kill the tween when the object is freed; the other builders rely on
  // the same tie.
  return Append(Tweens().To([&node] { return Node_Position::Get(node); },
                            [&node](engine::Vec3 p) { Node_Position::Set(node, p); }, engine::Vec3{x, y, z},
                            time));
}

Tweener::Tween Tweener::MoveBy(float time, float dx, float dy, float dz) {
  // The offsets travel as Move()'s target until SetRelative() turns them into distances from the
  // start: from x = 2, MoveBy with dx 3 ends at 5, where Move to 3 ends at 3.
  return Move(time, dx, dy, dz).SetRelative();
}

Tweener::Tween Tweener::Scale(float time, float s) {
  return Scale(time, s, s, s);
}

Tweener::Tween Tweener::Scale(float time, float x, float y, float z) {
  Node& node = Self();
  return Append(Tweens().To([&node] { return Node_Scale::Get(node); },
                            [&node](engine::Vec3 s) { Node_Scale::Set(node, s); }, engine::Vec3{x, y, z},
                            time));
}

Tweener::Tween Tweener::ScaleBy(float time, float ds) {
  return Scale(time, ds).SetRelative();
}

Tweener::Tween Tweener::Rotate(float time, float x, float y, float z) {
  Node& node = Self();
  // Writes the three axes together, so a z-only Rotate() playing in another sequence would be
  // overwritten on z.
  return Append(Tweens().To([&node] { return Node_Rotation::Get(node); },
                            [&node](engine::Vec3 r) { Node_Rotation::Set(node, r); }, engine::Vec3{x, y, z},
                            time));
}

Tweener::Tween Tweener::Rotate(float time, float z) {
  // Only z moves, so the other axes keep whatever they hold while this plays.
  Node& node = Self();
  return Append(Tweens().To([&node] { return Node_Rotation::Get(node).z; },
                            [&node](float value) {
                              // Read afresh on each step: a rotation saved when the tween was
                              // built would put back old x and y values over what another
                              // animation has set since.
                              engine::Vec3 r = Node_Rotation::Get(node);
                              r.z = value;
                              Node_Rotation::Set(node, r);
                            },
                            z, time));
}

Tweener::Tween Tweener::RotateBy(float time, float dx, float dy, float dz) {
  return Rotate(time, dx, dy, dz).SetRelative();
}

Tweener::Tween Tweener::RotateBy(float time, float dz) {
  return Rotate(time, dz).SetRelative();
}

Tweener::Tween Tweener::Fade(float time, float alpha) {
  Node& node = Self();
  return Append(Tweens().To([&node] { return Node_Color::GetFade(node); },
                            [&node](float a) { Node_Color::SetFade(node, a); }, alpha, time));
}

Tweener::Tween Tweener::Color(float time, float r, float g, float b, float a) {
  Node& node = Self();
  // Alpha is part of the target, so a caller who wants only the tint to change must pass the
  // current alpha.
  return Append(Tweens().To([&node] { return Node_Color::GetColor(node); },
                            [&node](engine::Color c) { Node_Color::SetColor(node, c); },
                            engine::Color{r, g, b, a}, time));
}

Tweener::Tween Tweener::Size(float time, float width, float height) {
  Node& node = Self();
  return Append(Tweens().To([&node] { return Node_Size::Get(node); },
                            [&node](engine::Vec2 s) { Node_Size::Set(node, s.x, s.y); },
                            engine::Vec2{width, height}, time));
}

Tweener::Tween Tweener::Progress(float time, float fill) {
  Node& node = Self();
  return Append(Tweens().To([&node] { return Node_Progress::Get(node); },
                            [&node](float f) { Node_Progress::Set(node, f); }, fill, time));
}

Tweener::Tween Tweener::FieldOfView(float time, float degrees) {
  Node& node = Self();
  return Append(Tweens().To([&node] { return Node_Camera::GetFieldOfView(node); },
                            [&node](float f) { Node_Camera::SetFieldOfView(node, f); }, degrees, time));
}

Tweener::Tween Tweener::Shake(float time, float strength, int vibrato, float randomness, bool fadeOut) {
  Node& node = Self();
  // Drives the same position as Move(). Within one sequence the two take turns, but in separate
  // sequences playing together each overwrites what the other set.
  return Append(Tweens().Shake([&node] { return Node_Position::Get(node); },
                               [&node](engine::Vec3 p) { Node_Position::Set(node, p); }, time, strength,
                               vibrato, randomness, fadeOut));
}

}  // namespace vok
