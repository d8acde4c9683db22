// The level text parser: a composed level (or a single part) as a grid of rows and cells,
// read into LevelData. The cell format is the one the part files and the remote map use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level/level_data.h"

namespace vok::application::level {

// One cell the parser could not read. The cell is left out of its row; the row stays.
struct LevelTextProblem {
  int textLine = 0;  // from 0 at the top of the text
  int cell = 0;      // from 0 at the left; -1 for a marker line
  int group = -1;    // the part the row belongs to (-1 outside any part)
  int part = -1;
  std::string reason;
};

// Contract:
// - Text lines are walked from the last up to the second (the first only sets `width`).
// - A line holding "$" is a marker "$group|part" that tags the rows above it; a line holding "#"
//   is skipped. Every other line is a row, even when it holds no object.
// - A malformed cell (first field not an integer, a strict field not an integer, a number that
//   does not read) is skipped and reported; a malformed marker tags its rows -1, -1. The parser
//   never throws and never fails as a whole.
[[nodiscard]] LevelData ParseLevelText(std::string_view text, std::vector<LevelTextProblem>* problems);

// ParseLevelText with every problem written to the log as one warning.
[[nodiscard]] LevelData getTextData(std::string_view text);

// Field readers of one cell. Each fills `node` from `field` and returns false (with the reason
// in `why`) when the field is malformed; on false the node is partly filled and must be dropped.
// ProcessIndex: "group[,decoration[,subIndex[,isGroup]]]"; it first resets the decoration index
// to -1 and the group flag to false.
[[nodiscard]] bool ProcessIndex(LineNode& node, std::string_view field, std::string* why);
// "x,y,z": used only when the field splits into exactly three values, else the vector stays zero.
[[nodiscard]] bool ProcessScale(LineNode& node, std::string_view field, std::string* why);
[[nodiscard]] bool ProcessRotate(LineNode& node, std::string_view field, std::string* why);
[[nodiscard]] bool ProcessPosition(LineNode& node, std::string_view field, std::string* why);
[[nodiscard]] bool ProcessMove(LineNode& node, std::string_view field, std::string* why);
[[nodiscard]] bool ProcessVelocity(LineNode& node, std::string_view field, std::string* why);

// One cell (the text between two ";"), tagged with column `x`. False with `why` when malformed.
[[nodiscard]] bool ReadCell(std::string_view cell, int x, LineNode& node, std::string* why);

}  // namespace vok::application::level
