// Splitting and number reads shared by the level, part and map formats.
#include "gameplay/level/level_text.h"

#include <gtest/gtest.h>

namespace vok::application::level {
namespace {

TEST(SplitTrimmed, TrimsTheWholeTextAndEachPieceAndKeepsEmptyPieces) {
  struct Case {
    std::string_view text;
    char separator;
    std::vector<std::string_view> pieces;
  };
  // The whole text is trimmed before it is split, so outer newlines add no empty pieces, while a
  // blank line inside stays as one. Trimming each piece also drops the "\r" of Windows line ends.
  // Empty text still gives one empty piece.
  const Case cases[] = {
      {"", ';', {""}},
      {"  0 ; ;1  ", ';', {"0", "", "1"}},
      {";;;;;;;", ';', {"", "", "", "", "", "", "", ""}},
      {"\n a \r\n\n b\n", '\n', {"a", "", "b"}},
      {"2,1|3", '|', {"2,1", "3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitTrimmed(c.text, c.separator), c.pieces) << "text: " << c.text;
}

TEST(ReadInt, StrictNeedsAWholeNumberAndLenientReadsEmptyAsZero) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> strict;
    std::optional<std::int32_t> lenient;
  };
  // The two readers differ just on empty or blank text. 2147483647 is the largest 32-bit value,
  // and one more is refused by both instead of wrapping to a negative number.
  const Case cases[] = {
      {"7", 7, 7},
      {" -12 ", -12, -12},
      {"+3", 3, 3},
      {"", std::nullopt, 0},
      {"   ", std::nullopt, 0},
      {"1.5", std::nullopt, std::nullopt},
      {"x", std::nullopt, std::nullopt},
      {"4 2", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadStrictInt(c.text), c.strict) << "text: \"" << c.text << "\"";
    EXPECT_EQ(ReadLenientInt(c.text), c.lenient) << "text: \"" << c.text << "\"";
  }
}

TEST(ReadFloat, ReadsDecimalsWithAPointAndRefusesWhatIsNotAFiniteNumber) {
  struct Case {
    std::string_view text;
    std::optional<float> value;
  };
  // An empty {} stands for a refused read. "1,5" must not pass as a decimal, since the comma
  // separates vector components in a cell. "1e60" is well formed but beyond the largest float,
  // about 3.4e38, so it is refused too.
  const Case cases[] = {
      {"1.5", 1.5f}, {"-0.25", -0.25f}, {"2", 2.0f}, {".5", 0.5f}, {"+1", 1.0f}, {"", {}},
      {"1,5", {}},   {"nan", {}},       {"inf", {}}, {"1e60", {}}, {"abc", {}},  {"1.5x", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFloat(c.text), c.value) << "text: \"" << c.text << "\"";
}

TEST(InvalidConversionMessage, QuotesTheTextInTheGamesOwnWords) {
  EXPECT_EQ(InvalidConversionMessage("ab"),
            "Invalid conversion: string (\"ab\") to int (no additional info)");
}

}  // namespace
}  // namespace vok::application::level
