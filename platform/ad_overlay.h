// AdOverlay: the scene object that runs the stand-in ad network on the desktop. It owns the
// network, binds the policy to it and to the engine's clock, tweens and mixer, advances it on
// real time every frame (ads play while the game's time scale is 0) and draws what it shows.
#pragma once

#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/pointer_target.h"
#include "platform/ad_network.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vok::platform {

// A tap on part of an overlay; the overlay decides what it means.
class AdTapTarget final : public engine::PointerTarget {
 public:
  std::function<void()> onClick;
  void OnPointerClick(engine::Vec2) override {
    if (onClick) onClick();
  }
};

class AdOverlay final : public engine::Behaviour {
 public:
  // The drawn parts, made by the scene builder; any may be absent.
  struct View {
    engine::GameObject* banner = nullptr;  // the strip at the bottom
    engine::GameObject* screen = nullptr;  // full-screen cover of an open ad, takes every tap
    engine::Text* title = nullptr;         // "Interstitial ad" / "Rewarded video"
    engine::Text* countdown = nullptr;
    engine::GameObject* close = nullptr;  // the close button, shown once it takes taps
    AdTapTarget* bannerTap = nullptr;
    AdTapTarget* panelTap = nullptr;
    AdTapTarget* closeTap = nullptr;
  };

  // The network's loads fail while the device reports no connection.
  explicit AdOverlay(AdNetwork::Config config);
  ~AdOverlay() override;

  // Creation step: binds the policy, so the settings object's start finds the network.
  void Awake() override;
  void Update() override;

  [[nodiscard]] AdNetwork& network() { return *network_; }
  View view;

 private:
  void Draw();
  std::unique_ptr<AdNetwork> network_;
  int shownSeconds_ = -1;
};

}  // namespace vok::platform
