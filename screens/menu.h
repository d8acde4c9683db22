// Menu: the title overlay of the MENU state. Its buttons lead to the run, the store (also on its
// song tab), the "more" screen, the lucky wheel, the store rating page and the publisher's social
// pages; a blinking badge points at the store until the store has been opened once.
#pragma once

#include <string_view>
#include <vector>

#include "core/application_screen.h"
#include "core/popup.h"

namespace vok::application::screens {

// Contract:
// - CustomShow shows the menu at once (the show callback runs before it returns) and, while
//   "update.store.1.1" is false, pops the badge in after 0.5 s and keeps it blinking.
// - Every leaving button hides the menu first and changes the state once it is hidden.
class Menu : public Screen {
 public:
  struct Buttons {};
  struct Texts {};
  static constexpr std::string_view kStoreVisitedKey = "update.store.1.1";
  static constexpr std::string_view kTabIndexKey = "tab.index";

  Buttons buttons;
  Texts texts;
  Node* name = nullptr;      // the title; not touched here
  Node* update = nullptr;    // the store badge
  Node* currency = nullptr;  // not touched here
  // Set in the scene: nodes that pop in (elastic, 0.6 s) each time the menu shows.
  std::vector<Node*> entrance;

  bool CustomShow() override;
  void OnShow() override;
  void OnHide() override;

  // The start button ("play"): into PREPARE.
  virtual void OnPlay();
  virtual void OnRate();
  virtual void OnSong();
  // A non-zero tab is stored under "tab.index" for the store screen to open on.
  virtual void OnStore(int index);
  virtual void OnMore();
  // The lucky wheel (WHEEL).
  virtual void OnWheel();
  virtual void OnFacebook();
  virtual void OnTwitter();
  virtual void OnInstagram();

 private:
  void ShowBadge();
};

}  // namespace vok::application::screens
