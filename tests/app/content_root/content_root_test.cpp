// Content lookup for an installed, a relocated and a build-folder executable. The fault to catch:
// an installed copy that has lost its content quietly playing the source tree's instead.
#include "app/content_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vok::app::ContentSearch;
using vok::app::FindContentRoot;

// <root>/prefix/bin (the executable), <root>/prefix/share/quiffle/content, <root>/build and
// <root>/source/content; each content folder is made only when a case asks for it.
struct Layout {
  // The bin and build folders are made in each layout; creating Json also creates the content
  // folder above it, so content not asked for has no folder at all.
  explicit Layout(bool installedContent, bool sourceContent) {
    fs::create_directories(bin());
    fs::create_directories(build());
    if (installedContent) fs::create_directories(installed() + "/Json");
    if (sourceContent) fs::create_directories(source() + "/Json");
  }
  std::string bin() const { return dir / "prefix/bin"; }
  std::string build() const { return dir / "build"; }
  // Must stay the place that "../share/quiffle/content" leads to from bin(), since the cases use
  // that relative path.
  std::string installed() const { return dir / "prefix/share/quiffle/content"; }
  std::string source() const { return dir / "source/content"; }
  testsupport::TempDir dir{"content-root"};
};

// Where the executable is said to be; FROM_UNKNOWN_PLACE leaves the search without an executable
// folder.
enum class Runs { INSTALLED, IN_BUILD_FOLDER, FROM_UNKNOWN_PLACE };
enum class Where { NOWHERE, INSTALLED, SOURCE };

struct Case {
  std::string name;
  Runs runs;
  bool installedContent, sourceContent;
  Where found;          // NOWHERE: an error
  Where errorMentions;  // that path must be in the error
};

// Serves both the expected result and the path expected in the error.
std::string PathOf(const Layout& layout, Where where) {
  if (where == Where::INSTALLED) return layout.installed();
  if (where == Where::SOURCE) return layout.source();
  return "";
}

TEST(ContentRoot, FoundRelativeToTheExecutableOrInItsBuildFolderOnly) {
  // The second row is the fault to catch: source content exists, yet an installed executable must
  // fail and name its own missing folder.
  const std::vector<Case> cases = {
      {"installed tree", Runs::INSTALLED, true, true, Where::INSTALLED, Where::NOWHERE},
      {"installed tree without content ignores the source tree", Runs::INSTALLED, false, true, Where::NOWHERE,
       Where::INSTALLED},
      {"build folder uses the source tree", Runs::IN_BUILD_FOLDER, false, true, Where::SOURCE,
       Where::NOWHERE},
      {"build folder with nothing anywhere", Runs::IN_BUILD_FOLDER, false, false, Where::NOWHERE,
       Where::SOURCE},
      {"unknown executable folder", Runs::FROM_UNKNOWN_PLACE, true, true, Where::NOWHERE, Where::NOWHERE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Layout layout(c.installedContent, c.sourceContent);
    ContentSearch search;
    // Taken from the executable's folder. The result is compared as text with installed(), so the
    // ".." must be resolved in what comes back.
    search.installedRelative = "../share/quiffle/content";
    // Build and source paths are set in all the cases, so an installed executable has the source
    // tree on offer and must turn it down.
    search.buildDir = layout.build();
    search.sourceContent = layout.source();
    if (c.runs == Runs::INSTALLED) search.executableDir = layout.bin();
    if (c.runs == Runs::IN_BUILD_FOLDER) search.executableDir = layout.build();

    std::string error;
    EXPECT_EQ(FindContentRoot(search, &error), PathOf(layout, c.found));
    if (c.found == Where::NOWHERE) {
      EXPECT_NE(error.find("no content folder found"), std::string::npos) << error;
      EXPECT_NE(error.find(PathOf(layout, c.errorMentions)), std::string::npos) << error;
    }
  }
}

TEST(ContentRoot, OptionWinsAndMustExist) {
  const Layout layout(true, true);
  ContentSearch search;
  // Installed content exists here and is reachable from executableDir, so getting the source
  // folder back shows that the option goes first.
  search.option = layout.source();
  search.executableDir = layout.bin();
  search.installedRelative = "../share/quiffle/content";
  std::string error;
  EXPECT_EQ(FindContentRoot(search, &error), layout.source());

  // The installed content is still there, but a wrong option is an error and does not fall back to
  // it.
  search.option = layout.dir / "missing";
  EXPECT_EQ(FindContentRoot(search, &error), "");
  EXPECT_NE(error.find("missing' does not exist"), std::string::npos) << error;
}

TEST(ContentRoot, ThisExecutableFindsItsOwnFolder) {
  const std::string dir = vok::app::ExecutableDir();
  ASSERT_FALSE(dir.empty());
  // Looks for this test's own binary by file name, so renaming the test target means changing the
  // name here. The assertion before it stops an empty folder from turning this into a lookup in
  // the working directory.
  EXPECT_TRUE(fs::exists(fs::path(dir) / "test_app_content_root"));
}

}  // namespace
