// DisplayStoreElement: the click rules and the tile's look. The rules, by the entry's state:
// NORMAL picks it; SELECTED uses it (a song is loaded and played, then the store closes);
// LOCKED unlocks it by its category: a social entry after its page was opened, an entry that
// still needs videos one rewarded video at a time, any other by missions reached and gems paid.
#include "screens/display_store_element.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/button.h"
#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/text_node.h"
#include "gameplay/counter.h"
#include "gameplay/environment.h"
#include "platform/ad.h"
#include "platform/track_counter.h"
#include "platform/tracker.h"
#include "screens/process.h"
#include "screens/store.h"
#include "screens/ui_publisher_links.h"
#include "screens/ui_widgets.h"
#include "songs/controller_songs.h"
#include "songs/display_song.h"
#include "songs/music.h"
#include "store/display_song_element.h"
#include "store/item_names.h"
#include "store/unlock_index.h"

namespace vok::application::screens {

namespace {

using engine::Ease;
using platform::Ad;
using platform::Tracker;
using State = Controller::State;
constexpr float kElastic = 0.6f;

// Null and already hidden nodes are skipped, so a refresh can run it over badges that a tile's
// template lacks.
void Hide(Node* node) {
  if (node && node->states.create) node->Destroy(true);
}

void PopIn(Node* node) {
  if (!node) return;
  // A node already at full scale is left alone, so repeated refreshes do not replay the pop. One
  // caught below 1, for instance halfway through Shrink, starts again from 0.
  if (node->states.create && Node_Scale::Get(*node).x >= 1) return;
  // Must come before the new tweens: a Shrink still running would otherwise reach its Finish step
  // and destroy the node being shown.
  node->StopTweens(false);
  node->Create(true);
  Node_Scale::Set(*node, 0);
  Node_Color::SetFade(*node, 0);
  Node_Position::Set(*node, {0, 0, 0});
  node->Sequence({node->Scale(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
  node->Sequence({node->Fade(0.6f, 1).SetEase(Ease::OUT_ELASTIC, 0, kElastic)});
}

// The node is destroyed only in the Finish step, so it stays visible for the 0.2 of scaling down.
// PopIn can interrupt it before that.
void Shrink(Node* node) {
  if (!node || !node->states.create) return;
  node->StopTweens(false);
  node->Sequence(
      {node->Scale(0.2f, 0).SetEase(Ease::IN_SINE), node->Finish([node] { node->Destroy(true); })});
}

// Every type other than SONG and PLATE is rewarded as a ball.
Ad::RewardType RewardFor(Item::Type type) {
  switch (type) {
    case Item::Type::SONG:
      return Ad::RewardType::song;
    case Item::Type::PLATE:
      return Ad::RewardType::platform;
    default:
      return Ad::RewardType::ball;
  }
}

// The caller supplies the price: social and gem unlocks pass the entry's own, a watched video
// passes -1. Songs are counted a second time through TrackCounter.
void ReportBuy(Tracker::ItemEvent reason, const Item& item, int price) {
  Tracker::ItemEvents::ItemBuy(reason, item.name, TypeName(item.type), item.index, price);
  if (item.type == Item::Type::SONG)
    platform::TrackCounter::OnCounter(platform::TrackCounter::CountType::song_buy);
}

// The unlock popup selects the entry; its close selects it again through the store, which
// refreshes the tiles. The entry, not a tile, is held: tiles are recycled.
void PresentUnlock(Controller* controller, Store* store, Item& item) {
  popups::UnlockIndex* popup = controller ? controller->popups.unlock.index : nullptr;
  // By now the gems, videos or visit have been spent, so without a popup the entry is still
  // selected at once and the player keeps what was earned.
  if (!popup) {
    spdlog::error("Store: no unlock popup; entry {} selected without it", item.index);
    item.ChangeState(controller, Item::State::SELECTED, false);
    if (store) store->OnUpdateData(false);
    return;
  }
  // The callback holds a reference to the entry and plain pointers to the controller and store, so
  // all three must outlive the popup.
  popup->Show(item.index, item.type, [controller, store, &item] {
    item.ChangeState(controller, Item::State::SELECTED, false);
    if (store) store->OnUpdateData(false);
  });
}

}  // namespace

std::string DisplayStoreElement::BallPicture(int index) {
  return "Balls/" + std::to_string(index);
}

std::string DisplayStoreElement::PlatePicture(int index) {
  return "Platform/" + std::to_string(index) + "/0";
}

void DisplayStoreElementState::Create(const Item& item, int completedMissions) {
  Node::Create(true);
  if (!text) return;
  int number = -1;
  // For a MISSION entry needing 10 missions, 7 completed gives 3; from 10 completed on, the price
  // is shown instead.
  switch (item.category) {
    case Item::Category::MISSION:
      number = completedMissions < item.missions ? item.missions - completedMissions : item.price;
      break;
    case Item::Category::VIDEO:
      number = item.video;
      break;
    case Item::Category::CURRENCY:
      number = item.price;
      break;
    default:
      // Categories without a number, such as SOCIAL and FLAG, return here and leave the badge's
      // text as it was.
      return;
  }
  if (number < 0)
    text->SetData(std::vector<std::string>{"?"});
  else
    text->SetData({number});
}

// Passing null is how a tile is blanked: OnUpdateData then hides its badges, pictures and
// backgrounds, and clicks return early.
void DisplayStoreElement::SetItem(Item* entry) {
  item_ = entry;
  OnUpdateData();
}

void DisplayStoreElement::ChangeState(Item::State state) {
  if (!item_) return;
  item_->ChangeState(controller, state, false);
  if (store) store->OnUpdateData(false);
}

// ---- clicks ----

void DisplayStoreElement::OnPointerClick() {
  if (!item_ || !store || !store->states.create) return;
  // VisitSocial and WatchVideo set the busy flag until their answer arrives. Refusing taps
  // meanwhile keeps a second unlock from starting on this or another tile.
  if (store->Busy()) {
    spdlog::info("Store: tap on entry {} ignored; an unlock is still waiting for its answer", item_->index);
    return;
  }
  switch (item_->state) {
    case Item::State::NORMAL:
      ChangeState(Item::State::SELECTED);
      audio::Sound::Play(audio.selected);
      break;
    case Item::State::SELECTED:
      Use();
      break;
    case Item::State::LOCKED:
      Unlock();
      break;
    default:
      break;
  }
}

void DisplayStoreElement::Use() {
  Tracker::ItemEvents::ItemUsage(item_->name, TypeName(item_->type), item_->index);
  // Copied to a local so that the callbacks below capture the controller and not the tile, which
  // may show another entry by the time they run.
  Controller* owner = controller;
  // Balls and plates need no loading, so the state change simply waits for the store to finish
  // hiding. A song hides the store first and changes the state only when its download calls back.
  if (item_->type != Item::Type::SONG) {
    store->Hide([owner] {
      if (!owner) return;
      if (owner->environment) owner->environment->UpdateIndexes();  // the next run wears it
      owner->ChangeState(State::NONE);
    });
    return;
  }
  store->Hide();
  entities::ControllerSongs* songs = owner ? owner->controllers.songs : nullptr;
  if (!songs) {
    if (owner) owner->ChangeState(State::NONE);
    return;
  }
  // songs is non-null only if owner was, so the callback uses owner without a check. The song
  // label is refreshed and the state set before playback starts.
  songs->DownloadSong(
      [owner, songs] {
        if (owner->displaySong) owner->displaySong->OnUpdateData();
        owner->ChangeState(State::NONE);
        if (owner->popups.process) owner->popups.process->Hide();
        songs->Play();
      },
      {});
}

// The order of the tests decides the price. SOCIAL wins whatever the other fields hold; then any
// entry with videos left asks for those, even in another category; only at video 0 does Buy look
// at missions and gems.
void DisplayStoreElement::Unlock() {
  if (!store->Offered(*item_)) {
    spdlog::info("Store: entry {} cannot be offered; the tap unlocks nothing", item_->index);
    return;
  }
  if (item_->category == Item::Category::SOCIAL)
    VisitSocial();
  else if (item_->video > 0)
    WatchVideo();
  else
    Buy();
}

void DisplayStoreElement::VisitSocial() {
  switch (item_->action) {
    case Item::Action::FACEBOOK:
      PublisherLinks::OpenFacebook();
      break;
    case Item::Action::INSTAGRAM:
      PublisherLinks::OpenInstagram();
      break;
    case Item::Action::TWITTER:
      PublisherLinks::OpenTwitter();
      break;
    case Item::Action::YOUTUBE:
      PublisherLinks::OpenYoutube();
      break;
    default:
      break;
  }
  // On the controller, which lives as long as the game: the visit counts even if the store
  // closes before the wait is over.
  Controller* owner = controller;
  Store* screen = store;
  Item& entry = *item_;
  if (!owner) return;
  // The store stays busy from here until the Finish step clears it, which is why a missing
  // controller has to return before this line: nothing would run the wait.
  screen->SetBusy(true);
  owner->Sequence({owner->Delay(kSocialWait), owner->Finish([owner, screen, &entry] {
                     screen->SetBusy(false);
                     // The state is read again after the wait, since the entry may have been
                     // unlocked in between; reporting and presenting it twice is avoided this way.
                     if (entry.state != Item::State::LOCKED) return;
                     ReportBuy(Tracker::ItemEvent::media, entry, entry.price);
                     PresentUnlock(owner, screen, entry);
                   })});
}

void DisplayStoreElement::WatchVideo() {
  Store* screen = store;
  Item& entry = *item_;
  screen->SetBusy(true);
  // The reward type is shared by all ads, so it has to be set before Show is called.
  Ad::rewardType = RewardFor(entry.type);
  Ad::Show(
      Ad::Type::INCENTIVIZED,
      [screen, &entry](bool watched) {
        screen->SetBusy(false);
        // Busy is cleared first, whatever the answer. An unwatched ad, an entry unlocked meanwhile
        // or a count already at 0 then changes nothing, so video never drops below 0 here.
        if (!watched || entry.state != Item::State::LOCKED || entry.video <= 0) return;
        entry.video -= 1;
        entry.Save(false);  // a video counts even if the app stops right after it
        ReportBuy(Tracker::ItemEvent::rad, entry, -1);
        // With video at 2, this answer saves 1 and the badge is redrawn with 1. With video at 1 it
        // saves 0, and the redraw of a VIDEO entry in OnUpdateData opens the unlock popup.
        screen->OnUpdateData(false);  // the last video unlocks the entry while the store shows
      },
      [screen](bool waiting) { screen->ShowWaiting(waiting); });
}

void DisplayStoreElement::Buy() {
  if (store->CompletedMissions() < item_->missions) return;  // out of reach: no feedback
  entities::Counter* counter = controller ? controller->counter : nullptr;
  // A missing counter is treated like too few gems. Having exactly the price is enough: 100 gems
  // for a price of 100 leaves 0.
  if (!counter || counter->values.currency < item_->price) {
    Refuse();
    return;
  }
  counter->OnCurrency(-item_->price);
  ReportBuy(Tracker::ItemEvent::currency, *item_, item_->price);
  PresentUnlock(controller, store, *item_);
  // Saved as soon as the popup has been started, not in its close callback, so the spent gems are
  // stored even if the app stops while it is open.
  counter->Save();
}

void DisplayStoreElement::Refuse() {
  // A refusal during a refusal starts again from the tile's place, never from a shaken one.
  StopTweens(false);
  Node_Position::Set(*this, {homeX, 0, 0});
  ShakeAlongX(*this);
  store->RefuseFeedback();
  audio::Sound::Play(audio.error);
  // Copied out of the tile so that the delayed sound does not read the tile's fields when it
  // plays.
  engine::AudioSource* cancel = audio.cancel;
  Sequence({Delay(0.5f), Finish([cancel] { audio::Sound::Play(cancel); })});
}

// ---- look ----

void DisplayStoreElement::HideAll() {
  // The normal, select and update badges are left out on purpose: OnUpdateData handles them
  // itself, because the two backgrounds animate from one to the other and would lose that if
  // hidden here.
  for (Node* badge : std::initializer_list<Node*>{badges.video, badges.flag, badges.currency, badges.facebook,
                                                  badges.instagram, badges.twitter, badges.youtube,
                                                  badges.random, badges.mission})
    Hide(badge);
  for (Node* picture : {elements.random, elements.ball, elements.plate, static_cast<Node*>(elements.song)})
    Hide(picture);
}

// Redraws the tile from its entry: everything is hidden first, then the background is chosen, and
// then a locked entry gets the badge of its price while an owned one gets its picture. Since tiles
// are recycled, nothing from the previous entry may be left standing.
void DisplayStoreElement::OnUpdateData() {
  HideAll();
  Hide(badges.update);
  if (!item_ || item_->state == Item::State::NONE) {
    Hide(badges.normal);
    Hide(badges.select);
    return;
  }
  const Item& entry = *item_;
  const bool selected = entry.state == Item::State::SELECTED;
  if (selected)
    Shrink(badges.normal);
  else
    Shrink(badges.select);
  if (selected)
    PopIn(badges.select);
  else
    PopIn(badges.normal);
  const int missions = store ? store->CompletedMissions() : 0;

  if (entry.state == Item::State::LOCKED) {
    // The same test makes Unlock ignore the tap, so the tile shows "?" instead of a price that
    // could not be paid.
    if (store && !store->Offered(entry)) {
      if (badges.currency) {
        // The qualified call only shows the node. The badge's own Create would also write a number
        // from the entry.
        badges.currency->Node::Create(true);
        if (badges.currency->text) badges.currency->text->SetData(std::vector<std::string>{"?"});
      }
    } else {
      switch (entry.category) {
        case Item::Category::SOCIAL: {
          DisplayStoreElementState* badge = entry.action == Item::Action::FACEBOOK    ? badges.facebook
                                            : entry.action == Item::Action::INSTAGRAM ? badges.instagram
                                            : entry.action == Item::Action::TWITTER   ? badges.twitter
                                            : entry.action == Item::Action::YOUTUBE   ? badges.youtube
                                                                                      : nullptr;
          if (badge) badge->Create(entry, missions);
          break;
        }
        case Item::Category::CURRENCY:
          if (badges.currency) badges.currency->Create(entry, missions);
          break;
        case Item::Category::FLAG:
          if (badges.flag) badges.flag->Create(entry, missions);
          break;
        case Item::Category::VIDEO:
          if (entry.video > 0) {
            if (badges.video) badges.video->Create(entry, missions);
          } else if (controller && controller->state == State::STORE) {
            PresentUnlock(controller, store, *item_);
            return;  // the popup selected it; the store refreshes on its close
          }
          break;
        case Item::Category::MISSION:
          // With 20 missions required, 15 completed shows the mission badge with 5; at 20 the
          // currency badge takes over with the price, matching Buy, which checks missions before
          // gems.
          if (missions < entry.missions) {
            if (badges.mission) badges.mission->Create(entry, missions);
          } else if (badges.currency) {
            badges.currency->Create({.category = Item::Category::CURRENCY, .price = entry.price}, missions);
          }
          break;
        default:
          break;
      }
    }
    if (entry.update == 1) PopIn(badges.update);
    // A locked song still shows its title, while locked balls and plates show only their badges.
    if (entry.type == Item::Type::SONG && elements.song) elements.song->Create(entry);
    return;
  }
  ShowPicture();
  if (entry.action == Item::Action::RANDOM && !selected) PopIn(badges.random);
}

void DisplayStoreElement::ShowPicture() {
  const Item& entry = *item_;
  // Without a store there is nobody to ask, so the picture is assumed to exist.
  const bool known = !store || store->HasPicture(entry);
  if (entry.type == Item::Type::SONG) {
    if (elements.song) elements.song->Create(entry);
    return;
  }
  // RANDOM is tested before the type, so a random plate uses the random node and, below, a ball
  // picture path. Otherwise plate 3 gives "Platform/3/0" and ball 3 gives "Balls/3".
  Node* picture = entry.action == Item::Action::RANDOM ? elements.random
                  : entry.type == Item::Type::PLATE    ? elements.plate
                                                       : elements.ball;
  if (!picture) return;
  picture->Create(true);
  const std::string texture = entry.type == Item::Type::PLATE && entry.action != Item::Action::RANDOM
                                  ? PlatePicture(entry.index)
                                  : BallPicture(entry.index);
  // A missing picture leaves the plain placeholder disc of the template.
  Node_Misc::SetTexture(*picture, known ? texture : std::string{});
}

}  // namespace vok::application::screens
