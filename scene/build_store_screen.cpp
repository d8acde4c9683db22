// BuildStoreScreen: the store screen and the templates of its list rows. Rows are made by the
// lists themselves, the first time a row of their kind comes into view.

#include <memory>
#include <string>
#include <string_view>

#include "core/button.h"
#include "core/text_node.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/pointer_target.h"
#include "engine/ui_name.h"
#include "scene/build_store.h"
#include "scene/store_screen_layout.h"
#include "screens/display_store_element.h"
#include "screens/display_store_row.h"
#include "screens/scroll_view.h"
#include "screens/store.h"
#include "screens/ui_widgets.h"
#include "store/display_song_element.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
namespace s = layout::store_screen;
using application::screens::DisplayStoreElement;
using application::screens::DisplayStoreElementState;
using application::screens::Store;
using engine::Color;
using engine::GameObject;

// Only the face colour and corner radius differ between the store's candy buttons; depth, shading
// and press timing come from the common layout, so a change there reaches all of them.
ui::ButtonLook Look(Color face, float radius) {
  return {face,
          radius,
          layout::kButtonDepth,
          layout::kButtonShadeFactor,
          layout::kPressScale,
          layout::kPressTime,
          layout::kReleaseTime};
}

// What a sound file that cannot be read leaves silent.
constexpr std::string_view kStoreSilent = "the store stays silent there";

// Borrowed pointers to the screen's three sound sources. One set serves the tiles of every tab, so
// no tile creates or owns a source.
struct TileSounds {
  engine::AudioSource *cancel = nullptr, *error = nullptr, *selected = nullptr;
};

// The corner radius is half the shorter side, which gives a wide box fully rounded ends: 84 by 60
// gives a radius of 30. `parameter` is the label's template; when it is empty no label is made and
// badge.text is left as it was.
DisplayStoreElementState& AddBadge(GameObject& tile, std::string name, const layout::Box& box, Color face,
                                   std::string parameter, float font, Color ink = colour::kWhite) {
  auto& badge = ui::AddNode<DisplayStoreElementState>(tile, std::move(name), box, false);
  badge.gameObject().AddComponent<engine::CanvasGroup>();
  ui::AddImage(badge.gameObject(), face, std::min(box.size.x, box.size.y) / 2);
  badge.CacheComponents();
  if (!parameter.empty()) {
    badge.text = &ui::AddLabel(badge.gameObject(), "Text",
                               {layout::kCentre, layout::kCentre, {0, 0}, box.size}, parameter, font, ink);
  }
  return badge;
}

// Normal and Select are both built with the tile's full size and centre, so they cover each other
// exactly and the one being shown decides how the tile looks.
DisplayStoreElementState& AddBackground(GameObject& tile, std::string name, engine::Vec2 size, Color face) {
  auto& back = ui::AddNode<DisplayStoreElementState>(tile, std::move(name),
                                                     {layout::kCentre, layout::kCentre, {0, 0}, size}, false);
  back.gameObject().AddComponent<engine::CanvasGroup>();
  ui::AddImage(back.gameObject(), face, s::kTileRadius);
  back.CacheComponents();
  return back;
}

// `round` gives a radius of half the width and adds a gloss, which suits a square box; otherwise
// the corners get a fixed radius of 18 and there is no gloss.
Node& AddPicture(GameObject& tile, std::string name, bool round) {
  Node& picture = ui::AddNode(tile, std::move(name), s::kPicture, false);
  ui::AddImage(picture.gameObject(), colour::kWhite, round ? s::kPicture.size.x / 2 : 18);
  if (round)
    ui::AddPanel(picture.gameObject(), "Gloss", s::kPictureGloss, {1, 1, 1, 0.35f},
                 s::kPictureGloss.size.y / 2);
  picture.CacheComponents();
  return picture;
}

