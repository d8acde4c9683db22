// StoreSongSelection: the songs controller's view of the store's choice, read through the
// environment's selection rules; without an environment song 0 plays and nothing is read.
#pragma once

#include "core/controller.h"
#include "songs/song_selection.h"

namespace vok::application {

class StoreSongSelection : public songs::SongSelection {
 public:
  explicit StoreSongSelection(const Controller& controller) : c_(controller) {}

  void Refresh() override;
  [[nodiscard]] int Song() const override;
  void Select(int song) override;

 private:
  const Controller& c_;
};

}  // namespace vok::application
