// JSON records: filled by field name; what the text lacks, adds or gets wrong never throws and
// never disturbs the other fields.
#include "engine/io/json.h"

#include <gtest/gtest.h>

namespace {

using engine::Field;
using engine::Json;

// The JSON holds the number and not the name: "type": 2 reads as PLATE, while the string "BALL"
// counts as a wrong type. Changing these values changes what stored records mean.
enum class Kind : int { SONG = 0, BALL = 1, PLATE = 2 };

// ENGINE_JSON_FIELD takes the JSON key from the member name, so renaming such a member renames its
// key. The kind member is listed by hand because its key, "type", differs from its name.
struct Song {
  int ID = 0;
  std::string Name;
  std::string Path;
  float bpm = 0;
  bool premium = false;
  Kind kind = Kind::SONG;
  static constexpr auto Fields() {
    return std::make_tuple(ENGINE_JSON_FIELD(Song, ID), ENGINE_JSON_FIELD(Song, Name),
                           ENGINE_JSON_FIELD(Song, Path), ENGINE_JSON_FIELD(Song, bpm),
                           ENGINE_JSON_FIELD(Song, premium), Field("type", &Song::kind));
  }
};

// One member for each shape a record can hold: a list of records, a nested record, a map, an
// optional and a raw Json value kept as it came.
struct Catalogue {
  std::vector<Song> data;
  Song featured;
  std::map<std::string, int> prices;
  std::optional<int> version;
  Json extra;
  static constexpr auto Fields() {
    return std::make_tuple(ENGINE_JSON_FIELD(Catalogue, data), ENGINE_JSON_FIELD(Catalogue, featured),
                           ENGINE_JSON_FIELD(Catalogue, prices), ENGINE_JSON_FIELD(Catalogue, version),
                           ENGINE_JSON_FIELD(Catalogue, extra));
  }
};

// Expects the text as a whole to be accepted, so it suits only texts whose outermost value is an
// object. Wrong values inside it don't fail the read; they land in issues when the caller passes a
// list.
Catalogue Read(const char* text, std::vector<std::string>* issues = nullptr) {
  Catalogue catalogue;
  std::string error;
  EXPECT_TRUE(engine::ReadRecord(text, &catalogue, &error, "test", issues)) << error;
  return catalogue;
}

TEST(JsonRecord, FillsNestedRecordsListsAndMapsByFieldName) {
  const Catalogue c = Read(R"({
    "data": [{"ID": 3, "Name": "Drift", "Path": "http://x/3.mp3", "bpm": 120.5, "premium": true, "type": 2},
             {"ID": 4, "Name": "Glide"}],
    "featured": {"ID": 1, "Name": "Intro"},
    "prices": {"ball": 200, "plate": 300},
    "version": 7,
    "extra": {"anything": [1, 2]}
  })");
  // ASSERT stops the test here, since the lines below index both elements.
  ASSERT_EQ(c.data.size(), 2u);
  EXPECT_EQ(c.data[0].ID, 3);
  EXPECT_EQ(c.data[0].Path, "http://x/3.mp3");
  EXPECT_FLOAT_EQ(c.data[0].bpm, 120.5f);
  EXPECT_TRUE(c.data[0].premium);
  EXPECT_EQ(c.data[0].kind, Kind::PLATE);
  EXPECT_EQ(c.data[1].Name, "Glide");
  EXPECT_EQ(c.featured.Name, "Intro");
  EXPECT_EQ(c.prices.at("plate"), 300);
  EXPECT_EQ(c.version, 7);
  EXPECT_EQ(c.extra["anything"][1], 2);
}

TEST(JsonRecord, MissingKeysLeaveDefaultsAndUnknownKeysAreIgnoredSilently) {
  std::vector<std::string> issues;
  // The null for "featured" is treated like a missing key: the record keeps its defaults and no
  // issue is added, unlike the 4 given for the same field in a later test.
  const Catalogue c = Read(R"({"data": [{"ID": 5, "Path": "p", "colour": "red", "nested": {"deep": [1]}}],
                               "unknown": 1, "featured": null})",
                           &issues);
  ASSERT_EQ(c.data.size(), 1u);
  EXPECT_EQ(c.data[0].ID, 5);
  EXPECT_EQ(c.data[0].Name, "");
  EXPECT_EQ(c.data[0].bpm, 0.0f);
  EXPECT_FALSE(c.version.has_value());
  EXPECT_EQ(c.featured.ID, 0);
  EXPECT_TRUE(issues.empty());
}

