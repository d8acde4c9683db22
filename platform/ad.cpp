// Ad: the policy's rules, the two waiting schemes (interstitial and rewarded video share one
// shape) and the reactions to the SDK's events. Remote values come from outside the game, so
// every limit read here is checked and a bad one is logged and replaced by its fallback.
#include "platform/ad.h"

#include <spdlog/spdlog.h>

#include "core/storage.h"
#include "engine/audio/mixer.h"
#include "engine/time.h"
#include "engine/tween/tween_manager.h"
#include "platform/internet.h"
#include "platform/remote.h"
#include "platform/settings.h"
#include "platform/track_counter.h"
#include "platform/tracker.h"

namespace vok::platform {

namespace {

using AdsEvent = Tracker::AdsEvent;
using CountType = TrackCounter::CountType;
using Event = AdNetwork::Event;
using Parameters = Remote::Parameters;
// The game's settings object; inside Ad the bare name is the policy's own build record.
using AppSettings = vok::Settings;

constexpr std::string_view kFirstInterstitialKey = "Interstitial.FirstAppLaunch";
// Some networks send "rewarded" just after "closed": a closed video waits this long (unscaled)
// for it before the request fails.
constexpr float kLateRewardSeconds = 1;
constexpr std::string_view kLateRewardId = "ad.incentivized.late";

// Moved out before it runs, so that it runs once even when it starts a new request.
void Complete(Ad::Action& slot, bool result) {
  // An empty slot is a normal case: screens may pass no action, and a request that has already
  // completed leaves its slot empty. Completing twice is therefore harmless, and the later call
  // does nothing.
  if (!slot) return;
  Ad::Action action = std::move(slot);
  // A moved-from callable is not guaranteed to be empty, so the slot is cleared by hand before the
  // action runs. Whatever the action stores in the slot is then kept.
  slot = nullptr;
  action(result);
}

// A newer request replaces a pending one; the older caller still hears "not shown", so no
// caller ever waits for ever.
void Replace(Ad::Action& slot, Ad::Action action, std::string_view placement) {
  if (slot) {
    spdlog::warn("Ad: a new {} request replaces a pending one; the older completes as not shown", placement);
    Complete(slot, false);
  }
  slot = std::move(action);
}

void Send(AdsEvent event) {
  Tracker::AdsEvents::Send(event, "");
}
void SendWithReward(AdsEvent event) {
  Tracker::AdsEvents::Send(event, Ad::RewardName(Ad::rewardType));
}
void Count(CountType type) {
  TrackCounter::OnCounter(type);
}

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  // Only these informative lines obey the log setting; the warnings in this file call spdlog
  // directly and are logged regardless.
  if (!AppSettings::IsApplicationLogsDisabled()) spdlog::info(format, std::forward<Args>(args)...);
}

// A policy limit: negative values cannot mean anything here.
int Limit(std::string_view key, int value) {
  // A limit of 0 is passed at once. A frequency of -1, for instance, becomes 0, and since the run
  // counter is never below 0 the frequency test then succeeds after any run.
  if (value >= 0) return value;
  spdlog::warn("Ad: remote value {} of '{}' is negative; using 0", value, key);
  return 0;
}

// A retry count or time-out from the remote parameters, `fallback` when missing or unusable.
int WaitLimit(std::string_view key, int fallback, bool zeroAllowed) {
  // A missing key yields the fallback, which passes the check below without a warning. With a
  // fallback of 10 and zero not allowed, a remote 25 gives 25, while 0 and -3 both give 10 and a
  // warning.
  const int value = Parameters::GetInt(key, fallback);
  if (value > 0 || (zeroAllowed && value == 0)) return value;
  spdlog::warn("Ad: remote value {} of '{}' is unusable; using {}", value, key, fallback);
  return fallback;
}

}  // namespace

