// Remote parameters: defaults until the one fetch completes, then the fetched values; a fetch
// that fails in any way completes on the defaults.
#include "platform/remote.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/io/web_requests.h"
#include "platform/settings.h"
#include "tests/support/loopback_server.h"

namespace {

using vok::platform::Remote;
using Parameters = vok::platform::Remote::Parameters;

// Runs the remote parameters against a real HTTP server on loopback and against fixture files,
// from the registered defaults through the fetch to the typed getters. The server offers one good
// document and several bad ones. The fixture registers the defaults, and its Fetch configures a
// source, connects and polls until the fetch is complete. Parameters are process-wide, so the
// set-up resets both the defaults and the fetched values before each test.
class LoopbackServer {
 public:
  LoopbackServer() {
    http_.server.Get("/parameters", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"vendor": "MEDIATION", "ad_square_frequency": 4, "privacy_policy_url": ""})",
                           "application/json");
    });
    http_.server.Get("/fail", [](const httplib::Request&, httplib::Response& response) {
      response.status = 503;
      // The body is a valid document on purpose: if the status were ignored, the vendor would
      // change and the test would notice.
      response.set_content(R"({"vendor": "MEDIATION"})", "application/json");
    });
    http_.server.Get("/html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html>maintenance</html>", "text/html");
    });
    http_.server.Get("/array", [](const httplib::Request&, httplib::Response& response) {
      // Valid JSON whose top level is an array, so parsing succeeds and the check for an object
      // has to refuse it.
      response.set_content(R"([{"vendor": "MEDIATION"}])", "application/json");
    });
    // 100,000 levels deep: serialising it recursively overflows the stack.
    http_.server.Get("/deep", [](const httplib::Request&, httplib::Response& response) {
      const std::size_t depth = 100000;
      response.set_content(
          R"({"vendor": "MEDIATION", "songs": )" + std::string(depth, '[') + std::string(depth, ']') + "}",
          "application/json");
    });
    http_.server.set_keep_alive_max_count(1);  // one request per connection: stopping never waits
    http_.Start();
  }
  [[nodiscard]] std::string Url(const std::string& path) const { return http_.Url(path); }

 private:
  testsupport::LoopbackServer http_;
};

class RemotePhases : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    web = engine::WebRequests::Create(&error);
    ASSERT_TRUE(web) << error;
    // A key keeps the first default registered for it, so the defaults of an earlier test have to
    // go before new ones are set.
    Parameters::Default();
    Parameters::Default("vendor", "NETWORK");
    Parameters::Default("ad_banner_display", "STATIC");
    Parameters::Default("ad_interstitial_frequency", 3);
    Fetch("");  // drops what an earlier test fetched
  }
  // Runs before the members are destroyed, so the remote side lets go of the web object while it
  // still exists.
  void TearDown() override { Remote::Configure(nullptr, ""); }

  // Starts the fetch as the settings do, then runs frames until it has completed.
  void Fetch(const std::string& source) {
    Remote::Configure(web.get(), source);
    Remote::Connect();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Connecting resets the loaded flag, otherwise this loop would end at once on the result of
    // the previous fetch. The deadline turns a fetch that never completes into a failure instead
    // of a hang.
    while (!Remote::remoteLoaded() && std::chrono::steady_clock::now() < giveUp) {
      web->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_TRUE(Remote::remoteLoaded());
  }

  std::unique_ptr<engine::WebRequests> web;
  LoopbackServer server;
};

TEST_F(RemotePhases, DefaultsAnswerUntilTheFetchHasCompleted) {
  Remote::Configure(web.get(), server.Url("/parameters"));
  // No poll follows in this test, so the reads below happen in the same frame as the start of the
  // fetch.
  Remote::Connect();
  EXPECT_FALSE(Remote::remoteLoaded());  // the fetch never blocks the frame that starts it
  EXPECT_EQ(Parameters::GetString("vendor", ""), "NETWORK");
  EXPECT_EQ(Parameters::GetInt("ad_interstitial_frequency", 0), 3);
  EXPECT_EQ(Parameters::GetInt("ad_square_frequency", 0), 0);  // not registered
  EXPECT_EQ(Parameters::GetString("privacy_policy_url", "none"), "none");
}

