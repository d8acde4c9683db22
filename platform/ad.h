// Ad: the advertising policy. It decides when the banner, the end-of-run interstitial and the
// rewarded videos are shown, drives the mediation SDK (on the desktop the stand-in AdNetwork)
// and turns its events into completions, analytics and the game's pause while an ad is open.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/io/json.h"
#include "platform/ad_network.h"

namespace engine {
struct Time;
class TweenManager;
class Mixer;
}  // namespace engine

namespace vok::platform {

struct AdCounters {
  int interstitial = 0;              // runs finished since the last interstitial decision
  int banner = 0;                    // banner requests since start or the last load failure
  int square = 0;                    // runs finished since the last square ad
  float lastInterstitialTime = -1;   // app time of the last interstitial shown, clicked or closed
  float lastRewardedVideoTime = -1;  // app time of the last reward
};
struct AdSlots {
  std::function<void(bool)> banner, interstitial, incentivized, promotion;
};

// What the policy works with, bound by the scene (none owned). Without a network nothing is
// loaded or shown; without tweens the waiting timers cannot run, so a request that would wait
// fails at once; `appClock` is seconds since launch, not slowed by the time scale.
struct AdServices {
  AdNetwork* network = nullptr;
  engine::Time* time = nullptr;
  engine::TweenManager* tweens = nullptr;
  engine::Mixer* mixer = nullptr;
  std::function<double()> appClock;
};

// Static by design: the state machine, the screens and the settings reach it without a reference.
// Contract:
// - Every completion `action` of a request runs exactly once (true: shown / rewarded, false: not),
//   is cleared before it runs. A newer request of the same placement replaces an older one, which
//   then completes with false, so no caller waits for ever.
// - `proccess(true)` means "the player waits: show your busy popup"; `proccess(false)` ends it.
// - Everything runs on the main thread; SDK events arrive from AdNetwork::Update.
class Ad {
 public:
  enum class Type {
    NONE = 0,
    MEDIATIONS = 1,
    PROMOTION = 2,
    SQUARE = 3,
    BANNER = 4,
    INTERSTITIAL = 5,
    INCENTIVIZED = 6,
    VIDEO = 7
  };
  enum class FetchSettings { NONE = 0, FETCH_STATIC = 1, FETCH_DYNAMIC = 2 };
  enum class DisplaySettings { NONE = 0, DISPLAY = 1, CUSTOM = 2 };
  enum class BannerDisplaySettings {
    NONE = 0,
    STATIC = 1,
    STATIC_GAME = 2,
    STATIC_FINISH = 3,
    STATIC_TUTORIAL = 4,
    DYNAMIC = 5
  };
  enum class InterstitialDisplaySettings { NONE = 0, STATIC = 1, DYNAMIC = 2 };
  // Sent as the "reward" text of the video events, hence the lower case.
  enum class RewardType {
    currency = 0,
    song = 1,
    revive = 2,
    ball = 3,
    platform = 4,
    spin = 5,
    skip_mission = 6,
    daily_reward = 7
  };

  using Action = std::function<void(bool)>;
  using Proccess = std::function<void(bool)>;

