// The current song's label.
#include "songs/display_song.h"

#include "core/controller.h"
#include "core/text_node.h"
#include "engine/transform.h"
#include "songs/controller_songs.h"

namespace vok::application::entities {

void DisplaySong::OnCreate() {
  Entity::OnCreate();
  transform().localScale = engine::Vec3(1, 1, 1);
  OnUpdateData();
}

// The selection is refreshed before the title is read, since the current song comes from its
// index. Without a controller nothing happens; a null text or songs controller skips only its
// step.
void DisplaySong::OnUpdateData() {
  if (!controller) return;
  ControllerSongs* songs = controller->controllers.songs;
  if (songs && songs->selection) songs->selection->Refresh();
  if (text && songs) text->SetText(songs->GetCurrentLevel().title);
}

}  // namespace vok::application::entities
