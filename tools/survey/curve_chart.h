// The survey's chart: per level band, the completion rate of each bot and the share of blocks
// reacting to the beat as lines over 0-100%, and the enemies per ten rows as bars, written as
// a PNG small enough for the README.
#pragma once

#include <string>
#include <vector>

#include "tools/survey/survey_stats.h"

namespace survey {

// False (and nothing written) when `bands` is empty or the file cannot be written.
[[nodiscard]] bool DrawCurveChart(const std::vector<Band>& bands, const std::string& path);

}  // namespace survey