// One full-screen placement's waiting scheme: its slots, events, settings, SDK calls, timers.
struct Ad::Waiting {
  std::string_view name;
  // Both callbacks are reached through pointers to Ad's own slots, so the shared code replaces,
  // completes and clears them in place. A null pointer is not expected here; an empty slot is.
  Action* action;
  Action* proccess;
  AdsEvent enterEvent;
  AdsEvent retryEvent;
  std::string_view retryKey;
  std::string_view delayKey;
  std::string_view retryId;
  std::string_view timeoutId;
  // The settings and the availability are functions rather than stored values, so each request
  // sees the current state and not the one at the time the record was built.
  FetchSettings (*fetch)();
  bool (*available)();
  void (*load)(AdNetwork&);
  void (*show)(AdNetwork&);
  // Ends the request as not shown; the time-out calls it, and so does a request that finds no
  // tween manager to wait with.
  void (*error)();
};

// The record is a function-local static because the retry and time-out callbacks keep a reference
// to it; a temporary would be gone by the time they fire. StopWaiting also recognises the rewarded
// record by its slot address.
const Ad::Waiting& Ad::InterstitialWaiting() {
  static const Waiting waiting{
      "interstitial",
      &actions.interstitial,
      &proccess.interstitial,
      AdsEvent::fullads_enter,
      AdsEvent::fullads_retry,
      "fs_retry_count",
      "fs_time_delay",
      "ad.interstitial.retry",
      "ad.interstitial.timeout",
      [] { return AppSettings::GetInterstitialFetch(); },
      [] { return Available(Type::INTERSTITIAL); },
      [](AdNetwork& network) { network.LoadInterstitial(); },
      [](AdNetwork& network) { network.ShowInterstitial(); },
      &OnInterstitialError,
  };
  return waiting;
}

const Ad::Waiting& Ad::IncentivizedWaiting() {
  static const Waiting waiting{
      "rewarded video",
      &actions.incentivized,
      &proccess.incentivized,
      AdsEvent::videoads_enter,
      AdsEvent::videoads_retry,
      "rw_retry_count",
      "rw_time_delay",
      "ad.incentivized.retry",
      "ad.incentivized.timeout",
      [] { return AppSettings::GetIncentivizedFetch(); },
      [] { return Available(Type::INCENTIVIZED); },
      [](AdNetwork& network) { network.LoadRewardedVideo(); },
      [](AdNetwork& network) { network.ShowRewardedVideo(); },
      &OnIncentivizedError,
  };
  return waiting;
}

// ---- services ----

void Ad::Bind(Services services) {
  // Unbinding first stops timers and detaches the listener through the old services, which could
  // not be reached once services_ is overwritten.
  Unbind();
  services_ = std::move(services);
}

// The order matters: timers are killed and the listener removed while services_ still holds the
// tween manager and the network. Pending actions are dropped without being called, unlike in
// Replace, so their callers hear nothing.
void Ad::Unbind() {
  StopWaiting(InterstitialWaiting());
  StopWaiting(IncentivizedWaiting());
  if (services_.network) services_.network->SetListener({});
  actions = {};
  proccess = {};
  services_ = {};
  connected_ = false;
  mediation_ = false;
  paused_ = false;
  audioPaused_ = false;
}

bool Ad::Mediation() {
  // Both halves are needed: the vendor chosen in Connect and a network to call. The code below
  // dereferences services_.network only after this test or one that implies it.
  return services_.network && mediation_;
}

double Ad::Now() {
  // The application clock takes precedence, then the unscaled game time, which keeps counting
  // while OnPause holds timeScale at 0. With neither, the time stays 0.
  if (services_.appClock) return services_.appClock();
  return services_.time ? services_.time->unscaledTime : 0.0;
}

std::string_view Ad::RewardName(RewardType type) {
  switch (type) {
    case RewardType::currency:
      return "currency";
    case RewardType::song:
      return "song";
    case RewardType::revive:
      return "revive";
    case RewardType::ball:
      return "ball";
    case RewardType::platform:
      return "platform";
    case RewardType::spin:
      return "spin";
    case RewardType::skip_mission:
      return "skip_mission";
    case RewardType::daily_reward:
      return "daily_reward";
  }
  // Reached only for a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new reward type lacks a name.
  return "";
}

