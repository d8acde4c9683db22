// BuildSettings: the build configuration that content/Json/settings.json holds (publisher, ad
// policy defaults, ids and keys, leaderboards, tracker switches, remote defaults). Every JSON
// key is the field's own name; enumerations are written as their member names.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/io/json.h"
#include "platform/ad.h"
#include "platform/remote.h"
#include "platform/tracker.h"

namespace vok {

struct BuildSettings {
  struct MediationKeys {
    std::string iosKey;
    std::string androidKey;
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(MediationKeys, iosKey),
                             ENGINE_JSON_FIELD(MediationKeys, androidKey));
    }
  };
  struct NetworkIds {
    std::string appId;
    std::string rewardedVideo;
    std::string banner;
    std::string interstitial;
    static constexpr auto Fields() {
      return std::make_tuple(
          ENGINE_JSON_FIELD(NetworkIds, appId), ENGINE_JSON_FIELD(NetworkIds, rewardedVideo),
          ENGINE_JSON_FIELD(NetworkIds, banner), ENGINE_JSON_FIELD(NetworkIds, interstitial));
    }
  };
  struct Leaderboards {
    std::vector<std::string> ios;
    std::vector<std::string> android;
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Leaderboards, ios), ENGINE_JSON_FIELD(Leaderboards, android));
    }
  };
  struct Services {
    Leaderboards leaderboards;
    static constexpr auto Fields() { return std::make_tuple(ENGINE_JSON_FIELD(Services, leaderboards)); }
  };
  // The maker's social accounts; the microblog handle serves as both id and name.
  struct Social {
    std::string twitter;
    std::string facebook;
    std::string instagram;
    std::string youtube;  // "channel/" followed by the channel id
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Social, twitter), ENGINE_JSON_FIELD(Social, facebook),
                             ENGINE_JSON_FIELD(Social, instagram), ENGINE_JSON_FIELD(Social, youtube));
    }
  };
  // Page addresses the link opener builds; "{0}" (and "{1}") take the URL-encoded ids.
  struct Links {
    std::string store;        // {0} = package identifier
    std::string application;  // {0} = application id, {1} = package identifier
    std::string twitter;      // {0} = account id, {1} = account name
    std::string facebook;
    std::string instagram;
    std::string youtube;
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Links, store), ENGINE_JSON_FIELD(Links, application),
                             ENGINE_JSON_FIELD(Links, twitter), ENGINE_JSON_FIELD(Links, facebook),
                             ENGINE_JSON_FIELD(Links, instagram), ENGINE_JSON_FIELD(Links, youtube));
    }
  };

  float designResolutionWidth = 1080;
  float designResolutionHeight = 1920;
  std::string publisher = "NONE";
  std::string vendor = "NONE";
  bool disableMultitouch = true;
  bool disableApplicationLogs = false;
  bool enableCheat = false;
  MediationKeys mediationKeys;
  std::string mediationAppKey;  // the mediation network's own app key, for other publishers
  NetworkIds networkIds;
  std::string applicationIDApple;
  std::string applicationIDAndroid;
  std::string applicationBundle;  // the package identifier the platform reports
  std::string attributionKey;
  std::string configSongKey;
  std::string supportEmail;
  std::string network = "auto";  // connectivity answer: auto, none, wifi or carrier
  platform::Ad::Settings ad;
  Services services;
  platform::Remote::Settings remote;
  platform::Tracker::Settings tracker;
  Social social;
  Links links;

  static constexpr auto Fields() {
    return std::make_tuple(
        ENGINE_JSON_FIELD(BuildSettings, designResolutionWidth),
        ENGINE_JSON_FIELD(BuildSettings, designResolutionHeight), ENGINE_JSON_FIELD(BuildSettings, publisher),
        ENGINE_JSON_FIELD(BuildSettings, vendor), ENGINE_JSON_FIELD(BuildSettings, disableMultitouch),
        ENGINE_JSON_FIELD(BuildSettings, disableApplicationLogs),
        ENGINE_JSON_FIELD(BuildSettings, enableCheat), ENGINE_JSON_FIELD(BuildSettings, mediationKeys),
        ENGINE_JSON_FIELD(BuildSettings, mediationAppKey), ENGINE_JSON_FIELD(BuildSettings, networkIds),
        ENGINE_JSON_FIELD(BuildSettings, applicationIDApple),
        ENGINE_JSON_FIELD(BuildSettings, applicationIDAndroid),
        ENGINE_JSON_FIELD(BuildSettings, applicationBundle), ENGINE_JSON_FIELD(BuildSettings, attributionKey),
        ENGINE_JSON_FIELD(BuildSettings, configSongKey), ENGINE_JSON_FIELD(BuildSettings, supportEmail),
        ENGINE_JSON_FIELD(BuildSettings, network), ENGINE_JSON_FIELD(BuildSettings, ad),
        ENGINE_JSON_FIELD(BuildSettings, services), ENGINE_JSON_FIELD(BuildSettings, remote),
        ENGINE_JSON_FIELD(BuildSettings, tracker), ENGINE_JSON_FIELD(BuildSettings, social),
        ENGINE_JSON_FIELD(BuildSettings, links));
  }

  // Overlays the JSON object in `text` onto these values: keys present replace, keys missing or
  // of the wrong type keep what was there (one log line each). False, with one log line, when
  // the text is not a JSON object; nothing changes then.
  bool Overlay(std::string_view text, std::string_view source);
  // Enumeration texts that name no member become "NONE", with a log line naming the key.
  void CheckEnumerations();
};

}  // namespace vok
