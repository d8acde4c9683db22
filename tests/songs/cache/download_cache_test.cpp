// The download cache against a real HTTP server on loopback and a real cache folder: first
// download, cache hits without network, versions 0 and below, and every failure path.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "engine/io/web_requests.h"
#include "songs/resouce_download_with_cache.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ClosedPort;
using vok::ResouceDownloadWithCache;
using Type = ResouceDownloadWithCache::CachingType;

// The length tells this body from the short ones: a saved file of 200000 bytes cannot be the
// 5-byte "stale" or "other".
const std::string kSongBody(200000, 'S');

// Serves one route per kind of reply and counts the requests that reach a handler, which is how
// the tests tell a cache hit from a download. A path without a route gets the library's own 404
// and leaves hits alone. Routes are registered before Start, so the first request finds them all.
class Server {
 public:
  Server() {
    http_.server.Get("/song.mp3", [this](const httplib::Request&, httplib::Response& response) {
      ++hits;
      response.set_content(kSongBody, "audio/mpeg");
    });
    http_.server.Get("/other.mp3", [this](const httplib::Request&, httplib::Response& response) {
      ++hits;
      response.set_content("other", "audio/mpeg");
    });
    http_.server.Get("/fail", [this](const httplib::Request&, httplib::Response& response) {
      ++hits;
      response.status = 500;
      response.set_content("boom", "text/plain");
    });
    // Declares 4000 bytes but delivers 1000: the call at offset 0 writes one piece, the next at
    // offset 1000 returns false and ends the reply 3000 bytes short.
    http_.server.Get("/cut", [this](const httplib::Request&, httplib::Response& response) {
      ++hits;
      response.set_content_provider(4000, "audio/mpeg",
                                    [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset >= 1000) return false;
                                      const std::string piece(1000, 'c');
                                      return sink.write(piece.data(), piece.size());
                                    });
    });
    http_.Start();
  }
  [[nodiscard]] std::string Url(const std::string& path) const { return http_.Url(path); }

  // Atomic because handlers run on the server's threads while the test thread reads it.
  std::atomic<int> hits{0};

 private:
  testsupport::LoopbackServer http_;  // last: stops before the handlers' counter goes
};

// What one run told its callbacks. The defaults mean "not called": calls stays 0, and
// progressBeforeCallBack stays -1, outside the 0 to 1 range of real progress, when no progress
// came first.
struct Outcome {
  int calls = 0;
  bool hadDownload = false;
  std::string path;
  std::string body;
  std::vector<float> progress;
  float progressBeforeCallBack = -1;
};

class DownloadCache : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    web_ = engine::WebRequests::Create(&error);
    ASSERT_TRUE(web_) << error;
    // SetUp leaves this subfolder uncreated, so a test can first put a stale file, a plain file or
    // a locked folder in its place.
    cache_ = std::make_unique<ResouceDownloadWithCache>(*web_, cacheDir_.path() + "/cache");
  }

  // Runs one routine frame by frame (poll, then advance) until it ends.
  Outcome Run(const std::string& url, int version, Type type = Type::AUDIO) {
    Outcome outcome;
    auto routine = cache_->LoadFromCacheOrDownload(
        url, version, type, [&](float p) { outcome.progress.push_back(p); },
        [&](const engine::WebRequest* download, const std::string& path) {
          ++outcome.calls;
          outcome.hadDownload = download != nullptr;
          // The text is copied during the callback, so an Outcome can be compared after the
          // request is gone.
          if (download) outcome.body = download->text();
          outcome.path = path;
          // Takes the last progress value at the moment of the callback; a 1 reported afterwards
          // would not show up here.
          outcome.progressBeforeCallBack = outcome.progress.empty() ? -1 : outcome.progress.back();
        });
    // MoveNext sits in the condition, so the routine advances once before the first Poll. The
    // first 51 frames run without a pause, the rest sleep 200 microseconds, so a stuck routine is
    // given up after roughly 4 s instead of hanging the test.
    for (int frame = 0; frame < 20000 && routine->MoveNext(); ++frame) {
      web_->Poll();
      if (frame > 50) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Turns running out of frames into a failure. It is EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(routine->finished());
    return outcome;
  }

  // With the error code, a folder that was not created gives an empty list instead of an
  // exception, which the failure tests accept as "nothing written".
  [[nodiscard]] std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(cache_->cacheFolder(), ec))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // The server outlives the client, so no keep-alive connection holds up its stop.
  Server server_;
  testsupport::TempDir cacheDir_;
  std::unique_ptr<engine::WebRequests> web_;
  // Declared after web_, which it is built on, so it is destroyed first.
  std::unique_ptr<ResouceDownloadWithCache> cache_;
};

TEST_F(DownloadCache, FirstLoadDownloadsAndSavesUnderTheHashedName) {
  const std::string url = server_.Url("/song.mp3");
  const Outcome outcome = Run(url, 3);

  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.hadDownload);
  EXPECT_EQ(outcome.body, kSongBody);
  EXPECT_EQ(outcome.path,
            cache_->cacheFolder() + "/" + ResouceDownloadWithCache::GetHashString(Type::AUDIO, "3" + url));
  EXPECT_EQ(fs::file_size(outcome.path), kSongBody.size());
  EXPECT_EQ(outcome.progressBeforeCallBack, 1.0f);
  for (float p : outcome.progress) {
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 1.0f);
  }
  EXPECT_EQ(server_.hits, 1);
  EXPECT_EQ(CacheFiles().size(), 1u) << "no temporary file is left behind";
}