// `song` picks the tile's size, its contents and its badge box. `x` is the offset from the row's
// centre, and `slot` becomes both the tile's slotName and its UI name, so it must be unique across
// the screen.
DisplayStoreElement& AddTile(GameObject& row, Store& store, ui::ScrollView& list, const std::string& slot,
                             float x, bool song, const TileSounds& sounds) {
  const engine::Vec2 size = song ? s::kSongTile : s::kTile;
  auto& tile =
      ui::AddNode<DisplayStoreElement>(row, "Tile", {layout::kCentre, layout::kCentre, {x, 0}, size}, false);
  GameObject& object = tile.gameObject();
  object.AddComponent<engine::CanvasGroup>();
  tile.store = &store;
  // Repeats the x used in the tile's box above; the two must stay equal.
  tile.homeX = x;
  tile.slotName = slot;
  engine::SetUiName(object, slot);
  tile.badges.normal = &AddBackground(object, "Normal", size, s::kNormal);
  tile.badges.select = &AddBackground(object, "Select", size, s::kSelected);
  // A song tile gets only elements.song, while other tiles get ball, plate and random, all in the
  // same picture box. Code that reads tile.elements has to know which sort of tile it holds.
  if (song) {
    auto& title =
        ui::AddNode<application::entities::DisplaySongElement>(object, "Song", s::kSongTitle, false);
    title.title =
        &ui::AddLabel(title.gameObject(), "Title",
                      {layout::kCentre, layout::kCentre, {0, 0}, s::kSongTitle.size}, "", s::kSongFont);
    title.CacheComponents();
    tile.elements.song = &title;
  } else {
    tile.elements.ball = &AddPicture(object, "Ball", true);
    tile.elements.plate = &AddPicture(object, "Plate", false);
    tile.elements.random = &AddPicture(object, "Random", true);
  }
  // The badges from Currency to Youtube share this box and would cover one another if shown
  // together. RandomBadge and Update have boxes of their own. In the templates "^1" is replaced by
  // a value, so a price of 200 reads "200" on the currency badge.
  const layout::Box badge = song ? s::kSongBadge : s::kBadge;
  tile.badges.currency =
      &AddBadge(object, "Currency", badge, colour::kYellow, "^1", s::kBadgeFont, colour::kInk);
  tile.badges.video = &AddBadge(object, "Video", badge, colour::kGreen, "\u25B6 ^1", s::kBadgeFont);
  tile.badges.flag = &AddBadge(object, "Flag", badge, colour::kOrange, "FLAG ^1", s::kBadgeFont);
  tile.badges.mission = &AddBadge(object, "Mission", badge, colour::kPurple, "\u2605 ^1", s::kBadgeFont);
  tile.badges.facebook = &AddBadge(object, "Facebook", badge, colour::kFacebook, "f", s::kBadgeFont);
  tile.badges.instagram = &AddBadge(object, "Instagram", badge, colour::kInstagram, "i", s::kBadgeFont);
  tile.badges.twitter = &AddBadge(object, "Twitter", badge, colour::kTwitter, "t", s::kBadgeFont);
  tile.badges.youtube =
      &AddBadge(object, "Youtube", badge, {0.90f, 0.12f, 0.12f, 1}, "\u25B6", s::kBadgeFont);
  tile.badges.random =
      &AddBadge(object, "RandomBadge", {layout::kCentre, layout::kCentre, {0, -100}, {84, 60}}, colour::kBlue,
                "?", s::kNewFont);
  tile.badges.update = &AddBadge(object, "Update", s::kNew, colour::kRed, "NEW", s::kNewFont);
  // Filled by position, so the order cancel, error, selected has to match the members of
  // tile.audio.
  tile.audio = {sounds.cancel, sounds.error, sounds.selected};
  tile.CacheComponents();

  auto& button = object.AddComponent<vok::entities::Button>();
  button.autocreate = true;  // the tile's own node decides when the object shows
  // Tiles lie inside the scrolling content, so their target is given the list as well as the
  // button. The tab buttons, which do not scroll, use the plain ButtonTarget.
  object.AddComponent<ui::ScrollButtonTarget>(button, list);
  button.buttonScale.onPointerDown = {layout::kPressScale, layout::kPressTime};
  button.buttonScale.onPointerUp = {1, layout::kReleaseTime};
  // Leaving the tile also brings the scale back to 1, so a finger that slides off does not leave
  // it shrunk.
  button.buttonScale.onPointerExit = {1, layout::kReleaseTime};
  button.pointerClick.AddListener([&tile] { tile.OnPointerClick(); });
  button.CacheComponents();
  tile.button = &button;
  return tile;
}

