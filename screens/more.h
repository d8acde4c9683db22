// More: the settings page of the game (state MORE): the sound, music and vibration switches, the
// game's social pages (the first visit of each pays 50 gems), the audio offset calibration, the
// leaderboards, rating, the privacy page and the way back to where the player came from.
#pragma once

#include <string>

#include "core/application_screen.h"
#include "core/popup.h"

namespace vok::application::screens {

class Switch;

// Contract:
// - Show refreshes every switch from its stored state without animation; a tap animates the
//   switch, then toggles and saves the state it stands for.
// - A social page's badge shows while its key holds false; the first tap while it shows opens the
//   page and, half a second later, stores the key and pays 50 gems once (in one commit), presented
//   by the gem reward popup. A tap without the badge only opens the page.
// - The sync row opens the audio offset popup over the screen, which stays.
// - Close hides the screen, then the state goes back to the one the screen was entered from.
class More : public Screen {
 public:
  static constexpr int kSocialReward = 50;
  static constexpr float kSocialDelay = 0.5f;

  struct Social {
    Node* button = nullptr;
    Node* background = nullptr;  // the "+50" badge
    std::string index;           // the stored key that records the visit
  };
  struct Buttons {
    Social facebook, twitter, instagram;
    Node* calibration = nullptr;  // the sync row's button
    Node* services = nullptr;
    Node* rate = nullptr;
    Node* privacy = nullptr;
    Node* close = nullptr;
    Switch* sound = nullptr;
    Switch* music = nullptr;
    Switch* vibration = nullptr;
  };
  struct Texts {
    Node* vibration = nullptr;  // the vibration row: its label and its switch
  };

  // The privacy button's height on the screen with the rate button above it, and without: it
  // moves up into the rate button's place while that is hidden, so the column has no hole.
  struct PrivacyPlaces {
    float withRate = 0, withoutRate = 0;
  };

  Buttons buttons;
  Texts texts;
  PrivacyPlaces privacyPlaces;
  Node* background = nullptr;
  // Set in the scene: the audio offset popup.
  vok::popups::Popup* calibration = nullptr;

  bool CustomShow() override;
  bool CustomHide() override;

  virtual void OnClose();
  virtual void OnFacebook();
  virtual void OnTwitter();
  virtual void OnInstagram();
  virtual void OnSound();
  virtual void OnMusic();
  virtual void OnVibration();
  virtual void OnServices();
  virtual void OnCalibration();
  virtual void UpdateSound();
  virtual void UpdateMusic();
  virtual void UpdateVibration();
  virtual void OnPrivacyPolicy();
  virtual void OnRate();
  virtual void UpdateButtons();
  void UpdateRate();
  // What a tap on a switch does before its handler: its own look flips, animated.
  static void Flip(Switch* toggle);

 private:
  void UpdateSocial(Social& social);
  void OnSocial(Social& social);
  void Shake(Node* button);
};

}  // namespace vok::application::screens
