// Reading scripts: every step with its arguments and defaults, comments and blank lines, and
// the malformed files refused with the line that is wrong.
#include <gtest/gtest.h>

#include <string>

#include "app/script.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::app::ParseScript;
using Kind = vok::app::ScriptStep::Kind;

TEST(ScriptParse, ReadsEveryStepWithItsDefaults) {
  std::string error;
  const auto steps = ParseScript(
      "# a comment line\n"
      "until MENU\n"
      "\n"
      "tap menu.play   # the big green button\n"
      "tap 540 -20.5\n"
      "drag 200\n"
      "drag -300 1.5\n"
      "drag 0 2 -700\n"
      "back\n"
      "wait 0.25\n"
      "until GAME 12\n"
      "expect hud.gems\n"
      "expect menu.play ▶ PLAY\n"
      "screenshot /tmp/a shot.png\r\n"
      "type Too fast  & hard\n",
      &error);
  // Both checks are ASSERTs because the loop below dereferences the result and uses its size to
  // index expected.
  ASSERT_TRUE(steps) << error;
  ASSERT_EQ(steps->size(), 13u);
  // Values a step does not use stay empty or 0. Without a duration, until gets 30 s and drag 0.3
  // s. A drag is written DX SECONDS DY, so "drag 0 2 -700" becomes x 0, y -700 and seconds 2.
  const struct {
    Kind kind;
    int line;
    const char* text;
    const char* argument;
    double x, y, seconds;
  } expected[] = {
      {Kind::UNTIL, 2, "until MENU", "MENU", 0, 0, 30},
      {Kind::TAP_NAME, 4, "tap menu.play", "menu.play", 0, 0, 0},
      {Kind::TAP_POINT, 5, "tap 540 -20.5", "", 540, -20.5, 0},
      {Kind::DRAG, 6, "drag 200", "", 200, 0, 0.3},
      {Kind::DRAG, 7, "drag -300 1.5", "", -300, 0, 1.5},
      {Kind::DRAG, 8, "drag 0 2 -700", "", 0, -700, 2},
      {Kind::BACK, 9, "back", "", 0, 0, 0},
      {Kind::WAIT, 10, "wait 0.25", "", 0, 0, 0.25},
      {Kind::UNTIL, 11, "until GAME 12", "GAME", 0, 0, 12},
      {Kind::EXPECT, 12, "expect hud.gems", "hud.gems", 0, 0, 0},
      {Kind::EXPECT, 13, "expect menu.play ▶ PLAY", "menu.play", 0, 0, 0},
      {Kind::SCREENSHOT, 14, "screenshot /tmp/a shot.png", "/tmp/a shot.png", 0, 0, 0},
      {Kind::TYPE, 15, "type Too fast  & hard", "Too fast  & hard", 0, 0, 0},
  };
  for (size_t i = 0; i < steps->size(); ++i) {
    const auto& step = (*steps)[i];
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(step.kind, expected[i].kind);
    EXPECT_EQ(step.line, expected[i].line);
    // The step keeps its source line without the comment and the spaces before it, while spaces
    // inside the line stay, as in "Too fast  & hard".
    EXPECT_EQ(step.text, expected[i].text);
    EXPECT_EQ(step.argument, expected[i].argument);
    EXPECT_DOUBLE_EQ(step.x, expected[i].x);
    EXPECT_DOUBLE_EQ(step.y, expected[i].y);
    EXPECT_DOUBLE_EQ(step.seconds, expected[i].seconds);
  }
  // Steps 9 and 10 are the two expects. Without a text the expected string is empty; otherwise it
  // is the whole rest of the line after the name, spaces included.
  EXPECT_EQ((*steps)[9].expected, "");
  EXPECT_EQ((*steps)[10].expected, "▶ PLAY");
}

TEST(ScriptParse, AMalformedLineIsRefusedWithItsNumber) {
  // The text is a std::string because one case holds a zero byte, at which a plain C string would
  // end. That case passes its length, 13, for the same reason. The nan case matters because every
  // ordered comparison with nan is false, so a test for "below 0 or above 600" alone would let it
  // through.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"wait 1\njump 3\n", "line 2: unknown step 'jump'"},
      {"tap\n", "line 1: tap needs an element name or a point X Y"},
      {"tap 10\n", "line 1: tap X Y needs two numbers"},
      {"tap 10 ten\n", "line 1: tap X Y needs two numbers"},
      {"drag\n", "line 1: drag needs a distance"},
      {"drag left\n", "line 1: drag needs a distance"},
      {"drag 10 0\n", "line 1: drag takes more than 0 seconds"},
      {"drag 0 1 down\n", "line 1: drag DX SECONDS DY needs DY in design units"},
      {"drag 0 1 -10 20\n", "line 1: drag: unexpected '20'"},
      {"wait\n", "line 1: wait needs seconds"},
      {"wait -1\n", "line 1: wait takes seconds from 0 to 600"},
      {"wait nan\n", "line 1: wait takes seconds from 0 to 600"},
      {"wait 1e9\n", "line 1: wait takes seconds from 0 to 600"},
      {"# fine\nuntil\n", "line 2: until needs a state"},
      {"until menu\n", "line 1: until: no state is called 'menu'"},
      {"until MENU soon\n", "line 1: until takes seconds"},
      {"expect\n", "line 1: expect needs an element name"},
      {"screenshot\n", "line 1: screenshot needs a file"},
      {"type\n", "line 1: type needs the text to type"},
      {"back now\n", "line 1: back: unexpected 'now'"},
      {"wait 1\nwait 2 3\n", "line 2: wait: unexpected '3'"},
      {"", "no steps"},
      {"\n  # nothing but comments\n", "no steps"},
      {std::string("wait 1\nwa\0it\n", 13), "line 2: not text"},
      {"wait 1\n\xff\xfe\n", "line 2: not text"},
      {"wait 1\n" + std::string(5000, 'x') + "\n", "line 2: longer than 4096 characters"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, &error)) << c.text;
    // rfind with position 0 can only match at the start, so this is a prefix test: a message may
    // go on after the part given in the table.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
}

TEST(ScriptParse, AFileThatIsNoScriptIsRefused) {
  testsupport::TempDir dir("script-files");
  const std::string big = dir / "big.txt";
  {
    std::FILE* f = std::fopen(big.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // 300,000 lines of 7 bytes make 2,100,000 bytes, about twice the limit of 1,048,576. Each line
    // is a valid step, so nothing but the size can be the reason for the refusal.
    for (int i = 0; i < 300000; ++i) std::fputs("wait 0\n", f);
    std::fclose(f);
  }
  // A folder gets the same answer as a path that does not exist.
  const struct {
    std::string path;
    const char* error;
  } cases[] = {
      {dir / "missing.txt", "no such file"},
      {dir.path(), "no such file"},
      {big, "larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(vok::app::LoadScript(c.path, &error)) << c.path;
    // These messages are compared whole and carry no line number, because the file is refused
    // before any line is parsed.
    EXPECT_EQ(error, c.error) << c.path;
  }
}

}  // namespace
