// WebRequests: GET requests over http(s) (libcurl multi) and reads of file:// URLs, advanced by
// Poll() once per frame on the main thread so that no frame ever waits on the network or a disk.
// Each request reports progress, an error text, the response code and the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WebRequests;

// One request. The caller holds it through a std::shared_ptr; WebRequests holds it too while it
// runs, so dropping the handle does not stop it (Abort() does). Read it on the main thread.
class WebRequest {
 public:
  using Completion = std::function<void(WebRequest&)>;

  [[nodiscard]] const std::string& url() const { return url_; }
  [[nodiscard]] bool isDone() const { return done_; }
  // Bytes received over Content-Length, 0..1; 0 while the length is unknown; 1 once done.
  [[nodiscard]] float progress() const;
  // Empty on success. Otherwise, for instance: "HTTP 404", "file not found", "aborted",
  // "body cut off: 1000 of 4000 bytes", "unsupported URL scheme", or libcurl's own text.
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] bool succeeded() const { return done_ && error_.empty(); }
  // The HTTP status (0 for file:// and when no response arrived).
  [[nodiscard]] long responseCode() const { return responseCode_; }
  // The body received so far (a server's error page too, alongside "HTTP 404").
  [[nodiscard]] const std::string& text() const { return body_; }
  [[nodiscard]] std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
  }
  [[nodiscard]] std::size_t bytesReceived() const { return body_.size(); }

  // Stops the request now: it becomes done with the error "aborted" and its completion is dropped
  // without running. No effect once done.
  void Abort();

  // Internal state shared with WebRequests; not for game code.
  struct Transfer;
  explicit WebRequest(std::string url);
  ~WebRequest();
  bool AppendBody(const char* data, std::size_t size);
  void NoteExpectedBytes(std::int64_t bytes) { expectedBytes_ = bytes; }

 private:
  friend class WebRequests;

  std::string url_;
  bool done_ = false;
  std::string error_;
  long responseCode_ = 0;
  std::string body_;
  std::int64_t expectedBytes_ = -1;  // -1 while unknown
  Completion completion_;
  WebRequests* owner_ = nullptr;  // set while running
  std::unique_ptr<Transfer> transfer_;
};

struct WebRequestsConfig {
  long connectTimeoutSeconds = 10;
  // A transfer slower than lowSpeedBytes per second for lowSpeedSeconds is aborted as stalled.
  long lowSpeedBytes = 100;
  long lowSpeedSeconds = 30;
  // Every http(s) request ends by this many seconds from its start, however fast bytes trickle in.
  double deadlineSeconds = 120;
  // A body larger than this is refused (a hostile or broken server cannot exhaust memory).
  std::size_t maxBodyBytes = std::size_t{256} << 20;
  // file:// bytes read per Poll, so a large local file spreads over frames.
  std::size_t fileBytesPerPoll = std::size_t{4} << 20;
  std::string userAgent = "Quiffle";
};

class WebRequests {
 public:
  // Null with a reason when libcurl cannot start.
  [[nodiscard]] static std::unique_ptr<WebRequests> Create(const WebRequestsConfig& config,
                                                           std::string* error);
  [[nodiscard]] static std::unique_ptr<WebRequests> Create(std::string* error) {
    return Create(WebRequestsConfig{}, error);
  }
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;
  // Aborts whatever still runs (their completions do not run).
  ~WebRequests();

  // Starts a GET of an http://, https:// or file:// URL. Never fails here: a refused URL (other
  // schemes, a file:// URL naming another host) comes back as a request that completes with an
  // error at the next Poll. `onDone` runs once, inside Poll, when the request ends for any reason
  // but Abort(). `deadlineSeconds` > 0 replaces the configured deadline for this request; one that
  // passes ends it with an error ("deadline of N s passed: ...").
  std::shared_ptr<WebRequest> Get(const std::string& url, WebRequest::Completion onDone = {},
                                  double deadlineSeconds = 0);

  // Advances every request without blocking, then runs the completions of those that ended.
  // Completions may start new requests (they are first polled on the next call).
  void Poll();

  [[nodiscard]] std::size_t activeCount() const { return active_.size(); }

 private:
  friend class WebRequest;
  struct Curl;
  explicit WebRequests(const WebRequestsConfig& config);
  void StartHttp(WebRequest& request, double deadlineSeconds);
  void StartFile(WebRequest& request);
  void AdvanceFile(WebRequest& request);
  void FinishHttp(WebRequest& request, int curlCode);
  void Finish(WebRequest& request, std::string error);
  void Detach(WebRequest& request);
  void Forget(WebRequest& request);

  WebRequestsConfig config_;
  std::unique_ptr<Curl> curl_;
  std::vector<std::shared_ptr<WebRequest>> active_;
  std::vector<std::shared_ptr<WebRequest>> finished_;  // completions still to run
  bool polling_ = false;
};

}  // namespace engine
