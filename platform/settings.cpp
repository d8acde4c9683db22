// Settings: the creation step's fixed order (defaults, session, attribution, remote fetch,
// session stamps, log block) and the getters that read the remote parameters back.
#include "platform/settings.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <utility>

#include "core/debug.h"
#include "core/storage.h"
#include "core/times.h"
#include "platform/local_notification.h"
#include "platform/media.h"
#include "platform/remote.h"
#include "platform/social_manager.h"
#include "platform/track_attribution.h"
#include "platform/track_counter.h"

namespace vok {

using platform::Ad;
using Parameters = platform::Remote::Parameters;

namespace {

using NameEntry = std::pair<std::string_view, int>;
using Names = std::span<const NameEntry>;

// The parameter's text mapped through `names`; anything else is 0.
int MapParameter(std::string_view key, Names names) {
  // The match is exact and case-sensitive: with kBannerDisplay, "STATIC_FINISH" gives 3 and
  // "static_finish" gives 0. The getters cast the number straight to an enum, so each table's
  // numbers must equal the enumerators they stand for.
  const std::string text = Parameters::GetString(key, "");
  for (const auto& [name, value] : names)
    if (text == name) return value;
  return 0;
}

// The reverse of MapParameter, used for the log block. A number missing from the table reads as
// "NONE", so a new enumerator needs a table entry to show up in the log. The returned view points
// at a string literal and stays valid after the call.
std::string_view NameOf(int value, Names names) {
  for (const auto& [name, number] : names)
    if (number == value) return name;
  return "NONE";
}

// The order of entries has no effect, as the lookup goes by name. HALVERN has no entry, so as
// remote text it reads as 0, NONE.
constexpr NameEntry kPublisher[] = {{"NONE", 0}, {"BRISKEL", 2}, {"VOK", 1}};
constexpr NameEntry kVendor[] = {{"NONE", 0}, {"MEDIATION", 2}, {"NETWORK", 1}};
constexpr NameEntry kInterstitialDisplay[] = {{"NONE", 0}, {"STATIC", 1}, {"DYNAMIC", 2}};
// These names carry a prefix: plain "STATIC" is a valid interstitial or banner display, but as a
// fetch setting it gives 0.
constexpr NameEntry kFetch[] = {{"NONE", 0}, {"FETCH_STATIC", 1}, {"FETCH_DYNAMIC", 2}};
constexpr NameEntry kDisplay[] = {{"NONE", 0}, {"DISPLAY", 1}};
constexpr NameEntry kBannerDisplay[] = {{"NONE", 0},          {"STATIC", 1},          {"STATIC_GAME", 2},
                                        {"STATIC_FINISH", 3}, {"STATIC_TUTORIAL", 4}, {"DYNAMIC", 5}};
constexpr NameEntry kPromotionDisplay[] = {{"NONE", 0}, {"DISPLAY", 1}, {"CUSTOM", 2}};

// nullopt means the file could not be opened. A file that opens but holds nothing gives an empty
// string, which Load still hands to Overlay. Binary mode keeps the bytes free of newline
// translation.
std::optional<std::string> ReadFile(std::string_view path) {
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

Settings::~Settings() {
  // A newer Settings may have taken over instance_ in its Awake before this one is destroyed;
  // clearing it without the test would cut the getters off from the live object.
  if (instance_ == this) instance_ = nullptr;
}

void Settings::Load(std::string_view contentSettingsFile, std::string_view overrideFile) {
  // The order is the precedence: the override is laid over the content settings, so its values
  // win. An empty path means "not given" and is skipped without a warning.
  for (std::string_view path : {contentSettingsFile, overrideFile}) {
    if (path.empty()) continue;
    if (const auto text = ReadFile(path))
      Overlay(*text, path);
    else
      spdlog::warn("Settings: cannot read {}; keeping the values it would have set", path);
  }
  // Runs once, after both files, so that it sees the merged values and not a half-way state.
  CheckEnumerations();
}

void Settings::Awake() {
  // Must come first: the steps below read the configuration through the static getters.
  // TrackAttribution::Connect, for one, would get an empty app id and key while instance_ is null.
  instance_ = this;
  Debug::SetEnabled(!disableApplicationLogs);
  // Frame pacing is the engine's (60 per second, fixed when headless) and the engine reads one
  // pointer only, so the frame-rate and single-touch switches need nothing more here.
  RegisterRemoteDefaults();
  // Counted before CheckMilestones and the log block, as both read this counter and mean the
  // current session by it.
  platform::TrackCounter::OnCounter(platform::TrackCounter::CountType::session);
  platform::TrackAttribution::Connect();
  // Started only after RegisterRemoteDefaults, so a getter called before the fetch has completed
  // finds the build's defaults in place.
  platform::Remote::Connect();
  sessionStart_ = Times::Now();
  // Needs the session count from above, and must follow TrackAttribution::Connect, which empties
  // the list of sent events.
  platform::TrackAttribution::CheckMilestones();
  // Last, because the block reads its values back through the getters and prints the session
  // counter.
  if (!disableApplicationLogs) WriteSettingsBlock();
}

void Settings::OnApplicationPause(bool paused) {
  // A phone may end a paused app without another word: what was written must be on disk now.
  if (paused) Storage::Save();
  // All three are told of both directions, going to the background and coming back; each decides
  // for itself what the flag means. SocialManager, for example, acts only on the return.
  platform::LocalNotification::Connect(paused);
  Ad::OnApplicationPause(paused);
  platform::SocialManager::Instance().OnApplicationPause(paused);
}

void Settings::Update() {
  platform::LocalNotification::Update();
}

void Settings::SendMessage(std::string_view method, std::string_view text) {
  if (method == "native_OnPromotionSuccess")
    Ad::OnPromotionSuccess();
  else if (method == "native_OnPromotionError")
    Ad::OnPromotionError();
  else
    spdlog::warn("Settings: plug-in message '{}' is unknown; ignored", method);
}

// Gives each key that the remote getters at the end of this file read its value from the build
// configuration. The key texts are repeated there by hand, so a renamed key must change in both
// places, or the getter falls back to 0.
void Settings::RegisterRemoteDefaults() const {
  Parameters::Default();
  Parameters::Default("publisher", publisher);
  Parameters::Default("vendor", vendor);
  Parameters::Default("ad_interstitial_display", ad.interstitial.display);
  Parameters::Default("ad_interstitial_fetch", ad.interstitial.fetch);
  Parameters::Default("ad_interstitial_frequency", ad.interstitial.frequency);
  Parameters::Default("ad_incentivized_display", ad.incentivized.display);
  Parameters::Default("ad_incentivized_fetch", ad.incentivized.fetch);
  Parameters::Default("ad_video_display", ad.video.display);
  Parameters::Default("ad_video_fetch", ad.video.fetch);
  Parameters::Default("ad_banner_display", ad.banner.display);
  Parameters::Default("ad_promotion_display", ad.promotion.display);
  Parameters::Default("ad_square_display", ad.square.display);
  Parameters::Default("ad_square_frequency", ad.square.frequency);
  Parameters::Default("ad_interstitial_before_first", ad.interstitial.delayBeforeFirst);
  Parameters::Default("ad_interstitial_interval", ad.interstitial.delayInterval);
  Parameters::Default("ad_interstitial_last_rv", ad.interstitial.delayLastRewardedVideo);
  // The build's free key and value pairs go in after the named keys, so a pair that repeats one of
  // those is registered second.
  for (const auto& pair : remote.defaultValues) Parameters::Default(pair.key, pair.value);
}

// Prints what the getters answer at this moment, not the raw configuration. A remote text that
// matches no name therefore shows as NONE, just as the game sees it.
void Settings::WriteSettingsBlock() const {
  // Parentheses matter here: they make 51 copies of '='. With braces the two values would be taken
  // as a list of two characters.
  const std::string rule(51, '=');
  spdlog::info("{}", rule);
  spdlog::info("Applicaion started with following settings:");
  spdlog::info("Publisher: {}", NameOf(static_cast<int>(GetPublisher()), kPublisher));
  spdlog::info("Vendor: {}", NameOf(static_cast<int>(GetVendor()), kVendor));
  spdlog::info("Interstitial Display: {}",
               NameOf(static_cast<int>(GetInterstitialDisplay()), kInterstitialDisplay));
  spdlog::info("Interstitial Fetch: {}", NameOf(static_cast<int>(GetInterstitialFetch()), kFetch));
  spdlog::info("Interstitial Frequency: {}", GetInterstitialFrequency());
  spdlog::info("Incentivized Display: {}", NameOf(static_cast<int>(GetIncentivizedDisplay()), kDisplay));
  spdlog::info("Incentivized Fetch: {}", NameOf(static_cast<int>(GetIncentivizedFetch()), kFetch));
  spdlog::info("Video Display: {}", NameOf(static_cast<int>(GetVideoDisplay()), kDisplay));
  spdlog::info("Video Fetch: {}", NameOf(static_cast<int>(GetVideoFetch()), kFetch));
  spdlog::info("Banner Display: {}", NameOf(static_cast<int>(GetBannerDisplay()), kBannerDisplay));
  spdlog::info("Promotion Display: {}", NameOf(static_cast<int>(GetPromotionDisplay()), kPromotionDisplay));
  spdlog::info("Square Display: {}", NameOf(static_cast<int>(GetSquareDisplay()), kDisplay));
  spdlog::info("Square Frequency: {}", GetSquareFrequency());
  spdlog::info("Session: {}", platform::TrackCounter::GetCounter(platform::TrackCounter::CountType::session));
  spdlog::info("ad_interstitial_before_first: {}", GetInterstitialBeforeFirst());
  spdlog::info("ad_interstitial_interval: {}", GetInterstitialInterval());
  spdlog::info("ad_interstitial_last_rv: {}", GetInterstitialLastRewardedVideo());
  spdlog::info("{}", rule);
}

// ---- static getters ----

controllers::Controller* Settings::GetController() {
  // This and the getters below work without a Settings object, before Awake or after the
  // destructor: each then answers with a fixed fallback, here null, so callers must test the
  // pointer.
  return instance_ ? instance_->controller : nullptr;
}

// Returned by value, so the caller's copy outlives the scene object, but it does not follow later
// changes.
platform::Tracker::Settings Settings::GetTrackerSettings() {
  return instance_ ? instance_->tracker : platform::Tracker::Settings{};
}

std::string Settings::GetSongConfig() {
  return instance_ ? instance_->configSongKey : std::string{};
}
bool Settings::IsCheat() {
  return instance_ && instance_->enableCheat;
}
bool Settings::IsApplicationLogsDisabled() {
  return instance_ && instance_->disableApplicationLogs;
}
// Without an instance the two design getters fall back to 1080 by 1920, a portrait screen, so
// layout code does not divide by or scale to zero.
float Settings::GetDesignResolutionWidth() {
  return instance_ ? instance_->designResolutionWidth : 1080;
}
float Settings::GetDesignResolutionHeight() {
  return instance_ ? instance_->designResolutionHeight : 1920;
}
std::string Settings::GetApplicationID() {
  return instance_ ? instance_->applicationIDAndroid : std::string{};
}
std::string Settings::GetApplicationBundle() {
  return instance_ ? instance_->applicationBundle : std::string{};
}

std::string Settings::GetStoreLink() {
  // An empty link pattern gives an empty result rather than a link built from the bundle name
  // alone.
  if (!instance_ || instance_->links.store.empty()) return {};
  return platform::Media::BuildLink(instance_->links.store, {instance_->applicationBundle});
}

std::string Settings::GetMediationKey() {
  if (!instance_) return {};
  // The choice follows the remote publisher, not the build's own field: BRISKEL takes the key from
  // mediationKeys, and VOK or NONE takes mediationAppKey. The answer can change once the remote
  // fetch completes, so a caller that keeps the key should ask after that.
  return GetPublisher() == Publisher::BRISKEL ? instance_->mediationKeys.androidKey
                                              : instance_->mediationAppKey;
}

BuildSettings::NetworkIds Settings::GetNetworkSettings() {
  return instance_ ? instance_->networkIds : NetworkIds{};
}
std::string Settings::GetAttributionKey() {
  return instance_ ? instance_->attributionKey : std::string{};
}

std::string Settings::GetServicesLeaderboardID(int index) {
  if (!instance_) return {};
  const auto& ids = instance_->services.leaderboards.android;
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned
  // number. With two ids in the build, 0 and 1 are valid, while -1 and 2 are logged and give an
  // empty id.
  if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) {
    spdlog::warn("Settings: no leaderboard id at index {} (the build has {}); using none", index, ids.size());
    return {};
  }
  return ids[static_cast<std::size_t>(index)];
}

std::string Settings::GetSupportEmail() {
  return instance_ ? instance_->supportEmail : std::string{};
}
std::string Settings::GetNetworkOverride() {
  // Here the fallback is the text "auto", not an empty string as in the other text getters.
  return instance_ ? instance_->network : std::string("auto");
}
BuildSettings::Links Settings::GetLinks() {
  return instance_ ? instance_->links : Links{};
}

// Shared by the account getters; `account` is a pointer to member that picks which text of the
// build's social block to return. The publisher decides only whether there is an answer, not which
// block is read.
std::string Settings::SocialAccount(int publisher, std::string Social::*account) {
  if (!instance_) return {};
  // With remote publisher "VOK", 0 or -1 becomes VOK and gives the account; 3 becomes HALVERN and
  // gives an empty string on the next line.
  const Publisher p = publisher <= 0 ? GetPublisher() : static_cast<Publisher>(publisher);
  if (p != Publisher::VOK && p != Publisher::BRISKEL) return {};
  return instance_->social.*account;
}

std::string Settings::GetTwitterID(int publisher) {
  return SocialAccount(publisher, &Social::twitter);
}
std::string Settings::GetTwitterName(int publisher) {
  return SocialAccount(publisher, &Social::twitter);
}
std::string Settings::GetFacebookID(int publisher) {
  return SocialAccount(publisher, &Social::facebook);
}
std::string Settings::GetInstagramID(int publisher) {
  return SocialAccount(publisher, &Social::instagram);
}
std::string Settings::GetYoutubeID(int publisher) {
  return SocialAccount(publisher, &Social::youtube);
}

// The enum getters from here on look their parameter up anew on each call and cache nothing, so
// they follow the remote values as these change.
Settings::Publisher Settings::GetPublisher() {
  return static_cast<Publisher>(MapParameter("publisher", kPublisher));
}
Settings::Vendor Settings::GetVendor() {
  return static_cast<Vendor>(MapParameter("vendor", kVendor));
}
Ad::InterstitialDisplaySettings Settings::GetInterstitialDisplay() {
  return static_cast<Ad::InterstitialDisplaySettings>(
      MapParameter("ad_interstitial_display", kInterstitialDisplay));
}
Ad::FetchSettings Settings::GetInterstitialFetch() {
  return static_cast<Ad::FetchSettings>(MapParameter("ad_interstitial_fetch", kFetch));
}
Ad::DisplaySettings Settings::GetIncentivizedDisplay() {
  return static_cast<Ad::DisplaySettings>(MapParameter("ad_incentivized_display", kDisplay));
}
Ad::FetchSettings Settings::GetIncentivizedFetch() {
  return static_cast<Ad::FetchSettings>(MapParameter("ad_incentivized_fetch", kFetch));
}
Ad::DisplaySettings Settings::GetVideoDisplay() {
  return static_cast<Ad::DisplaySettings>(MapParameter("ad_video_display", kDisplay));
}
Ad::FetchSettings Settings::GetVideoFetch() {
  return static_cast<Ad::FetchSettings>(MapParameter("ad_video_fetch", kFetch));
}
Ad::BannerDisplaySettings Settings::GetBannerDisplay() {
  return static_cast<Ad::BannerDisplaySettings>(MapParameter("ad_banner_display", kBannerDisplay));
}
// Uses its own table: "CUSTOM" gives 2 here, while the getters that share kDisplay read the same
// text as 0.
Ad::DisplaySettings Settings::GetPromotionDisplay() {
  return static_cast<Ad::DisplaySettings>(MapParameter("ad_promotion_display", kPromotionDisplay));
}
Ad::DisplaySettings Settings::GetSquareDisplay() {
  return static_cast<Ad::DisplaySettings>(MapParameter("ad_square_display", kDisplay));
}
// The number getters need no table; their 0 is the fallback handed to GetInt.
int Settings::GetInterstitialFrequency() {
  return Parameters::GetInt("ad_interstitial_frequency", 0);
}
int Settings::GetInterstitialBeforeFirst() {
  return Parameters::GetInt("ad_interstitial_before_first", 0);
}
int Settings::GetInterstitialInterval() {
  return Parameters::GetInt("ad_interstitial_interval", 0);
}
int Settings::GetInterstitialLastRewardedVideo() {
  return Parameters::GetInt("ad_interstitial_last_rv", 0);
}
int Settings::GetSquareFrequency() {
  return Parameters::GetInt("ad_square_frequency", 0);
}

}  // namespace vok