// ---- the calls of the state machine and the screens ----

void Ad::Connect() {
  counters.interstitial = 0;
  counters.banner = 0;
  // The value -1 makes the elapsed time now + 1, so an interval of 60 s is first met 59 s into the
  // clock.
  counters.lastInterstitialTime = -1;
  counters.lastRewardedVideoTime = -1;
  connected_ = true;
  // The vendor is read here once: a later remote value must not send requests to an SDK that
  // was never started (or leave one started and unused).
  mediation_ = AppSettings::GetVendor() == AppSettings::Vendor::MEDIATION;
  if (mediation_) {
    if (services_.network) {
      // The listener is set before Initialize so that an event raised during start-up already
      // reaches OnNetworkEvent.
      services_.network->SetListener(&OnNetworkEvent);
      services_.network->Initialize(GetAdvertisingId(), AppSettings::GetMediationKey());
    } else {
      spdlog::warn("Ad: the vendor is MEDIATION but no ad network runs; no ad will be shown");
    }
  }
  OnIncentivizedSuccess();
  OnBannerSuccess();
}

void Ad::OnMenu(Action, Proccess) {
  // A non-zero banner count means that one was already requested. ShowBanner raises it and a
  // failed load puts it back to 0, so returning to the menu does not request a second banner but
  // can retry a failed one.
  if (AppSettings::GetBannerDisplay() == BannerDisplaySettings::STATIC && counters.banner == 0)
    Show(Type::BANNER, {});
}

void Ad::OnGame(Action, Proccess) {
  if (AppSettings::GetBannerDisplay() == BannerDisplaySettings::STATIC_GAME && counters.banner == 0)
    Show(Type::BANNER, {});
}

void Ad::OnFinish(Action action, Proccess waiting) {
  // Every finished run counts, whether or not an ad follows. With a frequency of 3, runs one and
  // two end without an interstitial by this rule, and the third meets it.
  counters.interstitial += 1;
  counters.square += 1;
  // The square placement has no implementation: it is never available, so never shown.
  if (AppSettings::GetBannerDisplay() == BannerDisplaySettings::STATIC_FINISH && counters.banner == 0)
    Show(Type::BANNER, {});
  if (AppSettings::GetInterstitialDisplay() == InterstitialDisplaySettings::NONE ||
      !AreInterstitialConditionsMet()) {
    Complete(action, false);
    return;
  }
  switch (AppSettings::GetIncentivizedFetch()) {
    case FetchSettings::FETCH_DYNAMIC:
      counters.interstitial = 0;
      Show(Type::INTERSTITIAL, std::move(action), std::move(waiting));
      return;
    case FetchSettings::FETCH_STATIC:
      // The count restarts even when nothing is loaded: this run completes as not shown, an
      // interstitial is fetched for later, and the frequency rule counts from zero again.
      counters.interstitial = 0;
      if (Available(Type::INTERSTITIAL)) {
        Show(Type::INTERSTITIAL, std::move(action), std::move(waiting));
      } else {
        Fetch(Type::INTERSTITIAL);
        Complete(action, false);
      }
      return;
    case FetchSettings::NONE:
      break;
  }
  Complete(action, false);
}

