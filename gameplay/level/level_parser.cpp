// The level text parser. Content and remote maps are outside input, so every malformed piece
// is skipped with a reason instead of stopping the level: a bad cell costs one object, never
// the run.
#include "gameplay/level/level_parser.h"

#include <spdlog/spdlog.h>

#include "gameplay/level/level_text.h"

namespace vok::application::level {
namespace {

// Fields 0 to 2 hold the index, beat and colour role; the other five pair one to one with
// kVectorReaders, so raising this without adding a reader would index past that array. Fields
// beyond the eighth are ignored.
constexpr std::size_t kCellFields = 8;

bool Fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// The output is written only after a successful read, so on failure it keeps the value it had.
bool ReadStrictInto(std::int32_t& out, std::string_view text, std::string_view what, std::string* why) {
  const auto value = ReadStrictInt(text);
  if (!value) return Fail(why, fmt::format("{}: {}", what, InvalidConversionMessage(text)));
  out = *value;
  return true;
}

// A count other than three counts as "not given" and succeeds: "1,2" or an empty field leaves the
// vector as it was, while "1,x,3" fails.
bool ReadVector(engine::Vec3& out, std::string_view field, std::string_view what, std::string* why) {
  const auto parts = SplitTrimmed(field, ',');
  if (parts.size() != 3) return true;
  // Collected in a local first, so a bad third number cannot leave half a vector behind.
  engine::Vec3 value{0.0f};
  for (int i = 0; i < 3; ++i) {
    const auto number = ReadFloat(parts[i]);
    if (!number) return Fail(why, fmt::format("{}: \"{}\" is not a number", what, parts[i]));
    value[i] = *number;
  }
  out = value;
  return true;
}

// A marker that does not read tags its rows -1, -1: the rows still count, only the name of
// their part is lost.
bool ReadMarker(std::string_view line, int& group, int& part) {
  // Text before the "$" is dropped. "$1|12" gives group 1, part 12; "$|5" gives group 0, because
  // an empty field reads as 0; "$1" lacks the second field and fails.
  const auto fields = SplitTrimmed(line.substr(line.find('$') + 1), '|');
  const auto readGroup = ReadLenientInt(fields[0]);
  const auto readPart = fields.size() > 1 ? ReadLenientInt(fields[1]) : std::nullopt;
  // Both numbers are kept or neither, so a row never carries a real group beside an unknown part.
  group = readGroup && readPart ? *readGroup : -1;
  part = readGroup && readPart ? *readPart : -1;
  return readGroup && readPart;
}

}  // namespace

// Only the first value is required. An empty later value keeps its default: "2,,1" means group 2,
// decoration -1, sub-index 1. The sub-index is not reset here, so when omitted it keeps what the
// node already held.
bool ProcessIndex(LineNode& node, std::string_view field, std::string* why) {
  node.decorationIndex = -1;
  node.isGroup = false;
  const auto parts = SplitTrimmed(field, ',');
  if (!ReadStrictInto(node.decorationGroupIndex, parts[0], "group index", why)) return false;
  if (parts.size() > 1 && !parts[1].empty() &&
      !ReadStrictInto(node.decorationIndex, parts[1], "decoration index", why))
    return false;
  if (parts.size() > 2 && !parts[2].empty() &&
      !ReadStrictInto(node.decorationSubIndex, parts[2], "sub-index", why))
    return false;
  if (parts.size() > 3 && !parts[3].empty()) {
    std::int32_t flag = 0;
    if (!ReadStrictInto(flag, parts[3], "group flag", why)) return false;
    // Any integer is accepted, but only 1 makes the node a group.
    node.isGroup = flag == 1;
  }
  return true;
}

bool ProcessScale(LineNode& node, std::string_view field, std::string* why) {
  return ReadVector(node.scale, field, "scale", why);
}
bool ProcessRotate(LineNode& node, std::string_view field, std::string* why) {
  return ReadVector(node.rotate, field, "rotate", why);
}
bool ProcessPosition(LineNode& node, std::string_view field, std::string* why) {
  return ReadVector(node.position, field, "position", why);
}
bool ProcessMove(LineNode& node, std::string_view field, std::string* why) {
  return ReadVector(node.move, field, "move", why);
}
bool ProcessVelocity(LineNode& node, std::string_view field, std::string* why) {
  return ReadVector(node.velocity, field, "velocity", why);
}

// Fields are split at "|" and those after the first may be empty or missing. "2,1|3|1||0,90,0"
// gives group 2, decoration 1, beat 3, role 1, no scale and a rotation of 90 about y.
bool ReadCell(std::string_view cell, int x, LineNode& node, std::string* why) {
  node = LineNode{};
  node.x = static_cast<float>(x);
  const auto fields = SplitTrimmed(cell, '|');
  if (!ProcessIndex(node, fields[0], why)) return false;
  if (fields.size() > 1 && !fields[1].empty()) {
    std::int32_t beat = 0;
    if (!ReadStrictInto(beat, fields[1], "beat type", why)) return false;
    node.beatType = static_cast<BeatType>(beat);
  }
  if (fields.size() > 2 && !fields[2].empty()) {
    const auto role = ReadLenientInt(fields[2]);
    if (!role) return Fail(why, fmt::format("colour role: {}", InvalidConversionMessage(fields[2])));
    node.decorationType = *role;
  }
  using Reader = bool (*)(LineNode&, std::string_view, std::string*);
  constexpr Reader kVectorReaders[] = {ProcessScale, ProcessRotate, ProcessPosition, ProcessMove,
                                       ProcessVelocity};
  // Field 3 goes to reader 0 (scale) and field 7 to reader 4 (velocity), so the order of the array
  // is the order of the format.
  for (std::size_t i = 3; i < fields.size() && i < kCellFields; ++i) {
    if (!kVectorReaders[i - 3](node, fields[i], why)) return false;
  }
  return true;
}

// Walking upwards lets a marker be met before the rows it tags. With the lines "a;b", "0" and
// "$1|2", the marker is read first, then "0" becomes lines[0] tagged 1|2; width is 2 and height is
// 3.
LevelData ParseLevelText(std::string_view text, std::vector<LevelTextProblem>* problems) {
  LevelData level;
  const auto textLines = SplitTrimmed(text, '\n');
  level.height = static_cast<std::int32_t>(textLines.size());
  // SplitTrimmed gives at least one piece, so textLines[0] exists even for empty text, which
  // yields width 1, height 1 and no rows.
  level.width = static_cast<std::int32_t>(SplitTrimmed(textLines[0], ';').size());

  int group = -1;
  int part = -1;
  for (int i = static_cast<int>(textLines.size()) - 1; i >= 1; --i) {
    const std::string_view textLine = textLines[i];
    // Tested before "#", so a line holding both signs is a marker.
    if (textLine.find('$') != std::string_view::npos) {
      if (!ReadMarker(textLine, group, part) && problems) {
        problems->push_back({i, -1, -1, -1, fmt::format("marker \"{}\" is not \"$group|part\"", textLine)});
      }
      continue;
    }
    if (textLine.find('#') != std::string_view::npos) continue;

    Line row;
    row.z = static_cast<float>(i);
    const auto cells = SplitTrimmed(textLine, ';');
    for (std::size_t j = 0; j < cells.size(); ++j) {
      // An empty cell adds no node but still uses up its column: "0;;1" gives nodes at x 0 and 2.
      if (cells[j].empty()) continue;
      LineNode node;
      std::string why;
      if (!ReadCell(cells[j], static_cast<int>(j), node, &why)) {
        if (problems) problems->push_back({i, static_cast<int>(j), group, part, std::move(why)});
        continue;
      }
      // The tags must be set after ReadCell, which resets the whole node.
      node.partId = part;
      node.modeId = group;
      row.data.push_back(node);
    }
    // Rows without objects are kept because Plate::Create moves one step ahead per row; dropping
    // them would close up the gaps.
    level.lines.push_back(std::move(row));
  }
  return level;
}

LevelData getTextData(std::string_view text) {
  std::vector<LevelTextProblem> problems;
  LevelData level = ParseLevelText(text, &problems);
  for (const auto& problem : problems) {
    // Marker problems carry cell -1, which is how they are told apart from bad cells here.
    if (problem.cell < 0) {
      spdlog::warn("Level text: line {}: {}; its rows are tagged as part -1|-1", problem.textLine,
                   problem.reason);
      continue;
    }
    spdlog::warn("Level text: skipped cell {} of line {} of part {}|{} ({}); the row keeps its other objects",
                 problem.cell, problem.textLine, problem.group, problem.part, problem.reason);
  }
  return level;
}

}  // namespace vok::application::level
