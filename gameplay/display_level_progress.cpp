// DisplayLevelProgress: the bar's tweens and the level labels.
#include "core/node_accessors.h"
#include "engine/text.h"
#include "gameplay/display_level_progress.h"

namespace vok::application::entities {

// Moves the level bar by tweens: a progress update sizes and fills both number labels, then sends
// the fill and its marker to the same ratio over the same 0.2 seconds, so they travel together. A
// ratio of zero or less is applied at once, without a tween. Showing and hiding each run scale and
// fade as two separate sequences.
float DisplayLevelProgress::FontSizeFor(int level) {
  if (level < 100) return 60;
  if (level < 1000) return 50;
  if (level < 10000) return 40;
  return 30;
}

void DisplayLevelProgress::OnUpdateProgress(int level, int progressValue, int max) {
  const float size = FontSizeFor(level);
  for (End* side : {&begin, &end})
    if (side->text && side->text->components.text) side->text->components.text->fontSize = size;
  if (begin.text) begin.text->SetData({level + 1});
  if (end.text) end.text->SetData({level + 2});
  // A max of zero or less gives ratio 0 instead of a division by zero. At 3 of 4 the ratio is 0.75
  // and the marker heads for x = 450 on the default 600-unit bar.
  const float ratio = max > 0 ? static_cast<float>(progressValue) / static_cast<float>(max) : 0.0f;
  if (max > 0 && ratio > 0) {
    if (progress) progress->Sequence({progress->Progress(0.2f, ratio)});
    if (decoration) {
      const engine::Vec3 at = Node_Position::Get(*decoration);
      decoration->Sequence({decoration->Move(0.2f, ratio * barLength, at.y, at.z)});
    }
  } else {
    if (progress) Node_Progress::Set(*progress, 0);
    if (decoration) Node_Position::SetX(*decoration, 0);
  }
}

void DisplayLevelProgress::Show() {
  Create(true);
  Sequence({Scale(0.2f, 1)});
  Sequence({Fade(0.2f, 1)});
}

void DisplayLevelProgress::Hide() {
  Sequence({Scale(0.2f, 0)});
  Sequence({Fade(0.2f, 0)});
}

}  // namespace vok::application::entities
