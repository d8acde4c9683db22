// UnlockPopup: what the two unlock popups share: the fields, and the presentation of a newly
// owned ball, plate or song over a darkened backdrop until the player closes it.
#pragma once

#include "core/application_popup.h"
#include "store/item.h"

namespace engine {
class AudioSource;
}

namespace vok::entities {
class Button;
class Text;
}  // namespace vok::entities

namespace vok::application::popups {

// Contract:
// - The completion a Show gets runs exactly once, after the popup has hidden, whoever closed it.
// - A Show while the popup is up still makes its state change, but presents nothing: its
//   completion then runs at once, as no close will come for it.
// - The close button (OnClose) is the one way out; it takes taps only once it has faded in.
class UnlockPopup : public Popup {
 public:
  struct Buttons {
    vok::entities::Button* close = nullptr;
  };
  struct Texts {
    Node* title1 = nullptr;  // heading for a ball
    Node* title2 = nullptr;  // for a plate
    Node* title3 = nullptr;  // for a song
  };
  struct Audio {
    engine::AudioSource* action = nullptr;  // played as the popup opens
  };

  Buttons buttons;
  Texts texts;
  Node* background = nullptr;
  Node* decoration = nullptr;
  Node* element1 = nullptr;                  // the ball picture
  Node* element2 = nullptr;                  // the plate picture
  Node* element3 = nullptr;                  // the song card
  vok::entities::Text* songTitle = nullptr;  // on the song card
  Audio audio;
  Item::Type type = Item::Type::NONE;
  int index = 0;

  bool CustomShow() override;
  bool CustomHide() override;
  void OnHide() override;
  virtual void OnClose();

  // "Balls/{index}" and "Plates/{index}".
  [[nodiscard]] static std::string BallTexture(int index);
  [[nodiscard]] static std::string PlateTexture(int index);

 protected:
  // Shows the popup with `completion` for its close; already up, runs `completion` at once.
  void Present(Action completion);
  // UnlockRandom's ball fades in as it grows; UnlockIndex's song card also grows.
  bool fadeBall = false;
  bool growSong = true;

 private:
  void ShowElement();
  void ShowHeading(Node* heading);
};

}  // namespace vok::application::popups
