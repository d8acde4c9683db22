// The cache routine: look in the cache (file://), else download, save atomically, report.
// Saving goes through a temporary file and a rename, so a crash or a full disk mid-write never
// leaves a truncated file that later loads would take for the song.
#include "songs/resouce_download_with_cache.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <utility>

#include "core/debug.h"
#include "engine/io/web_requests.h"
#include "songs/song_address.h"
#include "songs/string_hash.h"

namespace vok {

namespace {

namespace fs = std::filesystem;

// Asked only when a finished download is about to be saved, so an unlisted type fails after its
// transfer, not before.
bool IsKnownType(ResouceDownloadWithCache::CachingType type) {
  using T = ResouceDownloadWithCache::CachingType;
  return type == T::TEXTURE || type == T::TEXTASSET || type == T::VIDEO || type == T::AUDIO;
}

// Writes `bytes` to `path` through a sibling temporary file; false with a reason otherwise.
bool SaveAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  const fs::path target(path);
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    *error = "cannot create the cache folder: " + ec.message();
    return false;
  }
  // Process id and counter give each write its own part file, so two saves of the same song never
  // mix their bytes. Being in the target's folder, it can be renamed without crossing file
  // systems.
  const std::string temporary =
      path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out)
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes are pushed out here so that a full disk shows in the stream's state before
    // the rename.
    if (out) out.flush();
    if (!out) {
      *error = "cannot write " + temporary;
      out.close();
      fs::remove(temporary, ec);
      return false;
    }
  }
  // The rename replaces a file already at the target, as happens when version 0 downloads the same
  // address again.
  fs::rename(temporary, target, ec);
  if (ec) {
    *error = "cannot move the download into place: " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

// One load as a state machine: START goes to CACHE or straight to DOWNLOAD, a cache miss goes on
// to DOWNLOAD, and both end in FINISHED. The caller keeps calling MoveNext while it returns true;
// requests are polled, never waited on. The callback runs at most once, from inside MoveNext, and
// gets a null request and an empty path on failure.
class CacheRoutine final : public ResouceDownloadWithCache::Routine {
 public:
  CacheRoutine(engine::WebRequests& web, double deadlineSeconds, std::string url, int version,
               ResouceDownloadWithCache::CachingType type, std::string cachePath,
               ResouceDownloadWithCache::Progress progress, ResouceDownloadWithCache::CallBack callBack)
      : web_(web),
        deadlineSeconds_(deadlineSeconds),
        url_(std::move(url)),
        version_(version),
        type_(type),
        cachePath_(std::move(cachePath)),
        progress_(std::move(progress)),
        callBack_(std::move(callBack)) {}

  // Dropping an unfinished routine aborts its request, and its callback never runs.
  ~CacheRoutine() override { Stop(); }

  bool MoveNext() override {
    switch (step_) {
      case Step::START:
        // Version 1 and up try the cache first, version 0 skips the lookup but still saves what it
        // downloads, and a negative version neither looks nor saves.
        if (version_ > 0) {
          request_ = web_.Get(songs::FileUrl(cachePath_));
          step_ = Step::CACHE;
        } else {
          StartDownload();
        }
        return true;
      case Step::CACHE:
        if (!request_->isDone()) return Wait();
        // A miss is an ordinary outcome here, so it is logged and not reported to the caller. The
        // download starts in this same call and is first polled in the next.
        if (!request_->succeeded()) {
          Debug::Log("Didn't find a file in the cache. Proceeding to download from url.\n{}",
                     request_->error());
          request_.reset();
          StartDownload();
          return true;
        }
        Succeed();
        return false;
      case Step::DOWNLOAD:
        if (!request_->isDone()) return Wait();
        FinishDownload();
        return false;
      case Step::FINISHED:
        return false;
    }
    return false;
  }

  // Can be called more than once. After a normal finish the request has already been moved out, so
  // there is nothing left to abort.
  void Stop() override {
    if (request_) request_->Abort();
    request_.reset();
    step_ = Step::FINISHED;
  }

  [[nodiscard]] bool finished() const override { return step_ == Step::FINISHED; }

 private:
  enum class Step { START, CACHE, DOWNLOAD, FINISHED };

  bool Wait() {
    if (progress_) progress_(request_->progress());
    return true;
  }

  void StartDownload() {
    // The deadline is passed for the download only; the cache lookup is requested without one.
    request_ = web_.Get(url_, {}, deadlineSeconds_);
    step_ = Step::DOWNLOAD;
  }

  void FinishDownload() {
    if (!request_->succeeded()) {
      Debug::Log("Error downloading file :: {}", request_->error());
      spdlog::warn("Download of {} failed ({}); the caller gets no file", url_, request_->error());
      Fail();
      return;
    }
    // Saving comes before success is reported, so for these versions the callback's path names a
    // file that is in place. A failed save fails the whole load even though the bytes arrived.
    if (version_ >= 0) {
      if (!IsKnownType(type_)) {
        spdlog::error("Trying to save unknown file type. ({} for {}); reported as a failed download",
                      static_cast<int>(type_), url_);
        Fail();
        return;
      }
      std::string error;
      if (!SaveAtomically(cachePath_, request_->bytes(), &error)) {
        spdlog::error("Could not save the download of {} to the cache ({}); reported as a failed download",
                      url_, error);
        Fail();
        return;
      }
    }
    Succeed();
  }

  // Shared by cache hits and downloads. Progress reaches 1 before the callback runs, even if no
  // poll ever reported a value.
  void Succeed() {
    if (progress_) progress_(1.0f);
    Finish(request_.get(), cachePath_);
  }

  void Fail() { Finish(nullptr, std::string{}); }

  // The state is settled before the callback runs, so a callback that asks finished() gets true
  // and one that calls Stop() aborts nothing.
  void Finish(const engine::WebRequest* download, const std::string& path) {
    step_ = Step::FINISHED;
    auto callBack = std::move(callBack_);
    callBack_ = nullptr;
    // The callback receives a bare pointer to the request, so this reference keeps it alive until
    // the callback returns.
    const std::shared_ptr<engine::WebRequest> keep = std::move(request_);
    if (callBack) callBack(download, path);
  }

  engine::WebRequests& web_;
  double deadlineSeconds_;
  std::string url_;
  int version_;
  ResouceDownloadWithCache::CachingType type_;
  std::string cachePath_;
  ResouceDownloadWithCache::Progress progress_;
  ResouceDownloadWithCache::CallBack callBack_;
  std::shared_ptr<engine::WebRequest> request_;
  Step step_ = Step::START;
};

}  // namespace

