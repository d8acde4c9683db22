// Counter: the player's persistent numbers (gems, best score, games, level, plate index, stage
// counter) and the per-run ones (score, progress, run start), saved at fixed points of the
// state machine and shown by the gem counter, the progress bar and the best-score badge.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/entity.h"
#include "core/text_node.h"
#include "songs/song_catalogue.h"

namespace vok::application::entities {

class DisplayLevelProgress;

class Counter : public Entity {
 public:
  static constexpr int StageMax = 3;

  struct PrefKey {
    static constexpr std::string_view best = "values.score.best";
    static constexpr std::string_view currency = "values.currency";
    static constexpr std::string_view games = "values.games";
    static constexpr std::string_view level = "values.level";
    static constexpr std::string_view plateIndex = "values.plateIndex";
    static constexpr std::string_view stageCounter = "values.stage.counter";
    static constexpr std::string_view plateUnlock = "skin{0}.plate.unlock";  // the key as it stands
    static constexpr std::string_view map = "values.map";
    static constexpr std::string_view plate = "skin{0}.plate.{1}";
  };

  struct Values {
    struct Score {
      int current = 0, best = 0;
      bool update = false;
    };
    struct LevelProgress {
      int progress = 0, max = 0;
      bool complete = false;
    };
    Score score;
    int time = 0;
    int games = 0;
    int currency = 0;
    int playTime = 0;
    int beginCurrency = 0;
    int level = 0;
    LevelProgress levelProgress;
    int plateIndex = 0;
    int plateUnlockIndex = 0;
    int stageCounter = 0;
  };
  struct Texts {
    vok::entities::Text* currency = nullptr;
  };

  Values values;
  bool tutorialStart = false;
  Node* currency = nullptr;  // the gem counter widget
  Texts texts;
  DisplayLevelProgress* displayLevelProgress = nullptr;
  std::function<void()> figuresChanged;  // the game screen shows the figures; set by the scene
  int score_start = 0;
  int currency_start = 0;
  bool nextLevel = false;
  bool brokenBall = false;

  virtual void ResetLevelProgress(int max);
  virtual void OnMenu();
  virtual void OnPrepare();
  // progress = min(v, max); true once it reached the end.
  virtual bool OnProgress(int v);
  virtual void OnLevel();
  // progress / max; 0 while no level is built (max 0).
  [[nodiscard]] virtual float GetLevelProgress() const;
  virtual void OnGame();
  virtual void OnFinish();
  virtual void OnRevive() {}
  virtual void OnStore() {}
  virtual void OnRent() {}
  virtual void OnMore() {}
  virtual void OnWheel() {}
  virtual void OnCapture() {}
  virtual void OnPromotion() {}
  virtual void OnScore(int v);
  // Gems +v (negative to spend); does not save: callers Save().
  virtual void OnCurrency(int v);
  virtual void OnTimeStart();
  virtual void OnTimeFinish();
  virtual void OnTimeFail(std::string_view broken);
  virtual void OnLose();
  virtual void OnBest();
  virtual void Reset();
  virtual void Save();
  virtual void UpdateMenu() {}
  virtual void UpdatePrepare() {}
  virtual void UpdateGame() {}
  virtual void UpdateFinish() {}
  virtual void UpdateRevive() {}
  virtual void UpdateStore() {}
  virtual void UpdateRent() {}
  virtual void UpdateMore() {}
  virtual void UpdateWheel() {}
  virtual void UpdateCapture() {}
  virtual void UpdatePromotion() {}
  virtual void UpdateData();
  void Load();
  void OnPlateIndex(int i);

 protected:
  void OnStart() override;

 private:
  // What the song events report: the song that played, not the one selected.
  [[nodiscard]] SongData PlayingSong() const;
};

}  // namespace vok::application::entities
