// Web requests against a real HTTP server on loopback and real files: progress, server errors,
// refused connections, bodies cut off mid-way, file:// hits and misses, and the one-shot completion.
#include "engine/io/web_requests.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::WebRequest;
using engine::WebRequests;
using testsupport::ClosedPort;
using testsupport::TempDir;

// 2 MiB in pieces of 32 KiB make 64 pieces.
constexpr std::size_t kBigSize = 2 << 20;
constexpr std::size_t kPiece = 32 << 10;

// The letter depends on the position alone, so the server and the test can each build any stretch
// without sharing a buffer. Steps of 7 give a, h, o, and i / 251 shifts the cycle by one letter
// every 251 bytes: position 251 is 'q' and not 'p'. Lost, repeated or swapped pieces therefore
// show up in a comparison.
char PatternAt(std::size_t i) {
  return static_cast<char>('a' + (i * 7 + i / 251) % 26);
}

std::string Pattern(std::size_t offset, std::size_t size) {
  std::string piece(size, '\0');
  for (std::size_t i = 0; i < size; ++i) piece[i] = PatternAt(offset + i);
  return piece;
}

// Every route is registered before the server starts, so no request can arrive while the handlers
// are still being set up.
class LoopbackServer {
 public:
  LoopbackServer() {
    http_.server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(kBigSize, "application/octet-stream",
                                    [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      const std::size_t size = std::min(length, kPiece);
                                      // One millisecond for each of the 64 pieces stretches the
                                      // body over at least 64 ms, which gives the polling loop
                                      // frames in which the download is part-way.
                                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                      const std::string piece = Pattern(offset, size);
                                      return sink.write(piece.data(), piece.size());
                                    });
    });
    http_.server.Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        // The body is an exact multiple of kPiece, so the offset lands on kBigSize and the total
        // matches /big. done() sends the closing chunk; without it the client couldn't tell that
        // the body is complete.
        if (offset >= kBigSize) {
          sink.done();
          return true;
        }
        const std::string piece = Pattern(offset, kPiece);
        return sink.write(piece.data(), piece.size());
      });
    });
    // Promises 4000 bytes, sends 1000, then hangs up.
    http_.server.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(4000, "application/octet-stream",
                                    [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      // Returning false makes the server drop the connection
                                      // although the promised length hasn't been reached.
                                      if (offset >= 1000) return false;
                                      const std::string piece = Pattern(0, 1000);
                                      return sink.write(piece.data(), piece.size());
                                    });
    });
    http_.server.Get("/fail", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("boom", "text/plain");
    });
    http_.server.Get("/text", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"ok": true})", "application/json");
    });
    http_.server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/text");
    });
    http_.server.Get("/escape", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("file:///etc/passwd");
    });
    // Sends a little, then goes silent (until the server stops).
    http_.server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(10000, "application/octet-stream",
                                    [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset == 0) return sink.write("0123456789", 10);
                                      // Waits in steps of 50 ms, at most 100 of them or about 5
                                      // seconds, so a stop is noticed within one step and the
                                      // handler can't outlive the server for long.
                                      for (int i = 0; i < 100 && !stopping_; ++i)
                                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                      return false;
                                    });
    });
    http_.Start();
  }
  ~LoopbackServer() {
    stopping_ = true;  // before the stop, which waits for the stalled handler
    http_.Stop();
  }
  std::string Url(const std::string& path) const { return http_.Url(path); }

 private:
  // Atomic because the destructor sets it on the test's thread while a handler reads it on a
  // server thread.
  std::atomic<bool> stopping_{false};
  testsupport::LoopbackServer http_;
};

std::unique_ptr<WebRequests> MakeWeb() {
  std::string error;
  auto web = WebRequests::Create(&error);
  EXPECT_TRUE(web) << error;
  return web;
}

// Polls as a frame loop would, recording progress each frame.
std::vector<float> PollUntilDone(WebRequests& web, const WebRequest& request) {
  std::vector<float> progress;
  // The deadline turns a request that never ends into a failed check in the caller instead of a
  // hung test run. Callers must therefore still check how the request ended.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) {
    web.Poll();
    // Read after Poll, so the last entry shows the finished state. A request that was done before
    // the loop gives an empty list.
    progress.push_back(request.progress());
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return progress;
}

