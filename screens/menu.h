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
// - CustomShow shows the menu at once (the show callback runs before it returns) and, when the
//   badge is due, pops it in after 0.5 s and keeps it blinking. It is due only for a store with
//   entries, and then while the store has never been opened ("update.store.1.1" false) or while
//   the gems owned can buy one of its locked entries.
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
  [[nodiscard]] bool BadgeDue() const;
};

}  // namespace vok::application::screens