bool Ad::AreInterstitialConditionsMet() {
  // With the remote switch at 1 the time rules are tried first; with any other value only the run
  // count at the end decides.
  if (Parameters::GetInt("ab_fs_new_logic", 0) == 1) {
    const double now = Now();
    // The flag is stored when an interstitial is shown. Until then the time played alone decides:
    // both outcomes return here, so the run count cannot bring the first one forward.
    if (!Storage::GetBool(kFirstInterstitialKey)) {
      const int beforeFirst =
          Limit("ad_interstitial_before_first", AppSettings::GetInterstitialBeforeFirst());
      if (now >= beforeFirst) {
        Info("Ad: the first interstitial is shown after {:.0f} s", now);
        return true;
      }
      Info("Ad: no first interstitial: only {:.0f} s played of {}", now, beforeFirst);
      return false;
    }
    const int interval = Limit("ad_interstitial_interval", AppSettings::GetInterstitialInterval());
    const int lastRv = Limit("ad_interstitial_last_rv", AppSettings::GetInterstitialLastRewardedVideo());
    const double sinceInterstitial = now - counters.lastInterstitialTime;
    const double sinceRewardedVideo = now - counters.lastRewardedVideoTime;
    Info(
        "Ad: {:.0f} s since the last interstitial (limit {}), {:.0f} s since the last rewarded video (limit "
        "{}), "
        "{} runs since the last interstitial (limit {})",
        sinceInterstitial, interval, sinceRewardedVideo, lastRv, counters.interstitial,
        AppSettings::GetInterstitialFrequency());
    // Both intervals must have passed, but failing them is not final, because the run count below
    // can still allow the ad. With an interval of 60 s, 50 s elapsed and a frequency of 3, a third
    // run is enough.
    if (sinceInterstitial >= interval && sinceRewardedVideo >= lastRv) return true;
  }
  return counters.interstitial >= Limit("ad_interstitial_frequency", AppSettings::GetInterstitialFrequency());
}

void Ad::Show(Type type, Action action, Proccess waiting) {
  // Offline, the new action fails at once without entering a slot, so a request already pending is
  // neither replaced nor completed.
  if (Internet::Status() == Internet::Type::NONE) {
    Complete(action, false);
    return;
  }
  switch (type) {
    case Type::BANNER:
      ShowBanner(std::move(action));
      break;
    case Type::INTERSTITIAL:
      ShowInterstitial(std::move(action), std::move(waiting));
      break;
    case Type::INCENTIVIZED:
      ShowIncentivized(std::move(action), std::move(waiting));
      break;
    case Type::PROMOTION:
      Replace(actions.promotion, std::move(action), "promotion");
      break;
    case Type::NONE:
    case Type::MEDIATIONS:
    case Type::SQUARE:
    case Type::VIDEO:
      break;  // declared placements without an implementation
  }
}

void Ad::Hide(Type type) {
  if (type == Type::BANNER && Mediation()) services_.network->HideBanner();
}

void Ad::Fetch(Type type) {
  // Only interstitials can be loaded ahead through this call; other types are ignored. Rewarded
  // videos are loaded by ShowWaiting when a request finds none.
  if (type != Type::INTERSTITIAL || !Mediation()) return;
  Send(AdsEvent::fullads_load);
  services_.network->LoadInterstitial();
}

bool Ad::Available(Type type) {
  switch (type) {
    case Type::MEDIATIONS:
      return true;
    case Type::INTERSTITIAL:
      return Mediation() && services_.network->IsInterstitialReady();
    case Type::INCENTIVIZED:
      // The display setting can switch rewarded videos off even when the network has one.
      // Mediation() is tested before the network is dereferenced.
      return AppSettings::GetIncentivizedDisplay() == DisplaySettings::DISPLAY && Mediation() &&
             services_.network->IsRewardedVideoAvailable();
    default:
      return false;
  }
}

bool Ad::Display(Type type) {
  if (type == Type::BANNER) {
    if (Mediation()) services_.network->DisplayBanner();
    return false;
  }
  if (type == Type::SQUARE) return counters.square == 0;
  return false;
}

void Ad::OnPause(bool audio) {
  paused_ = true;
  // Stopping the time scale freezes everything that runs on scaled time, while Now() and the late
  // reward timer go on.
  if (services_.time) services_.time->timeScale = 0;
  if (audio && services_.mixer) {
    services_.mixer->SetPaused(true);
    audioPaused_ = true;
  }
}

// With audio false the time runs again but the sound stays paused and audioPaused_ stays set. A
// rewarded video that is opened, ended and then closed thus resumes time at "ended" and sound at
// "closed", which passes audioPaused_ in.
void Ad::OnResume(bool audio) {
  paused_ = false;
  if (services_.time) services_.time->timeScale = 1;
  if (audio && services_.mixer) {
    services_.mixer->SetPaused(false);
    audioPaused_ = false;
  }
}

