// Pool: clone, swap and clear. Clones are added to the scene at the root so that the pool's own
// object may be switched off without hiding the live elements.
#include "core/pool.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "core/node.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace vok {

Node* Pool::Create() {
  parameters.index += 1;
  parameters.count += 1;
  if (parameters.index >= parameters.capacity) {
    std::unique_ptr<engine::GameObject> clone = reference ? reference() : nullptr;
    Node* node = clone ? clone->GetComponent<Node>() : nullptr;
    if (!node) {
      spdlog::error("Pool '{}': the template built no node; nothing created", gameObject().name);
      parameters.index -= 1;
      parameters.count -= 1;
      return nullptr;
    }
    clone->transform().localPosition = {0, 0, 0};
    clone->transform().localRotation = engine::Quat{1, 0, 0, 0};
    node->poolIndex = parameters.capacity;
    node->pool = this;
    node->states.pool = true;
    // Track clones animate on every beat, often with the last beat's pulse still playing: room
    // for two sequences now, not at the clone's first beat in the middle of a run.
    node->sequences.reserve(2);
    elements.push_back(node);
    parameters.capacity += 1;
    if (engine::Scene* scene = gameObject().scene())
      scene->Add(std::move(clone));
    else
      gameObject().AddChild(std::move(clone));
  }
  Node* element = elements[static_cast<std::size_t>(parameters.index)];
  element->Create(true);
  return element;
}

void Pool::Destroy(int index) {
  if (parameters.index < 0) return;
  Swap(index, parameters.index);
  parameters.count -= 1;
  parameters.index -= 1;
}

void Pool::Swap(int i, int j) {
  const auto a = static_cast<std::size_t>(i);
  const auto b = static_cast<std::size_t>(j);
  if (a >= elements.size() || b >= elements.size()) return;
  std::swap(elements[a], elements[b]);
  elements[a]->poolIndex = i;
  elements[b]->poolIndex = j;
}

void Pool::Clear() {
  for (Node* element : elements) {
    if (!element->states.create) continue;
    element->states.pool = false;
    element->Destroy(false);
    parameters.index -= 1;
  }
  parameters.count = 0;
}

void Pool::Pause() {
  for (Node* element : elements)
    if (element->states.create) element->PauseNode();
}

void Pool::Resume() {
  for (Node* element : elements)
    if (element->states.create) element->ResumeNode();
}

Node* Pool::Element() const {
  return Element(parameters.index);
}

Node* Pool::Element(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < elements.size() ? elements[static_cast<std::size_t>(i)]
                                                                 : nullptr;
}

}  // namespace vok
