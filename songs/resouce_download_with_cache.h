// ResouceDownloadWithCache: fetches a file from a URL once and keeps a copy in the cache folder,
// named by a hash of version and URL, so the next request for the same pair is served from disk.
// Each request is a routine the caller advances once per frame; there is no index and no expiry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class WebRequest;
class WebRequests;
}  // namespace engine

namespace vok {

class ResouceDownloadWithCache {
 public:
  enum class CachingType : std::int32_t { TEXTURE = 0, TEXTASSET = 1, VIDEO = 2, AUDIO = 3 };
  // 0..1, once per frame while a request runs, and 1 just before a successful callBack.
  using Progress = std::function<void(float)>;
  // `download` is null on failure, and is released when the call returns: copy what you need.
  // `path` is the cache file's path on success and "" on failure.
  using CallBack = std::function<void(const engine::WebRequest* download, const std::string& path)>;

  // One request. MoveNext() once per frame (after the engine's WebRequests::Poll); the callBack
  // runs exactly once inside a MoveNext, unless Stop() came first.
  class Routine {
   public:
    virtual ~Routine() = default;
    // False once the routine has finished (its callBack ran) or was stopped.
    virtual bool MoveNext() = 0;
    // Releases the current request; the callBack never runs.
    virtual void Stop() = 0;
    [[nodiscard]] virtual bool finished() const = 0;
  };

  // `cacheFolder` is created on first save when missing. Both references outlive the object.
  ResouceDownloadWithCache(engine::WebRequests& web, std::string cacheFolder);

  // The cache file name of key text `s`: the signed decimal hash plus ".jpg", "", ".mp4" or
  // ".mp3" by type; an unknown type gets no extension.
  [[nodiscard]] static std::string GetHashString(CachingType cachingType, std::string_view s);
  // cacheFolder + "/" + GetHashString(type, decimal(version) + url).
  [[nodiscard]] std::string CachePath(std::string_view url, int version, CachingType cachingType) const;

  // Version > 0 reads the cache first; version >= 0 writes a fresh download to it; a negative
  // version does neither (the callBack still receives the computed path). Failures (network,
  // server, a write that fails such as a full disk, an unknown type) are logged and reported
  // as callBack(nullptr, ""); nothing partial is ever left under the cache name.
  [[nodiscard]] std::unique_ptr<Routine> LoadFromCacheOrDownload(std::string url, int version,
                                                                 CachingType cachingType, Progress progress,
                                                                 CallBack callBack) const;

  [[nodiscard]] const std::string& cacheFolder() const { return cacheFolder_; }

  // A download still running this many seconds after it started fails as any failed download
  // does; 0 leaves the web service's own deadline.
  double downloadDeadlineSeconds = 0;

 private:
  engine::WebRequests& web_;
  std::string cacheFolder_;
};

}  // namespace vok
