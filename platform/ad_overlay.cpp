// AdOverlay: binding, the per-frame tick on unscaled time and the drawing of banner and panel.
#include "platform/ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/time.h"
#include "platform/ad.h"
#include "platform/internet.h"

namespace vok::platform {

// Connects the ad network to the scene: Awake hands it to the policy and routes taps into it, then
// each Update advances it and redraws from its state. Taps change only the network, and the
// picture follows at the next Draw. The scene, its time and the view parts are checked for null
// before use.
AdOverlay::AdOverlay(AdNetwork::Config config)
    : network_(std::make_unique<AdNetwork>(config, std::function<float()>{},
                                           [] { return Internet::Status() != Internet::Type::NONE; })) {}

// The body runs before the members are destroyed, so network_ still exists while the policy lets
// go of it.
AdOverlay::~AdOverlay() {
  // The policy must never call into a network that is gone.
  Ad::Unbind();
}

void AdOverlay::Awake() {
  engine::Scene* scene = gameObject().scene();
  engine::Context* context = scene ? &scene->context() : nullptr;
  engine::Time* time = context ? context->time : nullptr;
  Ad::Bind({network_.get(), time, context ? context->tweens : nullptr, context ? context->mixer : nullptr,
            [time] { return time ? time->unscaledTime : 0.0; }});
  if (view.bannerTap) view.bannerTap->onClick = [this] { network_->ClickBanner(); };
  if (view.panelTap) view.panelTap->onClick = [this] { network_->Click(); };
  if (view.closeTap) view.closeTap->onClick = [this] { network_->Close(); };
  Draw();
}

void AdOverlay::Update() {
  const engine::Scene* scene = gameObject().scene();
  const engine::Time* time = scene ? scene->context().time : nullptr;
  // Without a clock the delta is 0: timers stand still, but queued events are still delivered.
  network_->Update(time ? time->unscaledDeltaTime : 0.0f);
  Draw();
}

void AdOverlay::Draw() {
  const AdNetwork::Overlay& open = network_->overlay();
  // The active state is compared first, so SetActive is called only on a change.
  if (view.banner && view.banner->activeSelf() != network_->BannerVisible())
    view.banner->SetActive(network_->BannerVisible());
  if (view.screen && view.screen->activeSelf() != open.open) view.screen->SetActive(open.open);
  if (!open.open) {
    // No countdown gives -1, so the next ad writes its text on its first draw, even if it starts
    // at the number last shown.
    shownSeconds_ = -1;
    return;
  }
  if (view.title)
    view.title->text = open.format == AdNetwork::Format::INTERSTITIAL ? "Interstitial ad" : "Rewarded video";
  // Whole seconds: the text changes once a second, not every frame.
  const int seconds = static_cast<int>(std::ceil(open.remaining));
  // Rounding up shows 4.2 s as 5 and reaches 0 only when the countdown is over, so "Reward earned"
  // cannot appear early.
  if (view.countdown && seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    view.countdown->text = seconds > 0                                  ? std::to_string(seconds)
                           : open.format == AdNetwork::Format::REWARDED ? "Reward earned"
                                                                        : "";
  }
  if (view.close && view.close->activeSelf() != open.closable) view.close->SetActive(open.closable);
}

}  // namespace vok::platform
