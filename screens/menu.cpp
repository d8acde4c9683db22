// Menu: the badge's attention loop and the buttons' ways out of the menu.
#include "screens/menu.h"

#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "gameplay/counter.h"
#include "screens/ui_publisher_links.h"
#include "store/controller_store.h"
#include "store/store_queries.h"

namespace vok::application::screens {

namespace {
// Plays the menu's pop-in, decides whether the store badge blinks and routes the buttons.
// CustomShow calls OnShow, which asks BadgeDue before ShowBadge starts its loops; OnHide takes the
// badge away again. Buttons that change the state do so in the Hide callback, while the review and
// social buttons open their page and leave the menu up.
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

// The callback can run after this function has returned, so the state is captured by value; the
// menu is captured by reference and must outlive its hide.
void Leave(Menu& menu, Controller::State state) {
  menu.Hide([&menu, state] {
    if (menu.controller) menu.controller->ChangeState(state);
  });
}
}  // namespace

bool Menu::CustomShow() {
  Create(true);
  for (Node* node : entrance) {
    if (!node) continue;
    // Stops a pop-in left from an earlier show by its name, so two sequences never scale the node
    // at once.
    node->StopTween("menu.entrance");
    Node_Scale::Set(*node, 0);
    node->Sequence(
        {node->Scale(0.6f, 1).SetEase(engine::Ease::OUT_ELASTIC, 0, 0.6f), node->Name("menu.entrance")});
  }
  OnShow();
  return true;
}

void Menu::OnShow() {
  Screen::OnShow();
  if (update && BadgeDue()) ShowBadge();
}

bool Menu::BadgeDue() const {
  const entities::ControllerStore* shop = controller ? controller->controllers.store : nullptr;
  // A missing or empty store gives no badge, even before the first visit.
  if (!shop || store::GetItemsCount(shop->structure) == 0) return false;
  if (!Storage::GetBool(kStoreVisitedKey)) return true;
  // Without a counter the player counts as owning 0 gems.
  const int gems = controller->counter ? controller->counter->values.currency : 0;
  return store::GetCurrencyItemsCount(shop->structure, Item::Type::NONE, true, 0, gems) > 0;
}

void Menu::OnHide() {
  Screen::OnHide();
  if (update) update->Destroy(true);
}

// Pops in, then pulses three times and waits, forever; size and colour run side by side so one
// cycle is 0.6 s of blinking and 2 s of rest.
void Menu::ShowBadge() {
  Node& badge = *update;
  badge.StopTweens(true);
  badge.Create(true);
  Node_Scale::Set(badge, 0);
  Node_Color::SetColor(badge, kRed);
  badge.Sequence({badge.Delay(0.5f), badge.Scale(0.2f, 1), badge.Finish([&badge] {
                    // The loops start from the pop-in's Finish, because Loops in the first
                    // sequence would repeat the half-second delay and the pop-in too.
                    badge.Sequence({badge.Scale(0.1f, 1.1f), badge.Scale(0.1f, 1), badge.Scale(0.1f, 1.1f),
                                    badge.Scale(0.1f, 1), badge.Scale(0.1f, 1.1f), badge.Scale(0.1f, 1),
                                    badge.Delay(2), badge.Loops()});
                    const auto colour = [&badge](const engine::Color& c) {
                      return badge.Color(0.1f, c.r, c.g, c.b, c.a);
                    };
                    // Six steps of 0.1 s and a 2 s delay, the same length as the size sequence;
                    // changing one without the other lets the two drift apart.
                    badge.Sequence({colour(kWhite), colour(kRed), colour(kWhite), colour(kRed),
                                    colour(kWhite), colour(kRed), badge.Delay(2), badge.Loops()});
                  })});
}

void Menu::OnPlay() {
  Leave(*this, Controller::State::PREPARE);
}

void Menu::OnRate() {
  PublisherLinks::OpenReview();
}

void Menu::OnSong() {
  OnStore(2);
}

void Menu::OnStore(int index) {
  Hide([this, index] {
    // Index 0 leaves the stored tab as it was. Another index, such as 2 from OnSong, is written
    // before the state change so that the store can read it.
    if (index != 0) Storage::SetInt(kTabIndexKey, index);
    if (controller) controller->ChangeState(Controller::State::STORE);
  });
}

void Menu::OnMore() {
  Leave(*this, Controller::State::MORE);
}

void Menu::OnWheel() {
  Leave(*this, Controller::State::WHEEL);
}

void Menu::OnFacebook() {
  PublisherLinks::OpenFacebook();
}

void Menu::OnTwitter() {
  PublisherLinks::OpenTwitter();
}

void Menu::OnInstagram() {
  PublisherLinks::OpenInstagram();
}

}  // namespace vok::application::screens
