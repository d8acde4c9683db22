// DisplayLevelProgress: the level progress bar with the current and next level numbers.
#pragma once

#include "core/entity.h"
#include "core/text_node.h"

namespace vok::application::entities {

class DisplayLevelProgress : public Entity {
 public:
  struct End {
    vok::entities::Text* text = nullptr;
    Node* background = nullptr;
  };

  // Font size by level, numbers level + 1 and level + 2, bar and marker towards the ratio.
  void OnUpdateProgress(int level, int progress, int max);
  void Show();
  void Hide();
  // 60 below 100, 50 below 1000, 40 below 10000, 30 from there on.
  [[nodiscard]] static float FontSizeFor(int level);

  Node* progress = nullptr;    // the fill bar
  Node* decoration = nullptr;  // the marker moving along the bar
  End begin;
  End end;
  float barLength = 600;  // design units
};

}  // namespace vok::application::entities
