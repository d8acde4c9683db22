// The level composer. The map and the part counts may come from a remote server, so each
// draw is read on its own: a bad one is logged and skipped, the others still make
// the level.
#include "gameplay/level/level_composer.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "gameplay/level/level_text.h"

namespace vok::application::level {
namespace {

// Turns a map text and part counts into the text of one level. A description is read into group
// draws, and ChooseMapParts draws part indexes from them; ChooseRandomParts makes the same kind of
// list from the level number alone. ComposeLevelText then fetches each part and joins them in
// reverse track order. Chance and part texts come in only through the RandomRange and PartSource
// arguments, so the caller decides both.
int SegmentCount(int level) {
  if (level <= 10) return 1;
  if (level <= 20) return 2;
  if (level <= 30) return 3;
  if (level <= 50) return 4;
  return 5;
}

// Up to level 30 the count is fixed and no random number is drawn; level 35, for example, draws 3
// to 5.
std::int32_t GroupOneParts(int level, const RandomRange& random) {
  if (level <= 20) return 2;
  if (level <= 30) return 3;
  if (level <= 40) return random(3, 5);
  if (level <= 50) return random(4, 5);
  return random(4, 6);
}

std::int32_t GroupTwoParts(int level, const RandomRange& random) {
  return level <= 40 ? random(0, 1) : random(0, 2);
}

// Returns false so that a reader can record its reason and fail in a single return statement.
bool Refuse(std::string& why, std::string reason) {
  why = std::move(reason);
  return false;
}

// Reads one group draw ("n", "n,a-b-c" or "n,lo,hi"); false with `why` when it does
// not read. A count of 0 or less reads, and takes nothing.
bool ReadGroupDraw(std::string_view text, std::int32_t group, const std::vector<std::int32_t>& partCounts,
                   int level, GroupDraw& out, std::string& why) {
  const auto fields = SplitTrimmed(text, ',');
  // Clears whatever the caller's object held, so old candidates cannot mix with the new ones.
  out = GroupDraw{};
  out.group = group;
  if (fields.size() > 3) return Refuse(why, "more than three fields");
  const auto count = ReadLenientInt(fields[0]);
  if (!count) return Refuse(why, InvalidConversionMessage(fields[0]));
  out.count = *count;
  if (out.count > kMaxPartsPerDraw) {
    spdlog::warn("Level map: level {} group {} asks for {} parts; taking {}", level, group, out.count,
                 kMaxPartsPerDraw);
    out.count = kMaxPartsPerDraw;
  }
  if (out.count <= 0) return true;
  // "2,3-7-9" means two parts, each drawn from 3, 7 and 9. This form returns before the part
  // counts are looked at, so it may name a group or index beyond them; a part that does not exist
  // is dealt with when its text is fetched.
  if (fields.size() == 2) {
    for (const auto candidate : SplitTrimmed(fields[1], '-')) {
      const auto index = ReadLenientInt(candidate);
      if (!index) return Refuse(why, InvalidConversionMessage(candidate));
      out.candidates.push_back(*index);
    }
    return true;
  }
  if (static_cast<std::size_t>(group) >= partCounts.size()) {
    return Refuse(why, fmt::format("\"part_count\" names only {} groups", partCounts.size()));
  }
  // A bare count draws from the whole group: "4" for group 0 with a part count of 25 leaves lo at
  // 0 and hi at 25.
  out.hi = partCounts[group];
  if (fields.size() == 1) return true;
  const auto lo = ReadLenientInt(fields[1]);
  const auto hi = ReadLenientInt(fields[2]);
  if (!lo || !hi) return Refuse(why, InvalidConversionMessage(!lo ? fields[1] : fields[2]));
  out.lo = *lo;
  // Cutting hi can empty the range. With a part count of 11, "3,10,99" becomes 10 to 11, but
  // "3,12,99" becomes 12 to 11 and is refused below.
  out.hi = std::min(*hi, partCounts[group]);
  if (out.lo > out.hi) return Refuse(why, fmt::format("empty range {} to {}", out.lo, out.hi));
  return true;
}

}  // namespace

std::vector<std::int32_t> ReadPartCounts(std::string_view text) {
  std::vector<std::int32_t> counts;
  for (const auto field : SplitTrimmed(text, ',')) {
    const auto count = ReadLenientInt(field);
    // One bad field drops the whole list, not just that field: "25,x,11" ends up empty and so
    // fails the size test below.
    if (!count || *count < 0) {
      counts.clear();
      break;
    }
    counts.push_back(*count);
  }
  // Counts past the third are kept, which lets a map draw from further groups even though random
  // levels do not.
  if (counts.size() >= kRandomGroups) return counts;
  spdlog::warn("Level map: \"part_count\" \"{}\" is not {} or more part counts; using \"{}\"", text,
               kRandomGroups, kDefaultPartCount);
  // This second call cannot recurse again, since the default text holds three valid counts.
  return ReadPartCounts(kDefaultPartCount);
}

std::vector<std::string> SplitLevelDescriptions(std::string_view mapText) {
  std::vector<std::string> descriptions;
  const std::string_view text = TrimWhiteSpace(mapText);
  for (std::size_t start = 0;;) {
    // Reached only when another description follows. A map of exactly 1000 leaves through the npos
    // test below, without the warning.
    if (descriptions.size() == kMaxLevelDescriptions) {
      spdlog::warn(
          "Level map: the map describes more than {} levels; the levels past them are drawn at random",
          kMaxLevelDescriptions);
      break;
    }
    const std::size_t end = text.find('#', start);
    descriptions.emplace_back(
        TrimWhiteSpace(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) break;
    // After a trailing "#" start equals the text's length, which substr still accepts, so "a#"
    // gives "a" and an empty description.
    start = end + 1;
  }
  return descriptions;
}

std::vector<GroupDraw> ReadLevelDescription(std::string_view description,
                                            const std::vector<std::int32_t>& partCounts, int level,
                                            std::vector<std::string>* problems) {
  std::vector<GroupDraw> draws;
  for (const auto section : SplitTrimmed(description, ';')) {
    if (section.empty()) continue;
    const auto texts = SplitTrimmed(section, '|');
    // The group is the position between the bars. "1||2;|3" reads as one part of group 0 and two
    // of group 2, then, in the next section, three of group 1; empty places are skipped but still
    // counted.
    for (std::size_t group = 0; group < texts.size(); ++group) {
      if (texts[group].empty()) continue;
      GroupDraw draw;
      std::string why;
      if (ReadGroupDraw(texts[group], static_cast<std::int32_t>(group), partCounts, level, draw, why)) {
        // A count of 0 or less is valid input, so it is dropped without a problem being reported.
        if (draw.count > 0) draws.push_back(std::move(draw));
        continue;
      }
      const auto problem =
          fmt::format("level {} group {} draw \"{}\" skipped: {}", level, group, texts[group], why);
      spdlog::warn("Level map: {}", problem);
      if (problems) problems->push_back(problem);
    }
  }
  return draws;
}

std::vector<std::int32_t> PossibleIndexes(const GroupDraw& draw) {
  if (!draw.candidates.empty()) return draw.candidates;
  std::vector<std::int32_t> indexes;
  for (std::int32_t i = draw.lo; i <= draw.hi; ++i) indexes.push_back(i);
  return indexes;
}

std::vector<PartRef> ChooseMapParts(std::string_view description, const std::vector<std::int32_t>& partCounts,
                                    const RandomRange& random, int level) {
  std::vector<PartRef> parts;
  for (const auto& draw : ReadLevelDescription(description, partCounts, level)) {
    for (std::int32_t k = 0; k < draw.count; ++k) {
      // Each part is drawn afresh, so one draw can give the same index twice. A candidate listed
      // twice is twice as likely: "3-3-7" gives 3 two times in three. The upper bound is size - 1
      // because RandomRange includes both ends.
      const std::int32_t index =
          draw.candidates.empty()
              ? random(draw.lo, draw.hi)
              : draw.candidates[random(0, static_cast<std::int32_t>(draw.candidates.size()) - 1)];
      parts.push_back({draw.group, index});
    }
  }
  return parts;
}

std::vector<PartRef> ChooseRandomParts(int level, const std::vector<std::int32_t>& partCounts,
                                       const RandomRange& random) {
  // Drawn before the loop, so every segment of the level has the same make-up. At level 35, draws
  // of 4 and 1 give four segments of 1 + 4 + 1 parts, 24 in all.
  const std::int32_t perGroup[kRandomGroups] = {1, GroupOneParts(level, random),
                                                GroupTwoParts(level, random)};
  std::vector<PartRef> parts;
  for (int segment = 0; segment < SegmentCount(level); ++segment) {
    for (std::int32_t group = 0; group < static_cast<std::int32_t>(kRandomGroups); ++group) {
      // The part count is itself a valid index, hence no - 1. partCounts needs at least
      // kRandomGroups entries, which ReadPartCounts ensures.
      for (std::int32_t k = 0; k < perGroup[group]; ++k)
        parts.push_back({group, random(0, partCounts[group])});
    }
  }
  return parts;
}

// When nothing can be read, `used` is left untouched, so it may be relied on only if a text came
// back.
std::optional<std::string> GePartFromResources(PartRef part, const PartSource& parts, PartRef* used) {
  if (auto text = parts(part.group, part.index)) {
    if (used) *used = part;
    return text;
  }
  spdlog::warn("GePartFromResources Caught:   no resource Parts/{}/__{} {}; using part 0 of group {}",
               part.group, part.index, part.index, part.group);
  const PartRef first{part.group, 0};
  if (auto text = parts(first.group, first.index)) {
    if (used) *used = first;
    return text;
  }
  spdlog::warn("Level map: part 0 of group {} is missing too; the level goes on without part {}-{}",
               part.group, part.group, part.index);
  return std::nullopt;
}

std::string ComposeLevelText(const std::vector<PartRef>& trackOrder, const PartSource& parts) {
  std::string text = ";;;;;;;";
  // The ball starts at the bottom of the text, so the part met first has to be written last: track
  // order A, B gives the header, B, A and then the starting rows.
  for (auto it = trackOrder.rbegin(); it != trackOrder.rend(); ++it) {
    PartRef used;
    const auto partText = GePartFromResources(*it, parts, &used);
    // Skipping before anything is appended means a missing part leaves neither empty rows nor a
    // marker.
    if (!partText) continue;
    text += "\n\n\n";
    text += *partText;
    // The marker names the part actually read, so after a fallback it shows index 0 and not the
    // index that was drawn.
    text += fmt::format("\n${}|{}", used.group, used.index);
  }
  text += "\n\n\n\n\n\n;";
  return text;
}

std::optional<std::string> CachedPartSource::operator()(std::int32_t group, std::int32_t index) {
  const auto key = std::make_pair(group, index);
  // A missing part is stored as an empty optional and counts as found here, so the source is not
  // asked for it again.
  if (const auto found = texts_.find(key); found != texts_.end()) return found->second;
  return texts_.emplace(key, source_(group, index)).first->second;
}

}  // namespace vok::application::level
