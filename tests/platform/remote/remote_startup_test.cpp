// The start-up against a slow service: the last fetched document kept between starts answers
// before the fetch and when it fails, and the start-up waits for the fetch only up to its
// time-out. A real HTTP server on loopback answers after a delay the test sets.
#include "platform/remote_startup.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/io/web_requests.h"
#include "platform/remote.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::platform::Remote;
using vok::platform::RemoteStartup;
using Parameters = vok::platform::Remote::Parameters;
using Clock = std::chrono::steady_clock;

class SlowService : public ::testing::Test {
 protected:
  void SetUp() override {
    http.server.Get("/parameters", [this](const httplib::Request&, httplib::Response& response) {
      // Sleeps in slices so that the test's end never waits for a long delay.
      const auto until = Clock::now() + std::chrono::milliseconds(delayMs.load());
      while (Clock::now() < until && !released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (failing) {
        response.status = 503;
        return;
      }
      response.set_content(body, "application/json");
    });
    http.server.set_keep_alive_max_count(1);
    http.Start();
    std::string error;
    web = engine::WebRequests::Create(&error);
    ASSERT_TRUE(web) << error;
    Parameters::Default();
    Parameters::Default("vendor", "NONE");
    Parameters::Default("ad_banner_display", "STATIC");
  }
  void TearDown() override {
    released = true;
    web.reset();
    http.Stop();
    Remote::Configure(nullptr, "");
    Remote::ActivateDefaults("the test is over");
  }

  // A process start: configure the service, start the fetch, then the start-up's wait, run frame
  // by frame on the wall clock. Returns the seconds the steps waited and what they read.
  struct Start {
    double waited = -1;
    std::string vendor, banner;
  };
  Start StartUp(double timeout = 3) {
    Remote::Configure(web.get(), http.Url("/parameters"), kept / "remote.json");
    Remote::Connect();
    Start start;
    const auto begun = Clock::now();
    auto seconds = [begun] { return std::chrono::duration<double>(Clock::now() - begun).count(); };
    RemoteStartup startup;
    startup.Begin(seconds(), timeout, [&] {
      start.waited = seconds();
      start.vendor = Parameters::GetString("vendor", "");
      start.banner = Parameters::GetString("ad_banner_display", "");
    });
    while (startup.waiting() && seconds() < 20) {
      web->Poll();
      startup.Poll(seconds());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return start;
  }
  // Frames until the fetch has completed, for the values read after the start-up.
  void FinishFetch() {
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (!Remote::remoteLoaded() && Clock::now() < giveUp) {
      web->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(Remote::remoteLoaded());
  }

  testsupport::LoopbackServer http;
  std::unique_ptr<engine::WebRequests> web;
  testsupport::TempDir kept{"remote-kept"};
  std::atomic<int> delayMs{0};
  std::atomic<bool> failing{false};
  std::atomic<bool> released{false};
  std::string body = R"({"vendor": "MEDIATION", "ad_banner_display": "NONE"})";
};

TEST_F(SlowService, AnAnswerWithinTheTimeOutReachesTheStartUpSteps) {
  delayMs = 500;
  const Start start = StartUp();
  EXPECT_GE(start.waited, 0.45);
  EXPECT_LT(start.waited, 2.5);
  EXPECT_EQ(start.vendor, "MEDIATION");
  EXPECT_EQ(start.banner, "NONE");
}

TEST_F(SlowService, AnAnswerAfterTheTimeOutLeavesTheStartUpOnTheDefaultsAndAppliesLater) {
  delayMs = 5000;
  const Start start = StartUp();
  EXPECT_GE(start.waited, 2.9);
  EXPECT_LT(start.waited, 4.5);
  EXPECT_EQ(start.vendor, "NONE");
  EXPECT_EQ(start.banner, "STATIC");
  FinishFetch();
  EXPECT_EQ(Parameters::GetString("vendor", ""), "MEDIATION") << "keys read later see the late answer";
}

TEST_F(SlowService, ASlowOrFailingStartAnswersWithTheLastFetchedValues) {
  StartUp();  // a first start fetches and keeps the document
  ASSERT_EQ(Parameters::GetString("vendor", ""), "MEDIATION");

  struct Case {
    const char* name;
    int delayMs;
    bool failing;
  };
  const Case cases[] = {{"slow", 5000, false}, {"server error", 0, true}};
  for (const Case& c : cases) {
    delayMs = c.delayMs;
    failing = c.failing;
    const Start start = StartUp();
    EXPECT_EQ(start.vendor, "MEDIATION") << c.name;
    EXPECT_EQ(start.banner, "NONE") << c.name;
    FinishFetch();
    EXPECT_EQ(Parameters::GetString("vendor", ""), "MEDIATION") << c.name;
  }
}

TEST_F(SlowService, AKeptDocumentOfAnotherAddressOrUnreadableIsIgnored) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string source = "\"" + http.Url("/parameters") + "\"";
  const Case cases[] = {
      {"another address",
       R"({"source": "http://elsewhere.invalid/p", "parameters": {"vendor": "MEDIATION"}})"},
      {"truncated", R"({"source": )" + source + R"(, "parameters": {"vendor": )"},
      {"no object", R"(["MEDIATION"])"},
      {"parameters no object", R"({"source": )" + source + R"(, "parameters": 5})"},
  };
  failing = true;
  for (const Case& c : cases) {
    std::ofstream(kept / "remote.json", std::ios::trunc) << c.text;
    const Start start = StartUp();
    EXPECT_EQ(start.vendor, "NONE") << c.name;
    EXPECT_EQ(Parameters::GetString("vendor", ""), "NONE") << c.name;
  }
}

TEST_F(SlowService, AnUnusableTimeOutFallsBackToThreeSeconds) {
  delayMs = 5000;
  const Start start = StartUp(-1);
  EXPECT_GE(start.waited, 2.9);
  EXPECT_LT(start.waited, 4.5);
}

}  // namespace
