// Built-in JSON records: a missing, broken or half-wrong file gives the default record or the
// good part of it, and never stops the caller.
#include "engine/io/json_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// The defaults 7 and "none" are neither zero nor empty, so a test that reads them back proves they
// came from the record's own initialisers and not from a blank value.
struct Shop {
  int version = 7;
  std::string title = "none";
  static constexpr auto Fields() {
    return std::make_tuple(ENGINE_JSON_FIELD(Shop, version), ENGINE_JSON_FIELD(Shop, title));
  }
};

struct ResourceCase {
  const char* name;
  std::optional<std::string> text;  // none: no file at all
  int version;
  std::string title;
};

class ReadRecordResource : public testing::TestWithParam<ResourceCase> {};

TEST_P(ReadRecordResource, KeepsWhatIsGoodAndDefaultsTheRest) {
  const ResourceCase& c = GetParam();
  testsupport::TempDir root("json-resource");
  std::filesystem::create_directories(root / "Json");
  // The file is written with its .json extension while the read below names only "Json/shop". The
  // temporary stream closes at the end of this statement, so the text is on disk before the read.
  if (c.text) std::ofstream(root / "Json/shop.json") << *c.text;
  const engine::Resources resources(root.path());
  const Shop shop = engine::ReadRecordResource<Shop>(resources, "Json/shop", "the shop is empty");
  EXPECT_EQ(shop.version, c.version);
  EXPECT_EQ(shop.title, c.title);
}

// NotJson breaks off after a good "version": 2 and still expects 7, so nothing read before the
// break is kept. WrongTypedValue loses only its bad field.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadRecordResource,
    testing::Values(ResourceCase{"Whole", R"({"version": 2, "title": "Balls"})", 2, "Balls"},
                    ResourceCase{"Missing", std::nullopt, 7, "none"},
                    ResourceCase{"NotJson", "{\"version\": 2,", 7, "none"},
                    ResourceCase{"NotAnObject", "[1, 2]", 7, "none"},
                    ResourceCase{"WrongTypedValue", R"({"version": "two", "title": "Balls"})", 7, "Balls"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
