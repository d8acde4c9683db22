// AdNetwork: the stand-in's loads, shows and event queue. Every event is queued and handed out in
// Update, so callers never see an SDK callback inside their own request, as on a phone.
#include "platform/ad_network.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace vok::platform {

namespace {

// Runs each ad format through one cycle: a load request starts a timer, Update counts it down, and
// the answer leaves the placement READY or EMPTY. Showing a ready interstitial or video uses it up
// and opens the single overlay they share, which Update then counts down and closes. Loads are
// ignored until Initialize has run. Requests, taps and timers only append to the pending events,
// and Update hands these to the listener after moving the timers.
std::string_view FormatName(AdNetwork::Format format) {
  switch (format) {
    case AdNetwork::Format::BANNER:
      return "banner";
    case AdNetwork::Format::INTERSTITIAL:
      return "interstitial";
    case AdNetwork::Format::REWARDED:
      return "rewarded video";
  }
  return "ad";
}

// A setting outside its range would stall or spin the stand-in; say so and use a sane one.
float Sane(float value, float low, float high, float fallback, std::string_view name) {
  // NaN fails both comparisons, so it gets the fallback as well.
  if (value >= low && value <= high) return value;
  spdlog::warn("AdNetwork: {} {} is outside {}..{}; using {}", name, value, low, high, fallback);
  return fallback;
}

}  // namespace

AdNetwork::AdNetwork(Config config, std::function<float()> random, std::function<bool()> online)
    : config_(config), random_(std::move(random)), online_(std::move(online)) {
  config_.fillRate = Sane(config_.fillRate, 0, 1, 1, "fill rate");
  config_.loadTime = Sane(config_.loadTime, 0, 60, 1, "load time");
  config_.interstitialTime = Sane(config_.interstitialTime, 0, 120, 5, "interstitial time");
  config_.videoTime = Sane(config_.videoTime, 0, 120, 15, "video time");
  // Negative values pass untouched because they mean that the ad never closes itself. Only a value
  // that is too long is replaced: 200 becomes 1.
  if (config_.autoClose > 120) config_.autoClose = Sane(config_.autoClose, -1, 120, 1, "auto close");
  if (!random_) {
    // The lambda keeps this object's address to reach generator_, so the network must not be
    // copied or moved while it uses the default draw.
    random_ = [this] { return std::uniform_real_distribution<float>(0, 1)(generator_); };
  }
}

// Matches all-lower or all-upper spelling only: "Fill" is warned about and becomes RANDOM, while
// an empty text becomes RANDOM silently.
AdNetwork::Script AdNetwork::ParseScript(std::string_view text) {
  if (text == "fill" || text == "FILL") return Script::FILL;
  if (text == "nofill" || text == "NOFILL") return Script::NOFILL;
  if (text == "fail" || text == "FAIL") return Script::FAIL;
  if (!text.empty() && text != "RANDOM" && text != "random")
    spdlog::warn("AdNetwork: unknown script '{}'; filling by the fill rate", text);
  return Script::RANDOM;
}

void AdNetwork::Initialize(std::string_view userId, std::string_view appKey) {
  initialized_ = true;
  // Keys are never logged in full.
  spdlog::info("AdNetwork: initialised for user {} with an app key of {} characters", userId, appKey.size());
  // Must follow the flag set above, since StartLoad ignores requests while initialized_ is false.
  LoadRewardedVideo();
}

bool AdNetwork::Fills() {
  switch (config_.script) {
    case Script::FILL:
    // FAIL has to fill here, because its failure comes later, in Show, which needs a READY
    // placement to get that far.
    case Script::FAIL:
      return true;
    case Script::NOFILL:
      return false;
    case Script::RANDOM:
      break;
  }
  // The strict comparison makes both ends exact for draws in [0, 1): a rate of 1 always fills and
  // a rate of 0 never does.
  return random_() < config_.fillRate;
}

