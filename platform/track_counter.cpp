// TrackCounter on Storage; every change is saved at once, as the counters feed reports that
// must agree with what the player saw even after a crash.
#include "platform/track_counter.h"

#include "core/storage.h"

namespace vok::platform {

// Keeps one persistent integer per kind of event in Storage. Name gives the kind's text, BuildKey
// turns it into the storage key, and the other methods read or write under that key, with no copy
// held in memory. Renaming a text here would orphan the counts already stored.
std::string_view TrackCounter::Name(CountType type) {
  switch (type) {
    case CountType::pro_bad_imp:
      return "pro_bad_imp";
    case CountType::pro_bad_click:
      return "pro_bad_click";
    case CountType::pro_fad_imp:
      return "pro_fad_imp";
    case CountType::pro_fad_click:
      return "pro_fad_click";
    case CountType::pro_fad_finish:
      return "pro_fad_finish";
    case CountType::pro_rad_imp:
      return "pro_rad_imp";
    case CountType::pro_rad_click:
      return "pro_rad_click";
    case CountType::pro_rad_finish:
      return "pro_rad_finish";
    case CountType::pro_song_start:
      return "pro_song_start";
    case CountType::pro_song_end:
      return "pro_song_end";
    case CountType::session:
      return "session";
    case CountType::song_buy:
      return "song_buy";
    case CountType::lvl:
      return "lvl";
    case CountType::skill:
      return "skill";
    case CountType::game:
      return "game";
  }
  // Reached by a number with no enumerator, such as 11, which the enum leaves out.
  return "unknown";
}

std::string TrackCounter::BuildKey(CountType type) {
  // CountType::session becomes "tr.session".
  return "tr." + std::string(Name(type));
}

int TrackCounter::OnCounter(CountType type) {
  const std::string key = BuildKey(type);
  Storage::IncreaseInt(key, 1);
  Storage::Save();
  // Read back from the store, so the result is what GetCounter will answer next: 4 becomes 5 and 5
  // is returned.
  return Storage::GetInt(key);
}

int TrackCounter::GetCounter(CountType type) {
  return Storage::GetInt(BuildKey(type));
}

void TrackCounter::UpdateCounter(CountType type, int value) {
  Storage::SetInt(BuildKey(type), value);
  Storage::Save();
}

}  // namespace vok::platform
