// CurrencyPromotion: the gem reward popup. It pays a gem reward with a burst of gem icons over a
// darkened backdrop; the wheel, the store's video button and the social buttons pay through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/application_popup.h"

namespace engine {
class AudioSource;
}

namespace vok::entities {
class Text;
}

namespace vok::application::popups {

// Contract:
// - Who calls: any reward that pays gems (store video 50, social follow 50, wheel prize value).
// - Show(value, done) credits `value` gems exactly once: 0.5 s after the popup shows (the icon
//   burst), or at the latest when it hides, so a popup cut short never loses the reward. The
//   counter is saved right after the credit.
// - The popup hides itself 2 s after it shows; `done` runs once, after it has hidden.
// - A Show while the popup is already up credits its gems at once (logged) and runs `done` at
//   once: rewards never queue and never vanish. A value below 1 shows nothing and pays nothing.
// - `source`, when given, is shown as the heading ("FREE GIFT!"): the popup covers the screen
//   that paid, so it says where the gems come from itself.
class CurrencyPromotion : public Popup {
 public:
  struct Audio {
    engine::AudioSource* action = nullptr;  // played with the credit
  };
  static constexpr float kPayoutDelay = 0.5f;
  static constexpr float kShownFor = 2.0f;

  vok::entities::Text* text = nullptr;     // the amount
  vok::entities::Text* heading = nullptr;  // where the gems come from; hidden without a source
  Node* currency = nullptr;                // the big gem icon
  Node* background = nullptr;
  Node* decoration1 = nullptr;  // a slowly turning ornament
  Node* decoration2 = nullptr;  // one of the "present.N" pictures
  // The burst: small gem icons under `background`, shown and recycled by the popup.
  std::vector<Node*> icons;
  Audio audio;
  int value = 0;

  virtual void Show(int amount, Action done = {}, std::string_view source = {});
  // The same presentation for gems the caller has credited already (in its own commit).
  virtual void Present(int amount, Action done = {});
  bool CustomShow() override;
  bool CustomHide() override;
  void OnHide() override;
  // The back key hides it early; the reward is paid on the way out all the same.
  bool OnBack() override;

  // True until the shown reward has been credited.
  [[nodiscard]] bool PayoutPending() const { return pending_; }

 protected:
  void OnStart() override;

 private:
  void Open(int amount, Action done, bool credit, std::string_view source = {});
  void Payout();
  void Credit(int amount);
  void Burst(Node& icon);
  bool pending_ = false;       // the credit is still to be made
  bool burstPending_ = false;  // the icon burst is still to come
  std::string source_;
};

}  // namespace vok::application::popups
