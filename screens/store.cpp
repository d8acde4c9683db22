// Store: tabs, the rows behind the lists, the show and hide animations, the way out (loading a
// newly chosen song first) and the gems for a video. The click rules live with the tiles.
#include "screens/store.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/button.h"
#include "core/controller.h"
#include "core/mission_progress.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "engine/game_object.h"
#include "engine/io/resources.h"
#include "engine/scene.h"
#include "engine/ui_name.h"
#include "gameplay/counter.h"
#include "gameplay/environment.h"
#include "platform/ad.h"
#include "platform/tracker.h"
#include "screens/currency_promotion.h"
#include "screens/display_store_element.h"
#include "screens/display_store_row.h"
#include "screens/process.h"
#include "screens/ui_widgets.h"
#include "songs/controller_songs.h"
#include "store/controller_store.h"
#include "store/item_checks.h"

namespace vok::application::screens {

namespace {

using engine::Ease;
using platform::Ad;
using State = Controller::State;
constexpr float kElastic = 0.6f;
constexpr std::string_view kVisitedKey = "update.store.1.1";
constexpr std::string_view kTabKey = "tab.index";
const engine::Color kTabOn{227 / 255.0f, 81 / 255.0f, 145 / 255.0f, 1};
const engine::Color kTabOff{124 / 255.0f, 124 / 255.0f, 124 / 255.0f, 1};

}  // namespace

// From `offset` away to where the scene placed it, in 0.6 s.
void Store::SlideIn(Node* node, engine::Vec3 offset, float delay) {
  if (!node) return;
  // An earlier slide is stopped before the node is placed, or two moves would act on it at once.
  // With home y 100 and offset y 220, the node starts at 320 and moves by -220, back to 100.
  node->StopTweens(false);
  node->Create(true);
  const engine::Vec3 home = Home(*node);
  Node_Position::Set(*node, {home.x + offset.x, home.y + offset.y, 0});
  node->Sequence(
      {node->Delay(delay), node->MoveBy(0.6f, -offset.x, -offset.y).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

namespace {

// Joins the numeric type and the index: type 2 with index 5 gives "store.item.2.5".
std::string TileName(const Item& item) {
  return "store.item." + std::to_string(static_cast<int>(item.type)) + "." + std::to_string(item.index);
}

}  // namespace

// Remembers where a node stood at the first request and returns that ever after. Reading the
// position anew during a slide or shake would take a displaced spot for home. The first call for a
// node must therefore come before anything moves it.
engine::Vec3 Store::Home(Node& node) {
  for (const auto& [known, position] : homes_)
    if (known == &node) return position;
  homes_.emplace_back(&node, Node_Position::Get(node));
  return homes_.back().second;
}

// ---- rows ----

int Store::TabRows::RowCount() const {
  return static_cast<int>(store_.dataItem[static_cast<std::size_t>(tab_)].items.size());
}

int Store::TabRows::RowKind(int row) const {
  return store_.dataItem[static_cast<std::size_t>(tab_)].items[static_cast<std::size_t>(row)].type ==
                 store::RowItemType::SEPARATOR
             ? SEPARATOR
             : ROW;
}

// Song rows share the ROW kind with the other tabs' rows, so the tab decides their height;
// separators have one height on every tab.
float Store::TabRows::KindHeight(int kind) const {
  if (kind == SEPARATOR) return store_.separatorHeight;
  return tab_ == store::kSongsTab ? store_.songRowHeight : store_.rowHeight;
}

void Store::TabRows::ShowRow(int row, engine::GameObject& view) {
  const store::RowItem& entry =
      store_.dataItem[static_cast<std::size_t>(tab_)].items[static_cast<std::size_t>(row)];
  if (entry.type == store::RowItemType::SEPARATOR) {
    if (auto* header = view.GetComponent<DisplayStoreSeparator>()) {
      header->Create(true);
      header->SetCategory(entry.catagory);
      // Tabs count from 0 while the type passed here is one higher: tab 0 gives the type with
      // value 1.
      header->SetType(static_cast<Item::Type>(tab_ + 1));
    }
    return;
  }
  auto* tiles = view.GetComponent<DisplayStoreRow>();
  if (!tiles) return;
  tiles->Create(true);
  // A recycled view may still carry the tiles and names of another row, and a row with fewer
  // entries than slots fills only the first ones, so everything is reset before the loop.
  HideRow(view);
  for (std::size_t k = 0; k < entry.items.size() && k < tiles->mItem.size(); ++k) {
    DisplayStoreElement* tile = tiles->mItem[k];
    if (!tile) continue;
    tile->store = &store_;
    tile->Create(true);
    // TileName dereferences the entry, so the rows must hold no null items.
    engine::SetUiName(tile->gameObject(), TileName(*entry.items[k]));
    tile->SetItem(entry.items[k]);
  }
}

// Runs when the list frees a view and at the start of ShowRow. A separator view has no
// DisplayStoreRow and needs nothing undone.
void Store::TabRows::HideRow(engine::GameObject& view) {
  auto* tiles = view.GetComponent<DisplayStoreRow>();
  if (!tiles) return;
  tiles->Clear();
  // A tile out of use gives its entry's name back, so no two objects ever share one.
  for (DisplayStoreElement* tile : tiles->mItem)
    if (tile) engine::SetUiName(tile->gameObject(), tile->slotName);
}

// Builds the lists once. built_ is set only after the catalogue proves loaded, so a call that came
// too early can be repeated later.
void Store::OnContent() {
  if (built_) return;
  entities::ControllerStore* catalogue = controller ? controller->controllers.store : nullptr;
  if (!catalogue || !catalogue->IsLoaded()) {
    spdlog::error("Store: no catalogue is loaded; the store stays empty");
    return;
  }
  built_ = true;
  // Comes before the lists are built because Init already shows tiles: refused_ and
  // missingPictures_ have to be complete by then.
  CheckEntries();
  const auto types = catalogue->GetTypes();
  for (int i = 0; i < kTabs && i < static_cast<int>(types.size()); ++i) {
    // The rows must be in dataItem before Init, since the tab's source reads its row count, kinds
    // and entries from there.
    dataItem[static_cast<std::size_t>(i)] = store::BuildRows(types[static_cast<std::size_t>(i)], i);
    tabIndex = i;
    if (ScrollView* list = tabs[static_cast<std::size_t>(i)].listview)
      list->Init(sources_[static_cast<std::size_t>(i)]);
  }
  // The loop moved tabIndex along with the tab being built; this puts it on the songs however many
  // types the catalogue gave.
  tabIndex = store::kSongsTab;
}

// Records entries with a problem and entries without a picture, in two separate sets, so one entry
// can land in both. It uses the controller and its store unchecked: OnContent has tested them
// first.
void Store::CheckEntries() {
  const engine::Scene* scene = gameObject().scene();
  const engine::Resources* resources = scene ? scene->context().resources : nullptr;
  controller->controllers.store->structure.ForEach([&](const Item& item) {
    if (const std::string_view problem = store::EntryProblem(item); !problem.empty()) {
      spdlog::warn("Store: entry {} ({}.{}) has {}; its tile shows \"?\" and never unlocks", item.name,
                   static_cast<int>(item.type), item.index, problem);
      refused_.insert(&item);
    }
    if (item.type != Item::Type::BALL && item.type != Item::Type::PLATE) return;
    // A RANDOM plate is looked up under the ball picture, unlike the other plates. Songs have left
    // above, and without resources no picture counts as missing.
    const std::string picture = item.type == Item::Type::PLATE && item.action != Item::Action::RANDOM
                                    ? DisplayStoreElement::PlatePicture(item.index)
                                    : DisplayStoreElement::BallPicture(item.index);
    if (resources && !resources->Exists("Textures/" + picture)) {
      spdlog::warn("Store: no picture {} for entry {}; its tile shows a plain disc", picture, item.name);
      missingPictures_.insert(&item);
    }
  });
}

// ---- tabs ----

void Store::OnSelectTab(int index) {
  if (index < 0 || index >= kTabs) {
    spdlog::warn("Store: no tab {}; showing the songs", index);
    index = store::kSongsTab;
  }
  // Set before OnUpdateData at the end, which picks the list to refresh by tabIndex.
  tabIndex = index;
  for (int j = 0; j < kTabs; ++j) {
    Tab& tab = tabs[static_cast<std::size_t>(j)];
    const bool on = j == index;
    if (tab.button) {
      // The open tab's own button takes no taps; the others do.
      tab.button->SetInteractions(!on);
      Node_Color::SetColor(*tab.button, on ? kTabOn : kTabOff);
    }
    if (tab.section) tab.section->gameObject().SetActive(on);
  }
  ScrollView* list = tabs[static_cast<std::size_t>(index)].listview;
  const entities::Environment* environment = controller ? controller->environment : nullptr;
  if (list && environment) {
    const int selected = index == 0   ? environment->index.ball
                         : index == 1 ? environment->index.plate
                                      : environment->index.song;
    // Opens the list at the row holding the item in use, as near the top as the list's end allows.
    // Without an environment the list keeps its position.
    list->SnapTo(store::GetSelectIndex(dataItem[static_cast<std::size_t>(index)], selected));
  }
  // SnapTo fills only views that get a new row, so a full refresh follows to bring the rows that
  // stayed in view up to date.
  OnUpdateData(true);
}

void Store::OnUpdateData(bool) {
  if (ScrollView* list = tabs[static_cast<std::size_t>(tabIndex)].listview) list->Refresh();
}

// ---- show and hide ----

void Store::OnCreate() {
  Screen::OnCreate();
  // The song in play at creation is the baseline OnClose compares with to decide whether a song
  // has to be loaded.
  if (controller && controller->environment) songIndexOld = controller->environment->index.song;
}

bool Store::CustomShow() {
  Create(true);
  (void)Storage::GetInt(kTabKey);  // read, but the store always opens on the songs
  OnSelectTab(store::kSongsTab);
  FadeInBackgroundThenShow(background);
  SlideIn(decoration1, {0, 220, 0});
  SlideIn(decoration2, {0, -230, 0});
  SlideIn(texts.title, {0, 245, 0});
  if (vok::entities::Button* close = buttons.close) {
    // Close takes no taps during its 0.6 s slide. The sequence that enables it starts after
    // SlideIn, because SlideIn first stops the node's tweens.
    close->DisableInteractions();
    SlideIn(close, {0, 245, 0});
    close->Sequence({close->Delay(0.6f), close->Finish([close] { close->EnableInteractions(); })});
  }
  ShowVideoButton();
  return true;
}

void Store::ShowVideoButton() {
  vok::entities::Button* video = buttons.video;
  if (!video) return;
  // Resets fade, scale and rotation, since a RefuseFeedback cut off midway could leave the button
  // tilted or enlarged. 1.2 is its resting scale.
  video->StopTweens(false);
  video->Create(true);
  Node_Color::SetFade(*video, 0);
  Node_Scale::Set(*video, 1.2f);
  Node_Rotation::Set(*video, {0, 0, 0});
  video->EnableInteractions();
  SlideIn(video, {0, 100, 0}, 0.6f);
  // Added after SlideIn for the same reason as with the close button. Both wait 0.6 s, then slide
  // and fade together, ending 1.2 s after the start.
  video->Sequence({video->Delay(0.6f), video->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

void Store::OnShow() {
  Screen::OnShow();
  Storage::SetBool(kVisitedKey, true);
  Storage::Save();
}

bool Store::CustomHide() {
  if (buttons.close) buttons.close->DisableInteractions();
  if (background) {
    background->StopTweens(false);
    background->Sequence({background->Fade(0.1f, 0)});
  }
  // The delay matches the 0.1 s background fade, so the node goes away once the fade is over.
  // OnClose looks for this sequence by its name to see that a hide is under way.
  Sequence({Name("tween.hide"), Delay(0.1f), Finish([this] {
              Destroy(true);
              OnHide();
            })});
  return true;
}

void Store::OnHide() {
  Storage::SetInt(kTabKey, tabIndex);
  Storage::Save();
  Screen::OnHide();
}

void Store::OnClose() {
  // A second tap while the hide runs is dropped; otherwise the way out would be started twice.
  if (!states.create || GetTween("tween.hide").IsValid()) return;
  Controller* owner = controller;
  Hide([this, owner] {
    if (!owner) return;
    // A song bought or picked here is the one the game should now play.
    if (owner->environment) owner->environment->UpdateIndexes();
    const int song = owner->environment ? owner->environment->index.song : songIndexOld;
    entities::ControllerSongs* songs = owner->controllers.songs;
    // With the same song, or no song controller, there is nothing to load and the state changes at
    // once. A missing environment ends here too, because song then equals songIndexOld.
    if (song == songIndexOld || !songs) {
      owner->ChangeState(State::NONE);
      return;
    }
    songs->DownloadSong(
        [owner] {
          // The state changes only when the song is there, and the process popup is hidden after
          // that.
          owner->ChangeState(State::NONE);
          if (owner->popups.process) owner->popups.process->Hide();
        },
        {});
  });
}

// ---- gems for a video ----

void Store::OnVideo() {
  // busy_ holds from the tap until the video's answer, so further taps start no second video.
  if (busy_ || !states.create) return;
  busy_ = true;
  // The reward type is shared static state of Ad, so it is set just before this request.
  Ad::rewardType = Ad::RewardType::currency;
  Controller* owner = controller;
  Ad::Show(
      Ad::Type::INCENTIVIZED,
      [this, owner](bool watched) {
        // Cleared before the outcome is looked at, so the button works again after a refused video
        // as well as after a watched one.
        busy_ = false;
        if (!watched) {
          if (vok::entities::Button* video = buttons.video) ShakeAlongX(*video);
          return;
        }
        platform::Tracker::CurrencyIncome::Send(platform::Tracker::CurrencyIncomeType::ad, kVideoGems);
        popups::CurrencyPromotion* reward = owner ? owner->popups.currency.promotion : nullptr;
        // Just one branch runs: the popup is handed the amount and the counter is left alone here,
        // or, without a popup, the counter is credited and saved directly.
        if (reward) {
          reward->Show(kVideoGems);
        } else if (owner && owner->counter) {
          spdlog::error("Store: no gem reward popup; {} gems credited without it", kVideoGems);
          owner->counter->OnCurrency(kVideoGems);
          owner->counter->Save();
        }
      },
      [this](bool waiting) { ShowWaiting(waiting); });
}

void Store::ShowWaiting(bool waiting) {
  popups::Process* process = controller ? controller->popups.process : nullptr;
  if (!process) return;
  if (waiting)
    process->Show();
  else
    process->Destroy(true);  // its node only: the popup's own hide would wait on its animation
}

// Counts as 0 while the controller, the catalogue or its missions are absent.
int Store::CompletedMissions() const {
  const entities::ControllerStore* catalogue = controller ? controller->controllers.store : nullptr;
  return catalogue && catalogue->missions ? catalogue->missions->GetCompleteMissions() : 0;
}

void Store::RefuseFeedback() {
  if (Node* gems = controller && controller->counter ? controller->counter->currency : nullptr) {
    // The shifts add up to zero: from home the node goes to +10, -10, +10 and back to 0. The final
    // Set puts it exactly home even if overlapping shakes or rounding moved it.
    const engine::Vec3 home = Home(*gems);
    gems->Sequence({gems->Delay(0.4f), gems->MoveBy(0.1f, 10, 0).SetEase(Ease::IN_SINE),
                    gems->MoveBy(0.1f, -20, 0).SetEase(Ease::IN_SINE),
                    gems->MoveBy(0.1f, 20, 0).SetEase(Ease::IN_SINE),
                    gems->MoveBy(0.1f, -10, 0).SetEase(Ease::IN_SINE),
                    gems->Finish([gems, home] { Node_Position::Set(*gems, home); })});
  }
  if (vok::entities::Button* video = buttons.video) {
    // Swells to 1.3 and returns to 1.2, the resting scale ShowVideoButton sets. The wait of 0.6 s
    // lets the gems, which start at 0.4 s, shake first.
    video->Sequence({video->Delay(0.6f), video->Scale(0.4f, 1.3f).SetEase(Ease::IN_SINE),
                     video->Scale(0.1f, 1.2f).SetEase(Ease::IN_OUT_SINE)});
    // A separate sequence, so the wobble runs alongside the swelling: four turns of 0.1 s fill the
    // 0.4 s of growth and end upright.
    video->Sequence({video->Delay(0.6f), video->Rotate(0.1f, -10), video->Rotate(0.1f, 10),
                     video->Rotate(0.1f, -10), video->Rotate(0.1f, 0)});
  }
}

}  // namespace vok::application::screens
