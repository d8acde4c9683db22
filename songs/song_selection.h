// SongSelection: which song the player has chosen. The choice lives in the store's catalogue,
// above the songs folder; the songs controller asks through this and the flow layer answers.
#pragma once

namespace vok::songs {

class SongSelection {
 public:
  virtual ~SongSelection() = default;
  // Reads the player's choice again (it may have changed in the store since).
  virtual void Refresh() = 0;
  // The chosen song's index, as of the last Refresh.
  [[nodiscard]] virtual int Song() const = 0;
  // Makes `song` the choice (after a failed load left it playing), then reads it again.
  virtual void Select(int song) = 0;
};

}  // namespace vok::songs
