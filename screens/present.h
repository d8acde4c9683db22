// Present: the timed gift's popup. It pays the gift through the gem reward popup, then offers
// to double it by watching a rewarded video.
#pragma once

#include <cstdint>
#include <string>

#include "core/application_popup.h"

namespace vok::entities {
class Button;
}

namespace vok::application::popups {

// Contract:
// - Show(FIRST) pays `kGift` gems (reported as an hourly income) through the gem reward popup,
//   headed with this popup's `title`; once that has closed, the double and close buttons appear.
// - OnAction asks for a rewarded video; a video watched to the end pays `kGift` more the same
//   way (SECOND) and the popup then closes by itself; any other answer changes nothing.
// - OnClose hides the popup; nothing the player earned is lost by closing.
class Present : public Popup {
 public:
  enum class Type : std::int32_t { NONE = 0, FIRST = 1, SECOND = 2 };
  struct Buttons {
    vok::entities::Button* action = nullptr;  // double by video
    vok::entities::Button* close = nullptr;
  };
  static constexpr int kGift = 50;

  Buttons buttons;
  Node* background = nullptr;
  Node* decoration2 = nullptr;  // one of the "present.N" pictures
  // The popup's heading; the gem reward popup, which covers this one, repeats it.
  std::string title = "FREE GIFT!";
  Type type = Type::NONE;

  // The plain Show pays as the gift itself.
  using vok::popups::Popup::Show;
  virtual void Show(Type shown);
  virtual void OnAction();
  virtual void OnClose();
  bool CustomShow() override;
  bool CustomHide() override;

 protected:
  void OnStart() override;

 private:
  void Pay(Action done);
  void ShowButtons(bool shown);
  void OnVideo(bool granted);
  void OnWaiting(bool waiting);
  bool requesting_ = false;
};

}  // namespace vok::application::popups
