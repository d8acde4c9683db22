// Character: the loss and finish rules, the shatter and the run's points. Contacts arrive after
// the physics step, so a loss changes state before the frame's updates run.
#include "gameplay/character.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "core/controller.h"
#include "core/node_accessors.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "gameplay/counter.h"
#include "gameplay/element.h"
#include "gameplay/environment.h"
#include "gameplay/fracture.h"
#include "songs/music.h"

namespace vok::application::entities {

using State = Controller::State;

namespace {

// The track element a collider belongs to: on its own object or the nearest ancestor.
const Element* FindElement(const engine::GameObject* object) {
  for (; object; object = object->parent())
    if (const auto* element = object->GetComponent<Element>()) return element;
  return nullptr;
}

// The walk up the parents lets a collider on a child count for the tagged object above it; a null
// object gives false.
bool HasTagUp(const engine::GameObject* object, std::string_view tag) {
  for (; object; object = object->parent())
    if (object->tag == tag) return true;
  return false;
}

void SetTexture(engine::GameObject& root, const std::string& texture) {
  if (auto* renderer = root.GetComponent<engine::MeshRenderer>())
    for (auto& material : renderer->materials) material.texture = texture;
  for (const auto& child : root.children()) SetTexture(*child, texture);
}

// A picture worn under the full friend colour would turn muddy: it is lit by a paler tint that
// still says which colour is the ball's.
constexpr float kPictureTint = 0.45f;

void SetColor(engine::GameObject& root, const engine::Color& color) {
  if (auto* renderer = root.GetComponent<engine::MeshRenderer>())
    for (auto& material : renderer->materials) material.color = color;
  for (const auto& child : root.children()) SetColor(*child, color);
}

}  // namespace

// A missing controller counts as not in the game. Lose() uses the controller unchecked, so its
// callers must pass this test first.
bool Character::InGame() const {
  return controller && controller->state == State::GAME;
}

void Character::Reset() {
  Create(true);
  if (auto* body = components.rigidbody) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  }
  if (fracturedObject) {
    fracturedObject->ResetChunks();
    fracturedObject->gameObject().SetActive(false);
  }
  // Undoes the freeze of OnLose(), so that gravity and steering can move the ball again.
  if (auto* body = components.rigidbody) body->SetKinematic(false);
  // Only the height is set here; x and z are left to the camera's resets.
  Node_Position::SetY(*this, kRestHeight);
  // OnPause() switches gravity off, so a reset that follows a pause has to bring it back.
  if (auto* body = components.rigidbody) body->SetUseGravity(true);
  points.Reset();
}

void Character::OnFinish() {
  Create(true);
  Reset();
}

void Character::OnLose() {
  // A kinematic body no longer answers to forces or contacts, so the ball stays where it was hit
  // until GameOverAnimation() reads its position.
  if (auto* body = components.rigidbody) body->SetKinematic(true);
}

void Character::OnPause() {
  PauseTweens();
  if (auto* body = components.rigidbody) body->SetUseGravity(false);
}

void Character::OnResume() {
  ResumeTweens();
  if (auto* body = components.rigidbody) body->SetUseGravity(true);
  if (collider) collider->enabled = true;
}

void Character::UpdateContent() {
  if (content) Node_Position::Set(*content, Node_Position::Get(*this));
}

void Character::OnCollisionEnter(const engine::Collision& collision) {
  // The layer is read from this one object, with no walk up the parents as for the element, so the
  // part of a block that carries the collider needs the layer itself.
  const engine::GameObject* other =
      collision.collider ? &collision.collider->gameObject() : collision.gameObject;
  if (!other) return;
  const int layer = other->layer;
  if (layer == kEnemyLayer)
    OnEnemyTouched(*other);
  else if (layer == kFriendLayer)
    OnFriendTouched(*other);
}

void Character::OnEnemyTouched(const engine::GameObject& other) {
  if (!InGame()) return;  // one run is lost only once
  level::LineNode node;   // a block outside any part reads "-1--1"
  if (const Element* element = FindElement(&other)) node = element->node;
  // A block of mode 3, part 7 reports "3-7".
  Lose(std::to_string(node.modeId) + "-" + std::to_string(node.partId));
}