TEST(JsonRecord, WrongTypedValueKeepsDefaultIsReportedWithItsPathAndSparesItsNeighbours) {
  struct Case {
    const char* entry;    // one element of "data"
    const char* badPath;  // the path the issue must name
  };
  const Case cases[] = {
      {R"({"ID": "3", "Name": "n"})", "data[0].ID"},
      {R"({"ID": 3.5, "Name": "n"})", "data[0].ID"},         // fractional for a whole number
      {R"({"ID": 3000000000, "Name": "n"})", "data[0].ID"},  // outside 32 bits
      {R"({"ID": true, "Name": "n"})", "data[0].ID"},
      {R"({"bpm": "fast", "Name": "n"})", "data[0].bpm"},
      {R"({"premium": 1, "Name": "n"})", "data[0].premium"},
      {R"({"Path": 12, "Name": "n"})", "data[0].Path"},
      {R"({"type": "BALL", "Name": "n"})", "data[0].type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::vector<std::string> issues;
    // The first case becomes {"data": [{"ID": "3", "Name": "n"}]}. The joined string is a
    // temporary that lives until the whole statement ends, so the pointer stays valid during Read.
    const Catalogue catalogue = Read((std::string(R"({"data": [)") + c.entry + "]}").c_str(), &issues);
    ASSERT_EQ(catalogue.data.size(), 1u);
    const Song& song = catalogue.data[0];
    EXPECT_EQ(song.Name, "n");  // the neighbour is still read
    // No entry gives a usable value for anything but Name, so one set of default checks holds for
    // every case.
    EXPECT_EQ(song.ID, 0);
    EXPECT_EQ(song.bpm, 0.0f);
    EXPECT_FALSE(song.premium);
    EXPECT_EQ(song.Path, "");
    EXPECT_EQ(song.kind, Kind::SONG);
    ASSERT_EQ(issues.size(), 1u);
    // rfind with position 0 matches only at the start, which makes this a prefix test. The colon
    // keeps a longer path from passing as the expected one.
    EXPECT_EQ(issues[0].rfind(std::string(c.badPath) + ":", 0), 0u) << issues[0];
  }
}

// 3.0 has no fraction and so fits an int, where 3.5 is refused above, and a float takes the whole
// number 97. -2147483648 is the lowest 32-bit value and must still be inside the range.
TEST(JsonRecord, WholeNumbersAreAcceptedInEitherNumberForm) {
  const Catalogue c = Read(R"({"data": [{"ID": 3.0, "bpm": 97}, {"ID": -2147483648}]})");
  ASSERT_EQ(c.data.size(), 2u);
  EXPECT_EQ(c.data[0].ID, 3);
  EXPECT_FLOAT_EQ(c.data[0].bpm, 97.0f);
  EXPECT_EQ(c.data[1].ID, -2147483648);
}

// The string "oops" becomes a default Song at index 1, so the record with ID 3 stays at index 2.
// Skipping the bad element would shift all later ones and break anything that refers to them by
// position.
TEST(JsonRecord, WrongTypedListElementKeepsItsPlaceSoOrderStaysTrue) {
  std::vector<std::string> issues;
  const Catalogue c = Read(R"({"data": [{"ID": 1}, "oops", {"ID": 3}]})", &issues);
  ASSERT_EQ(c.data.size(), 3u);
  EXPECT_EQ(c.data[0].ID, 1);
  EXPECT_EQ(c.data[1].ID, 0);
  EXPECT_EQ(c.data[2].ID, 3);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].rfind("data[1]:", 0), 0u) << issues[0];
}

// Each of the four fields adds exactly one issue for the container itself. The two numbers in the
// "prices" array aren't reported on their own, or the count would be above 4.
TEST(JsonRecord, ContainerOfTheWrongKindLeavesItEmpty) {
  std::vector<std::string> issues;
  const Catalogue c =
      Read(R"({"data": {"ID": 1}, "prices": [1, 2], "featured": 4, "version": "x"})", &issues);
  EXPECT_TRUE(c.data.empty());
  EXPECT_TRUE(c.prices.empty());
  EXPECT_EQ(c.featured.ID, 0);
  EXPECT_FALSE(c.version.has_value());
  EXPECT_EQ(issues.size(), 4u);
}

TEST(JsonRecord, TextThatIsNotAnObjectFailsWithAReasonAndNeverThrows) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"{\"data\": [", "cut off"},
      {"{'data': 1}", "single quotes"},
      {"[{\"ID\": 1}]", "bare array"},
      {"\xff\xfe{}", "not UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Catalogue catalogue;
    // A value is set beforehand so that the last check can tell a reset record from one that was
    // merely left alone.
    catalogue.version = 1;
    std::string error;
    // Starts as true so that a call that throws, and so never assigns the result, also fails the
    // check on ok.
    bool ok = true;
    EXPECT_NO_THROW(ok = engine::ReadRecord(c.text, &catalogue, &error));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(catalogue.version.has_value());  // reset, not half-filled
  }
}

TEST(ParseJson, ReturnsTheValueOrTheParserReason) {
  std::string error;
  const std::optional<Json> value = engine::ParseJson(R"({"a": [1, 2]})", &error);
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["a"].size(), 2u);

  EXPECT_FALSE(engine::ParseJson("{\"a\": }", &error));
  EXPECT_NE(error.find("parse"), std::string::npos) << error;
}

TEST(ParseJson, RefusesTextsTooDeepOrTooLargeBeforeParsing) {
  // nested(3) gives "[[[]]]", so the depth of the text equals the argument.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const struct {
    const char* name;
    std::string text;
    // The string case holds 1000 opening brackets, then an escaped quote, then the real closing
    // quote. A depth count that took the escaped quote for the end of the string would misread
    // what follows. The last text is kJsonMaxBytes letters plus two quotes, two bytes over the
    // limit.
    bool parses;
  } cases[] = {
      {"at the depth limit", nested(engine::kJsonMaxDepth), true},
      {"one past it", nested(engine::kJsonMaxDepth + 1), false},
      {"far past it", nested(100000), false},
      {"brackets inside strings do not nest", "[\"" + std::string(1000, '[') + "\\\"\"]", true},
      {"too large", "\"" + std::string(engine::kJsonMaxBytes, 'x') + "\"", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<Json> value = engine::ParseJson(c.text, &error);
    EXPECT_EQ(value.has_value(), c.parses) << c.name << ": " << error;
    // Dumping walks the whole value, so a text at the depth limit must be usable after parsing and
    // not just accepted.
    if (value) EXPECT_FALSE(value->dump().empty()) << c.name;
  }
}

}  // namespace