TEST_F(RemotePhases, FetchedValuesReplaceTheDefaultsTheyName) {
  Fetch(server.Url("/parameters"));
  EXPECT_EQ(Parameters::GetString("vendor", ""), "MEDIATION");
  EXPECT_EQ(Parameters::GetInt("ad_square_frequency", 0), 4);
  EXPECT_EQ(Parameters::GetString("ad_banner_display", ""), "STATIC");  // not on the server
  EXPECT_EQ(Parameters::GetInt("ad_interstitial_frequency", 0), 3);
}

TEST_F(RemotePhases, EmptyServerTextGivesTheCallersFallback) {
  Parameters::Default("privacy_policy_url", "https://example.invalid/default");
  Fetch(server.Url("/parameters"));
  // The empty text from the server hides the registered default as well, so the answer is the
  // caller's fallback and not the default address.
  EXPECT_EQ(Parameters::GetString("privacy_policy_url", "fallback"), "fallback");
}

TEST_F(RemotePhases, FailedFetchesCompleteOnTheDefaults) {
  const std::string sources[] = {
      server.Url("/fail"),
      server.Url("/html"),
      server.Url("/array"),
      server.Url("/deep"),
      server.Url("/missing"),
      std::string(QUIFFLE_TEST_FIXTURES) + "/truncated.json",
      std::string(QUIFFLE_TEST_FIXTURES) + "/absent.json",
      "",
  };
  for (const std::string& source : sources) {
    // Every source goes through the same wait, so a failure has to count as completed too;
    // otherwise the start-up would wait for an answer that is not coming.
    Fetch(source);
    EXPECT_EQ(Parameters::GetString("vendor", ""), "NETWORK") << source;
    EXPECT_EQ(Parameters::GetInt("ad_interstitial_frequency", 0), 3) << source;
  }
}

TEST_F(RemotePhases, FileDocumentsKeepNestedValuesAsJsonText) {
  Fetch(std::string(QUIFFLE_TEST_FIXTURES) + "/parameters.json");
  EXPECT_EQ(Parameters::GetString("vendor", ""), "MEDIATION");
  // An object has no plain text form, so it is handed back as compact JSON for the caller to
  // parse.
  EXPECT_EQ(Parameters::GetString("songs", ""), R"({"list":[1,2]})");
}

TEST_F(RemotePhases, NumbersThatDoNotFitFallBack) {
  // This is 2 to the power of 32, one past the unsigned 32-bit range; cut down to 32 bits it would
  // read as 0 instead of the fallback 7.
  Parameters::Default("big", "4294967296");
  Parameters::Default("word", "three");
  Parameters::Default("ratio", "0.25");
  EXPECT_EQ(Parameters::GetInt("big", 7), 7);
  EXPECT_EQ(Parameters::GetInt("word", 7), 7);
  EXPECT_DOUBLE_EQ(Parameters::GetDouble("ratio", 0), 0.25);
  // A fraction is not shortened to 0: text that is not entirely an integer gives the fallback.
  EXPECT_EQ(Parameters::GetInt("ratio", 7), 7);
}

TEST_F(RemotePhases, AKeyRegisteredTwiceKeepsItsFirstValue) {
  Parameters::Default("vendor", "MEDIATION");
  EXPECT_EQ(Parameters::GetString("vendor", ""), "NETWORK");
}

// ---- the settings' getters over both phases ----

TEST_F(RemotePhases, EnumerationGettersAreCaseSensitive) {
  Fetch(std::string(QUIFFLE_TEST_FIXTURES) + "/parameters.json");
  // The getters are static and read the remote parameters directly, so no settings object is
  // needed here.
  EXPECT_EQ(vok::Settings::GetVendor(), vok::Settings::Vendor::MEDIATION);
  // "static" is not "STATIC": the banner placement switches off.
  EXPECT_EQ(vok::Settings::GetBannerDisplay(), vok::platform::Ad::BannerDisplaySettings::NONE);
  EXPECT_EQ(vok::Settings::GetSquareFrequency(), 4);
}

}  // namespace