  // The build's policy defaults. Enumerated values are their member names, as the remote
  // parameters carry them.
  struct Settings {
    struct Interstitial {
      std::string display = "NONE";
      std::string fetch = "NONE";
      int frequency = 0;
      int delayBeforeFirst = 0;
      int delayInterval = 0;
      int delayLastRewardedVideo = 0;
      static constexpr auto Fields() {
        return std::make_tuple(
            ENGINE_JSON_FIELD(Interstitial, display), ENGINE_JSON_FIELD(Interstitial, fetch),
            ENGINE_JSON_FIELD(Interstitial, frequency), ENGINE_JSON_FIELD(Interstitial, delayBeforeFirst),
            ENGINE_JSON_FIELD(Interstitial, delayInterval),
            ENGINE_JSON_FIELD(Interstitial, delayLastRewardedVideo));
      }
    };
    struct Placement {
      std::string display = "NONE";
      std::string fetch = "NONE";
      static constexpr auto Fields() {
        return std::make_tuple(ENGINE_JSON_FIELD(Placement, display), ENGINE_JSON_FIELD(Placement, fetch));
      }
    };
    struct Display {
      std::string display = "NONE";
      static constexpr auto Fields() { return std::make_tuple(ENGINE_JSON_FIELD(Display, display)); }
    };
    struct Square {
      std::string display = "NONE";
      int frequency = 0;
      static constexpr auto Fields() {
        return std::make_tuple(ENGINE_JSON_FIELD(Square, display), ENGINE_JSON_FIELD(Square, frequency));
      }
    };
    // The desktop stand-in network: "RANDOM" fills by `fillRate`; "FILL", "NOFILL", "FAIL" script
    // it. Times are seconds of real time.
    struct Network {
      std::string script = "RANDOM";
      float fillRate = 1;
      float loadTime = 1;
      float interstitialTime = 5;
      float videoTime = 15;
      float autoClose = 1;
      static constexpr auto Fields() {
        return std::make_tuple(ENGINE_JSON_FIELD(Network, script), ENGINE_JSON_FIELD(Network, fillRate),
                               ENGINE_JSON_FIELD(Network, loadTime),
                               ENGINE_JSON_FIELD(Network, interstitialTime),
                               ENGINE_JSON_FIELD(Network, videoTime), ENGINE_JSON_FIELD(Network, autoClose));
      }
    };
    Interstitial interstitial;
    Placement incentivized;
    Placement video;
    Display banner;
    Display promotion;
    Square square;
    Network network;
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Settings, interstitial),
                             ENGINE_JSON_FIELD(Settings, incentivized), ENGINE_JSON_FIELD(Settings, video),
                             ENGINE_JSON_FIELD(Settings, banner), ENGINE_JSON_FIELD(Settings, promotion),
                             ENGINE_JSON_FIELD(Settings, square), ENGINE_JSON_FIELD(Settings, network));
    }
  };

  using Counters = AdCounters;
  using Slots = AdSlots;
  using Services = AdServices;
  static void Bind(Services services);
  // Drops every pending completion and timer and forgets the services (scene teardown, tests).
  static void Unbind();

  static inline RewardType rewardType = RewardType::currency;
  static inline Counters counters;
  static inline Slots actions;
  static inline Slots proccess;

  // Once, after every scene object exists: resets the counters and, for the MEDIATION vendor,
  // starts the SDK and subscribes its events.
  static void Connect();
  static void OnMenu(Action action, Proccess proccess);
  static void OnGame(Action action, Proccess proccess);
  // The end-of-run rule; `action` runs exactly once in every branch.
  static void OnFinish(Action action, Proccess proccess);
  // Offline: action(false) at once. Otherwise the placement's request.
  static void Show(Type type, Action action, Proccess proccess = {});
  static void Hide(Type type);
  static void Fetch(Type type);
  [[nodiscard]] static bool Available(Type type);
  // BANNER shows the loaded banner again and returns false; SQUARE whether its counter is 0.
  static bool Display(Type type);
  // Time scale 0 and, with `audio`, the mixer's global pause.
  static void OnPause(bool audio);
  // Time scale 1 and, with `audio`, the global pause lifted (the music switch keeps its own
  // sources paused, so lifting it never starts music the player turned off).
  static void OnResume(bool audio);
  // The app went to the background (true) or came back: passed on to the SDK.
  static void OnApplicationPause(bool paused);

  static void OnInterstitialSuccess();
  static void OnInterstitialError();
  static void OnIncentivizedSuccess();
  static void OnIncentivizedError();
  static void OnBannerSuccess();
  static void OnBannerError();
  static void OnPromotionSuccess();
  static void OnPromotionError();

  // The SDK's events, as the network raises them (public so tests can send any order).
  static void OnNetworkEvent(AdNetwork::Event event, const std::string& description);

  [[nodiscard]] static bool AreInterstitialConditionsMet();
  [[nodiscard]] static std::string_view RewardName(RewardType type);
  // What the mediation SDK reports on a device that limits ad tracking.
  static std::string GetAdvertisingId() { return "00000000-0000-0000-0000-000000000000"; }
  [[nodiscard]] static bool connected() { return connected_; }
  // True from an ad's opening to its end: the game stands still meanwhile.
  [[nodiscard]] static bool paused() { return paused_; }

 private:
  static void ShowBanner(Action action);
  static void ShowInterstitial(Action action, Proccess proccess);
  static void ShowIncentivized(Action action, Proccess proccess);
  struct Waiting;
  static const Waiting& InterstitialWaiting();
  static const Waiting& IncentivizedWaiting();
  static void ShowWaiting(const Waiting& waiting, Action action, Proccess proccess);
  static void RetryWaiting(const Waiting& waiting);
  static void StopWaiting(const Waiting& waiting);
  // A video closed with its request still pending: only "rewarded" grants, so wait briefly for
  // a late one, then complete with false.
  static void AwaitLateReward();
  [[nodiscard]] static bool Mediation();
  [[nodiscard]] static double Now();

  static inline Services services_;
  static inline bool connected_ = false;
  static inline bool mediation_ = false;  // the vendor Connect found
  static inline bool paused_ = false;
  static inline bool audioPaused_ = false;
};

}  // namespace vok::platform
