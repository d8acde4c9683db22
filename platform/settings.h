// Settings: the one scene object that carries the build configuration, turns it into the
// remote parameter defaults at creation, starts the platform services in their fixed order and
// answers every remote-tunable setting through static getters.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "platform/ad.h"
#include "platform/build_settings.h"
#include "platform/tracker.h"

namespace vok {

namespace controllers {
class Controller;
}

class Settings final : public engine::Behaviour, public BuildSettings {
 public:
  enum class Publisher { NONE = 0, VOK = 1, BRISKEL = 2, HALVERN = 3 };
  enum class Vendor { NONE = 0, NETWORK = 1, MEDIATION = 2 };

  // Reads the shipped configuration and then, when given, an override file on top of it; a
  // missing or malformed file is logged and leaves the values it would have changed alone.
  void Load(std::string_view contentSettingsFile, std::string_view overrideFile);
  ~Settings() override;

  // The application controller, for the platform layer's queries; set by the scene.
  controllers::Controller* controller = nullptr;

  // Creation step: register the remote defaults, count the session, start attribution and the
  // remote fetch, stamp the session times, write the settings block to the log.
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  // While the app is in the background, shows the reminders that fall due.
  void Update() override;
  // A message the platform plug-in sends by method name (its text argument is ignored).
  void SendMessage(std::string_view method, std::string_view text);

  [[nodiscard]] static Settings* GetInstance() { return instance_; }
  [[nodiscard]] static controllers::Controller* GetController();
  [[nodiscard]] static platform::Tracker::Settings GetTrackerSettings();
  [[nodiscard]] static std::string GetSongConfig();
  [[nodiscard]] static bool IsCheat();
  [[nodiscard]] static bool IsApplicationLogsDisabled();
  [[nodiscard]] static float GetDesignResolutionWidth();
  [[nodiscard]] static float GetDesignResolutionHeight();
  [[nodiscard]] static std::string GetApplicationID();
  [[nodiscard]] static std::string GetApplicationBundle();
  [[nodiscard]] static std::string GetStoreLink();
  [[nodiscard]] static std::string GetMediationKey();
  [[nodiscard]] static NetworkIds GetNetworkSettings();
  [[nodiscard]] static std::string GetAttributionKey();
  // Empty when the list has no such entry.
  [[nodiscard]] static std::string GetServicesLeaderboardID(int index);
  [[nodiscard]] static std::string GetSupportEmail();
  [[nodiscard]] static std::string GetNetworkOverride();
  [[nodiscard]] static Links GetLinks();
  // A publisher <= 0 means the remote one; only VOK and BRISKEL have accounts.
  [[nodiscard]] static std::string GetTwitterID(int publisher);
  [[nodiscard]] static std::string GetTwitterName(int publisher);
  [[nodiscard]] static std::string GetFacebookID(int publisher);
  [[nodiscard]] static std::string GetInstagramID(int publisher);
  [[nodiscard]] static std::string GetYoutubeID(int publisher);

  // Remote-tunable values; a text naming no member maps to 0 (names are case-sensitive).
  [[nodiscard]] static Publisher GetPublisher();
  [[nodiscard]] static Vendor GetVendor();
  [[nodiscard]] static platform::Ad::InterstitialDisplaySettings GetInterstitialDisplay();
  [[nodiscard]] static platform::Ad::FetchSettings GetInterstitialFetch();
  [[nodiscard]] static platform::Ad::DisplaySettings GetIncentivizedDisplay();
  [[nodiscard]] static platform::Ad::FetchSettings GetIncentivizedFetch();
  [[nodiscard]] static platform::Ad::DisplaySettings GetVideoDisplay();
  [[nodiscard]] static platform::Ad::FetchSettings GetVideoFetch();
  [[nodiscard]] static platform::Ad::BannerDisplaySettings GetBannerDisplay();
  [[nodiscard]] static platform::Ad::DisplaySettings GetPromotionDisplay();
  [[nodiscard]] static platform::Ad::DisplaySettings GetSquareDisplay();
  [[nodiscard]] static int GetInterstitialFrequency();
  [[nodiscard]] static int GetInterstitialBeforeFirst();
  [[nodiscard]] static int GetInterstitialInterval();
  [[nodiscard]] static int GetInterstitialLastRewardedVideo();
  [[nodiscard]] static int GetSquareFrequency();

  // Seconds-since-1970 stamp of this start (local clock).
  [[nodiscard]] static int GetSessionStartTime() { return sessionStart_; }

 private:
  void RegisterRemoteDefaults() const;
  void WriteSettingsBlock() const;
  static std::string SocialAccount(int publisher, std::string Social::*account);

  static inline Settings* instance_ = nullptr;
  static inline int sessionStart_ = 0;
};

}  // namespace vok
