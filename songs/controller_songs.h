// ControllerSongs: the song catalogue, the current song, loading it (packaged, or downloaded
// through the cache behind the process popup), playing, ducking and restoring the music as the
// game changes state, and forwarding every beat to the game-wide beat hub.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/state_hooks.h"
#include "songs/resouce_download_with_cache.h"
#include "songs/song_catalogue.h"
#include "songs/song_load_view.h"
#include "songs/song_player.h"
#include "songs/song_selection.h"
#include "songs/wall_clock_pace.h"

namespace engine {
class WebRequest;
}

namespace vok::application::entities {

class ControllerSongs : public Entity, private songs::SongPlayer::Listener {
 public:
  using Action = std::function<void()>;

  // The scene is going: no beat comes after this, so the beat hub forgets its listeners.
  ~ControllerSongs() override;

  // ---- scene values ----
  songs::SongPlayer* player = nullptr;              // the beat-analysis player and its music source
  std::string audioFolder;                          // packaged songs live here
  std::string contentBaseAddress;                   // catalogue paths without a scheme are relative to it
  std::unique_ptr<ResouceDownloadWithCache> cache;  // the download cache downloads go through
  songs::SongLoadView* loadView = nullptr;          // the process popup; unset, loads show nothing
  std::unique_ptr<songs::SongSelection> selection;  // the player's choice; unset, song 0 plays

  SongList songconfig;
  SongList songlist;  // kept for the catalogue's shape; unused
  std::vector<SongData> leves;
  float timeLast = 0;
  Action action;   // runs 2 s after a load completes with the popup shown
  Action action2;  // runs at once then

  // Reads the catalogue (remote text under the song-config key, else the built-in one) and
  // rebuilds `leves`.
  virtual void LoadListSong();
  void LoadListSong(const engine::Resources& resources, std::string_view remoteText);
  // leves[song index % count]; the first packaged fallback song when the catalogue is empty.
  [[nodiscard]] SongData GetCurrentLevel() const;
  // leves[songIndex % count], a negative index counted from the end; the same fallback.
  [[nodiscard]] SongData GetLevel(int songIndex) const;
  // Loads the current song behind the process popup and hands it to the player.
  void LoadSong();
  // Start-up: `ready` at once and `menu` 2 s later, once the song is ready with the popup shown.
  virtual void LoadSong(std::function<void()> ready, std::function<void()> menu);
  void DownloadSong(Action action, Action action2);
  // Fetches `url` (per frame), then decodes and hands it over; completion does not wait for analysis.
  void LoadEditorMode(const std::string& url);
  void OnLoadSongFinish();

  virtual void OnMenu() { Play(); }
  virtual void OnPrepare() { Play(); }
  virtual void OnGame() { Play(); }
  virtual void OnFinish() { Pause(); }
  virtual void OnRevive() { Pause(); }
  virtual void Play();
  virtual void Pause();
  virtual void Resume();
  // The run is paused by the player: the song stands still until Release().
  virtual void Hold();
  virtual void Release();

  // The song the player hears: the loaded one, else (before the first load) the current one.
  [[nodiscard]] SongData PlayingSong() const;
  // Index (in `leves`) of the song whose audio is loaded; -1 before the first.
  [[nodiscard]] int loadedIndex() const { return loadedIndex_; }
  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] const ResouceDownloadWithCache* downloadCache() const { return cache.get(); }

  void Update() override;

 private:
  void SongEnd() override;
  void Beat(const BeatRecord& beat) override;
  void SubBeat(const BeatRecord& beat, int count) override;

  void StartLoad(const SongData& song, bool fallback);
  void OnFetched(const engine::WebRequest& request);
  void FailLoad(const std::string& reason);
  void EvictCachedCopy(const std::string& url) const;
  void CompleteWith(int index);
  [[nodiscard]] int FirstPackagedIndex() const;
  [[nodiscard]] double GameTime() const;
  // In unpaced (fixed-step headless) runs a load keeps to the wall clock, as on a device.
  void KeepWallClockPace() const;
  // Shows the popup if needed, then runs `then` (at once when it is already up).
  void WithPopup(Action then);

  std::shared_ptr<engine::WebRequest> fetch_;
  songs::WallClockPace loadPace_;  // since the current load started
  int loadingIndex_ = -1;
  int loadedIndex_ = -1;
  bool loading_ = false;
  bool fallingBack_ = false;
};

}  // namespace vok::application::entities