AdNetwork::Placement& AdNetwork::PlacementOf(Format format) {
  switch (format) {
    case Format::BANNER:
      return banner_;
    case Format::INTERSTITIAL:
      return interstitial_;
    case Format::REWARDED:
      break;
  }
  return rewarded_;
}

void AdNetwork::StartLoad(Placement& placement, Format format) {
  if (!initialized_) {
    spdlog::warn("AdNetwork: {} load asked before the SDK was initialised; ignored", FormatName(format));
    return;
  }
  // One load at a time per placement; a ready interstitial or video is kept, a banner refreshes.
  if (placement.slot == Slot::LOADING) return;
  if (placement.slot == Slot::READY && format != Format::BANNER) return;
  // A banner being refreshed leaves READY here, so BannerVisible is false until the new load
  // fills.
  placement.slot = Slot::LOADING;
  // Even a load time of 0 is answered by a later Advance, not inside the request.
  placement.loadLeft = config_.loadTime;
}

// A failed load goes back to EMPTY and is not retried here; the placement stays empty until
// another load is requested.
void AdNetwork::FinishLoad(Placement& placement, Format format) {
  const bool online = !online_ || online_();
  // Offline, the short circuit skips Fills, so no random draw is spent.
  const bool filled = online && Fills();
  placement.slot = filled ? Slot::READY : Slot::EMPTY;
  const std::string reason = filled ? "" : online ? "No fill" : "Network unreachable";
  switch (format) {
    case Format::BANNER:
      Raise(filled ? Event::BANNER_LOADED : Event::BANNER_LOAD_FAILED, reason);
      break;
    case Format::INTERSTITIAL:
      Raise(filled ? Event::INTERSTITIAL_READY : Event::INTERSTITIAL_LOAD_FAILED, reason);
      break;
    case Format::REWARDED:
      Raise(filled ? Event::REWARDED_AVAILABLE : Event::REWARDED_LOAD_FAILED, reason);
      break;
  }
}

void AdNetwork::LoadBanner() {
  StartLoad(banner_, Format::BANNER);
}
// The hidden flag is independent of loading: a banner loaded while hidden stays out of sight until
// DisplayBanner.
bool AdNetwork::BannerVisible() const {
  return banner_.slot == Slot::READY && !bannerHidden_;
}
void AdNetwork::LoadInterstitial() {
  StartLoad(interstitial_, Format::INTERSTITIAL);
}
bool AdNetwork::IsInterstitialReady() const {
  return interstitial_.slot == Slot::READY;
}
void AdNetwork::ShowInterstitial() {
  Show(interstitial_, Format::INTERSTITIAL);
}
void AdNetwork::LoadRewardedVideo() {
  StartLoad(rewarded_, Format::REWARDED);
}
bool AdNetwork::IsRewardedVideoAvailable() const {
  return rewarded_.slot == Slot::READY;
}
void AdNetwork::ShowRewardedVideo() {
  Show(rewarded_, Format::REWARDED);
}

void AdNetwork::Show(Placement& placement, Format format) {
  const Event failed =
      format == Format::INTERSTITIAL ? Event::INTERSTITIAL_SHOW_FAILED : Event::REWARDED_SHOW_FAILED;
  // Tested before the slot, so a request refused because of an open ad keeps its own loaded ad.
  if (overlay_.open) {
    Raise(failed, "Another ad is open");
    return;
  }
  if (placement.slot != Slot::READY) {
    Raise(failed, "No ad loaded");
    return;
  }
  // The ad is spent before the script is checked, so a scripted failure uses it up too. An
  // interstitial then needs a new LoadInterstitial, while a video reloads by itself.
  placement.slot = Slot::EMPTY;
  if (config_.script == Script::FAIL) {
    Raise(failed, "The creative could not be played");
    if (format == Format::REWARDED) LoadRewardedVideo();
    return;
  }
  overlay_ = {true, format, format == Format::INTERSTITIAL ? config_.interstitialTime : config_.videoTime,
              format == Format::REWARDED};
  // These two track the end of the countdown outside overlay_, so each show must reset them; a
  // stale true would leave an interstitial unclosable and a video without its reward.
  videoEnded_ = false;
  sinceEnd_ = 0;
  if (format == Format::INTERSTITIAL) {
    Raise(Event::INTERSTITIAL_OPENED);
    Raise(Event::INTERSTITIAL_SHOWN);
  } else {
    Raise(Event::REWARDED_OPENED);
    Raise(Event::REWARDED_STARTED);
  }
}

