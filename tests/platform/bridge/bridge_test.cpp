// The plug-in bridge on the desktop: the network status read from a folder laid out like
// /sys/class/net, and the link opener, which must never hand a hostile address to the system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/internet.h"
#include "platform/media.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vok::platform::Internet;
using vok::platform::Media;

// Checks how the network status is derived from a folder tree of interfaces, how an override
// replaces it, and how links are built and filtered before they reach the system's opener. The
// interface tests describe their machines as small tables that Make turns into real folders. The
// override and the opener are process-wide, so the tests that set them put them back at the end.
struct Interface {
  const char* name;
  const char* state;
  bool wireless;
};

class NetClassFolder : public ::testing::Test {
 protected:
  std::string Make(std::initializer_list<Interface> interfaces) {
    // The running number gives every call a fresh folder, so interfaces of an earlier case cannot
    // leak into the next.
    const fs::path root = folder_ / ("net-" + std::to_string(counter_++));
    for (const Interface& i : interfaces) {
      fs::create_directories(root / i.name);
      // The temporary stream is closed at the end of the statement, so the state is on disk before
      // the status is read.
      std::ofstream(root / i.name / "operstate") << i.state << "\n";
      if (i.wireless) fs::create_directories(root / i.name / "wireless");
    }
    // Needed for the empty list, where the loop creates nothing and the root would not exist.
    fs::create_directories(root);
    return root.string();
  }
  testsupport::TempDir folder_{"net"};
  int counter_ = 0;
};

TEST_F(NetClassFolder, StatusComesFromTheInterfacesThatAreUp) {
  const struct {
    const char* name;
    std::initializer_list<Interface> interfaces;
    Internet::Type status;
  } cases[] = {
      {"nothing", {}, Internet::Type::NONE},
      {"loopback only", {{"lo", "up", false}}, Internet::Type::NONE},
      {"wired up", {{"lo", "up", false}, {"eth0", "up", false}}, Internet::Type::CARRIER},
      {"wired down", {{"eth0", "down", false}}, Internet::Type::NONE},
      {"wireless wins", {{"eth0", "up", false}, {"wlan0", "up", true}}, Internet::Type::WIFI},
      {"wireless down", {{"eth0", "up", false}, {"wlan0", "dormant", true}}, Internet::Type::CARRIER},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Internet::StatusFromInterfaces(Make(c.interfaces)), c.status) << c.name;
  // A folder that cannot be found counts as no network and is not an error.
  EXPECT_EQ(Internet::StatusFromInterfaces("/nonexistent/net"), Internet::Type::NONE);
}

TEST(InternetOverride, FixedModesWinAndUnknownOnesAskTheInterfaces) {
  Internet::SetOverride("carrier");
  EXPECT_EQ(Internet::Status(), Internet::Type::CARRIER);
  Internet::SetOverride("none");
  EXPECT_EQ(Internet::Status(), Internet::Type::NONE);
  Internet::SetOverride("WIFI");  // unknown: back to the interfaces
  // The real interfaces differ between machines, so the expectation is computed from the same
  // folder instead of being fixed.
  EXPECT_EQ(Internet::Status(), Internet::StatusFromInterfaces("/sys/class/net"));
  Internet::SetOverride("auto");
}

TEST(MediaLinks, ArgumentsAreEncodedButChannelPathsKeepTheirSlash) {
  EXPECT_EQ(Media::BuildLink("https://a.invalid/{0}", {"channel/x y"}), "https://a.invalid/channel/x%20y");
  // An unescaped & or = would split the first argument into further query fields; they become %26
  // and %3D.
  EXPECT_EQ(Media::BuildLink("https://a.invalid/?id={0}&n={1}", {"a&b=c", "d"}),
            "https://a.invalid/?id=a%26b%3Dc&n=d");
}

TEST(MediaLinks, OnlyPlainWebAndMailAddressesReachTheOpener) {
  std::vector<std::string> opened;
  // The opener holds a reference to the local list, so it has to be replaced before the test
  // returns.
  Media::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const std::pair<const char*, bool> cases[] = {
      {"https://quiffle.invalid/privacy", true},
      {"http://quiffle.invalid", true},
      {"mailto:support@quiffle.invalid", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://quiffle.invalid/\nrm", false},
      {"", false},
  };
  for (const auto& [url, accepted] : cases) EXPECT_EQ(Media::OpenLink(url), accepted) << url;
  // Three of the eight cases are accepted, so the count proves that the refused ones never got as
  // far as the opener.
  EXPECT_EQ(opened.size(), 3u);
  Media::SetOpener({});
}

}  // namespace
