// Static node accessors: one family per aspect, each acting on whichever component the node
// has (interface nodes use their rect, world nodes their transform or body).
#pragma once

#include <string_view>

#include "core/node.h"
#include "engine/math.h"

namespace vok {

// Positions are local to the parent, or anchored ones for nodes with a rect. The single-axis
// setters keep the other two values.
struct Node_Position {
  [[nodiscard]] static engine::Vec3 Get(const Node& node);
  static void Set(Node& node, const engine::Vec3& position);
  static void SetX(Node& node, float x);
  static void SetY(Node& node, float y);
  static void SetZ(Node& node, float z);
};

struct Node_Rotation {
  [[nodiscard]] static engine::Vec3 Get(const Node& node);  // Euler degrees
  static void Set(Node& node, const engine::Vec3& degrees);
};

// Local scale. The flips toggle the sign of one axis, so they depend on the current state and are
// not repeatable the way Set is.
struct Node_Scale {
  [[nodiscard]] static engine::Vec3 Get(const Node& node);
  static void Set(Node& node, float uniform);
  static void Set(Node& node, const engine::Vec3& scale);
  static void FlipX(Node& node);
  static void FlipY(Node& node);
};

// Only nodes with a rect have a size; for world nodes use Node_Scale.
struct Node_Size {
  [[nodiscard]] static engine::Vec2 Get(const Node& node);
  static void Set(Node& node, float width, float height);
};

struct Node_Color {
  // Canvas group alpha comes first for fades; the colour itself from image, text or material.
  [[nodiscard]] static engine::Color GetColor(const Node& node);
  // The colour's alpha is written too, so on a node without a canvas group this also replaces the
  // fade. With a group the two are independent.
  static void SetColor(Node& node, const engine::Color& color);
  // Text that is not a hexadecimal colour leaves the node unchanged and logs a warning.
  static void SetColor(Node& node, std::string_view hex);
  [[nodiscard]] static float GetFade(const Node& node);
  static void SetFade(Node& node, float alpha);
};

// Callers need not check for a rigid body: without one, reads give zero and the other calls have
// no effect.
struct Node_Physics {
  [[nodiscard]] static engine::Vec3 GetVelocity(const Node& node);
  // On a node paused by PauseNode, the value set here is replaced at ResumeNode by the velocity
  // saved when the pause began.
  static void SetVelocity(Node& node, const engine::Vec3& velocity);
  [[nodiscard]] static engine::Vec3 GetAngularVelocity(const Node& node);
  static void SetAngularVelocity(Node& node, const engine::Vec3& velocity);
  static void AddForce(Node& node, const engine::Vec3& force);
  static void AddExplosionForce(Node& node, float force, const engine::Vec3& position, float radius);
  static void AddTorque(Node& node, const engine::Vec3& torque);
  static void SetGravity(Node& node, bool on);
  static void SetKinematic(Node& node, bool kinematic);
  static void ResetVelocity(Node& node);
};

struct Node_Misc {
  static void SetParent(Node& node, Node* parent);
  static void SetLayer(Node& node, int layer);
  static void SetTexture(Node& node, std::string_view resourcePath);
};

// Without a trail renderer these calls do nothing. By default Enable keeps the points still drawn;
// pass `clear` when the node has jumped to a new place.
struct Node_Trail {
  static void Enable(Node& node, bool clear = false);
  static void Disable(Node& node);
  static void Clear(Node& node);
};

struct Node_Progress {
  [[nodiscard]] static float Get(const Node& node);
  static void Set(Node& node, float fill);
};

struct Node_Camera {
  [[nodiscard]] static float GetFieldOfView(const Node& node);
  static void SetFieldOfView(Node& node, float degrees);
};

// The slot number that Node::Destroy hands to the pool. Set changes the number alone and moves
// nothing in Pool::elements, so a number that differs from the real slot makes Destroy swap out
// another element. Pool::Swap updates both together.
struct Node_Pool {
  [[nodiscard]] static int Get(const Node& node) { return node.poolIndex; }
  static void Set(Node& node, int index) { node.poolIndex = index; }
};

// Forwards to the node's own pause, which ignores a repeated Pause or Resume.
struct Node_Pause {
  static void Pause(Node& node) { node.PauseNode(); }
  static void Resume(Node& node) { node.ResumeNode(); }
};

}  // namespace vok
