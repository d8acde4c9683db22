// Character: the ball. It rolls on the track under gravity and the steering's nudges, and it
// decides two outcomes of a run: touching an enemy loses it, entering the finish completes it.
// On a loss it shatters into its fracture object with a crack.
#pragma once

#include <string>
#include <string_view>

#include "core/entity.h"
#include "core/state_hooks.h"
#include "gameplay/character_points.h"

namespace engine {
class AudioSource;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace vok::application::entities {

class Fracture;

// Contract:
// - Reset() shows the ball whole and still at height 0.35, dynamic with gravity, fragments
//   gathered and hidden. Menu, prepare and finish entry reset it.
// - A solid contact with a layer-9 ("ENEMY") object counts only in GAME: the cause "modeId-
//   partId" of the block's level node goes to counter.OnTimeFail, the state becomes LOSE at
//   once, and 0.1 s later the ball shatters (hidden, fragments flying, crack played).
// - Entering a trigger tagged "FINISH" completes the level in whatever state.
// - Points (GAME only, through counter.OnScore): `points.rowPoints` per row passed and
//   `points.friendPoints` for the first push of each friend block.
class Character : public Entity, public StateHooks {
 public:
  static constexpr float kRestHeight = 0.35f;
  static constexpr int kEnemyLayer = 9;
  static constexpr int kFriendLayer = 8;
  // The cause of a run lost because the ball was held out of view.
  static constexpr std::string_view kLeftViewCause = "out_of_view";

  struct Audio {
    engine::AudioSource* crack = nullptr;
  };

  Audio audio;
  engine::Collider* collider = nullptr;  // re-enabled on resume
  Node* content = nullptr;               // the visible model
  Fracture* fracturedObject = nullptr;   // inactive until a loss
  RunPoints points;
  // The ball drawn in the skin's colour alone; any other ball wears its picture "Balls/{index}".
  int plainBall = 2006;
  // The cause of the last loss, as reported to the counter ("" before the first).
  std::string lastCause;

  virtual void Reset();
  void OnMenu() override { Reset(); }
  void OnPrepare() override { Reset(); }
  void OnFinish() override;
  void OnLose() override;
  virtual void OnPause();
  virtual void OnResume();
  // Moves `content` to the ball's position (for a model kept outside the ball).
  void UpdateContent();
  // The shatter: fragments at the ball, crack, ball hidden.
  void GameOverAnimation();

  // Steering found the ball held out of view: in GAME the run is lost as on an enemy.
  void OnLeftView();

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void LateUpdate() override;

 private:
  void OnEnemyTouched(const engine::GameObject& other);
  void Lose(std::string cause);
  void OnFriendTouched(const engine::GameObject& other);
  void AddScore(int points);
  void PlayCrack();
  // Keeps the ball (and its fragments) in the current skin's friend colour, wearing the picture
  // of the ball the store selected.
  void UpdateBallColor();
  int wornBall_ = -1;
  [[nodiscard]] bool InGame() const;
};

}  // namespace vok::application::entities
