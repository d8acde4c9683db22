// The stand-in ad network: event order of each scripted outcome, load times, the fill rate,
// the overlay's countdown and close rules, and the banner.
#include "platform/ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vok::platform {
namespace {

using Event = AdNetwork::Event;
using Format = AdNetwork::Format;
using Script = AdNetwork::Script;

// The two vectors run in parallel: entry i of `descriptions` belongs to entry i of `events`. The
// listener holds a pointer to the recorder, which must stay in place and alive while the network
// is updated.
struct Recorder {
  std::vector<Event> events;
  std::vector<std::string> descriptions;
  AdNetwork::Listener Listener() {
    return [this](Event e, const std::string& d) {
      events.push_back(e);
      descriptions.push_back(d);
    };
  }
};

// Shared timings that the waits in the tests are built around: a load takes 0.5 s, an interstitial
// counts down 2 s and a video lasts 3 s. Changing one means checking those waits.
AdNetwork::Config Scripted(Script script) {
  AdNetwork::Config config;
  config.script = script;
  config.loadTime = 0.5f;
  config.interstitialTime = 2;
  config.videoTime = 3;
  config.autoClose = -1;
  return config;
}

// Works by comparing enum positions: banner events come first, then interstitial, then rewarded,
// with BANNER_CLICKED and INTERSTITIAL_CLOSED as the last of their groups. An event added outside
// its group would be sorted into the wrong format.
Format FormatOf(Event event) {
  if (event <= Event::BANNER_CLICKED) return Format::BANNER;
  if (event <= Event::INTERSTITIAL_CLOSED) return Format::INTERSTITIAL;
  return Format::REWARDED;
}

// Started as the game starts it, with every event it raises kept in `recorder`.
void Start(AdNetwork& network, Recorder& recorder) {
  // The listener is set first because Initialize already starts loading a rewarded video, whose
  // outcome the recorder should hear.
  network.SetListener(recorder.Listener());
  network.Initialize("user", "key");
}

// Adding 0.1f repeatedly is inexact, so a run may take one step more than expected. Tests keep
// their checks clear of exact boundaries for this reason.
void Play(AdNetwork& network, float seconds) {
  for (float t = 0; t < seconds; t += 0.1f) network.Update(0.1f);
}

struct ShowCase {
  const char* name;
  Format format;
  Script script;
  bool closeEarly;
  std::vector<Event> expected;
};

class AdNetworkShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(AdNetworkShow, SendsTheEventsOfAMediationSdkInOrder) {
  const ShowCase& c = GetParam();
  AdNetwork network(Scripted(c.script));
  Recorder recorder;
  Start(network, recorder);
  // Only the interstitial has to be asked for; the rewarded video has been loading since
  // Initialize. The second played next is enough for either.
  if (c.format == Format::INTERSTITIAL) network.LoadInterstitial();
  Play(network, 1);
  if (c.format == Format::INTERSTITIAL)
    network.ShowInterstitial();
  else
    network.ShowRewardedVideo();
  Play(network, 1);
  // This comes 1 s into the show. A 3 s video closes early and pays no reward, but an interstitial
  // is still in its 2 s countdown and refuses, so InterstitialShown relies on the second Close
  // further down.
  if (c.closeEarly) network.Close();
  Play(network, 4);
  // By now 5 s have passed since the show, more than either format lasts, so an ad still open
  // accepts the close. The short run after it delivers the closing event, since events come out of
  // Update.
  network.Close();
  Play(network, 0.2f);
  // The rewarded video the SDK keeps loading after a show is not part of this story.
  std::vector<Event> seen;
  // Stops at the expected length: missing or misordered events fail the test, while later ones of
  // the same format are ignored.
  for (Event e : recorder.events)
    if (FormatOf(e) == c.format && seen.size() < c.expected.size()) seen.push_back(e);
  EXPECT_EQ(seen, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdNetworkShow,
    ::testing::Values(ShowCase{"VideoWatched",
                               Format::REWARDED,
                               Script::FILL,
                               false,
                               {Event::REWARDED_AVAILABLE, Event::REWARDED_OPENED, Event::REWARDED_STARTED,
                                Event::REWARDED_ENDED, Event::REWARDED_REWARDED, Event::REWARDED_CLOSED}},
                      ShowCase{"VideoClosedEarly",
                               Format::REWARDED,
                               Script::FILL,
                               true,
                               {Event::REWARDED_AVAILABLE, Event::REWARDED_OPENED, Event::REWARDED_STARTED,
                                Event::REWARDED_CLOSED}},
                      ShowCase{"VideoFailsOnShow",
                               Format::REWARDED,
                               Script::FAIL,
                               false,
                               {Event::REWARDED_AVAILABLE, Event::REWARDED_SHOW_FAILED}},
                      ShowCase{"VideoNeverFills",
                               Format::REWARDED,
                               Script::NOFILL,
                               false,
                               {Event::REWARDED_LOAD_FAILED, Event::REWARDED_SHOW_FAILED}},
                      ShowCase{"InterstitialShown",
                               Format::INTERSTITIAL,
                               Script::FILL,
                               true,
                               {Event::INTERSTITIAL_READY, Event::INTERSTITIAL_OPENED,
                                Event::INTERSTITIAL_SHOWN, Event::INTERSTITIAL_CLOSED}},
                      ShowCase{"InterstitialNeverFills",
                               Format::INTERSTITIAL,
                               Script::NOFILL,
                               false,
                               {Event::INTERSTITIAL_LOAD_FAILED, Event::INTERSTITIAL_SHOW_FAILED}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdNetwork, AnswersALoadAfterItsLoadTimeAndOnlyFromUpdate) {
  AdNetwork network(Scripted(Script::FILL));
  Recorder recorder;
  Start(network, recorder);
  network.LoadInterstitial();
  EXPECT_TRUE(recorder.events.empty());
  // The steps of 0.4 s and 0.2 s straddle the 0.5 s load time. Two events arrive, not one, because
  // the rewarded load begun by Initialize ends together with the interstitial's.
  network.Update(0.4f);
  EXPECT_FALSE(network.IsInterstitialReady());
  network.Update(0.2f);
  EXPECT_TRUE(network.IsInterstitialReady());
  ASSERT_EQ(recorder.events.size(), 2u);

  // A show raises nothing until the next update, as the SDK's dispatcher would.
  network.ShowInterstitial();
  EXPECT_EQ(recorder.events.size(), 2u);
  EXPECT_TRUE(network.overlay().open);
}

TEST(AdNetwork, InterstitialRefusesCloseUntilItsCountdownEndsThenMayCloseItself) {
  AdNetwork::Config config = Scripted(Script::FILL);
  // The countdown ends at 2 s and the auto close follows 1 s later, so the ad shuts at about 3 s.
  // The checks fall at 1 s (refuses), 2.2 s (closable) and 3.4 s (gone).
  config.autoClose = 1;
  AdNetwork network(config);
  Recorder recorder;
  Start(network, recorder);
  network.LoadInterstitial();
  Play(network, 1);
  network.ShowInterstitial();
  Play(network, 1);
  network.Close();
  // A zero-length update lets a wrongly accepted close take effect without moving the countdown
  // that is read next.
  network.Update(0);
  EXPECT_TRUE(network.overlay().open);
  EXPECT_FALSE(network.overlay().closable);
  EXPECT_NEAR(network.overlay().remaining, 1.0f, 0.15f);
  Play(network, 1.2f);
  EXPECT_TRUE(network.overlay().closable);
  Play(network, 1.2f);
  EXPECT_FALSE(network.overlay().open);
  EXPECT_EQ(recorder.events.back(), Event::INTERSTITIAL_CLOSED);
}

TEST(AdNetwork, ShowWithoutALoadedAdFailsWithAReason) {
  AdNetwork network(Scripted(Script::FILL));
  Recorder recorder;
  Start(network, recorder);
  network.ShowInterstitial();
  // Delivers the queued failure without passing any time. The rewarded load therefore stays
  // pending, and the failure is the only event recorded.
  network.Update(0);
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0], Event::INTERSTITIAL_SHOW_FAILED);
  EXPECT_FALSE(recorder.descriptions[0].empty());
  EXPECT_FALSE(network.overlay().open);
}

TEST(AdNetwork, FillsByTheFillRateOfItsDraws) {
  AdNetwork::Config config = Scripted(Script::RANDOM);
  config.fillRate = 0.3f;
  std::vector<float> draws{0.9f, 0.1f};
  std::size_t next = 0;
  // Each load takes the next draw in turn, so the order of loads decides which value it gets; one
  // more load before these would swap the outcomes. 0.9 is above the rate of 0.3 and fails, 0.1 is
  // below it and fills.
  AdNetwork network(config, [&] { return draws[next++ % draws.size()]; });
  network.Initialize("user", "key");  // the video's first load draws 0.9: no fill
  Play(network, 1);
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  network.LoadRewardedVideo();  // 0.1 is within the fill rate
  Play(network, 1);
  EXPECT_TRUE(network.IsRewardedVideoAvailable());
}

// Covers a rate above 1, a negative time and an absurdly long one. The network corrects its own
// settings, so config() returns the values in force and not the ones passed in.
TEST(AdNetwork, OutOfRangeSettingsFallBackToSaneOnes) {
  AdNetwork::Config config;
  config.fillRate = 7;
  config.loadTime = -3;
  config.videoTime = 1e9f;
  AdNetwork network(config);
  EXPECT_EQ(network.config().fillRate, 1);
  EXPECT_EQ(network.config().loadTime, 1);
  EXPECT_EQ(network.config().videoTime, 15);
}

TEST(AdNetwork, BannerIsVisibleOnceLoadedUnlessHiddenAndTakesClicksOnlyThen) {
  AdNetwork network(Scripted(Script::FILL));
  Recorder recorder;
  Start(network, recorder);
  network.LoadBanner();
  // The banner is still loading here, so the click is dropped, as is the one made while it is
  // hidden. Of three clicks only the last leaves an event.
  network.ClickBanner();
  Play(network, 1);
  EXPECT_TRUE(network.BannerVisible());
  network.HideBanner();
  network.ClickBanner();
  EXPECT_FALSE(network.BannerVisible());
  // Hiding keeps the loaded banner: it takes clicks again at once, with no second BANNER_LOADED in
  // the list below.
  network.DisplayBanner();
  network.ClickBanner();
  network.Update(0);
  EXPECT_EQ(recorder.events,
            (std::vector<Event>{Event::BANNER_LOADED, Event::REWARDED_AVAILABLE, Event::BANNER_CLICKED}));
}

TEST(AdNetwork, ParsesTheCommandLineScripts) {
  EXPECT_EQ(AdNetwork::ParseScript("fill"), Script::FILL);
  EXPECT_EQ(AdNetwork::ParseScript("nofill"), Script::NOFILL);
  EXPECT_EQ(AdNetwork::ParseScript("fail"), Script::FAIL);
  EXPECT_EQ(AdNetwork::ParseScript(""), Script::RANDOM);
  // An unknown word is not an error: it gives RANDOM, so a mistyped script goes unreported by the
  // parser.
  EXPECT_EQ(AdNetwork::ParseScript("sometimes"), Script::RANDOM);
}

}  // namespace
}  // namespace vok::platform
