// Game: the result banner, the first-loss hints and the clearing after a revive.
#include "screens/game.h"

#include <spdlog/spdlog.h>

#include <vector>

#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene.h"
#include "gameplay/character.h"
#include "gameplay/counter.h"
#include "gameplay/decoration.h"
#include "gameplay/element.h"
#include "gameplay/environment.h"
#include "screens/pause_panel.h"
#include "songs/display_song.h"
#include "songs/music.h"

namespace vok::application::screens {

namespace {
constexpr std::string_view kGemCountName = "gem.count";
}  // namespace

// The order matters when both causes apply: a broken ball wins over one that left the view. With
// no counter and no character the general hint is chosen.
Game::Hint Game::HintForLoss() const {
  const entities::Counter* counter = controller ? controller->counter : nullptr;
  const entities::Character* ball = controller ? controller->character : nullptr;
  if (counter && counter->brokenBall) return {guide, kGuideBrokenKey};
  if (ball && ball->lastCause == entities::Character::kLeftViewCause) return {guideView, kGuideViewKey};
  return {guide2, kGuideKey};
}

// Has to be asked before OnLose, which stores the hint's key and so turns the answer to false.
bool Game::HintDue() const {
  return !Storage::GetBool(HintForLoss().key);
}

void Game::OnShow() {
  Screen::OnShow();
  Node_Scale::Set(*this, 1);
  if (texts.complete) {
    // The banner is created but scaled to 0, so it exists without being seen until AnnounceResult
    // pops it up.
    texts.complete->Create(true);
    Node_Scale::Set(*texts.complete, 0);
  }
  if (guide) Node_Scale::Set(*guide, 0);
  if (guide2) Node_Scale::Set(*guide2, 0);
  if (guideView) Node_Scale::Set(*guideView, 0);
  if (texts.score) texts.score->Create(true);
  // The button appears only if there is a panel for it to open.
  if (buttons.pause && pausePanel) buttons.pause->Create(true);
  UpdateData();
  UpdateSong();
}

void Game::UpdateData() {
  if (!texts.score || !controller || !controller->counter) return;
  texts.score->SetData({controller->counter->values.score.current});
}

void Game::OnPauseButton() {
  if (pausePanel) pausePanel->Open();
}

void Game::OnHide() {
  Screen::OnHide();
  if (texts.complete) texts.complete->Destroy(true);
  if (buttons.pause) buttons.pause->Destroy(true);
  // guide2 and guideView stay created but are scaled to 0 by the next show, and never shown again.
  if (guide) guide->Destroy(true);
}

void Game::UpdateSong() {
  if (!song) return;
  song->Create(true);
  song->OnUpdateData();
}

void Game::AnnounceResult(std::string_view text) {
  vok::entities::Text* banner = texts.complete;
  if (!banner) return;
  banner->Create(true);
  Node_Color::SetFade(*banner, 1);
  Node_Scale::Set(*banner, 0);
  banner->SetText(text);
  // An earlier pop still running is stopped by its name, so that two tweens do not drive the
  // banner's scale at once.
  banner->StopTween("banner");
  banner->Sequence(
      {banner->Scale(0.6f, 1).SetEase(engine::Ease::OUT_ELASTIC, 0, 0.6f), banner->Name("banner")});
}

void Game::OnComplete() {
  if (buttons.pause) buttons.pause->Destroy(true);
  AnnounceResult(kCompleted);
}

void Game::CountGems(int gained) {
  entities::Counter* counter = controller ? controller->counter : nullptr;
  vok::entities::Text* number = counter ? counter->texts.currency : nullptr;
  if (!number || gained <= 0) return;
  // The total already includes the gained gems. With a total of 50 and 3 gained, the counter drops
  // to 47 and then shows 48, 49 and 50, at pitches 1.05, 1.10 and 1.15.
  const int total = counter->values.currency;
  // Stops a count still in progress, whose remaining steps would write outdated figures over this
  // one.
  number->StopTween(kGemCountName);
  number->SetData({total - gained});
  number->Delay(kGemCountDelay);
  for (int i = 1; i <= gained; ++i) {
    // The first gem follows kGemCountDelay directly; the shorter tick separates only the later
    // ones.
    if (i > 1) number->Delay(kGemCountTick);
    // The figure and pitch are captured by value, so each step keeps its own although all of them
    // run after the loop has ended.
    number->Finish([this, number, counter, shown = total - gained + i, pitch = 1 + 0.05f * i] {
      number->SetData({shown});
      audio::Sound::Play(audio.gem, -1, pitch);
      if (Node* widget = counter->currency)
        widget->Sequence({widget->Scale(kGemCountTick / 2, 1.08f), widget->Scale(kGemCountTick / 2, 1)});
    });
  }
  number->Finish([this] { audio::Sound::Play(audio.chime); });
  number->Name(std::string(kGemCountName));
  number->Sequence({});
}

void Game::OnLose() {
  if (buttons.pause) buttons.pause->Destroy(true);
  AnnounceResult(kFailed);
  const Hint hint = HintForLoss();
  // The banner is already up by now; a hint seen before ends the work here, and the key is written
  // only on the first loss of its kind.
  if (Storage::GetBool(hint.key)) return;
  if (hint.node) {
    hint.node->Create(true);
    Node_Scale::Set(*hint.node, 1);
  }
  Storage::SetBool(hint.key, true);
}

void Game::OnPause(bool action) {
  if (action && controller) controller->Pause();
}

void Game::OnRevive() {
  if (!controller || !controller->character) return;
  engine::Scene* scene = gameObject().scene();
  engine::PhysicsWorld* physics = scene ? scene->context().physics : nullptr;
  if (!physics) {
    spdlog::warn("Revive: no physics world, the blocks around the ball stay as they are");
    return;
  }
  const engine::Vec3 ball = controller->character->gameObject().transform().position();
  // The mask holds both colour layers, so blocks that are already friends are found and pushed
  // away as well.
  const engine::LayerMask colours =
      engine::LayerBit(entities::kFriendLayer) | engine::LayerBit(entities::kEnemyLayer);
  std::vector<engine::Collider*> hits;
  physics->OverlapSphere(ball, kReviveRadius, colours, hits);
  // Without an environment to name the ball's colour, the blocks turn white.
  const engine::Color friendColour =
      controller->environment ? controller->environment->GetColorSkin().ball : engine::Color::White();
  for (engine::Collider* hit : hits) {
    engine::GameObject* parent = hit->gameObject().parent();
    // The collider sits on a child while Decoration and the body sit on its parent, so hits
    // without such a parent are passed over.
    auto* decoration = parent ? parent->GetComponent<entities::Decoration>() : nullptr;
    if (!decoration) continue;
    decoration->UpdateLayer(entities::kFriendLayer);
    decoration->UpdateColor(friendColour);
    // Blocks without a body are recoloured but not pushed. The push uses a radius of 2.5 around
    // the ball, half the 5 used for recolouring.
    if (auto* body = parent->GetComponent<engine::RigidBody>())
      body->AddExplosionForce(kReviveForce, ball, kReviveForceRadius);
  }
}

}  // namespace vok::application::screens