void Character::OnLeftView() {
  if (!InGame()) return;
  Lose(std::string(kLeftViewCause));
}

// The counter hears the cause while the state is still GAME. The change to LOSE then makes further
// contacts fail InGame(), so one crash with two blocks reports a single loss. The text is passed
// on from lastCause because `cause` has been moved from.
void Character::Lose(std::string cause) {
  lastCause = std::move(cause);
  if (controller->counter) controller->counter->OnTimeFail(lastCause);
  controller->ChangeState(State::LOSE);
  Sequence({Delay(0.1f), Finish([this] { GameOverAnimation(); })});
}

void Character::OnFriendTouched(const engine::GameObject& other) {
  if (!InGame()) return;
  // The element's address and its placed position together identify the friend, so a pooled block
  // pays again once it is placed elsewhere. A friend without an element earns nothing.
  if (const Element* element = FindElement(&other))
    AddScore(points.OnFriendTouched(element, element->orgPosition));
}

void Character::OnTriggerEnter(engine::Collider& other) {
  if (!controller || !HasTagUp(&other.gameObject(), "FINISH")) return;
  controller->ChangeState(State::COMPLETE);
}

// The position is taken first and the pieces are activated and moved there before they explode;
// hiding the ball comes last. Reset() reverses this by gathering and hiding the pieces.
void Character::GameOverAnimation() {
  const engine::Vec3 p = transform().position();
  if (fracturedObject) {
    engine::GameObject& pieces = fracturedObject->gameObject();
    pieces.SetActive(true);
    pieces.transform().SetPosition(p);
    fracturedObject->Explode(p, 1);
  }
  PlayCrack();
  Destroy(true);
}

void Character::PlayCrack() {
  audio::Sound::Play(audio.crack);  // the sound switch decides
}

void Character::AddScore(int gained) {
  // Most frames pass no new row and gain 0, which stops here instead of reaching the counter.
  if (gained > 0 && controller && controller->counter) controller->counter->OnScore(gained);
}

void Character::LateUpdate() {
  UpdateBallColor();
  // With rows of length 1, a ball going from z 2.9 to 5.1 between frames is paid for three rows, 3
  // to 5. After a loss in the physics step the state is no longer GAME, so that frame pays
  // nothing.
  if (InGame()) AddScore(points.OnBallZ(transform().position().z));
}

void Character::UpdateBallColor() {
  if (!controller || !controller->environment) return;
  const Environment& environment = *controller->environment;
  const auto& skins = environment.settings.skins;
  if (skins.empty()) return;
  // With four skins, index 7 uses skin 3 and -1 uses skin 0. The empty list has to be ruled out
  // first, since the upper bound would be -1, below the lower one.
  const int i = std::clamp(environment.index.colorSkinIndex, 0, static_cast<int>(skins.size()) - 1);
  engine::Color color = skins[static_cast<std::size_t>(i)].ball;
  const int ball = environment.index.ball;
  // Textures are rewritten only when the selected ball changes, while the colour is set on every
  // update. The start value -1 makes the first selection of 0 or above count as a change.
  if (ball != wornBall_) {
    wornBall_ = ball;
    const std::string texture =
        ball > 0 && ball != plainBall ? "Balls/" + std::to_string(ball) : std::string{};
    if (content) SetTexture(content->gameObject(), texture);
  }
  // Each channel keeps 0.45 of its distance from white: 0.2 becomes 1 - 0.8 * 0.45 = 0.64, and 1
  // stays 1. Alpha is unchanged.
  if (wornBall_ > 0 && wornBall_ != plainBall)
    color = {1 + (color.r - 1) * kPictureTint, 1 + (color.g - 1) * kPictureTint,
             1 + (color.b - 1) * kPictureTint, color.a};
  if (content) SetColor(content->gameObject(), color);
  if (fracturedObject) SetColor(fracturedObject->gameObject(), color);
}

}  // namespace vok::application::entities
