/*
 * Fills a store tile from one catalogue entry, taking the title from the controller's song list
 * and creating the icon again only when the entry is not locked.
 */
#include "store/display_song_element.h"

#include "core/controller.h"
#include "core/text_node.h"
#include "songs/controller_songs.h"
#include "store/item.h"

namespace vok::application::entities {

void DisplaySongElement::Create(const Item& item) {
  Node::Create(true);
  if (icon) icon->Destroy(false);
  const ControllerSongs* songs = controller ? controller->controllers.songs : nullptr;
  // An index outside the song list leaves the title untouched.
  if (title && songs && item.index >= 0 && item.index < static_cast<int>(songs->leves.size())) {
    title->Create(false);
    title->SetText(songs->leves[static_cast<std::size_t>(item.index)].title);
  }
  if (icon && item.state != Item::State::LOCKED) icon->Create(false);
}

}  // namespace vok::application::entities
