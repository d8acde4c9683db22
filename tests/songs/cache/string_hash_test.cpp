// The cache file names: the hash's check values, where it stops, how it reads non-ASCII text,
// and the extension each caching type gets.
#include "songs/string_hash.h"

#include <gtest/gtest.h>

#include <string>

#include "songs/resouce_download_with_cache.h"

namespace {

using vok::LegacyStringHash;
using Type = vok::ResouceDownloadWithCache::CachingType;

TEST(LegacyStringHash, MatchesItsCheckValues) {
  EXPECT_EQ(LegacyStringHash(std::string_view("abc")), 1099313834);
  EXPECT_EQ(LegacyStringHash(std::string_view("")), 371857150);
}

TEST(LegacyStringHash, ReadsTextAsUtf16Units) {
  struct Case {
    std::string utf8;
    std::u16string units;
  };
  const Case cases[] = {
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},  // two-byte sequences are one unit each
      {"\xE2\x82\xAC"
       "5",
       u"\u20AC"
       "5"},                                    // three-byte sequence
      {"\xF0\x9F\x8E\xB5x", u"\xD83C\xDFB5x"},  // a code point above U+FFFF is a surrogate pair
      {"a\xFF"
       "b",
       u"a\uFFFDb"},  // an invalid byte reads as U+FFFD
      {"3https://h/s.mp3", u"3https://h/s.mp3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vok::Utf8ToUtf16(c.utf8), c.units) << c.utf8;
    EXPECT_EQ(LegacyStringHash(std::string_view(c.utf8)), LegacyStringHash(std::u16string_view(c.units)))
        << c.utf8;
  }
}

TEST(LegacyStringHash, StopsAtTheFirstNulUnitInEitherLane) {
  const std::u16string h1Lane = std::u16string(u"ab") + u'\0' + u"cd";
  const std::u16string h2Lane = std::u16string(u"a") + u'\0' + u"bcd";
  EXPECT_EQ(LegacyStringHash(std::u16string_view(h1Lane)), LegacyStringHash(std::u16string_view(u"ab")));
  EXPECT_EQ(LegacyStringHash(std::u16string_view(h2Lane)), LegacyStringHash(std::u16string_view(u"a")));
}

TEST(LegacyStringHash, OrderOfUnitsMatters) {
  EXPECT_NE(LegacyStringHash(std::string_view("ab")), LegacyStringHash(std::string_view("ba")));
  EXPECT_NE(LegacyStringHash(std::string_view("3http://x/a.mp3")),
            LegacyStringHash(std::string_view("4http://x/a.mp3")));
}

TEST(CacheFileName, IsTheSignedHashWithTheTypesExtension) {
  struct Case {
    Type type;
    std::string name;
  };
  const Case cases[] = {
      {Type::TEXTURE, "1099313834.jpg"},    {Type::TEXTASSET, "1099313834"},
      {Type::VIDEO, "1099313834.mp4"},      {Type::AUDIO, "1099313834.mp3"},
      {static_cast<Type>(9), "1099313834"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vok::ResouceDownloadWithCache::GetHashString(c.type, "abc"), c.name)
        << static_cast<int>(c.type);
}

TEST(CacheFileName, NegativeHashesKeepTheirSign) {
  // Searched once for a short key whose hash is negative; the name must carry the minus sign.
  std::string key;
  for (int i = 0; i < 1000; ++i) {
    key = "k" + std::to_string(i);
    if (LegacyStringHash(std::string_view(key)) < 0) break;
  }
  ASSERT_LT(LegacyStringHash(std::string_view(key)), 0);
  EXPECT_EQ(vok::ResouceDownloadWithCache::GetHashString(Type::AUDIO, key).front(), '-');
}

}  // namespace
