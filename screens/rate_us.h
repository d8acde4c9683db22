// RateUs: the popup that asks for a star rating after levels 3, 10 and 20. A high rating opens the
// game's store page; a lower one opens a support mail pre-filled with the player's words, and the
// popup is not offered again.
#pragma once

#include <array>
#include <string>

#include "core/application_popup.h"
#include "screens/ui_widgets.h"

namespace vok::entities {
class Button;
}

namespace vok::application::screens {
class TextField;
}

namespace vok::application::popups {

// Contract:
// - isCooledDown() holds at levels 3, 10 and 20 (the counter's level once the level before is
//   complete) unless the popup was already shown at this level or a low rating was given.
// - Showing stores the level under "lastRate" and 1 under "rate", paints the stars white and
//   keeps the submit button from taking taps (painted in `submitOff`) until a star is touched
//   (then painted in `submitOn`); the close button takes
//   taps once the dialog has come in.
// - Submit with more stars than "total_select_rate" stores "rate" 1 and, once hidden, opens the
//   store page; with fewer it stores "rate" 0 and, once hidden, opens the support mail.
// - The hide action given to Show runs once, when the popup has hidden, whoever hid it.
class RateUs : public Popup {
 public:
  static constexpr int kStars = 5;
  static constexpr int kOfferLevels[] = {3, 10, 20};

  struct Buttons {
    vok::entities::Button* submit = nullptr;
    vok::entities::Button* close = nullptr;
  };

  Buttons buttons;
  std::array<Node*, kStars> stars{};  // left to right
  Node* dialog = nullptr;
  Node* background = nullptr;
  screens::TextField* reviewField = nullptr;  // fills `review`
  screens::ButtonLook submitOn, submitOff;    // the submit button with a star chosen, and before
  int totalSelectedStars = 0;                 // the star last touched, 0 to 4
  std::string review;                         // the first lines of the support mail
  Action closeAction;

  // The offer rule on the counter's level and the stored values.
  [[nodiscard]] static bool isCooledDown();
  // The same rule on given values; "rate" reads 1 when it was never stored.
  [[nodiscard]] static bool IsOffered(int level, int lastRate, int rate);

  void Show(Action hideAction = {}, Action showAction = {});
  virtual void OnClickStarButton(int select);
  virtual void OnSubmitButton();
  virtual void OnClose();
  // Opens the store page.
  virtual void OnRate();
  bool CustomShow() override;
  bool CustomHide() override;
  void OnHide() override;

 private:
  void PaintStars(int upTo);
  void SetDialogTakesTaps(bool takes);
  void SetSubmitTakesTaps(bool takes);
  void SendMail();
  bool leaving_ = false;
};

}  // namespace vok::application::popups