class WebRequestsOnLoopback : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so web goes first and drops its transfers while the
  // server is still there to answer.
  LoopbackServer server;
  std::unique_ptr<WebRequests> web = MakeWeb();
};

TEST_F(WebRequestsOnLoopback, ProgressRisesSteadilyToOneOnALargeBody) {
  auto request = web->Get(server.Url("/big"));
  const std::vector<float> progress = PollUntilDone(*web, *request);
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
  ASSERT_EQ(request->bytesReceived(), kBigSize);
  EXPECT_EQ(request->text(), Pattern(0, kBigSize));
  // Equal neighbours pass, since a frame may see no new bytes; only a step backwards fails.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.05f && p < 0.95f; }))
      << "no frame saw the download part-way";
  EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(WebRequestsOnLoopback, ChunkedBodyOfUnknownLengthCompletesWithProgressOne) {
  auto request = web->Get(server.Url("/chunked"));
  const std::vector<float> progress = PollUntilDone(*web, *request);
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->text(), Pattern(0, kBigSize));
  // Without a Content-Length there is no total to measure against, so each frame before the last
  // must show 0 and not a guess. The last entry is left out because it already shows the finished
  // state.
  EXPECT_TRUE(std::all_of(progress.begin(), progress.end() - 1, [](float p) { return p == 0.0f; }));
  EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(WebRequestsOnLoopback, FailuresCarryAClearErrorAndNeverLookLikeSuccess) {
  const struct {
    std::string url;
    std::string error;  // the error must contain this
    long code;
  } cases[] = {
      {server.Url("/missing"), "HTTP 404", 404},
      {server.Url("/fail"), "HTTP 500", 500},
      {server.Url("/cut"), "body cut off: 1000 of 4000 bytes", 200},
      {server.Url("/escape"), "", 302},  // a redirect may not leave http(s)
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", "", 0},
      {"ftp://127.0.0.1/x", "unsupported URL scheme", 0},
      {"gopher://127.0.0.1/x", "unsupported URL scheme", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = web->Get(c.url);
    PollUntilDone(*web, *request);
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    EXPECT_FALSE(request->error().empty());
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    EXPECT_EQ(request->responseCode(), c.code);
    // Progress 1 means finished and not successful, so a loading bar ends on failures too.
    EXPECT_EQ(request->progress(), 1.0f);
  }
}

TEST_F(WebRequestsOnLoopback, ServerErrorPageIsKeptBesideTheError) {
  auto request = web->Get(server.Url("/fail"));
  PollUntilDone(*web, *request);
  EXPECT_EQ(request->error(), "HTTP 500");
  EXPECT_EQ(request->text(), "boom");
}

TEST_F(WebRequestsOnLoopback, RedirectWithinHttpIsFollowed) {
  auto request = web->Get(server.Url("/moved"));
  PollUntilDone(*web, *request);
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->text(), R"({"ok": true})");
}

TEST_F(WebRequestsOnLoopback, CompletionRunsOnceInsidePollAndMayStartAnotherRequest) {
  int calls = 0;
  std::shared_ptr<WebRequest> second;
  // The scheme is refused without any network traffic, yet the completion has to wait for Poll. A
  // caller can thus finish storing the returned handle before its callback runs.
  auto first = web->Get("ftp://refused/at/once", [&](WebRequest& done) {
    ++calls;
    EXPECT_TRUE(done.isDone());
    // Starting a request from inside a completion changes the set of active requests while Poll is
    // working through it, which must be allowed.
    second = web->Get(server.Url("/text"), [&](WebRequest&) { ++calls; });
  });
  EXPECT_EQ(calls, 0) << "a completion ran inside Get";
  web->Poll();
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(second);
  PollUntilDone(*web, *second);
  EXPECT_EQ(calls, 2);
  // Further polls show that a finished request isn't reported again.
  for (int i = 0; i < 5; ++i) web->Poll();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(web->activeCount(), 0u);
}

TEST_F(WebRequestsOnLoopback, AbortStopsTheRequestAndDropsItsCompletion) {
  bool ran = false;
  auto request = web->Get(server.Url("/big"), [&](WebRequest&) { ran = true; });
  web->Poll();
  // Takes effect at once, without another Poll: the request is done and no longer counted as
  // active on the very next lines.
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "aborted");
  EXPECT_EQ(web->activeCount(), 0u);
  for (int i = 0; i < 10; ++i) web->Poll();
  EXPECT_FALSE(ran);
}