ResouceDownloadWithCache::ResouceDownloadWithCache(engine::WebRequests& web, std::string cacheFolder)
    : web_(web), cacheFolder_(std::move(cacheFolder)) {}

// The extension follows the type asked for, not the address: a texture is stored as .jpg whatever
// its url ends in. Changing the hash or an extension makes files already cached unfindable.
std::string ResouceDownloadWithCache::GetHashString(CachingType cachingType, std::string_view s) {
  std::string name = std::to_string(LegacyStringHash(s));
  switch (cachingType) {
    case CachingType::TEXTURE:
      return name + ".jpg";
    case CachingType::VIDEO:
      return name + ".mp4";
    case CachingType::AUDIO:
      return name + ".mp3";
    case CachingType::TEXTASSET:
    default:
      return name;
  }
}

std::string ResouceDownloadWithCache::CachePath(std::string_view url, int version,
                                                CachingType cachingType) const {
  // The version is hashed in front of the url, so version 2 of "a.mp3" hashes "2a.mp3". Raising
  // the version therefore misses the older copy, which stays on disk under its own name.
  return cacheFolder_ + "/" + GetHashString(cachingType, std::to_string(version) + std::string(url));
}

std::unique_ptr<ResouceDownloadWithCache::Routine> ResouceDownloadWithCache::LoadFromCacheOrDownload(
    std::string url, int version, CachingType cachingType, Progress progress, CallBack callBack) const {
  // The path is built first because the url is moved into the routine on the next line.
  std::string path = CachePath(url, version, cachingType);
  // Nothing is requested until the first MoveNext. The routine copies the deadline as it is now
  // and refers to the web requests, not to this object, so the web requests must outlive it.
  return std::make_unique<CacheRoutine>(web_, downloadDeadlineSeconds, std::move(url), version, cachingType,
                                        std::move(path), std::move(progress), std::move(callBack));
}

}  // namespace vok
