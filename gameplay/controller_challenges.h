// ControllerChallenges: turns the level map and the part files into the level the plate builder
// lays out. Levels are composed once per app run (again only when a level past MaxLevel is
// asked for), so a retried level keeps its layout for the rest of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level/level_composer.h"
#include "gameplay/level/level_data.h"

namespace vok::application {

// Contract:
// - buildMap(level) never fails: bad map or part content is logged and skipped (see the level
//   composer and parser), a missing map falls back to "Levels/_0" and then to an empty map.
// - A level at or past MaxLevel recomposes with MaxLevel = level + 10, so every level number
//   builds a layout of its own.
// - A level's parts are drawn the first time it is built in a composition and kept until the
//   next composition (LoadData, or a level past MaxLevel). The layout is not kept across app
//   runs: the copy stored under "map_data_<level>" is written, never read back, so new content
//   always takes effect.
// - Remote parameters "part_count" and "map_data" are read at each composition.
class ControllerChallenges {
 public:
  // The services the levels come from; the scene wires the real ones.
  struct Sources {
    // A remote text parameter: the fetched value, or `fallback` when there is none.
    std::function<std::string(std::string_view key, std::string_view fallback)> remoteText;
    // A content resource's text by path ("Levels/_0", "Parts/1/__4"), or nothing when missing.
    std::function<std::optional<std::string>(std::string_view path)> resourceText;
    // Both ends included; vok::Math::Random when left empty.
    level::RandomRange random;
  };

  explicit ControllerChallenges(Sources sources);
  // The part cache calls back into this object, so it stays where it was made.
  ControllerChallenges(const ControllerChallenges&) = delete;
  ControllerChallenges& operator=(const ControllerChallenges&) = delete;

  // The level of the counter's current level number (from 0). Stores its text under
  // "map_data_<level>" (after removing those of every other level) and saves.
  [[nodiscard]] level::LevelData buildMap(int level);
  // Starts a new composition: reads the remote parameters and the map; levels are drawn anew.
  void LoadData();
  [[nodiscard]] static level::LevelData getTextData(std::string_view text);

  // The built-in map "Levels/_<index>"; a missing one falls back to "Levels/_0", then to "".
  [[nodiscard]] std::string GetLevelFromResources(int index) const;
  // Part `index` of `group`, falling back to part 0 of the group; nothing if that is missing too.
  [[nodiscard]] std::optional<std::string> GePartFromResources(int group, int index);

  // The composed text of `level` (0 <= level < MaxLevel), drawn on first use.
  [[nodiscard]] const std::string& LevelText(int level);
  [[nodiscard]] bool composed() const { return composed_; }
  // How many level descriptions the current map holds (the rest up to MaxLevel are random).
  [[nodiscard]] int describedLevels() const { return static_cast<int>(descriptions_.size()); }

  std::int32_t levelNumber = 0;  // not used
  std::int32_t MaxLevel = 50;
  std::vector<std::int32_t> numPart{25, 35, 11};  // highest part index per group

 private:
  [[nodiscard]] std::optional<std::string> ReadPart(std::int32_t group, std::int32_t index);

  Sources sources_;
  bool composed_ = false;
  std::vector<std::string> descriptions_;
  // Composed texts by level number; sparse, so a very high level costs only the levels played.
  std::map<int, std::string> levelMap_;
  level::CachedPartSource parts_;
};

}  // namespace vok::application
