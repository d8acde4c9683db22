// SongPlan: everything that makes one shipped song itself (tempo, key, chords, drum style,
// sections), and the six songs we ship.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace songgen {

enum class DrumStyle {
  BACKBEAT = 0,       // kick on 1 and 3, snare on 2 and 4, hats on eighths
  OFFBEAT_HOUSE = 1,  // four-on-the-floor kick with loud open hats and bass on every "and"
};

enum class SectionKind { INTRO = 0, VERSE = 1, CHORUS = 2, BREAK = 3, OUTRO = 4 };

struct Section {
  SectionKind kind;
  int bars;
};

struct SongPlan {
  std::string file;  // relative to the audio folder, e.g. "remote/song_3.mp3"
  std::string title;
  std::string artist;
  double bpm;
  int rootMidi;  // tonic near the middle of the keyboard; the bass sits two octaves down
  bool minor;
  std::vector<int> verseChords;   // scale degrees (0 = tonic), one per bar, repeating
  std::vector<int> chorusChords;  // likewise
  DrumStyle style;
  std::vector<Section> sections;
  uint32_t seed;  // melody and drum-noise choices
};

[[nodiscard]] std::vector<SongPlan> ShippedSongs();
[[nodiscard]] int TotalBars(const SongPlan& plan);

}  // namespace songgen
