// Store: the store screen of the STORE state. Three tabs (balls, plates, songs), each a
// virtualised list of tile rows and section headers; a tile picks an owned entry, uses the
// selected one, or unlocks a locked one by its rule; a button pays gems for a rewarded video.
#pragma once

#include <array>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/application_screen.h"
#include "engine/math.h"
#include "screens/scroll_view.h"
#include "store/store_rows.h"

namespace vok::entities {
class Button;
class Text;
}  // namespace vok::entities

namespace vok::application::screens {

class DisplayStoreElement;

// Contract:
// - CustomShow always opens the songs tab, whatever "tab.index" holds; the shown screen writes
//   "update.store.1.1" = 1, the hidden one writes its tab to "tab.index".
// - OnContent builds the rows once per run; later changes only refresh what the tiles show.
// - At most one unlock is in flight at a time (a video request, a social visit's wait): taps on
//   tiles and the video button are ignored until it has answered, so nothing is paid or
//   unlocked twice. The answer is applied to the entry it was asked for, even if the store
//   was closed meanwhile.
// - Catalogue entries a tile cannot offer honestly (an unknown category or action, a negative
//   price or video count) are logged once at OnContent, show "?" and never unlock on a click.
class Store : public Screen {
 public:
  struct Buttons {
    vok::entities::Button* close = nullptr;
    vok::entities::Button* video = nullptr;
  };
  struct Texts {
    Node* title = nullptr;
  };
  struct Tab {
    vok::entities::Button* button = nullptr;
    Node* section = nullptr;  // holds the tab's list
    ScrollView* listview = nullptr;
  };
  // Scroll-list row kinds (their templates are the scene's).
  enum RowKind { ROW = 0, SEPARATOR = 1 };
  static constexpr int kTabs = 3;
  static constexpr int kVideoGems = 50;

  Buttons buttons;
  Texts texts;
  Node* decoration1 = nullptr;
  Node* decoration2 = nullptr;
  Node* background = nullptr;
  Node* foreground = nullptr;
  std::array<Tab, kTabs> tabs;
  int tabIndex = 0;
  std::array<store::DataItem, kTabs> dataItem;
  int songIndexOld = 0;
  float rowHeight = 270;  // scene values: a tile row and a header
  float separatorHeight = 150;
  float songRowHeight = 200;

  bool CustomShow() override;
  bool CustomHide() override;
  void OnShow() override;
  void OnHide() override;

  virtual void OnContent();
  virtual void OnSelectTab(int index);
  // Refreshes every shown row and header of the current tab.
  virtual void OnUpdateData(bool action);
  virtual void OnClose();
  virtual void OnVideo();
  // 0 balls, 1 plates, 2 songs.
  [[nodiscard]] virtual int TabIndex() const { return tabIndex; }

  // ---- for the tiles ----
  [[nodiscard]] bool Busy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }
  // Shows or hides the process popup around a video request.
  void ShowWaiting(bool waiting);
  [[nodiscard]] bool Offered(const Item& item) const { return !refused_.count(&item); }
  [[nodiscard]] bool HasPicture(const Item& item) const { return !missingPictures_.count(&item); }
  // Completed missions (0 without a missions controller).
  [[nodiscard]] int CompletedMissions() const;
  // The refusal feedback beyond the tile: the gem counter shakes, the video button wobbles.
  void RefuseFeedback();

 protected:
  void OnCreate() override;

 private:
  class TabRows final : public ScrollView::Source {
   public:
    TabRows(Store& store, int tab) : store_(store), tab_(tab) {}
    [[nodiscard]] int RowCount() const override;
    [[nodiscard]] int RowKind(int row) const override;
    [[nodiscard]] float KindHeight(int kind) const override;
    void ShowRow(int row, engine::GameObject& view) override;
    void HideRow(engine::GameObject& view) override;

   private:
    Store& store_;
    int tab_;
  };
  void CheckEntries();
  void SlideIn(Node* node, engine::Vec3 offset, float delay = 0);
  // Where the scene placed a node that the store animates, taken the first time.
  engine::Vec3 Home(Node& node);
  std::vector<std::pair<Node*, engine::Vec3>> homes_;
  void ShowVideoButton();
  std::array<TabRows, kTabs> sources_{TabRows{*this, 0}, TabRows{*this, 1}, TabRows{*this, 2}};
  std::unordered_set<const Item*> refused_;
  std::unordered_set<const Item*> missingPictures_;
  bool built_ = false;
  bool busy_ = false;
};

}  // namespace vok::application::screens
