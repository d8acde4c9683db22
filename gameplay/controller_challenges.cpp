// ControllerChallenges. Levels are drawn lazily within a composition: the result is the same as
// drawing every level up front, but a player on level 900 does not pay for 910 levels.
#include "gameplay/controller_challenges.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include "core/math.h"
#include "core/storage.h"
#include "gameplay/level/level_parser.h"

namespace vok::application {
namespace {

constexpr int kLevelsPastRequest = 10;

std::string PartPath(std::int32_t group, std::int32_t index) {
  return fmt::format("Parts/{}/__{}", group, index);
}

}  // namespace

ControllerChallenges::ControllerChallenges(Sources sources)
    : sources_(std::move(sources)),
      parts_([this](std::int32_t group, std::int32_t index) { return ReadPart(group, index); }) {
  if (!sources_.random)
    sources_.random = [](std::int32_t min, std::int32_t max) { return Math::Random(min, max); };
  if (!sources_.remoteText) {
    sources_.remoteText = [](std::string_view, std::string_view fallback) { return std::string(fallback); };
  }
  if (!sources_.resourceText) {
    sources_.resourceText = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  }
}

std::optional<std::string> ControllerChallenges::ReadPart(std::int32_t group, std::int32_t index) {
  return sources_.resourceText(PartPath(group, index));
}

std::string ControllerChallenges::GetLevelFromResources(int index) const {
  if (auto text = sources_.resourceText(fmt::format("Levels/_{}", index))) return *text;
  spdlog::warn("GePartFromResources Caught:   no resource Levels/_{} {}; reading Levels/_0", index, index);
  if (index != 0) {
    if (auto text = sources_.resourceText("Levels/_0")) return *text;
  }
  spdlog::warn("Level map: no resource Levels/_0; every level is drawn at random");
  return {};
}

std::optional<std::string> ControllerChallenges::GePartFromResources(int group, int index) {
  return level::GePartFromResources({group, index}, std::ref(parts_), nullptr);
}

void ControllerChallenges::LoadData() {
  numPart = level::ReadPartCounts(sources_.remoteText("part_count", level::kDefaultPartCount));
  const std::string mapText = sources_.remoteText("map_data", GetLevelFromResources(0));
  descriptions_ = level::SplitLevelDescriptions(mapText);
  MaxLevel = std::max<std::int32_t>(MaxLevel, static_cast<std::int32_t>(descriptions_.size()));
  levelMap_.clear();
  composed_ = true;
}

const std::string& ControllerChallenges::LevelText(int level) {
  if (!composed_) LoadData();
  level = std::clamp(level, 0, MaxLevel - 1);
  if (const auto found = levelMap_.find(level); found != levelMap_.end()) return found->second;
  const auto parts = level < describedLevels()
                         ? level::ChooseMapParts(descriptions_[static_cast<std::size_t>(level)], numPart,
                                                 sources_.random, level)
                         : level::ChooseRandomParts(level, numPart, sources_.random);
  return levelMap_.emplace(level, level::ComposeLevelText(parts, std::ref(parts_))).first->second;
}

level::LevelData ControllerChallenges::buildMap(int level) {
  if (level < 0) {
    spdlog::warn("Level map: level {} asked for; building level 0", level);
    level = 0;
  }
  std::string text;
  // levelMap holds levels 0 to MaxLevel - 1, so a level at MaxLevel is already past it: reading
  // it as "the last one" would replay the level before.
  if (MaxLevel <= level) {
    const int headroom = std::numeric_limits<std::int32_t>::max() - kLevelsPastRequest;
    MaxLevel = level > headroom ? std::numeric_limits<std::int32_t>::max() : level + kLevelsPastRequest;
    LoadData();
    text = LevelText(level);
  } else {
    if (!composed_) LoadData();
    text = LevelText(level);
  }
  // One statement, however high the level: one delete per level froze the start of a high level.
  Storage::DeleteKeysStartingWith("map_data_");
  Storage::SetString(fmt::format("map_data_{}", level), text);
  Storage::Save();
  return getTextData(text);
}

level::LevelData ControllerChallenges::getTextData(std::string_view text) {
  return level::getTextData(text);
}

}  // namespace vok::application
