// TrackCounter: persistent per-kind counters (ad impressions and clicks, sessions, level, songs
// bought) under "tr." + the kind's name; they feed the analytics user properties.
#pragma once

#include <string>
#include <string_view>

namespace vok::platform {

class TrackCounter {
 public:
  // Member names are stored and sent as they stand, hence the lower case.
  enum class CountType {
    pro_bad_imp = 0,
    pro_bad_click = 1,
    pro_fad_imp = 2,
    pro_fad_click = 3,
    pro_fad_finish = 4,
    pro_rad_imp = 5,
    pro_rad_click = 6,
    pro_rad_finish = 7,
    pro_song_start = 8,
    pro_song_end = 9,
    session = 10,
    song_buy = 12,
    lvl = 13,
    skill = 14,
    game = 15,
  };

  [[nodiscard]] static std::string_view Name(CountType type);
  [[nodiscard]] static std::string BuildKey(CountType type);
  // Adds 1, saves the store and returns the new value.
  static int OnCounter(CountType type);
  [[nodiscard]] static int GetCounter(CountType type);
  // Stores `value` and saves.
  static void UpdateCounter(CountType type, int value);
};

}  // namespace vok::platform