TEST_F(DownloadCache, SecondLoadOfTheSameSongMakesNoRequestAndReportsOneFirst) {
  const std::string url = server_.Url("/song.mp3");
  const Outcome first = Run(url, 4);
  const Outcome second = Run(url, 4);

  EXPECT_EQ(server_.hits, 1);
  EXPECT_EQ(second.calls, 1);
  // A cache hit also hands over a non-null request, whose text is the saved body, so callers treat
  // both cases alike.
  EXPECT_TRUE(second.hadDownload);
  EXPECT_EQ(second.body, kSongBody);
  EXPECT_EQ(second.path, first.path);
  EXPECT_EQ(second.progressBeforeCallBack, 1.0f);
}

TEST_F(DownloadCache, ChangingTheIdOrTheUrlNamesAnotherFile) {
  const std::string url = server_.Url("/song.mp3");
  const std::string base = Run(url, 3).path;
  EXPECT_NE(Run(url, 5).path, base);
  // The query reaches the same route and returns the same body, yet it is part of the hashed URL
  // and so makes a third file.
  EXPECT_NE(Run(url + "?v=2", 3).path, base);
  EXPECT_EQ(server_.hits, 3);
  EXPECT_EQ(CacheFiles().size(), 3u);
}

TEST_F(DownloadCache, VersionZeroNeverReadsTheCacheButStillWritesIt) {
  const std::string url = server_.Url("/song.mp3");
  const std::string path = cache_->CachePath(url, 0, Type::AUDIO);
  // Writing a file does not create its folder, and nothing has run yet that would.
  fs::create_directories(cache_->cacheFolder());
  std::ofstream(path) << "stale";

  const Outcome outcome = Run(url, 0);
  EXPECT_EQ(server_.hits, 1);
  EXPECT_EQ(outcome.body, kSongBody);
  // The size proves the 5 stale bytes were replaced, not just skipped when reading.
  EXPECT_EQ(fs::file_size(path), kSongBody.size());
}

TEST_F(DownloadCache, NegativeVersionNeitherReadsNorWritesButReportsTheComputedPath) {
  const std::string url = server_.Url("/song.mp3");
  const Outcome outcome = Run(url, -1);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.hadDownload);
  EXPECT_EQ(outcome.path, cache_->CachePath(url, -1, Type::AUDIO));
  // The reported path names no file here, so a caller using negative versions must take the body
  // from the request.
  EXPECT_FALSE(fs::exists(outcome.path));
  Run(url, -1);
  EXPECT_EQ(server_.hits, 2);
}

TEST_F(DownloadCache, TextAssetsAreSavedWithoutExtension) {
  const Outcome outcome = Run(server_.Url("/other.mp3"), 2, Type::TEXTASSET);
  // The URL ends in .mp3, so the missing extension comes from the type and not from the address.
  EXPECT_EQ(fs::path(outcome.path).extension(), "");
  std::ifstream in(outcome.path);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "other");
}

TEST_F(DownloadCache, FailedDownloadsReportTheEmptyPathOnceAndWriteNothing) {
  const std::string cases[] = {
      server_.Url("/missing.mp3"),                                       // 404
      server_.Url("/fail"),                                              // 500
      server_.Url("/cut"),                                               // body cut off mid-way
      "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/song.mp3",  // connection refused
      "gopher://127.0.0.1/song.mp3",                                     // a scheme nobody serves
  };
  for (const std::string& url : cases) {
    // Version 7 would be saved on success, so the empty folder checked after the loop is due to
    // the failures, including the 1000 bytes that "/cut" did deliver.
    const Outcome outcome = Run(url, 7);
    EXPECT_EQ(outcome.calls, 1) << url;
    EXPECT_FALSE(outcome.hadDownload) << url;
    EXPECT_EQ(outcome.path, "") << url;
  }
  EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(DownloadCache, UnwritableCacheFolderReportsFailureInsteadOfWaitingForever) {
  if (::geteuid() == 0) {
    // Root writes anywhere; a file where the folder should be blocks root too.
    std::ofstream(cache_->cacheFolder()) << "not a folder";
  } else {
    // Mode 0500 lets the owner list and enter the folder but not create files in it.
    fs::create_directories(cache_->cacheFolder());
    ::chmod(cache_->cacheFolder().c_str(), 0500);
  }
  const Outcome outcome = Run(server_.Url("/song.mp3"), 3);
  EXPECT_EQ(outcome.calls, 1);
  // The server answers this request in full; failing to save is enough to withhold the request and
  // report the empty path.
  EXPECT_FALSE(outcome.hadDownload);
  EXPECT_EQ(outcome.path, "");
  ::chmod(cache_->cacheFolder().c_str(), 0700);
}

TEST_F(DownloadCache, UnknownTypeIsReportedAsAFailure) {
  // The bad type must come back through the callback like a failed download; an exception would
  // end the test here.
  const Outcome outcome = Run(server_.Url("/song.mp3"), 3, static_cast<Type>(9));
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.path, "");
  EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(DownloadCache, StoppedRoutineNeverCallsBack) {
  int calls = 0;
  auto routine =
      cache_->LoadFromCacheOrDownload(server_.Url("/song.mp3"), 3, Type::AUDIO, {},
                                      [&](const engine::WebRequest*, const std::string&) { ++calls; });
  // One advance and one poll put the routine in progress before Stop, so this covers stopping
  // midway, not before the start.
  routine->MoveNext();
  web_->Poll();
  routine->Stop();
  // Polling goes on for 200 frames so that a late reply has a chance to arrive and wrongly trigger
  // the callback.
  for (int frame = 0; frame < 200; ++frame) {
    web_->Poll();
    EXPECT_FALSE(routine->MoveNext());
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(routine->finished());
}

}  // namespace
