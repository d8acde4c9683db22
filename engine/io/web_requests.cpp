// WebRequests on the libcurl multi interface: curl_multi_perform never waits, so Poll() costs a
// frame only the time to move bytes already received. file:// URLs are read here in slices
// rather than by curl, which would read a whole file in one call and stall the frame.
#include "engine/io/web_requests.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

// Requests run as a small state machine driven by Poll: Get puts a request in active_ and starts a
// curl transfer, opens a local file or records a refusal, and later Polls move bytes into its body
// until it ends. Curl's write callback and the file reader both pass through AppendBody, so one
// size limit covers both. Every ending goes through Finish, which sets the result and calls Detach
// to release the handles. Poll then takes finished requests out of active_ before running their
// completions, whereas Abort removes its request at once through Forget.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  std::FILE* file = nullptr;
  std::string refusal;  // set for a request that ends with this error at the next Poll
  bool tooLarge = false;
  std::size_t maxBodyBytes = 0;
  double deadlineSeconds = 0;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {
// Told apart from a stall or a connect timeout, which curl reports with the same code.
bool PassedDeadline(const WebRequest::Transfer& transfer) {
  double seconds = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_TOTAL_TIME, &seconds);
  // The 1% margin accepts a timer that reads slightly short: with a 120 s deadline, 118.8 s or
  // more counts as passed, while a connect timeout at 10 s does not.
  return seconds >= transfer.deadlineSeconds * 0.99;
}
}  // namespace

struct WebRequests::Curl {
  CURLM* multi = nullptr;
  ~Curl() {
    if (multi) curl_multi_cleanup(multi);
  }
};

namespace {

// Only text is lowered, so prefix must be given in lower case. The length test comes first because
// std::equal reads prefix.size() characters of text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Query strings may carry keys; logs show the address without them.
std::string_view Loggable(const std::string& url) {
  const std::size_t cut = url.find_first_of("?#");
  return std::string_view(url).substr(0, cut);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local path of a file:// URL ("file:///a/b", "file://localhost/a/b"), or "" with a reason.
std::string FilePathOf(const std::string& url, std::string* reason) {
  std::string_view rest = std::string_view(url).substr(7);
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') {
    *reason = "file URL must name a local path";
    return {};
  }
  std::string path;
  path.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // "%20" becomes 2 * 16 + 0 = 32, a space; an incomplete or non-hex escape such as "%zz" is
    // kept as written.
    if (rest[i] == '%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 && HexDigit(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  // Checked after decoding because "%00" yields a NUL, at which fopen would end the path.
  if (path.find('\0') != std::string::npos) {
    *reason = "file URL holds a NUL byte";
    return {};
  }
  return path;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  return request->AppendBody(data, size * count) ? size * count : 0;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  // Curl passes a total of 0 while the length is unknown; it is stored as -1 so progress() stays
  // at 0. Returning 0 lets the transfer go on.
  static_cast<WebRequest*>(user)->NoteExpectedBytes(total > 0 ? total : -1);
  return 0;
}

}  // namespace

// ---- WebRequest ----

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
  if (transfer_ && transfer_->file) std::fclose(transfer_->file);
  if (transfer_ && transfer_->easy) curl_easy_cleanup(transfer_->easy);
}

float WebRequest::progress() const {
  if (done_) return 1.0f;
  // Covers an unknown length and also an empty file, which would otherwise divide by zero.
  if (expectedBytes_ <= 0) return 0.0f;
  return std::min(
      1.0f, static_cast<float>(static_cast<double>(body_.size()) / static_cast<double>(expectedBytes_)));
}

void WebRequest::Abort() {
  if (done_) return;
  completion_ = {};
  // Finish clears owner_ through Detach, so the pointer is saved first for the Forget call.
  WebRequests* owner = owner_;
  owner->Finish(*this, "aborted");
  owner->Forget(*this);  // may release this object: nothing may follow
}

bool WebRequest::AppendBody(const char* data, std::size_t size) {
  // A body of exactly maxBodyBytes is accepted; a chunk that would cross the limit is dropped
  // whole, leaving the earlier bytes in body_.
  if (body_.size() + size > transfer_->maxBodyBytes) {
    transfer_->tooLarge = true;
    return false;
  }
  body_.append(data, size);
  return true;
}

// ---- WebRequests ----

WebRequests::WebRequests(const WebRequestsConfig& config)
    : config_(config), curl_(std::make_unique<Curl>()) {}

