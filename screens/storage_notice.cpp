// StorageNotice: a countdown on the frame's unscaled time; no tween, so nothing can cut it short.
#include "screens/storage_notice.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace vok::application::screens {

void StorageNotice::Show() {
  left_ = seconds;
  if (panel) panel->SetActive(true);
}

void StorageNotice::Update() {
  if (left_ <= 0) return;
  const engine::Scene* scene = gameObject().scene();
  left_ -= scene && scene->context().time ? scene->context().time->unscaledDeltaTime : 0;
  if (left_ <= 0 && panel) panel->SetActive(false);
}

}  // namespace vok::application::screens
