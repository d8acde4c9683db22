// The rules under the rate-us popup on plain values: when it is offered, how the support mail
// link is written and escaped, which support addresses are refused, and how the review field
// edits what the keyboard sends.
#include <gtest/gtest.h>

#include <string>

#include "platform/device_info.h"
#include "screens/rate_us.h"
#include "screens/support_mail.h"
#include "screens/ui_text_field.h"

namespace {

using vok::application::popups::RateUs;
using vok::application::popups::SupportMail;
using vok::application::screens::TextField;
using vok::platform::DeviceInfo;

// Checks the static rules of RateUs, SupportMail, DeviceInfo and TextField on plain values, with
// no scene or game. Most tests walk a table and use EXPECT inside the loop, so one failing row
// does not hide the rows after it. The mail tests build on each other: Escape encodes single
// texts, Link joins address, subject, review and device lines with it, and IsAddress decides
// whether there is a link at all.
TEST(RateUsOffer, OnlyAtLevelsThreeTenAndTwentyOnceEachAndNeverAfterALowRating) {
  // lastRate is the level of the last offer, 0 for none, and rate is 0 after a low rating. The
  // rate counts only once an offer was made: level 10 with lastRate 3 and rate 0 is refused, but
  // with lastRate 0 and rate 0 it is offered.
  const struct {
    int level, lastRate, rate;
    bool offered;
    const char* why;
  } cases[] = {
      {3, 0, 1, true, "fresh install, third level done"},
      {2, 0, 1, false, "not an offer level"},
      {4, 0, 1, false, "not an offer level"},
      {0, 0, 1, false, "nothing done yet"},
      {3, 3, 1, false, "already shown at this level"},
      {10, 3, 1, true, "closed at 3: offered again at 10"},
      {20, 10, 1, true, "closed at 10: offered again at 20"},
      {21, 20, 1, false, "no offer level after 20"},
      {10, 3, 0, false, "a low rating at 3"},
      {20, 10, 0, false, "a low rating at 10"},
      {10, 0, 0, true, "never shown: the stored rate does not matter"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RateUs::IsOffered(c.level, c.lastRate, c.rate), c.offered)
        << c.why << " (level " << c.level << ", lastRate " << c.lastRate << ", rate " << c.rate << ")";
}

TEST(SupportMail, EscapesAsAQueryWithSpacesAsPercentTwenty) {
  // Escaping goes byte by byte over UTF-8, so the accented e becomes two groups, %C3%A8, and the
  // check mark three. Letters, digits and - _ . ~ stay as they are. A space must be %20, since
  // mail programs may show a plus sign as it is.
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"plain-text_1.0~", "plain-text_1.0~"},
      {"two words", "two%20words"},
      {"a+b", "a%2Bb"},
      {"Tom & Jerry", "Tom%20%26%20Jerry"},
      {"x=1?y#z/w", "x%3D1%3Fy%23z%2Fw"},
      {"line\nbreak", "line%0Abreak"},
      {"Tr\u00e8s bien \u2713", "Tr%C3%A8s%20bien%20%E2%9C%93"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SupportMail::Escape(c.text), c.escaped) << c.text;
}

TEST(SupportMail, TheLinkCarriesSubjectReviewAndTheMachineALineEach) {
  const DeviceInfo device{"Desktop", "Debian GNU/Linux 12", "English", "0.1.0"};
  const auto link = SupportMail::Link("help@quiffle.invalid", "Too hard & slow + \u00fcber", device);
  // Link returns an optional, and reading an empty one is undefined, so the test stops here if
  // there is none.
  ASSERT_TRUE(link);
  EXPECT_EQ(*link,
            "mailto:help@quiffle.invalid?subject=Quiffle%20Support%20Mail&body="
            "Too%20hard%20%26%20slow%20%2B%20%C3%BCber%0A%0A%0A"
            "Desktop%0ADebian%20GNU%2FLinux%2012%0AEnglish%0Av0.1.0%0A");
  // An empty review is no reason to refuse: the body then starts with the three line breaks that
  // otherwise follow the review.
  const auto empty = SupportMail::Link("help@quiffle.invalid", "", device);
  ASSERT_TRUE(empty);
  EXPECT_NE(empty->find("&body=%0A%0A%0ADesktop%0A"), std::string::npos) << *empty;
}

TEST(SupportMail, RefusesAnAddressThatCouldCarryMoreThanAnAddress) {
  // The address goes into the link unescaped, so a ? or & in it would start fields of its own and
  // a line break could start another header. A plus sign is allowed, and both sides of the @ must
  // hold something.
  const struct {
    const char* address;
    bool plain;
  } cases[] = {
      {"support@quiffle.invalid", true},
      {"first.last+tag@mail-host.example", true},
      {"two words@quiffle.invalid", false},
      {"support@quiffle.invalid\n", false},
      {"support@quiffle.invalid\nBcc: x@y.z", false},
      {"support@quiffle.invalid?bcc=x@y.z", false},
      {"support@quiffle.invalid&body=hi", false},
      {"", false},
      {"@quiffle.invalid", false},
      {"support@", false},
      {"no-at-sign", false},
  };
  const DeviceInfo device{"Desktop", "Linux", "English", "0.1.0"};
  for (const auto& c : cases) {
    // One column judges both calls, so Link has to refuse exactly what IsAddress refuses.
    EXPECT_EQ(SupportMail::IsAddress(c.address), c.plain) << c.address;
    EXPECT_EQ(SupportMail::Link(c.address, "", device).has_value(), c.plain) << c.address;
  }
}

TEST(DeviceInfo, NamesTheLanguageOfALocale) {
  // Only the part before _, . or @ names the language. One without a known name comes back as its
  // code, as sr does, while C, POSIX and an empty locale give Unknown.
  const struct {
    const char* locale;
    const char* name;
  } cases[] = {
      {"de_DE.UTF-8", "German"}, {"en", "English"},    {"pt_BR", "Portuguese"}, {"sr@latin", "sr"},
      {"C", "Unknown"},          {"POSIX", "Unknown"}, {"", "Unknown"},         {"C.UTF-8", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceInfo::LanguageName(c.locale), c.name) << c.locale;
}

TEST(TextField, EditsWholeCharactersAndKeepsWithinItsLength) {
  // Erases come before the typed text: "abcd" with one erase and "x" gives "abcx", where the other
  // order would leave "abcd". An erase takes a whole character, not a byte, and extra erases stop
  // at the empty text. Control characters such as tab are dropped.
  const struct {
    const char* value;
    const char* typed;
    int erases;
    // A limit in bytes that never splits a character: "abc" and one accented e make 5 bytes, a
    // second would make 7, so with a limit of 6 it is left out whole.
    std::size_t maxBytes;
    const char* edited;
  } cases[] = {
      {"", "hello", 0, 500, "hello"},
      {"caf\u00e9", "", 1, 500, "caf"},
      {"ok \u2713", "", 2, 500, "ok"},
      {"ab", "", 5, 500, ""},
      {"ab",
       "c\td\x7f"
       "e",
       0, 500, "abcde"},
      {"abc", "\u00e9\u00e9", 0, 6, "abc\u00e9"},
      {"abcd", "x", 1, 500, "abcx"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextField::Edited(c.value, c.typed, c.erases, c.maxBytes), c.edited)
        << "'" << c.value << "' + '" << c.typed << "', " << c.erases << " erases";
}

}  // namespace
