// Process: the one please-wait popup. A dimmer and a spinner around slow work; as a song loader
// it opens a packaged song or fetches a download through the cache with a percentage, and hands
// the file path back; it also gates the promotion check and the leaderboards.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/application_popup.h"
#include "songs/resouce_download_with_cache.h"
#include "songs/song_load_view.h"

namespace vok::entities {
class Text;
}

namespace vok::application::entities {
class DisplaySong;
}

namespace vok::application::popups {

class Process : public Popup, public songs::SongLoadView {
 public:
  enum class Type { NONE = 0, PROMOTION = 1, SERVICES = 2, DOWNLOAD = 6, LOADING = 7 };
  using SongAction = std::function<void(bool ok, const std::string& path)>;
  using Result = std::function<void(bool ok)>;
  struct Texts {
    vok::entities::Text* process = nullptr;  // its template receives one string
  };

  using Popup::Hide;
  using Popup::Show;

  Node* background = nullptr;
  Node* decoration = nullptr;
  Texts texts;
  entities::DisplaySong* song = nullptr;
  bool isLoaded = false;
  // Where DOWNLOAD fetches through (not owned); unset, the song controller's cache is used.
  const ResouceDownloadWithCache* cache = nullptr;

  bool CustomShow() override;
  bool CustomHide() override;
  // Busy: the back key waits with the player, it leaves nothing half loaded or half paid.
  bool OnBack() override { return true; }

  // LOADING: shows, then 0.15 s after it has shown calls action(true, link). DOWNLOAD: shows, then
  // fetches `link` through the cache (version `id`, audio), showing "NN%" and "Done!", and 0.1 s
  // after the cache answers calls action(true, path) — path "" when the download failed. The
  // popup stays up for the caller to hide. Nothing (and no callback) when already shown.
  virtual void Show(Type type, SongAction action, int id, std::string link);
  [[nodiscard]] bool IsShowing() const override { return states.create; }
  void ShowOpening(Opened opened, int id, std::string url) override {
    Show(Type::LOADING, std::move(opened), id, std::move(url));
  }
  void ShowDownload(Opened opened, int id, std::string url) override {
    Show(Type::DOWNLOAD, std::move(opened), id, std::move(url));
  }
  void ShowThen(Action then) override { Show(std::move(then)); }
  // How long SERVICES waits for the sign-in before it gives up and answers false.
  static constexpr double kServicesWait = 5;

  // PROMOTION answers at once by connectivity without showing. SERVICES (the leaderboards):
  // offline answers false; a signed-in player gets them at once and true, without the popup;
  // otherwise the popup shows while the services sign in: when they answer it hides (and the
  // action never runs), or after kServicesWait it hides and answers false.
  virtual void Show(Type type, Result action, std::string parameter);
  // After `pause` seconds hides the popup, then runs `action`; nothing when it is not shown then.
  virtual void Hide(double pause, Action action);

  // The progress text for p in 0..1: "NN%", or "Done!" once the whole part of p is 1.
  [[nodiscard]] static std::string ProgressText(float p);

  void Update() override;

 private:
  void SetProgress(float p);

  std::unique_ptr<ResouceDownloadWithCache::Routine> routine_;
};

}  // namespace vok::application::popups
