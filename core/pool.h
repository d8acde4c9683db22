// Pool: reusable clones of one template node. Destroying a pooled node only hides it and swaps
// it behind the live range; creating reuses the first idle clone before cloning a new one.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace vok {

class Node;

// Invariant: elements[0..index] are live, elements[index+1..capacity-1] idle; count = index + 1
// after Create/Destroy (Clear leaves idle clones behind); each element's poolIndex is its slot.
class Pool final : public engine::Component {
 public:
  // Builds one configured object whose root carries a Node; the pool owns nothing it builds
  // (clones join the scene at its root, at the origin, unrotated).
  using Template = std::function<std::unique_ptr<engine::GameObject>()>;

  struct Parameters {
    int count = 0;
    int index = -1;
    int capacity = 0;
  };

  Template reference;
  Parameters parameters;
  std::vector<Node*> elements;

  // Shows the next element, cloning the template when no idle one is left. Null (logged) when
  // the template builds nothing usable.
  Node* Create();
  // Called by a pooled node's Destroy: moves the live tail element into `index`'s slot.
  void Destroy(int index);
  // Hides every live element without returning it; they stay as idle clones.
  void Clear();
  void Pause();
  void Resume();
  void Swap(int i, int j);

  [[nodiscard]] Node* Element() const;
  [[nodiscard]] Node* Element(int i) const;
  [[nodiscard]] int Count() const { return parameters.count; }
  [[nodiscard]] const std::vector<Node*>& GetElements() const { return elements; }
  [[nodiscard]] const Template& GetReference() const { return reference; }
};

}  // namespace vok