TEST_F(WebRequestsOnLoopback, DroppedHandleKeepsRunningAndDestroyingTheServiceAbortsTheRest) {
  bool ran = false;
  // The returned handle is thrown away on purpose. The service has to keep the request alive until
  // its completion has run.
  web->Get(server.Url("/text"), [&](WebRequest& done) { ran = done.succeeded(); });
  auto unfinished =
      web->Get(server.Url("/big"), [](WebRequest&) { FAIL() << "ran after the service ended"; });
  while (!ran) web->Poll();
  // The handle outlives the service and must stay readable, now as aborted, while its completion
  // is dropped.
  web.reset();
  EXPECT_TRUE(unfinished->isDone());
  EXPECT_EQ(unfinished->error(), "aborted");
}

TEST(WebRequestsLimits, BodyLargerThanTheLimitIsRefused) {
  LoopbackServer server;
  engine::WebRequestsConfig config;
  // 100 KiB against the 2 MiB of /big, so the limit is passed early in the download.
  config.maxBodyBytes = 100 << 10;
  std::string error;
  auto web = WebRequests::Create(config, &error);
  auto request = web->Get(server.Url("/big"));
  PollUntilDone(*web, *request);
  EXPECT_NE(request->error().find("body too large"), std::string::npos) << request->error();
}

TEST(WebRequestsLimits, StalledDownloadIsAbortedInsteadOfWaitingForever) {
  LoopbackServer server;
  engine::WebRequestsConfig config;
  config.lowSpeedBytes = 1000;  // 10 bytes in a second is far below it
  config.lowSpeedSeconds = 1;
  std::string error;
  auto web = WebRequests::Create(config, &error);
  auto request = web->Get(server.Url("/stall"));
  PollUntilDone(*web, *request);
  ASSERT_TRUE(request->isDone());
  EXPECT_FALSE(request->succeeded());
  EXPECT_EQ(request->bytesReceived(), 10u);
  // The server gives up by itself after about 5 seconds, which would show as a cut-off body.
  // Another error means that the client's own limit of one second ended the request.
  EXPECT_EQ(request->error().find("body cut off"), std::string::npos) << "waited for the server to give up";
}

TEST(WebRequestsFiles, FileUrlsReadLocalFilesInSlices) {
  TempDir dir;
  const std::string body = Pattern(0, 300 << 10);
  // The space in the name lets the URLs below try both the plain form and the %20 form.
  std::ofstream(dir / "song 3.mp3", std::ios::binary) << body;
  engine::WebRequestsConfig config;
  config.fileBytesPerPoll = 64 << 10;
  std::string error;
  auto web = WebRequests::Create(config, &error);
  // The download cache writes "file:///" + an absolute path, which gives four slashes.
  for (const std::string& url :
       {"file://" + dir.path() + "/song 3.mp3", "file:///" + dir.path() + "/song 3.mp3",
        "file://localhost" + dir.path() + "/song%203.mp3"}) {
    SCOPED_TRACE(url);
    auto request = web->Get(url);
    const std::vector<float> progress = PollUntilDone(*web, *request);
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->text(), body);
    // 300 KiB in slices of 64 KiB take four full slices and a rest of 44 KiB, so at least five
    // polls are needed.
    EXPECT_GE(progress.size(), 5u) << "read in one frame";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  }
}

TEST(WebRequestsFiles, MissingOrUnreadableFileIsAnError) {
  TempDir dir;
  auto web = MakeWeb();
  const struct {
    std::string url;
    std::string error;
  } cases[] = {
      {"file://" + dir.path() + "/absent.mp3", "file not found"},
      {"file://" + dir.path(), "not a file"},
      {"file://otherhost/etc/hosts", "local path"},
      {"file://" + dir.path() + "/a%00b", "NUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    int calls = 0;
    auto request = web->Get(c.url, [&](WebRequest&) { ++calls; });
    PollUntilDone(*web, *request);
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    // A failed file request must report to its completion too, and only once.
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