std::unique_ptr<WebRequests> WebRequests::Create(const WebRequestsConfig& config, std::string* error) {
  // Safe to repeat: libcurl counts the calls.
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    if (error) *error = "libcurl failed to initialise";
    return nullptr;
  }
  std::unique_ptr<WebRequests> web(new WebRequests(config));
  web->curl_->multi = curl_multi_init();
  // Returning here destroys web, whose destructor calls curl_global_cleanup and so balances the
  // curl_global_init above.
  if (!web->curl_->multi) {
    if (error) *error = "libcurl could not create a transfer set";
    return nullptr;
  }
  return web;
}

// Easy handles must leave the multi handle before it is destroyed, so every request is finished
// before curl_.reset(), and libcurl's global state goes last. Requests that callers still hold
// stay readable, done with "aborted".
WebRequests::~WebRequests() {
  for (const std::shared_ptr<WebRequest>& request : active_) {
    request->completion_ = {};
    if (!request->done_) Finish(*request, "aborted");
  }
  active_.clear();
  finished_.clear();
  curl_.reset();
  curl_global_cleanup();
}

std::shared_ptr<WebRequest> WebRequests::Get(const std::string& url, WebRequest::Completion onDone,
                                             double deadlineSeconds) {
  auto request = std::make_shared<WebRequest>(url);
  request->completion_ = std::move(onDone);
  request->owner_ = this;
  request->transfer_ = std::make_unique<WebRequest::Transfer>();
  request->transfer_->maxBodyBytes = config_.maxBodyBytes;
  // active_ keeps the object alive at a fixed address, which curl needs because StartHttp gives it
  // raw pointers to the request.
  active_.push_back(request);
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
    StartHttp(*request, deadlineSeconds > 0 ? deadlineSeconds : config_.deadlineSeconds);
  } else if (StartsWithNoCase(url, "file://")) {
    StartFile(*request);
  } else {
    // Only recorded here: Poll turns it into an error, so the completion never runs inside Get.
    request->transfer_->refusal = "unsupported URL scheme (only http, https and file)";
  }
  return request;
}

void WebRequests::StartHttp(WebRequest& request, double deadlineSeconds) {
  WebRequest::Transfer& transfer = *request.transfer_;
  CURL* easy = curl_easy_init();
  if (!easy) {
    transfer.refusal = "libcurl could not create a transfer";
    return;
  }
  curl_easy_setopt(easy, CURLOPT_URL, request.url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &request);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  // Redirects may not turn an http request into a file:// read or anything else.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, config_.connectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, config_.lowSpeedBytes);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, config_.lowSpeedSeconds);
  // The stall rate alone lets a server that trickles a few bytes a second hold a request forever.
  transfer.deadlineSeconds = deadlineSeconds;
  // Zero would mean no limit to curl, so the value is held to at least 1 ms; 2.5 s becomes 2500.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(deadlineSeconds, 0.001) * 1000));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, config_.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  transfer.easy = easy;
  const CURLMcode added = curl_multi_add_handle(curl_->multi, easy);
  if (added != CURLM_OK) {
    curl_easy_cleanup(easy);
    transfer.easy = nullptr;
    transfer.refusal = std::string("libcurl refused the transfer: ") + curl_multi_strerror(added);
  }
}

void WebRequests::StartFile(WebRequest& request) {
  WebRequest::Transfer& transfer = *request.transfer_;
  std::string reason;
  const std::string path = FilePathOf(request.url_, &reason);
  if (path.empty()) {
    transfer.refusal = reason;
    return;
  }
  transfer.file = std::fopen(path.c_str(), "rb");
  if (!transfer.file) {
    transfer.refusal =
        errno == ENOENT ? "file not found" : std::string("cannot read file: ") + std::strerror(errno);
    return;
  }
  struct stat info {};
  // fopen can succeed on a directory, hence the check on the open file. The file stays open on
  // refusal; Poll looks at refusal first and Finish then closes it.
  if (fstat(fileno(transfer.file), &info) != 0 || !S_ISREG(info.st_mode)) {
    transfer.refusal = "not a file";
    return;
  }
  request.expectedBytes_ = static_cast<std::int64_t>(info.st_size);
}

void WebRequests::AdvanceFile(WebRequest& request) {
  WebRequest::Transfer& transfer = *request.transfer_;
  std::size_t budget = config_.fileBytesPerPoll;
  char buffer[64 * 1024];
  // Reads up to 64 KiB at a time until the budget is spent. A 4 MiB file under the default 4 MiB
  // budget is read in one Poll but finishes in the next, when fread returns 0 and sets end of
  // file.
  while (budget > 0) {
    const std::size_t want = std::min(budget, sizeof buffer);
    const std::size_t got = std::fread(buffer, 1, want, transfer.file);
    if (got > 0 && !request.AppendBody(buffer, got)) {
      Finish(request, "body too large: more than " + std::to_string(config_.maxBodyBytes) + " bytes");
      return;
    }
    budget -= got;
    if (got < want) break;  // end of file or a read error, told apart below
  }
  if (std::ferror(transfer.file)) {
    Finish(request, std::string("cannot read file: ") + std::strerror(errno));
  } else if (std::feof(transfer.file)) {
    Finish(request, "");
  }
}

