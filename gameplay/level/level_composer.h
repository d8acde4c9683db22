// The level composer: reads the map text (level descriptions naming parts by difficulty group)
// and the part counts, draws the parts of each level and writes the level text that the parser
// reads. Levels past the map's descriptions are drawn at random, harder as the number grows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vok::application::level {

// One part: its difficulty group and its index within the group.
struct PartRef {
  std::int32_t group = 0;
  std::int32_t index = 0;
  bool operator==(const PartRef&) const = default;
};

// A uniform whole number from `min` to `max`, both included (min <= max).
using RandomRange = std::function<std::int32_t(std::int32_t min, std::int32_t max)>;
// The text of part `index` of `group`, or nothing when there is no such part.
using PartSource = std::function<std::optional<std::string>(std::int32_t group, std::int32_t index)>;

inline constexpr std::string_view kDefaultPartCount = "25,35,11";
// Random levels draw from groups 0 to 2, so fewer groups than this cannot compose them.
inline constexpr std::size_t kRandomGroups = 3;
// A hostile map could ask for any number of parts; more than this per draw is cut.
inline constexpr std::int32_t kMaxPartsPerDraw = 100;

// The highest part index of each group ("25,35,11": a draw takes 0..25 of group 0). A text
// that is not a list of at least three whole numbers of 0 or more falls back, with a log line,
// to kDefaultPartCount.
[[nodiscard]] std::vector<std::int32_t> ReadPartCounts(std::string_view text);

// A map from outside may hold any number of "#"; levels past these are drawn at random.
inline constexpr std::size_t kMaxLevelDescriptions = 1000;

// The level descriptions of a map text ("#"-separated); description j describes level j. An
// empty text is one empty description. At most kMaxLevelDescriptions (logged when cut).
[[nodiscard]] std::vector<std::string> SplitLevelDescriptions(std::string_view mapText);

// One group draw of a level description, read: `count` parts of `group`, each drawn
// from `candidates` or else from `lo` to `hi` (both included, hi already cut to the part count).
struct GroupDraw {
  std::int32_t group = 0;
  std::int32_t count = 0;
  std::vector<std::int32_t> candidates;
  std::int32_t lo = 0;
  std::int32_t hi = 0;
};

// The draws of one level description in track order (section by section, by group
// within a section). A draw that does not read (not a number, a group past the part
// counts for the forms that need its count, an empty range, more than three fields) is left
// out with a log line naming `level` and, when given, a line in `problems`.
[[nodiscard]] std::vector<GroupDraw> ReadLevelDescription(std::string_view description,
                                                          const std::vector<std::int32_t>& partCounts,
                                                          int level,
                                                          std::vector<std::string>* problems = nullptr);

// Every part index a draw can draw.
[[nodiscard]] std::vector<std::int32_t> PossibleIndexes(const GroupDraw& draw);

// The parts of one level description, in track order (first = met first).
[[nodiscard]] std::vector<PartRef> ChooseMapParts(std::string_view description,
                                                  const std::vector<std::int32_t>& partCounts,
                                                  const RandomRange& random, int level);

// The parts of a level past the map: 1 to 5 segments by level number, each of one group-0 part,
// then group-1 and group-2 parts in counts drawn once per level.
[[nodiscard]] std::vector<PartRef> ChooseRandomParts(int level, const std::vector<std::int32_t>& partCounts,
                                                     const RandomRange& random);

// The text of part `part`; a missing part falls back to part 0 of its group with the log line
// "GePartFromResources Caught:   ...". Nothing when part 0 is missing as well.
// `used` receives the part actually read.
[[nodiscard]] std::optional<std::string> GePartFromResources(PartRef part, const PartSource& parts,
                                                             PartRef* used);

// The level text of parts in track order: the header row ";;;;;;;" (eight cells), the parts
// from last to first, each as two empty rows, its text and its marker "$group|index", then six
// empty rows where the ball starts. A part that cannot be read at all is left out (logged).
[[nodiscard]] std::string ComposeLevelText(const std::vector<PartRef>& trackOrder, const PartSource& parts);

// Reads each part once: a whole map reuses the same few dozen parts many times.
class CachedPartSource {
 public:
  explicit CachedPartSource(PartSource source) : source_(std::move(source)) {}
  [[nodiscard]] std::optional<std::string> operator()(std::int32_t group, std::int32_t index);

 private:
  PartSource source_;
  std::map<std::pair<std::int32_t, std::int32_t>, std::optional<std::string>> texts_;
};

}  // namespace vok::application::level
