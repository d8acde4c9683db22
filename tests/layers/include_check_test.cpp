// The layer rule over the real sources: every include pointing up the layer order is on the
// allow-list, and every entry of the list still names such an include, so the list can only
// shrink. The scanner itself is tried on a small tree first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/layers/include_scan.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using layers::Include;

// Splits the comma-separated order set by the build, lowest layer first, into the form
// UpwardIncludes takes: "low,high" becomes {"low", "high"}, and an include from low to high points
// up.
std::vector<std::string> LayerOrder() {
  std::vector<std::string> order;
  std::istringstream in(QUIFFLE_LAYER_ORDER);
  for (std::string layer; std::getline(in, layer, ',');) order.push_back(layer);
  return order;
}

// An output stream does not create folders, so they are made first. The temporary stream closes at
// the end of its statement, which puts the text on disk before a scan reads it.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A file that cannot be opened reads as empty text. For the allow-list that means no entries, so
// any upward include then fails the test.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(IncludeScan, ReadsIncludeLinesOnly) {
  // Spaces around the "#" are fine, and quotes and angle brackets both count. The commented line
  // and the string literal are skipped because "#" is not the first thing on their lines.
  const auto paths = layers::IncludedPaths(
      "#include \"core/pool.h\"\n"
      "  #  include <engine/time.h>\n"
      "// #include \"scene/old.h\"\n"
      "const char* s = \"#include \\\"app/x.h\\\"\";\n"
      "#include <vector>\n");
  EXPECT_EQ(paths, (std::vector<std::string>{"core/pool.h", "engine/time.h", "vector"}));
}

TEST(IncludeScan, FindsOnlyIncludesPointingUp) {
  const testsupport::TempDir root("layers");
  Write(fs::path(root.path()) / "low/a.h", "#include \"high/b.h\"\n#include \"low/c.h\"\n");
  Write(fs::path(root.path()) / "low/deep/d.cpp", "#include \"high/deep/e.h\"\n");
  Write(fs::path(root.path()) / "low/notes.txt", "#include \"high/b.h\"\n");
  Write(fs::path(root.path()) / "high/b.h",
        "#include \"low/a.h\"\n#include \"other/x.h\"\n#include \"b2.h\"\n");
  Write(fs::path(root.path()) / "tests/t.cpp", "#include \"high/b.h\"\n");

  // The two includes found are the ones from low to high. Left out are one within low, one from
  // high down to low, targets under no listed layer ("other/x.h", "b2.h"), a text file, and
  // tests/, which is not in the order.
  const auto upward = layers::UpwardIncludes(root.path(), {"low", "high"});
  EXPECT_EQ(upward, (std::set<Include>{{"low/a.h", "high/b.h"}, {"low/deep/d.cpp", "high/deep/e.h"}}));
}

TEST(IncludeScan, ASubfolderLayerSitsBelowItsParent) {
  const testsupport::TempDir root("layers");
  Write(fs::path(root.path()) / "game/level/a.h", "#include \"game/b.h\"\n#include \"game/level/c.h\"\n");
  Write(fs::path(root.path()) / "game/b.h", "#include \"game/level/a.h\"\n");
  Write(fs::path(root.path()) / "game/levels.h", "#include \"top/d.h\"\n");

  // "game/level/a.h" lies under both "game/level" and "game", and the longer name has to win for
  // its include of "game/b.h" to point up. "game/levels.h" merely shares the letters: a layer name
  // must end at a slash, so that file belongs to "game".
  const auto upward = layers::UpwardIncludes(root.path(), {"game/level", "game", "top"});
  EXPECT_EQ(upward, (std::set<Include>{{"game/level/a.h", "game/b.h"}, {"game/levels.h", "top/d.h"}}));
}

TEST(IncludeScan, AllowListEntriesNeedAReason) {
  std::vector<std::string> unexplained;
  // An entry without a reason still counts as allowed, so the set has three, but its line is
  // reported as well. A bare "#" with nothing after it is no reason.
  const auto allowed = layers::ReadAllowList(
      "# comment\n\nlow/a.h high/b.h  # the reason\nlow/c.h high/d.h\nlow/e.h high/f.h #\n", &unexplained);
  EXPECT_EQ(allowed.size(), 3u);
  EXPECT_TRUE(allowed.contains({"low/a.h", "high/b.h"}));
  EXPECT_EQ(unexplained, (std::vector<std::string>{"low/c.h high/d.h", "low/e.h high/f.h #"}));
}

// Loads the list and scans the sources anew for each test. The two tests compare the sets in
// opposite directions, so they pass together only when the list matches the upward includes
// exactly.
class SourceTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> unexplained;
    allowed_ = layers::ReadAllowList(Read(fs::path(QUIFFLE_SOURCE_ROOT) / "tests/layers/upward_includes.txt"),
                                     &unexplained);
    // ADD_FAILURE does not stop SetUp, so each unexplained entry is named in one run and the scan
    // below still takes place.
    for (const std::string& line : unexplained)
      ADD_FAILURE() << "allow-list entry without a reason: " << line;
    upward_ = layers::UpwardIncludes(QUIFFLE_SOURCE_ROOT, LayerOrder());
  }
  std::set<Include> allowed_, upward_;
};

TEST_F(SourceTree, NoFolderIncludesAFolderAboveIt) {
  for (const Include& include : upward_)
    EXPECT_TRUE(allowed_.contains(include))
        << include.file << " includes " << include.target << ", which is above it in the layer order ("
        << QUIFFLE_LAYER_ORDER << "): reach it through an interface or signal the lower folder owns";
}

TEST_F(SourceTree, TheAllowListOnlyShrinks) {
  for (const Include& include : allowed_)
    EXPECT_TRUE(upward_.contains(include)) << include.file << " no longer includes " << include.target
                                           << ": remove the entry from tests/layers/upward_includes.txt";
}

}  // namespace