void Ad::OnApplicationPause(bool paused) {
  if (services_.network) services_.network->OnApplicationPause(paused);
}

// ---- requests ----

void Ad::ShowBanner(Action action) {
  // Counted before the load starts, so the screens see a banner as requested while its result is
  // still open.
  counters.banner += 1;
  Replace(actions.banner, std::move(action), "banner");
  if (Mediation()) services_.network->LoadBanner();
}

void Ad::ShowInterstitial(Action action, Proccess waiting) {
  ShowWaiting(InterstitialWaiting(), std::move(action), std::move(waiting));
}

void Ad::ShowIncentivized(Action action, Proccess waiting) {
  ShowWaiting(IncentivizedWaiting(), std::move(action), std::move(waiting));
}

// Shared path of both full-screen placements. A static fetch shows a loaded ad or fails at once; a
// dynamic fetch tells the caller to wait, then shows a loaded ad or loads one and polls for it.
// The request ends through an SDK event or the time-out.
void Ad::ShowWaiting(const Waiting& w, Action action, Proccess waiting) {
  Replace(*w.action, std::move(action), w.name);
  *w.proccess = std::move(waiting);
  Send(w.enterEvent);
  // Timers of an older request must never complete this one.
  StopWaiting(w);
  // Without a working network the request is treated as having no fetch mode, so it fails below
  // before any branch touches the network.
  const FetchSettings fetch = Mediation() ? w.fetch() : FetchSettings::NONE;
  if (fetch == FetchSettings::FETCH_STATIC && w.available()) {
    w.show(*services_.network);
    return;
  }
  if (fetch != FetchSettings::FETCH_DYNAMIC) {
    // Nothing can be shown now, and nobody was told to wait.
    *w.proccess = nullptr;
    Complete(*w.action, false);
    return;
  }
  // Called directly and not through Complete, because the slot must stay filled: the completion
  // later sends false through it to end the waiting.
  if (*w.proccess) (*w.proccess)(true);
  if (w.available()) {
    w.show(*services_.network);
  } else {
    Send(w.retryEvent);
    w.load(*services_.network);
    // Without timers nothing could notice that the load has finished or given up, so the request
    // fails now instead of staying pending.
    if (!services_.tweens) {
      spdlog::warn("Ad: no {} is loaded and no timer can wait for one; the request fails", w.name);
      w.error();
      return;
    }
    // The network's ready event does nothing in OnNetworkEvent, so these retries are what shows an
    // ad that finishes loading. Zero is accepted and leaves just the time-out.
    const int retries = WaitLimit(w.retryKey, 9, true);
    if (retries > 0) {
      engine::Tween retry = services_.tweens->Sequence();
      // The interval comes first, so the first check is a second after the load began. With the
      // fallbacks, nine checks a second apart fit before the 10 s time-out.
      retry.AppendInterval(1).AppendCallback([&w] { RetryWaiting(w); });
      retry.SetLoops(retries).SetId(w.retryId);
    }
  }
  if (!services_.tweens) return;
  // Zero is refused here because it would fail the request as soon as it started waiting. The
  // time-out is armed also when an ad was shown straight away, and covers an SDK that never
  // reports back.
  const int delay = WaitLimit(w.delayKey, 10, false);
  engine::Tween timeout = services_.tweens->Sequence();
  timeout.AppendInterval(static_cast<float>(delay)).AppendCallback([&w, delay] {
    spdlog::warn("Ad: no {} within {} s; the request fails", w.name, delay);
    w.error();
  });
  timeout.SetId(w.timeoutId);
}

void Ad::RetryWaiting(const Waiting& w) {
  // A retry that finds nothing loaded simply leaves the next loop to try again.
  if (!w.available() || !Mediation()) return;
  // Further retries are stopped before showing, so that the next tick does not show the ad a
  // second time. The time-out keeps running until a completion calls StopWaiting.
  if (services_.tweens) services_.tweens->KillId(w.retryId);
  w.show(*services_.network);
}

