// AdNetwork: the desktop stand-in for the ad mediation SDK. It loads a banner, an interstitial and
// a rewarded video after a load time, fills them by a fill rate (or a script), plays the full-screen
// ones as timed overlays and raises the SDK's events, always from Update on the main thread.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vok::platform {

class AdNetwork {
 public:
  enum class Format { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2 };
  // RANDOM fills by the fill rate; FILL always fills; NOFILL never does; FAIL fills, then every
  // show fails, as an SDK whose creative cannot play.
  enum class Script { RANDOM = 0, FILL = 1, NOFILL = 2, FAIL = 3 };

  // The events of a mediation SDK. A full-screen ad sends, in order: OPENED, (SHOWN for an
  // interstitial / STARTED for a video), then for a video watched to its end ENDED and REWARDED,
  // and CLOSED last whatever happened. A failed show sends only SHOW_FAILED.
  enum class Event {
    BANNER_LOADED,
    BANNER_LOAD_FAILED,
    BANNER_CLICKED,
    INTERSTITIAL_READY,
    INTERSTITIAL_LOAD_FAILED,
    INTERSTITIAL_OPENED,
    INTERSTITIAL_SHOWN,
    INTERSTITIAL_SHOW_FAILED,
    INTERSTITIAL_CLICKED,
    INTERSTITIAL_CLOSED,
    REWARDED_AVAILABLE,
    REWARDED_LOAD_FAILED,
    REWARDED_OPENED,
    REWARDED_STARTED,
    REWARDED_ENDED,
    REWARDED_REWARDED,
    REWARDED_CLICKED,
    REWARDED_CLOSED,
    REWARDED_SHOW_FAILED,
  };
  // `description` is the SDK's reason for failures, empty otherwise.
  using Listener = std::function<void(Event event, const std::string& description)>;

  // All times in seconds of real (unscaled) time: ads play on while the game stands still.
  struct Config {
    Script script = Script::RANDOM;
    float fillRate = 1;          // chance that a load fills, 0..1
    float loadTime = 1;          // from a load request to its answer
    float interstitialTime = 5;  // countdown before an interstitial may be closed
    float videoTime = 15;        // length of a rewarded video
    float autoClose = 1;         // after the countdown the ad closes itself; < 0: only by tapping
  };

  // What the overlay draws for the open full-screen ad.
  struct Overlay {
    bool open = false;
    Format format = Format::INTERSTITIAL;
    float remaining = 0;    // of the countdown
    bool closable = false;  // the close button takes taps
  };

  // `random` returns a draw in [0, 1); by default a fixed-seed generator. `online` says whether
  // the device has a connection; a load that ends while it has none fails. Unset: always online.
  explicit AdNetwork(Config config, std::function<float()> random = {}, std::function<bool()> online = {});

  // The events go to `listener` from now on (an empty one drops them).
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // Starts the SDK; a rewarded video starts loading at once, and again after each one is shown,
  // as mediation SDKs keep one ready on their own.
  void Initialize(std::string_view userId, std::string_view appKey);
  [[nodiscard]] bool initialized() const { return initialized_; }

  // Loads a bottom banner; it is visible once loaded, unless hidden.
  void LoadBanner();
  void HideBanner() { bannerHidden_ = true; }
  void DisplayBanner() { bannerHidden_ = false; }
  [[nodiscard]] bool BannerVisible() const;

  void LoadInterstitial();
  [[nodiscard]] bool IsInterstitialReady() const;
  void ShowInterstitial();

  void LoadRewardedVideo();
  [[nodiscard]] bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo();

  // The player's taps on the overlay. Close is refused while an interstitial counts down; a video
  // may be closed at any time (closed early, it grants nothing).
  void Close();
  void Click();
  void ClickBanner();

  // Advances loads and the open ad by `unscaledDelta`, then delivers the events raised since the
  // last call. Events raised while delivering wait for the next call, as an SDK's dispatcher does.
  void Update(float unscaledDelta);

  // The system put the app in the background (true) or brought it back: like an SDK, the
  // stand-in stands still meanwhile (no load finishes, the open ad's countdown waits).
  void OnApplicationPause(bool paused) { applicationPaused_ = paused; }
  [[nodiscard]] bool applicationPaused() const { return applicationPaused_; }

  [[nodiscard]] const Overlay& overlay() const { return overlay_; }
  [[nodiscard]] const Config& config() const { return config_; }
  [[nodiscard]] static Script ParseScript(std::string_view text);

 private:
  enum class Slot { EMPTY, LOADING, READY };
  struct Placement {
    Slot slot = Slot::EMPTY;
    float loadLeft = 0;
  };

  void StartLoad(Placement& placement, Format format);
  void FinishLoad(Placement& placement, Format format);
  void Show(Placement& placement, Format format);
  void Advance(Placement& placement, Format format, float delta);
  void AdvanceOverlay(float delta);
  void CloseOverlay();
  [[nodiscard]] bool Fills();
  void Raise(Event event, std::string description = {});
  [[nodiscard]] Placement& PlacementOf(Format format);

  Config config_;
  bool applicationPaused_ = false;
  std::function<float()> random_;
  std::function<bool()> online_;
  std::mt19937 generator_{0xad5eed};
  Listener listener_;
  bool initialized_ = false;
  Placement banner_;
  Placement interstitial_;
  Placement rewarded_;
  bool bannerHidden_ = false;
  Overlay overlay_;
  bool videoEnded_ = false;
  float sinceEnd_ = 0;
  std::vector<std::pair<Event, std::string>> pending_;
  std::vector<std::pair<Event, std::string>> delivering_;
};

}  // namespace vok::platform
