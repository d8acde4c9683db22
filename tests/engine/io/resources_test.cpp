// Resources: resource paths resolve to content files by a fixed extension order, and no path may
// reach outside the content root.
#include "engine/io/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::Resources;

const std::string kRoot = std::string(QUIFFLE_TEST_FIXTURES) + "/content";

TEST(Resources, ResourcePathFindsTheFirstFileInExtensionOrder) {
  const Resources resources(kRoot);
  const struct {
    const char* path;
    const char* file;  // relative to the root; "" for none
  } cases[] = {
      {"Json/structure.songs", "Json/structure.songs"},
      {"Levels/_0", "Levels/_0"},           // the exact name comes before any extension
      {"Levels/_0.txt", "Levels/_0.txt"},   // an explicit extension works too
      {"Parts/1/__4", "Parts/1/__4.json"},  // .json before .txt
      {"Balls/2005", "Balls/2005.png"},
      {"Balls/2006", ""},
      {"Levels/folder", ""},  // a folder is not a resource
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string expected = *c.file ? kRoot + "/" + c.file : "";
    EXPECT_EQ(resources.FilePath(c.path), expected);
    EXPECT_EQ(resources.Exists(c.path), *c.file != '\0');
  }
}

TEST(Resources, LoadsTextAndBytes) {
  const Resources resources(kRoot + "/");
  EXPECT_EQ(resources.LoadText("Levels/_0"), "exact\n");
  const auto bytes = resources.LoadBytes("Balls/2005");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 10u);
  EXPECT_EQ((*bytes)[0], 0x89);
  EXPECT_EQ((*bytes)[8], 0x00);
  EXPECT_FALSE(resources.LoadText("Json/absent"));
  EXPECT_FALSE(resources.LoadBytes("Json/absent"));
}

TEST(Resources, PathsThatLeaveTheRootOrAreMalformedAreRefused) {
  ASSERT_TRUE(std::filesystem::exists(kRoot + "/../secret.txt"));  // the file is there to be reached
  const Resources resources(kRoot);
  const std::string paths[] = {
      "../secret", "../secret.txt", "Json/../../secret", "Levels/./_0", "/etc/hostname",
      "",          "Levels//_0",    "Levels/_0/",        "..\\secret",  std::string("Levels/_0\0.txt", 14)};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::IsSafePath(path));
    EXPECT_FALSE(resources.Exists(path));
    EXPECT_EQ(resources.FilePath(path), "");
    EXPECT_FALSE(resources.LoadText(path));
  }
}

}  // namespace