void Ad::StopWaiting(const Waiting& w) {
  if (!services_.tweens) return;
  services_.tweens->KillId(w.retryId);
  services_.tweens->KillId(w.timeoutId);
  // The late reward timer belongs to rewarded videos alone; stopping an interstitial's timers must
  // not cut short a video's wait for its reward.
  if (w.action == &actions.incentivized) services_.tweens->KillId(kLateRewardId);
}

void Ad::AwaitLateReward() {
  // The slot tells whether the reward has come: OnIncentivizedSuccess empties it. When "rewarded"
  // precedes "closed", no timer starts; when it follows within the second, the success kills the
  // timer.
  if (!actions.incentivized) return;  // rewarded already, or nobody asked
  if (!services_.tweens) {
    spdlog::warn("Ad: the rewarded video closed before its reward; nothing is granted");
    OnIncentivizedError();
    return;
  }
  engine::Tween late = services_.tweens->Sequence();
  late.AppendInterval(kLateRewardSeconds).AppendCallback([] {
    spdlog::warn("Ad: the rewarded video closed before its reward; nothing is granted");
    OnIncentivizedError();
  });
  // Unscaled time lets the second elapse even if the game is paused again after the video closes.
  late.SetUpdateUnscaled().SetId(kLateRewardId);
}

// ---- completions ----

void Ad::OnInterstitialSuccess() {
  const auto display = AppSettings::GetInterstitialDisplay();
  const auto fetch = AppSettings::GetInterstitialFetch();
  // The next interstitial is requested as soon as this one is on screen, so that a static fetch
  // can find it loaded after a later run. Other display or fetch settings load nothing ahead.
  if ((display == InterstitialDisplaySettings::STATIC || display == InterstitialDisplaySettings::DYNAMIC) &&
      (fetch == FetchSettings::FETCH_STATIC || fetch == FetchSettings::FETCH_DYNAMIC))
    Fetch(Type::INTERSTITIAL);
  Complete(actions.interstitial, true);
  Complete(proccess.interstitial, false);
  StopWaiting(InterstitialWaiting());
}

void Ad::OnInterstitialError() {
  // The timers go first because the action may start a new request; stopped afterwards, the new
  // request's timers would be killed with the old ones.
  StopWaiting(InterstitialWaiting());
  Complete(actions.interstitial, false);
  Complete(proccess.interstitial, false);
}

void Ad::OnIncentivizedSuccess() {
  // With the dynamic display a watched video also restarts the run count: at a frequency of 3 with
  // two runs counted, three more are needed. Connect calls this method too, with the same effect
  // on the count.
  if (AppSettings::GetInterstitialDisplay() == InterstitialDisplaySettings::DYNAMIC)
    counters.interstitial = 0;
  Complete(actions.incentivized, true);
  Complete(proccess.incentivized, false);
  StopWaiting(IncentivizedWaiting());
}

void Ad::OnIncentivizedError() {
  // As for interstitials, the timers are stopped before the action can make a new request. This
  // also ends a wait for a late reward.
  StopWaiting(IncentivizedWaiting());
  Complete(actions.incentivized, false);
  Complete(proccess.incentivized, false);
}

void Ad::OnBannerSuccess() {
  Complete(actions.banner, true);
}
void Ad::OnBannerError() {
  Complete(actions.banner, false);
}
void Ad::OnPromotionSuccess() {
  Complete(actions.promotion, true);
}
void Ad::OnPromotionError() {
  Complete(actions.promotion, false);
}

// ---- the SDK's events ----

