// Tracker: named analytics events with text parameters, sent to the cloud back end (on the
// desktop: one JSON line per delivered event in analytics.jsonl) and to the engine's own
// analytics (on the desktop: the log), each with the user properties that describe the player.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/io/json.h"

namespace vok::platform {

// Parameters and properties keep their insertion order: the dashboards read them in that order.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

class Tracker {
 public:
  struct Settings {
    bool remote = false;   // the cloud back end
    bool builtin = false;  // the engine's analytics
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Settings, remote), ENGINE_JSON_FIELD(Settings, builtin));
    }
  };

  // Member names are sent as texts, hence the lower case.
  enum class AdsEvent {
    bannerads_show = 0,
    bannerads_click = 1,
    bannerads_load_failed = 2,
    fullads_show = 3,
    fullads_click = 4,
    fullads_finish = 5,
    fullads_load = 6,
    fullads_retry = 7,
    fullads_load_failed = 8,
    fullads_enter = 9,
    videoads_show = 10,
    videoads_click = 11,
    videoads_finish = 12,
    videoads_retry = 13,
    videoads_show_failed = 14,
    videoads_enter = 15,
  };
  enum class CurrencyIncomeType {
    ad = 0,
    daily = 1,
    hourly = 2,
    play = 4,
    share = 5,
    wheel = 6,
    mission = 7,
    social = 8
  };
  enum class ItemEvent { currency = 0, rad = 1, mission = 2, spin = 3, media = 4 };
  enum class FireEvent { tutorial = 0, tutorial_start = 1, tutorial_finish = 2 };

  [[nodiscard]] static std::string_view Name(AdsEvent e);
  [[nodiscard]] static std::string_view Name(CurrencyIncomeType t);
  [[nodiscard]] static std::string_view Name(ItemEvent e);
  [[nodiscard]] static std::string_view Name(FireEvent e);

  // Where the desktop back ends deliver. An empty file keeps cloud events in the log only.
  struct Output {
    std::string analyticsFile;
    std::function<double()> secondsSinceLaunch;  // session_duration
    std::string advertisingId;                   // uid
  };
  static void Configure(Output output);

  // The user properties of an event, built now, in their fixed order.
  [[nodiscard]] static EventParameters UserProperties();
  // The "progress" parameter: whole percent of the level covered.
  [[nodiscard]] static int Progress();

  struct Events {
    // Each enabled back end, the cloud one first. Repeated keys are dropped with a log line.
    static void Send(std::string_view name, const EventParameters& parameters);
    static void Send(std::string_view name, std::string_view value);
    static void Send(FireEvent event, std::string_view value);
  };
  struct AdsEvents {
    static void Send(AdsEvent event, std::string_view reward);
  };
  struct CurrencyIncome {
    static void Send(CurrencyIncomeType type, int value);
  };
  struct LevelEvents {
    static void Send(int level);
  };
  struct SongEvents {
    static void SongResult(int songId, std::string_view songname, std::string_view unlockType, int playtime,
                           int score, int currency);
    static void SongFail(int songId, std::string_view songname, std::string_view unlockType, int time,
                         std::string_view broken, std::string_view challenge, int score);
  };
  struct ItemEvents {
    static void ItemBuy(ItemEvent itemEvent, std::string_view itemName, std::string_view itemType, int itemid,
                        int price);
    static void ItemUsage(std::string_view itemName, std::string_view itemType, int itemid);
  };

 private:
  static void SendCloud(std::string_view name, const EventParameters& parameters);
  static void SendBuiltin(std::string_view name, const EventParameters& parameters);
  static inline Output output_;
};

}  // namespace vok::platform
