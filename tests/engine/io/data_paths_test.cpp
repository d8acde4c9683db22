// DataPaths: the folder rules (option, XDG, home) and the writability check at start.
#include "engine/io/data_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

using engine::DataPaths;
using engine::DataPathsEnvironment;
using testsupport::TempDir;

// Checks how the data and cache folders are chosen and then created. Locate works only from its
// arguments, an option and the environment values passed in, so the tests never change the
// process's own environment. Create is the step that touches the disk, and its tests run inside a
// temporary folder. Failures are reported through the error string, whose wording is checked for
// the part that helps the user.
TEST(DataPaths, FoldersFollowTheOptionThenXdgThenHome) {
  const struct {
    const char* why;
    std::string option;
    DataPathsEnvironment environment;
    std::string data;
    std::string cache;
  } cases[] = {
      {"option puts everything under it",
       "/srv/run/",
       {"/x/data", "/x/cache", "/home/p"},
       "/srv/run",
       "/srv/run/cache"},
      {"xdg homes", "", {"/x/data", "/x/cache", "/home/p"}, "/x/data/quiffle", "/x/cache/quiffle"},
      {"home only", "", {"", "", "/home/p"}, "/home/p/.local/share/quiffle", "/home/p/.cache/quiffle"},
      {"relative xdg is ignored",
       "",
       {"data", "cache", "/home/p"},
       "/home/p/.local/share/quiffle",
       "/home/p/.cache/quiffle"},
      {"xdg without home", "", {"/x/data", "/x/cache", ""}, "/x/data/quiffle", "/x/cache/quiffle"},
      {"a relative option is made absolute",
       "run/./data/",
       {"/x/data", "/x/cache", "/home/p"},
       std::filesystem::current_path().string() + "/run/data",
       std::filesystem::current_path().string() + "/run/data/cache"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    const std::optional<DataPaths> paths = DataPaths::Locate(c.option, c.environment, &error);
    // ASSERT stops the test before an empty result is read below. The option is used as it stands,
    // without the "quiffle" folder that the other rules append, and its trailing slash is dropped.
    ASSERT_TRUE(paths) << error;
    EXPECT_EQ(paths->dataDir, c.data);
    EXPECT_EQ(paths->cacheDir, c.cache);
  }
}

TEST(DataPaths, NoHomeAndNoXdgIsAnError) {
  std::string error;
  // The cache folder could be placed here, but the data folder has neither an XDG folder nor a
  // home, and that alone is enough to fail.
  EXPECT_FALSE(DataPaths::Locate("", {"", "/x/cache", ""}, &error));
  EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
}

TEST(DataPaths, CreateMakesNestedFoldersAndNamesTheFiles) {
  TempDir dir;
  std::string error;
  const auto paths = DataPaths::Locate(dir / "a/b", {}, &error);
  ASSERT_TRUE(paths && paths->Create(&error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/cache"));
  EXPECT_EQ(paths->PreferencesFile(), dir / "a/b/prefs.sqlite3");
  EXPECT_EQ(paths->AnalyticsFile(), dir / "a/b/analytics.jsonl");
  EXPECT_EQ(paths->LogFile(), dir / "a/b/quiffle.log");
  // The one entry is the cache folder. The file getters only build paths and create nothing, and
  // the file that tests for write access must be gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "a/b"), {}), 1)
      << "probe file left behind";
}

TEST(DataPaths, FolderThatCannotBeMadeIsAnError) {
  TempDir dir;
  std::ofstream(dir / "taken") << "a file, not a folder";
  // The first option is the file itself, the second needs that file as a parent folder.
  for (const std::string& option : {dir / "taken", dir / "taken/deeper"}) {
    SCOPED_TRACE(option);
    std::string error;
    const auto paths = DataPaths::Locate(option, {}, &error);
    // Locating succeeds because it does not look at what is on the disk; the failure belongs to
    // Create.
    ASSERT_TRUE(paths);
    EXPECT_FALSE(paths->Create(&error));
    EXPECT_NE(error.find(dir / "taken"), std::string::npos) << error;
  }
}

}  // namespace