void AdNetwork::Close() {
  if (!overlay_.open || !overlay_.closable) return;
  CloseOverlay();
}

void AdNetwork::CloseOverlay() {
  // Copied first, because clearing overlay_ resets its format to INTERSTITIAL and a closed video
  // would then be reported as an interstitial.
  const Format format = overlay_.format;
  overlay_ = {};
  if (format == Format::INTERSTITIAL) {
    Raise(Event::INTERSTITIAL_CLOSED);
  } else {
    Raise(Event::REWARDED_CLOSED);
    LoadRewardedVideo();
  }
}

void AdNetwork::Click() {
  if (!overlay_.open) return;
  Raise(overlay_.format == Format::INTERSTITIAL ? Event::INTERSTITIAL_CLICKED : Event::REWARDED_CLICKED);
}

void AdNetwork::ClickBanner() {
  if (BannerVisible()) Raise(Event::BANNER_CLICKED);
}

void AdNetwork::Advance(Placement& placement, Format format, float delta) {
  if (placement.slot != Slot::LOADING) return;
  placement.loadLeft -= delta;
  if (placement.loadLeft <= 0) FinishLoad(placement, format);
}

// With a 5 s interstitial, autoClose 1 and ticks of 0.5 s, the tenth tick makes it closable and
// the twelfth closes it. Time left over from the tick that ends the countdown is not counted
// towards autoClose.
void AdNetwork::AdvanceOverlay(float delta) {
  if (!overlay_.open) return;
  if (overlay_.remaining > 0) {
    overlay_.remaining = std::max(0.0f, overlay_.remaining - delta);
    if (overlay_.remaining > 0) return;
  } else {
    sinceEnd_ += delta;
  }
  // Passes once per show, for interstitials too; without the flag a finished video would grant its
  // reward on every tick until it closed.
  if (!videoEnded_) {
    videoEnded_ = true;
    overlay_.closable = true;
    if (overlay_.format == Format::REWARDED) {
      Raise(Event::REWARDED_ENDED);
      Raise(Event::REWARDED_REWARDED);
    }
  }
  // Comes after the reward events, so CLOSED stays last even when autoClose is 0 and both happen
  // in one tick.
  if (config_.autoClose >= 0 && sinceEnd_ >= config_.autoClose) CloseOverlay();
}

void AdNetwork::Raise(Event event, std::string description) {
  pending_.emplace_back(event, std::move(description));
}

void AdNetwork::Update(float unscaledDelta) {
  // A paused app or a negative delta moves no timer, but events already queued are still delivered
  // below.
  const float delta = applicationPaused_ ? 0.0f : std::max(0.0f, unscaledDelta);
  Advance(banner_, Format::BANNER, delta);
  Advance(interstitial_, Format::INTERSTITIAL, delta);
  Advance(rewarded_, Format::REWARDED, delta);
  AdvanceOverlay(delta);
  // The swap lets a listener request loads or shows: their events go into pending_, not into the
  // vector being iterated. A listener must not call Update itself, as that would swap the vector
  // under this loop.
  delivering_.swap(pending_);
  for (const auto& [event, description] : delivering_)
    if (listener_) listener_(event, description);
  delivering_.clear();
}

}  // namespace vok::platform