void Ad::OnNetworkEvent(AdNetwork::Event event, const std::string& description) {
  // Events drive everything after a request: they complete the slots, pause and resume the game,
  // and keep the times that AreInterstitialConditionsMet compares.
  switch (event) {
    case Event::BANNER_CLICKED:
      Send(AdsEvent::bannerads_click);
      Count(CountType::pro_bad_click);
      break;
    case Event::BANNER_LOADED:
      OnBannerSuccess();
      Send(AdsEvent::bannerads_show);
      Count(CountType::pro_bad_imp);
      break;
    case Event::BANNER_LOAD_FAILED:
      OnBannerError();
      // Lets the next menu, game or finish screen request a banner again.
      counters.banner = 0;
      Info("onBannerAdLoadFailedEvent : {}", description);
      break;
    case Event::INTERSTITIAL_READY:
    case Event::REWARDED_AVAILABLE:
    case Event::REWARDED_STARTED:
      break;
    case Event::INTERSTITIAL_LOAD_FAILED:
      Send(AdsEvent::fullads_load_failed);
      Info("onInterstitialAdLoadFailedEvent : {}", description);
      break;
    case Event::INTERSTITIAL_SHOWN:
      // The request succeeds when the ad appears, not when it closes. The caller's action runs
      // before OnPause, so the pause has the last word on the time scale and sound.
      OnInterstitialSuccess();
      OnPause(true);
      Send(AdsEvent::fullads_show);
      Count(CountType::pro_fad_imp);
      counters.lastInterstitialTime = static_cast<float>(Now());
      Storage::SetInt(kFirstInterstitialKey, 1);
      // Saved at once, so the first-interstitial rule stays satisfied even if the application is
      // ended while the ad is open.
      Storage::Save();
      break;
    case Event::INTERSTITIAL_SHOW_FAILED:
      // Time and sound are restored before the request fails, so the caller's action runs in a
      // game that is no longer paused.
      OnResume(true);
      OnInterstitialError();
      Info("onInterstitialAdShowFailedEvent : {}", description);
      break;
    case Event::INTERSTITIAL_CLICKED:
      Send(AdsEvent::fullads_click);
      Count(CountType::pro_fad_click);
      counters.lastInterstitialTime = static_cast<float>(Now());
      break;
    case Event::INTERSTITIAL_OPENED:
      OnPause(true);
      break;
    case Event::INTERSTITIAL_CLOSED:
      OnResume(true);
      // The interval is measured from the latest of shown, clicked and closed. An ad shown at 100
      // s and closed at 130 s with an interval of 60 s allows the next by time from 190 s.
      counters.lastInterstitialTime = static_cast<float>(Now());
      // Normally "shown" has already emptied the slots and there is nothing left to complete. If
      // an ad closes without that event, its caller still gets an answer, false.
      OnInterstitialError();
      break;
    case Event::REWARDED_OPENED:
      OnPause(true);
      SendWithReward(AdsEvent::videoads_show);
      Count(CountType::pro_rad_imp);
      break;
    case Event::REWARDED_CLOSED:
      // A video closed before its reward still holds the sound its opening paused.
      OnResume(audioPaused_);
      AwaitLateReward();
      break;
    case Event::REWARDED_CLICKED:
      SendWithReward(AdsEvent::videoads_click);
      Count(CountType::pro_rad_click);
      break;
    case Event::REWARDED_ENDED:
      // The video has played but is still open, so only the time resumes; the sound waits for
      // "rewarded" or "closed".
      OnResume(false);
      break;
    case Event::REWARDED_REWARDED:
      // Resumed before the check below, so even an ignored reward leaves the game running with its
      // sound on.
      OnResume(true);
      if (!actions.incentivized) {
        // Too late after "closed": the request has failed already and pays nothing now.
        spdlog::warn("Ad: a video reward arrived with no request waiting for it; ignored");
        break;
      }
      SendWithReward(AdsEvent::videoads_finish);
      Count(CountType::pro_rad_finish);
      // Recorded before the completion, so an action that asks for an interstitial right away is
      // measured against this video.
      counters.lastRewardedVideoTime = static_cast<float>(Now());
      OnIncentivizedSuccess();
      break;
    case Event::REWARDED_SHOW_FAILED:
      // The sound is touched only if an earlier event paused it; a video that never opened leaves
      // the mixer as it was.
      OnResume(audioPaused_);
      OnIncentivizedError();
      Send(AdsEvent::videoads_show_failed);
      Info("onRewardedVideoAdShowFailedEvent : {}", description);
      break;
    case Event::REWARDED_LOAD_FAILED:
      Info("onRewardedVideoAvailabilityChanged : false ({})", description);
      break;
  }
}

}  // namespace vok::platform
