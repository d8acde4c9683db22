// SongLoadView: the please-wait view a song load shows while it opens or downloads a song. The
// popup that draws it belongs to the screens above; the scene hands it to the songs controller.
#pragma once

#include <functional>
#include <string>

namespace vok::songs {

class SongLoadView {
 public:
  using Opened = std::function<void(bool ok, const std::string& path)>;

  virtual ~SongLoadView() = default;
  [[nodiscard]] virtual bool IsShowing() const = 0;
  // Shows, then hands `url` back to open (a packaged song).
  virtual void ShowOpening(Opened opened, int id, std::string url) = 0;
  // Shows, fetches `url` through the download cache with its progress, then hands back the
  // file path ("" when the download failed).
  virtual void ShowDownload(Opened opened, int id, std::string url) = 0;
  // Shows, then runs `then`.
  virtual void ShowThen(std::function<void()> then) = 0;
};

}  // namespace vok::songs