void WebRequests::FinishHttp(WebRequest& request, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  WebRequest::Transfer& transfer = *request.transfer_;
  // Read before Finish, because Detach frees the easy handle these values come from.
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request.responseCode_);
  curl_off_t length = -1;
  curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  const std::string received = std::to_string(request.body_.size());
  std::string error;
  if (code == CURLE_OK) {
    // Curl counts a 404 as a completed transfer, so the status is judged here, ahead of the
    // length. The length is -1 when the server sent none.
    if (request.responseCode_ >= 400)
      error = "HTTP " + std::to_string(request.responseCode_);
    else if (length >= 0 && static_cast<curl_off_t>(request.body_.size()) < length)
      error = "body cut off: " + received + " of " + std::to_string(length) + " bytes";
  } else if (code == CURLE_WRITE_ERROR && transfer.tooLarge) {
    error = "body too large: more than " + std::to_string(config_.maxBodyBytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT && PassedDeadline(transfer)) {
    error = fmt::format("deadline of {:g} s passed: {} bytes received", transfer.deadlineSeconds, received);
  } else if (code == CURLE_PARTIAL_FILE) {
    error = "body cut off: " + received + (length >= 0 ? " of " + std::to_string(length) : "") + " bytes";
  } else {
    error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
  }
  Finish(request, std::move(error));
}

// Leaves the request in active_; Poll or Forget takes it out. The completion is not called here,
// so no caller code runs while Poll is walking active_.
void WebRequests::Finish(WebRequest& request, std::string error) {
  request.done_ = true;
  request.error_ = std::move(error);
  if (!request.error_.empty() && request.error_ != "aborted")
    spdlog::warn("web: GET {} failed: {}", Loggable(request.url_), request.error_);
  Detach(request);
}

void WebRequests::Detach(WebRequest& request) {
  if (!request.transfer_) return;
  WebRequest::Transfer& transfer = *request.transfer_;
  if (transfer.easy) {
    // libcurl wants the handle out of the multi set before it is cleaned up. Nulling it afterwards
    // makes a second Detach harmless and stops ~WebRequest from freeing it again.
    curl_multi_remove_handle(curl_->multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  if (transfer.file) {
    std::fclose(transfer.file);
    transfer.file = nullptr;
  }
  request.owner_ = nullptr;
}

void WebRequests::Forget(WebRequest& request) {
  auto found = std::find_if(active_.begin(), active_.end(),
                            [&](const std::shared_ptr<WebRequest>& r) { return r.get() == &request; });
  if (found == active_.end()) return;
  // Holds what may be the last reference until the function returns, so the request is destroyed
  // only after the vector is consistent again.
  std::shared_ptr<WebRequest> keep = std::move(*found);
  active_.erase(found);
}

void WebRequests::Poll() {
  if (polling_) return;  // a completion called Poll; the outer call finishes the work
  polling_ = true;

  int running = 0;
  curl_multi_perform(curl_->multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(curl_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
    // The result is copied into the call because removing the handle, which FinishHttp leads to,
    // invalidates message.
    if (request && !request->done_) FinishHttp(*request, message->data.result);
  }

  // Index loop: a refused request finishing here never invalidates the vector.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    WebRequest& request = *active_[i];
    if (request.done_) continue;
    if (!request.transfer_->refusal.empty())
      Finish(request, request.transfer_->refusal);
    else if (request.transfer_->file)
      AdvanceFile(request);
  }

  // Stable, so running requests keep their order and completions run in the order the requests
  // were started.
  auto firstDone = std::stable_partition(active_.begin(), active_.end(),
                                         [](const std::shared_ptr<WebRequest>& r) { return !r->done_; });
  finished_.assign(std::make_move_iterator(firstDone), std::make_move_iterator(active_.end()));
  active_.erase(firstDone, active_.end());

  // Completions run last, on a list of their own, so they may start or abort requests freely.
  std::vector<std::shared_ptr<WebRequest>> finished;
  finished.swap(finished_);
  for (const std::shared_ptr<WebRequest>& request : finished) {
    // Moved out so it runs once, and so a callback that captures its own request's shared_ptr does
    // not keep it alive in a cycle.
    WebRequest::Completion completion = std::move(request->completion_);
    request->completion_ = {};
    if (completion) completion(*request);
  }
  polling_ = false;
}

}  // namespace engine