// A row view of `kind` for tab `tab`: four tiles (one wide tile on the songs tab) or a header.
GameObject& MakeRow(Store& store, ui::ScrollView& list, int tab, int kind, GameObject& content,
                    const TileSounds& sounds, int& made) {
  // Headers and tile rows draw from the same counter, so numbers follow the order of creation, not
  // the place in the list. If the third view made on tab 1 is a header it uses up 2, and the next
  // tile row is named from "store.slot.1.3.0" to "store.slot.1.3.3".
  const int n = made++;
  const std::string prefix = "store.slot." + std::to_string(tab) + "." + std::to_string(n);
  if (kind == Store::SEPARATOR) {
    auto& header = ui::AddNode<application::screens::DisplayStoreSeparator>(
        content, "Separator", {layout::kTop, layout::kTop, {0, 0}, {1080, s::kSeparatorHeight}}, false);
    header.texts.name =
        &ui::AddLabel(header.gameObject(), "Name", s::kHeaderName, "", s::kHeaderFont, colour::kYellow);
    // "^1/^2" takes two values: 3 and 12 read "3/12".
    header.texts.count =
        &ui::AddLabel(header.gameObject(), "Count", s::kHeaderCount, "^1/^2", s::kHeaderFont);
    // Name is aligned left and count right. If a label has no Text component, the alignment is
    // skipped and the header is still returned.
    if (auto* text = header.texts.name->gameObject().GetComponent<engine::Text>())
      text->alignment = engine::Text::Align::LEFT;
    if (auto* text = header.texts.count->gameObject().GetComponent<engine::Text>())
      text->alignment = engine::Text::Align::RIGHT;
    header.CacheComponents();
    // The view was created at offset 0, the top of the content. It is handed back inactive so that
    // it is not seen there before it has been positioned.
    header.gameObject().SetActive(false);
    return header.gameObject();
  }
  // Any kind other than SEPARATOR becomes a row of tiles, and the tab alone decides between one
  // wide tile and four small ones.
  const bool songs = tab == application::store::kSongsTab;
  // These constants are also copied into store.songRowHeight and store.rowHeight by
  // BuildStoreScreen. Change both places together, or the rows will no longer match the heights
  // the store works with.
  const float height = songs ? s::kSongRowHeight : s::kRowHeight;
  auto& row = ui::AddNode<application::screens::DisplayStoreRow>(
      content, "Row", {layout::kTop, layout::kTop, {0, 0}, {1080, height}}, false);
  if (songs) {
    // The single song tile still gets the suffix ".0", so slot names have the same form on every
    // tab.
    row.mItem.push_back(&AddTile(row.gameObject(), store, list, prefix + ".0", 0, true, sounds));
  } else {
    // s::kTileSlots must hold at least four offsets; k picks the offset and also ends the slot
    // name.
    for (int k = 0; k < 4; ++k)
      row.mItem.push_back(&AddTile(row.gameObject(), store, list, prefix + "." + std::to_string(k),
                                   s::kTileSlots[k], false, sounds));
  }
  row.gameObject().SetActive(false);
  return row.gameObject();
}

// `tab` indexes s::kTabs and s::kTabLabels unchecked, so both need an entry for every value below
// Store::kTabs.
vok::entities::Button& AddTabButton(GameObject& parent, Store& store, int tab) {
  GameObject& object = ui::AddUiObject(parent, "Tab", s::kTabs[tab]);
  ui::AddImage(object, colour::kPink, s::kTabRadius);
  ui::AddText(
      ui::AddUiObject(object, "Label", {layout::kCentre, layout::kCentre, {0, 0}, s::kTabs[tab].size}),
      s::kTabLabels[tab], s::kTabFont, colour::kWhite);
  auto& button = object.AddComponent<vok::entities::Button>();
  object.AddComponent<vok::entities::ButtonTarget>(button);
  button.autocreate = true;
  button.buttonScale.onPointerDown = {layout::kPressScale, layout::kPressTime};
  button.buttonScale.onPointerUp = {1, layout::kReleaseTime};
  // `tab` is captured by value because the caller's loop variable is gone by the time the button
  // is pressed. The store is captured by reference and has to outlive the button, which sits
  // inside its own screen.
  button.pointerClick.AddListener([&store, tab] { store.OnSelectTab(tab); });
  button.CacheComponents();
  engine::SetUiName(object, "store.tab." + std::to_string(tab));
  return button;
}

}  // namespace

