// The policy on a real stand-in network, real tweens, a real mixer and a real SQLite store, with
// the remote policy, the connectivity and the app clock under the test's control. Frames run as
// the main loop runs them: the network on real time, the tweens on game time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/storage.h"
#include "engine/audio/mixer.h"
#include "engine/io/json.h"
#include "engine/io/preferences.h"
#include "engine/time.h"
#include "engine/tween/tween_manager.h"
#include "platform/ad.h"
#include "platform/ad_network.h"
#include "platform/internet.h"
#include "platform/remote.h"
#include "tests/support/temp_dir.h"

namespace vok::platform::testing {

// What a caller of the policy heard: every completion and every waiting report, in order.
struct Calls {
  std::vector<bool> results;
  std::vector<bool> waits;
  Ad::Action Action() {
    return [this](bool ok) { results.push_back(ok); };
  }
  Ad::Proccess Proccess() {
    return [this](bool waiting) { waits.push_back(waiting); };
  }
};

class AdFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  AdFixture() {
    std::string error;
    preferences_ = engine::Preferences::Open(folder_ / "prefs.sqlite3", &error);
    Storage::Bind(preferences_.get());
    Internet::SetOverride("wifi");
    Remote::Parameters::Default();
    Policy({});
  }
  ~AdFixture() override {
    Ad::Unbind();
    Storage::Bind(nullptr);
    Internet::SetOverride("auto");
    Remote::Parameters::Default();
    Remote::ActivateDefaults("the test is over");
    preferences_.reset();
  }

  // The remote policy: a MEDIATION build with dynamic fetches, frequency 3, no banner, with
  // `overrides` on top.
  void Policy(const std::map<std::string, std::string>& overrides) {
    std::map<std::string, std::string> values{
        {"vendor", "MEDIATION"},
        {"ad_interstitial_display", "STATIC"},
        {"ad_interstitial_fetch", "FETCH_DYNAMIC"},
        {"ad_incentivized_display", "DISPLAY"},
        {"ad_incentivized_fetch", "FETCH_DYNAMIC"},
        {"ad_banner_display", "NONE"},
        {"ad_interstitial_frequency", "3"},
        {"ab_fs_new_logic", "0"},
    };
    for (const auto& [key, value] : overrides) values[key] = value;
    engine::Json document = engine::Json::object();
    for (const auto& [key, value] : values) document[key] = value;
    Remote::Activate(document.dump(), "the test");
  }

  // Starts the policy on a network that answers loads after `loadTime` and shows ads briefly.
  void Start(AdNetwork::Script script, float loadTime = 0.5f) {
    AdNetwork::Config config;
    config.script = script;
    config.loadTime = loadTime;
    config.interstitialTime = 1;
    config.videoTime = 2;
    config.autoClose = 0.5f;
    network = std::make_unique<AdNetwork>(config, std::function<float()>{},
                                          [] { return Internet::Status() != Internet::Type::NONE; });
    Ad::Bind({network.get(), &time, &tweens, &mixer, [this] { return clock; }});
    Ad::Connect();
  }

  void Frame() {
    time.unscaledDeltaTime = kFrame;
    time.deltaTime = kFrame * time.timeScale;
    time.unscaledTime += kFrame;
    clock += kFrame;
    network->Update(kFrame);
    tweens.Update(time.deltaTime, kFrame);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) Frame();
  }

  engine::Time time;
  engine::TweenManager tweens;
  engine::Mixer mixer;
  double clock = 0;
  std::unique_ptr<AdNetwork> network;

 private:
  testsupport::TempDir folder_{"ad"};
  std::unique_ptr<engine::Preferences> preferences_;
};

}  // namespace vok::platform::testing