// Children are added from back to front: background, the list sections, then the top and bottom
// bands. Moving a band before the lists would let scrolling rows draw over it.
Store& BuildStoreScreen(SceneBuilder& builder, GameObject& canvas) {
  auto& store = builder.AddUi<Store>(canvas, "Store");
  engine::SetPanelName(store.gameObject(), "store");
  ui::Place(store.gameObject(), layout::kFullScreen);
  GameObject& root = store.gameObject();
  store.rowHeight = s::kRowHeight;
  store.songRowHeight = s::kSongRowHeight;
  store.separatorHeight = s::kSeparatorHeight;

  // Anchored to the bottom and shorter than the 1920-high layout by s::kTopStrip, so this panel
  // leaves a strip of that height at the top uncovered.
  Node& background = ui::AddNode(
      root, "Background", {layout::kBottom, layout::kBottom, {0, 0}, {1080, 1920 - s::kTopStrip}}, false);
  background.gameObject().AddComponent<engine::CanvasGroup>();
  ui::AddImage(background.gameObject(), s::kPanel);
  background.gameObject().AddComponent<engine::PointerTarget>();  // the play area behind takes no taps
  background.CacheComponents();
  store.background = &background;

  // The list factories run long after this function has returned, so the sounds cannot be a plain
  // local. Each factory holds a share of this one struct and keeps it alive.
  auto sounds = std::make_shared<TileSounds>();
  sounds->cancel = AddSound(builder, root, "Audio/effects/error.wav", kStoreSilent);
  // Cancel and error play the same file but get separate sources, so either can be given another
  // sound without touching the other.
  sounds->error = AddSound(builder, root, "Audio/effects/error.wav", kStoreSilent);
  sounds->selected = AddSound(builder, root, "Audio/effects/purchase.wav", kStoreSilent);
  for (int tab = 0; tab < Store::kTabs; ++tab) {
    Node& section = ui::AddNode(root, "Section", layout::kFullScreen, true);
    auto& list = builder.AddUi<ui::ScrollView>(section.gameObject(), "List");
    ui::Place(list.gameObject(), s::kViewport);
    // Each tab has its own counter. It lives behind a shared pointer because the factory lambda is
    // not mutable and could not increment an int captured by value, and because copies of the
    // factory must go on counting from the same number.
    auto made = std::make_shared<int>(0);
    ui::ScrollView* listPointer = &list;
    // The return type is spelled out because a lambda would otherwise deduce a plain GameObject
    // and try to return a copy instead of the row itself.
    list.factory = [&store, listPointer, tab, sounds, made](int kind, GameObject& content) -> GameObject& {
      return MakeRow(store, *listPointer, tab, kind, content, *sounds, *made);
    };
    // The tab entries are filled in two passes: section and list here, the button in the later
    // loop, once the top band that holds the buttons exists.
    store.tabs[static_cast<std::size_t>(tab)].section = &section;
    store.tabs[static_cast<std::size_t>(tab)].listview = &list;
  }

  // Drawn over the lists, so rows scrolling past the viewport's edges slide under them.
  GameObject& top = ui::AddPanel(root, "TopBand", s::kTopBand, s::kPanel);
  Node& decoration1 = ui::AddNode(top, "Decoration", s::kTitleRule, false);
  ui::AddImage(decoration1.gameObject(), {1, 1, 1, 0.12f}, 4);
  decoration1.CacheComponents();
  store.decoration1 = &decoration1;
  Node& title = ui::AddNode(top, "Title", s::kTitle, false);
  ui::AddText(title.gameObject(), "STORE", s::kTitleFont, colour::kYellow);
  engine::SetUiName(title.gameObject(), "store.title");
  title.CacheComponents();
  store.texts.title = &title;
  for (int tab = 0; tab < Store::kTabs; ++tab)
    store.tabs[static_cast<std::size_t>(tab)].button = &AddTabButton(top, store, tab);
  // A radius of half the width makes the close button round as long as its box is square.
  auto close = ui::AddCandyButton(top, "Close", s::kClose, Look(colour::kPink, s::kClose.size.x / 2),
                                  [&store] { store.OnClose(); });
  ui::AddText(*close.face, "X", s::kCloseFont, colour::kWhite);
  close.button->autocreate = false;
  engine::SetUiName(close.button->gameObject(), "store.close");
  store.buttons.close = close.button;
  // The back button shares the close button, so both lead to OnClose.
  store.backButton = close.button;

  GameObject& bottom = ui::AddPanel(root, "BottomBand", s::kBottomBand, s::kPanel);
  Node& decoration2 =
      ui::AddNode(bottom, "Decoration", {layout::kTop, layout::kCentre, {0, -10}, {760, 8}}, false);
  // The rule is 8 high, so a radius of 4 rounds its ends completely.
  ui::AddImage(decoration2.gameObject(), {1, 1, 1, 0.12f}, 4);
  decoration2.CacheComponents();
  store.decoration2 = &decoration2;
  auto video = ui::AddCandyButton(bottom, "Video", s::kVideo, Look(colour::kGreen, s::kVideoRadius),
                                  [&store] { store.OnVideo(); });
  // The 50 is fixed text, not a "^1" template, so the label does not follow a change of the amount
  // elsewhere.
  ui::AddText(*video.face, "\u25B6 FREE +50", s::kVideoFont, colour::kWhite);
  video.button->gameObject().AddComponent<engine::CanvasGroup>();
  video.button->autocreate = false;
  // Called after the CanvasGroup has been added to the finished button, in the same order as for
  // the other nodes with a CanvasGroup.
  video.button->CacheComponents();
  engine::SetUiName(video.button->gameObject(), "store.video");
  store.buttons.video = video.button;
  return store;
}

}  // namespace vok::scene
