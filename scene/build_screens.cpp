// BuildScreens: every screen and popup of the state flow on the interface canvases. The menu,
// prepare and game screens are assembled here from scene/screen_layout.h, and the top bar the
// core builder made (gem counter, level progress) gets its look; the other screens and popups
// are placed bare for their own builders to dress.
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "core/button.h"
#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/ui_name.h"
#include "gameplay/control_touch_area.h"
#include "gameplay/counter.h"
#include "gameplay/display_level_progress.h"
#include "rewards/wheel.h"
#include "scene/build_calibration.h"
#include "scene/build_leaderboard.h"
#include "scene/build_more.h"
#include "scene/build_rate_us.h"
#include "scene/build_rewards.h"
#include "scene/build_songs.h"
#include "scene/build_store.h"
#include "scene/scene_builder.h"
#include "scene/screen_layout.h"
#include "screens/game.h"
#include "screens/loading_screen.h"
#include "screens/menu.h"
#include "screens/more.h"
#include "screens/pause_panel.h"
#include "screens/prepare.h"
#include "screens/present.h"
#include "screens/process.h"
#include "screens/promotion.h"
#include "screens/rent.h"
#include "screens/storage_notice.h"
#include "screens/store.h"
#include "screens/ui_swing.h"
#include "screens/ui_widgets.h"
#include "songs/controller_songs.h"
#include "songs/display_song.h"
#include "songs/music.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
using engine::Color;
using engine::GameObject;
using engine::SetPanelName;
using engine::SetUiName;
using engine::Vec2;

ui::ButtonLook Look(Color face, float radius) {
  return layout::CandyLook(face, radius);
}

// Walks the tree depth first and visits the children before looking for a button on the object
// itself. The early return for an object without a button thus ends only that object's own step
// and never cuts off the buttons beneath it.
void AddClickSound(GameObject& object, const engine::AudioClip& clip) {
  for (const auto& child : object.children()) AddClickSound(*child, clip);
  auto* button = object.GetComponent<vok::entities::Button>();
  if (!button) return;
  // Each button gets its own source, on its own object, so the reference captured by the listener
  // lives as long as the button.
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetClip(clip);
  source.SetVolume(layout::kClickVolume);
  // Through the sound switch, so a player who turned sound off hears no clicks.
  button->pointerClick.AddListener([&source] { audio::Sound::Play(&source); });
}

// Every button of the screens and popups clicks when it is tapped.
void AddClickSounds(SceneBuilder& builder) {
  const std::string path = builder.options.contentRoot + "/" + std::string(layout::kClickSound);
  std::string error;
  const auto clip = engine::AudioClip::FromFile(path, &error);
  // A missing or unreadable clip is not fatal. The function returns before any source or listener
  // is added, and the buttons work as before without sound.
  if (!clip) {
    spdlog::warn("Button click sound {} not loaded ({}); buttons stay silent", path, error);
    return;
  }
  // Reaches only the buttons that exist at this moment, so the call has to follow the builders
  // whose buttons should click. A canvas that is null is skipped.
  for (GameObject* canvas : {builder.canvases.screens, builder.canvases.popups})
    if (canvas) AddClickSound(*canvas, *clip);
}

// Creates a screen component under the screens canvas and stretches it over the full screen. The
// canvas is dereferenced without a check, so it must be set.
template <class T>
T& AddScreen(SceneBuilder& builder, std::string name) {
  T& screen = builder.AddUi<T>(*builder.canvases.screens, std::move(name));
  ui::Place(screen.gameObject(), layout::kFullScreen);
  return screen;
}

// White is the neutral tint, so the texture keeps its own colours, and the zero radius leaves its
// corners square.
GameObject& AddIcon(GameObject& parent, const layout::Box& box, std::string texture) {
  return ui::AddPanel(parent, "Icon", box, colour::kWhite, 0, std::move(texture));
}

// ---- top bar ----

void StyleTopBar(SceneBuilder& builder) {
  namespace hud = layout::hud;
  // The top bar already exists when this runs, and the code only restyles what it finds. Each part
  // is checked for null on its own, so a bar without a marker or a badge still gets the rest of
  // its look.
  application::entities::Counter* counter = builder.controller.counter;
  if (!counter) return;
  if (Node* currency = counter->currency) {
    GameObject& pill = currency->gameObject();
    ui::Place(pill, hud::kCurrency);
    ui::AddImage(pill, colour::kShade, hud::kCurrencyRadius);
    AddIcon(pill, hud::kCurrencyIcon, "gem");
    SetUiName(pill, "hud.gems");
    if (auto* value = counter->texts.currency) {
      ui::Place(value->gameObject(), hud::kCurrencyValue);
      if (auto* text = value->gameObject().GetComponent<engine::Text>()) {
        text->fontSize = hud::kCurrencyFont;
        // With left alignment the first digit stays in place while the number grows to the right.
        text->alignment = engine::Text::Align::LEFT;
      }
    }
    currency->CacheComponents();
  }
  if (auto* progress = counter->displayLevelProgress) {
    GameObject& bar = progress->gameObject();
    // Position and height come from the layout but the width comes from barLength, so the drawn
    // bar always has the length that the progress component itself holds.
    ui::Place(bar, {hud::kProgress.anchor,
                    hud::kProgress.pivot,
                    hud::kProgress.position,
                    {progress->barLength, hud::kProgress.size.y}});
    ui::AddImage(bar, colour::kBarBack, hud::kProgressRadius);
    SetUiName(bar, "hud.level");
    bar.AddComponent<engine::CanvasGroup>();
    // Shown from the start, so the menu tells the player which level comes next.
    progress->autocreate = true;
    progress->CacheComponents();
    if (Node* fill = progress->progress) {
      // The fill is smaller than the bar by the inset on every side, hence twice the inset off
      // both width and height. Its corner radius shrinks by one inset too, so the inner and outer
      // curves keep the same centre and the border stays even.
      const float inset = hud::kProgressFillInset;
      ui::Place(fill->gameObject(), {layout::kCentre,
                                     layout::kCentre,
                                     {0, 0},
                                     {progress->barLength - 2 * inset, hud::kProgress.size.y - 2 * inset}});
      if (auto* image = fill->gameObject().GetComponent<engine::Image>()) {
        image->color = colour::kYellow;
        image->cornerRadius = hud::kProgressRadius - inset;
      }
    }
    if (Node* marker = progress->decoration) {
      ui::Place(marker->gameObject(), hud::kMarker);
      // Half the width as the radius turns a square marker into a disc.
      ui::AddImage(marker->gameObject(), colour::kWhite, hud::kMarker.size.x / 2);
      marker->CacheComponents();
    }
    // Dresses a level number as a round badge. Only the size is read from kLevelBadge; x is the
    // offset from the bar's centre, so the calls below put the current level at the left and the
    // next at the right, equally far out.
    const auto badge = [&](vok::entities::Text* label, float x, Color face, const char* name) {
      if (!label) return;
      GameObject& object = label->gameObject();
      SetUiName(object, name);
      ui::Place(object, {layout::kCentre, layout::kCentre, {x, 0}, hud::kLevelBadge.size});
      ui::AddImage(object, face, hud::kLevelBadge.size.x / 2);
      label->CacheComponents();
    };
    badge(progress->begin.text, -hud::kLevelBadgeOffset, colour::kPink, "hud.level.begin");
    badge(progress->end.text, hud::kLevelBadgeOffset, colour::kNextLevel, "hud.level.end");
  }
}

// The play area behind every button: presses and releases go to the steering.
void EnsureTouchArea(SceneBuilder& builder) {
  using application::entities::ControlTouchArea;
  // Looks for an existing touch area on both canvases and takes the first one found. That one is
  // only given its interface name and keeps the steering control it already has.
  for (GameObject* canvas : {builder.canvases.screens, builder.canvases.popups})
    if (auto* area = canvas ? canvas->GetComponentInChildren<ControlTouchArea>() : nullptr) {
      SetUiName(area->gameObject(), "track.touch");
      return;
    }
  // Fallback when neither canvas holds an area. It is added to the screens canvas before the menu,
  // prepare and game screens are, so their buttons, being later siblings, lie over it and get
  // their taps first.
  GameObject& object = ui::AddUiObject(*builder.canvases.screens, "TouchArea", layout::kFullScreen);
  object.AddComponent<ControlTouchArea>().control = builder.controller.control;
  SetUiName(object, "track.touch");
}

// The current song's title in a pill; `shown` makes it show (and read the title) with its parent.
// `name` names the title's text.
application::entities::DisplaySong& AddSongLabel(GameObject& parent, const layout::Box& box, float fontSize,
                                                 bool shown, std::string name) {
  // The pill is a DisplaySong node, with the note and the title as separate children. The menu and
  // the game screen both use it, differing in box, font size and whether it shows with its parent.
  auto& song = ui::AddNode<application::entities::DisplaySong>(parent, "Song", box, shown);
  ui::AddImage(song.gameObject(), colour::kShade, layout::kSongPillRadius);
  // A square as high as the pill, anchored to the pill's left edge and moved in by the note inset,
  // so it stays at that end whatever the pill's width.
  ui::AddText(
      ui::AddUiObject(song.gameObject(), "Note",
                      {{0, 0.5f}, layout::kCentre, {layout::kSongNoteInset, 0}, {box.size.y, box.size.y}}),
      "\u266A", fontSize * 1.2f, colour::kWhite);
  // The inset is taken off both sides although the note is only on the left, which keeps the title
  // centred in the pill.
  song.text = &ui::AddLabel(
      song.gameObject(), "Title",
      {layout::kCentre, layout::kCentre, {0, 0}, {box.size.x - 2 * layout::kSongTitleInset, box.size.y}}, "",
      fontSize, colour::kWhite);
  SetUiName(song.text->gameObject(), std::move(name));
  song.CacheComponents();
  return song;
}

// ---- menu ----

// The game's name in tilted candy letters, centred in `title`.
void AddTitleLetters(GameObject& title) {
  namespace m = layout::menu;
  const std::string letters = "QUIFFLE";
  for (size_t i = 0; i < letters.size(); ++i) {
    // The 3 is the middle index of the seven letters: Q at index 0 sits three letter widths left
    // of centre, the first F at index 3 sits at 0, and E at index 6 three widths to the right.
    const float x = (static_cast<float>(i) - 3) * m::kTitleLetterWidth;
    // Each letter's box is 1.4 letter widths across, wider than the step between letters, so
    // neighbouring boxes overlap and a wide or tilted glyph has room.
    GameObject& letter = ui::AddUiObject(
        title, std::string(1, letters[i]),
        {layout::kCentre, layout::kCentre, {x, 0}, {m::kTitleLetterWidth * 1.4f, m::kTitleFont}});
    ui::AddText(letter, std::string(1, letters[i]), m::kTitleFont, colour::kTitle[i % 7]);
    // Even indexes tilt one way and odd ones the other, so Q leans opposite to U, and so on along
    // the word.
    letter.transform().SetLocalEulerAngles({0, 0, i % 2 ? -m::kTitleTilt : m::kTitleTilt});
  }
}

void AddTitle(GameObject& parent, ui::Menu& menu) {
  namespace m = layout::menu;
  // The width of seven letter widths matches the seven letters that AddTitleLetters lays out from
  // the centre. A longer or shorter word needs this number, the plate's width and the middle index
  // there changed together.
  GameObject& title = ui::AddUiObject(
      parent, "Title",
      {layout::kTop, layout::kCentre, {0, m::kTitleY}, {m::kTitleLetterWidth * 7, m::kTitleFont}});
  SetUiName(title, "menu.title");
  // The node is added straight to the title object, so showing or animating menu.name takes the
  // plate and all the letters with it. With autocreate on, it comes up with the menu.
  menu.name = &title.AddComponent<Node>();
  menu.name->autocreate = true;
  const engine::Vec2 plate{m::kTitleLetterWidth * 7 + 2 * m::kTitlePlateMargin.x,
                           m::kTitleFont + 2 * m::kTitlePlateMargin.y};
  // Added before the letters so that it draws behind them. It extends past the row of letters by
  // the plate margin on each side.
  ui::AddPanel(title, "Plate", {layout::kCentre, layout::kCentre, {0, 0}, plate}, colour::kTitlePlate,
               m::kTitlePlateRadius);
  AddTitleLetters(title);
}

// Besides building the menu, this fills two controller fields: screens.menu at the end, and
// displaySong if it was still empty. The click handlers hold the menu by reference, and their
// buttons all live under its root.
void AddMenu(SceneBuilder& builder) {
  namespace m = layout::menu;
  auto& menu = AddScreen<ui::Menu>(builder, "Menu");
  GameObject& root = menu.gameObject();
  SetPanelName(root, "menu");
  AddTitle(root, menu);
  GameObject& tagline = ui::AddPanel(root, "Tagline", m::kTagline, colour::kShade, m::kTaglineRadius);
  SetUiName(tagline, "menu.tagline");
  ui::AddText(tagline, "ROLL TO THE BEAT", m::kTaglineFont, colour::kWhite);
  // The menu's song label, unless the songs builder already placed one.
  if (!builder.controller.displaySong)
    builder.controller.displaySong = &AddSongLabel(root, m::kSong, m::kSongFont, true, "menu.song");

  auto play = ui::AddCandyButton(root, "Play", m::kPlay, Look(colour::kGreen, m::kPlayRadius),
                                 [&menu] { menu.OnPlay(); });
  ui::AddText(*play.face, "\u25B6 PLAY", m::kPlayFont, colour::kWhite);
  SetUiName(play.button->gameObject(), "menu.play");
  // The play button goes in first and the three tiles follow in table order, so entrance holds
  // play, store, songs, more. The round buttons are left out of it.
  menu.entrance.push_back(play.button);

  // One row of the table that drives the loop below. The row's position matters as well as its
  // contents: it sets the tile's place on screen and decides which tile gets the badge.
  struct Tile {
    const char* name;
    const char* uiName;
    const char* label;
    const char* icon;
    Color face;
    std::function<void()> click;
  };
  const Tile tiles[] = {
      {"Store", "menu.store", "STORE", "UI/shop", colour::kBlue, [&menu] { menu.OnStore(0); }},
      {"Songs", "menu.songs", "SONGS", "UI/music", colour::kPurple, [&menu] { menu.OnSong(); }},
      {"More", "menu.more", "MORE", "UI/gear", colour::kOrange, [&menu] { menu.OnMore(); }},
  };
  for (int i = 0; i < 3; ++i) {
    const Tile& tile = tiles[i];
    // Subtracting 1 centres three tiles: store at minus one spacing, songs at 0, more at plus one.
    const layout::Box box{
        layout::kBottom, layout::kCentre, {(i - 1) * m::kTileSpacing, m::kTileY}, m::kTileSize};
    auto button = ui::AddCandyButton(root, tile.name, box, Look(tile.face, m::kTileRadius), tile.click);
    SetUiName(button.button->gameObject(), tile.uiName);
    AddIcon(*button.face, m::kTileIcon, tile.icon);
    ui::AddText(ui::AddUiObject(*button.face, "Label", m::kTileLabel), tile.label, m::kTileFont,
                colour::kWhite);
    menu.entrance.push_back(button.button);
    // Tied to the store by its index, so if the table is reordered this test must follow it. The
    // badge hangs from the button's object and not from its face, starts hidden, and is handed to
    // the menu as update.
    if (i == 0) {
      Node& badge = ui::AddNode(button.button->gameObject(), "Update", m::kBadge, false);
      SetUiName(badge.gameObject(), "menu.store.update");
      ui::AddImage(badge.gameObject(), colour::kRed, m::kBadge.size.x / 2);
      ui::AddText(ui::AddUiObject(badge.gameObject(), "Mark",
                                  {layout::kCentre, layout::kCentre, {0, 2}, m::kBadge.size}),
                  "!", m::kBadgeFont, colour::kWhite);
      badge.CacheComponents();
      menu.update = &badge;
    }
  }

  struct Round {
    const char* name;
    const char* uiName;
    const char* glyph;
    Color face;
    std::function<void()> click;
  };
  const Round rounds[] = {
      {"Rate", "menu.rate", "\u2605", colour::kYellow, [&menu] { menu.OnRate(); }},
      {"Facebook", "menu.facebook", "f", colour::kFacebook, [&menu] { menu.OnFacebook(); }},
      {"Twitter", "menu.twitter", "t", colour::kTwitter, [&menu] { menu.OnTwitter(); }},
      {"Instagram", "menu.instagram", "i", colour::kInstagram, [&menu] { menu.OnInstagram(); }},
  };
  for (int i = 0; i < 4; ++i) {
    const Round& round = rounds[i];
    // Four buttons have no middle one, so the offset is 1.5: the centres fall at -1.5, -0.5, 0.5
    // and 1.5 spacings. Half the size as the radius makes them round.
    const layout::Box box{layout::kBottom,
                          layout::kCentre,
                          {(i - 1.5f) * m::kRoundSpacing, m::kRoundY},
                          {m::kRoundSize, m::kRoundSize}};
    auto button = ui::AddCandyButton(root, round.name, box, Look(round.face, m::kRoundSize / 2), round.click);
    SetUiName(button.button->gameObject(), round.uiName);
    // The yellow rate button is too light for white.
    ui::AddText(*button.face, round.glyph, m::kRoundFont, i == 0 ? colour::kInk : colour::kWhite);
  }
  // Later steps in BuildScreens read this pointer to hang the wheel and present buttons on the
  // menu.
  builder.controller.screens.menu = &menu;
}

// ---- prepare ----

Node& AddSteeringHint(GameObject& parent) {
  namespace p = layout::prepare;
  // Built hidden; the prepare screen keeps the returned node as its tutorial. The CanvasGroup is
  // added before CacheComponents, as it is for the lesson card.
  Node& hint = ui::AddNode(parent, "Tutorial", p::kHint, false);
  SetUiName(hint.gameObject(), "prepare.tutorial");
  hint.gameObject().AddComponent<engine::CanvasGroup>();
  ui::AddImage(hint.gameObject(), p::kHintCard, p::kHintRadius);
  hint.CacheComponents();
  GameObject& root = hint.gameObject();
  ui::AddPanel(root, "Track", p::kHintTrack, {1, 1, 1, 0.25f}, p::kHintTrack.size.y / 2);
  // Both arrows are one string, so the gap between them is made of spaces and scales with the font
  // size.
  ui::AddText(ui::AddUiObject(root, "Arrows", p::kHintArrows), "\u2190                    \u2192",
              p::kHintArrowsFont, colour::kWhite);
  GameObject& hand = AddIcon(root, p::kHintHand, "UI/hand");
  // The swing component sits on the hand alone, so the track and the arrows stay still while the
  // hand moves over them.
  auto& swing = hand.AddComponent<ui::UiSwing>();
  swing.amplitude = p::kHintSwing;
  swing.period = p::kHintSwingPeriod;
  GameObject& text = ui::AddUiObject(root, "Text", p::kHintText);
  ui::AddText(text, "HOLD & DRAG TO STEER", p::kHintFont, colour::kWhite);
  SetUiName(text, "prepare.tutorial.text");
  return hint;
}

// The whole rule in one picture: the ball steered by a drag, a block of its own colour pushed
// aside, a striped block of another colour that ends the run. The colours are the track's, set
// each time the lesson shows.
ui::Prepare::Lesson AddLesson(GameObject& parent) {
  namespace p = layout::prepare;
  // Gathers pointers to the images whose colours change later. It is returned by value, while the
  // objects it points to belong to the scene under the card.
  ui::Prepare::Lesson lesson;
  Node& card = ui::AddNode(parent, "Lesson", p::kLesson, false);
  SetUiName(card.gameObject(), "prepare.lesson");
  card.gameObject().AddComponent<engine::CanvasGroup>();
  ui::AddImage(card.gameObject(), p::kHintCard, p::kLessonRadius);
  card.CacheComponents();
  lesson.root = &card;
  GameObject& root = card.gameObject();
  ui::AddPanel(root, "Track", p::kLessonTrack, p::kLessonTrackColour, 36);

  const engine::Vec2 block{p::kLessonBlock, p::kLessonBlock};
  // Both blocks share size and height and differ only in name and x, so they stand mirrored about
  // the card's centre. They are built white because their real colours are set later.
  const auto addBlock = [&](const char* name, float x) -> GameObject& {
    return ui::AddPanel(root, name, {layout::kCentre, layout::kCentre, {x, p::kLessonBlockY}, block},
                        colour::kWhite, 14);
  };
  const auto addMark = [&](GameObject& on, const char* glyph, Color face) {
    // Half a block right and half a block up from the centre is the block's top right corner, so
    // the round mark straddles that corner.
    const float corner = p::kLessonBlock / 2;
    GameObject& mark = ui::AddPanel(
        on, "Mark", {layout::kCentre, layout::kCentre, {corner, corner}, {p::kLessonMark, p::kLessonMark}},
        face, p::kLessonMark / 2);
    ui::AddText(mark, glyph, p::kLessonMarkFont, colour::kWhite);
  };
  GameObject& friendBlock = addBlock("Friend", -p::kLessonBlockX);
  lesson.friendBlock = friendBlock.GetComponent<engine::Image>();
  addMark(friendBlock, "\u2713", colour::kGreen);
  GameObject& enemyBlock = addBlock("Enemy", p::kLessonBlockX);
  lesson.enemyBlock = enemyBlock.GetComponent<engine::Image>();
  // Divides the block into equal bands, one more gap than there are stripes. With 3 stripes there
  // would be 7 bands: gap, stripe, gap, stripe, gap, stripe, gap, so the block's own colour shows
  // at both the top and the bottom.
  const float band = p::kLessonBlock / (2 * p::kLessonStripes + 1);
  for (int i = 0; i < p::kLessonStripes; ++i) {
    // Measures down from the top edge to the stripe's middle. Stripe 0 fills the second band, so
    // its centre is 1.5 bands down; each further stripe is two bands lower.
    const float y = p::kLessonBlock / 2 - band * (2 * i + 1.5f);
    GameObject& stripe =
        ui::AddPanel(enemyBlock, "Stripe",
                     {layout::kCentre, layout::kCentre, {0, y}, {p::kLessonBlock, band}}, colour::kWhite, 0);
    // The stripes' images are kept apart from the block's own, so the two can be given different
    // colours.
    lesson.stripes.push_back(stripe.GetComponent<engine::Image>());
  }
  // Added after the stripes so that the cross draws over them.
  addMark(enemyBlock, "\u2715", colour::kRed);

  GameObject& ball =
      ui::AddPanel(root, "Ball",
                   {layout::kCentre, layout::kCentre, {0, p::kLessonBallY}, {p::kLessonBall, p::kLessonBall}},
                   colour::kWhite, p::kLessonBall / 2);
  lesson.ball = ball.GetComponent<engine::Image>();
  // Added after the ball, so the hand draws on top of it. It has its own swing amplitude but
  // shares the period of the steering hint.
  GameObject& hand = AddIcon(root, p::kLessonHand, "UI/hand");
  auto& swing = hand.AddComponent<ui::UiSwing>();
  swing.amplitude = p::kLessonSwing;
  swing.period = p::kHintSwingPeriod;

  // The three text objects are all called Words, so the interface name is what tells them apart.
  // The tick and the cross repeat the marks on the two blocks and link each rule to its picture.
  const struct {
    const char* uiName;
    layout::Box box;
    const char* words;
    float font;
  } lines[] = {
      {"prepare.lesson.steer", p::kLessonSteer, "DRAG TO STEER", p::kLessonSteerFont},
      {"prepare.lesson.push", p::kLessonPush, "\u2713 YOUR COLOUR CAN BE PUSHED", p::kLessonRuleFont},
      {"prepare.lesson.avoid", p::kLessonAvoid, "\u2715 ANY OTHER COLOUR ENDS THE RUN", p::kLessonRuleFont},
  };
  for (const auto& line : lines) {
    GameObject& text = ui::AddUiObject(root, "Words", line.box);
    ui::AddText(text, line.words, line.font, colour::kWhite);
    SetUiName(text, line.uiName);
  }
  return lesson;
}

void AddPrepare(SceneBuilder& builder) {
  namespace p = layout::prepare;
  auto& prepare = AddScreen<ui::Prepare>(builder, "Prepare");
  GameObject& root = prepare.gameObject();
  SetPanelName(root, "prepare");
  // The steering hint and the lesson are both built hidden, and the screen holds a pointer to
  // each, so it can show either one without building anything.
  prepare.tutorial = &AddSteeringHint(root);
  prepare.lesson = AddLesson(root);
  // One row for each of the two side buttons. The x values are the same distance with opposite
  // signs, which puts the store on the left and more on the right.
  struct Side {
    const char* name;
    const char* uiName;
    const char* label;
    const char* icon;
    Color face;
    float x;
    std::function<void()> click;
  };
  const Side sides[] = {
      {"Store", "prepare.store", "STORE", "UI/shop", colour::kBlue, -p::kButtonX,
       [&prepare] { prepare.OnStore(); }},
      {"More", "prepare.more", "MORE", "UI/gear", colour::kOrange, p::kButtonX,
       [&prepare] { prepare.OnMore(); }},
  };
  for (const Side& side : sides) {
    const layout::Box box{
        layout::kBottom, layout::kCentre, {side.x, p::kButtonY}, {p::kButtonSize, p::kButtonSize}};
    auto button = ui::AddCandyButton(root, side.name, box, Look(side.face, p::kButtonSize / 2), side.click);
    SetUiName(button.button->gameObject(), side.uiName);
    AddIcon(*button.face,
            {layout::kCentre, layout::kCentre, {0, 0}, {p::kButtonSize * 0.6f, p::kButtonSize * 0.6f}},
            side.icon);
    // The caption belongs to the button's object and not to its face, whereas the icon sits on the
    // face. Whatever moves the face alone leaves the caption where it is.
    GameObject& label = ui::AddPanel(button.button->gameObject(), "Label", p::kButtonLabel, colour::kShade,
                                     p::kButtonLabelRadius);
    ui::AddText(label, side.label, p::kButtonLabelFont, colour::kWhite);
  }
  builder.controller.screens.prepare = &prepare;
}

// ---- game ----

Node& AddGuide(GameObject& parent, std::string name, std::string uiName, std::string message) {
  namespace g = layout::game;
  // Every guide uses the same box, so two shown at once would cover each other. Each starts hidden
  // and is shown through the node returned here.
  Node& guide = ui::AddNode(parent, std::move(name), g::kGuide, false);
  SetUiName(guide.gameObject(), std::move(uiName));
  ui::AddImage(guide.gameObject(), colour::kShade, g::kGuideRadius);
  // The text box is 80 narrower and 40 lower than the card, which gives a margin of 40 at the
  // sides and 20 above and below.
  ui::AddText(ui::AddUiObject(
                  guide.gameObject(), "Text",
                  {layout::kCentre, layout::kCentre, {0, 0}, {g::kGuide.size.x - 80, g::kGuide.size.y - 40}}),
              std::move(message), g::kGuideFont, colour::kWhite);
  guide.CacheComponents();
  return guide;
}

// Builds the run's display and stores each part in the game screen, then ties that screen to the
// controller and to the counter. The pause panel is built later and finds this screen through the
// controller.
void AddGame(SceneBuilder& builder) {
  namespace g = layout::game;
  auto& game = AddScreen<ui::Game>(builder, "Game");
  GameObject& root = game.gameObject();
  SetPanelName(root, "game");

  game.song = &AddSongLabel(root, g::kSong, g::kSongFont, false, "game.song");

  // The same object carries two text components: this node, which holds the pattern, and the
  // engine text added below, which draws it. The pattern is a bare ^1, so the score shows as the
  // number with nothing around it.
  auto& score = ui::AddNode<vok::entities::Text>(root, "Score", g::kScore, false);
  SetUiName(score.gameObject(), "game.score");
  ui::AddImage(score.gameObject(), colour::kShade, g::kScoreRadius);
  ui::AddText(score.gameObject(), "0", g::kScoreFont, colour::kWhite);
  score.parameter = "^1";
  score.CacheComponents();
  game.texts.score = &score;

  // Hidden and without words until a result is to be shown. Unlike the score it has a CanvasGroup,
  // added before CacheComponents.
  auto& banner = ui::AddNode<vok::entities::Text>(root, "Result", g::kBanner, false);
  SetUiName(banner.gameObject(), "game.result");
  ui::AddImage(banner.gameObject(), colour::kPink, g::kBannerRadius);
  ui::AddText(banner.gameObject(), "", g::kBannerFont, colour::kWhite);
  banner.gameObject().AddComponent<engine::CanvasGroup>();
  banner.CacheComponents();
  game.texts.complete = &banner;

  game.guide = &AddGuide(root, "GuideBroken", "game.guide_broken",
                         "Your ball shattered!\nSteer around the other colour.");
  game.guide2 = &AddGuide(root, "Guide", "game.guide", "Only your colour is safe:\npush it, dodge the rest!");
  game.guideView = &AddGuide(root, "GuideView", "game.guide_view",
                             "Keep your ball in sight:\ndrag it back up the screen!");
  // Pausing goes through the game screen's OnPauseButton. The panel it belongs with does not exist
  // yet; AddPausePanel links the two afterwards.
  auto pause = ui::AddCandyButton(root, "Pause", g::kPause, Look(colour::kPurple, g::kPause.size.x / 2),
                                  [&game] { game.OnPauseButton(); });
  pause.button->autocreate = false;  // shown with each run
  ui::AddText(*pause.face, "II", g::kPauseFont, colour::kWhite);
  SetUiName(pause.button->gameObject(), "game.pause");
  game.buttons.pause = pause.button;
  game.audio.gem = AddSound(builder, root, layout::game::kGemSound, "the gems count in silently");
  game.audio.chime = AddSound(builder, root, layout::game::kChimeSound, "the gem count ends silently");
  game.backButton = pause.button;  // shown only during a run: there the back key pauses it
  builder.controller.screens.game = &game;
  // Lets the counter tell the game screen when its figures change, so UpdateData runs on a change
  // and need not be polled. Without a counter the hook is left out.
  if (auto* counter = builder.controller.counter) counter->figuresChanged = [&game] { game.UpdateData(); };
}

// Over the frozen run: a dark backdrop that takes every tap, the title and the two ways on.
application::popups::PausePanel& AddPausePanel(SceneBuilder& builder, GameObject& canvas) {
  namespace p = layout::pause;
  // The panel is a full-screen image with its title and buttons as direct children, so turning on
  // raycastTarget for that one image is enough to stop taps between the buttons.
  auto& panel = builder.AddUi<application::popups::PausePanel>(canvas, "Pause");
  SetPanelName(panel.gameObject(), "pause");
  GameObject& root = panel.gameObject();
  ui::Place(root, layout::kFullScreen);
  ui::AddImage(root, p::kBackdrop).raycastTarget = true;
  GameObject& title = ui::AddUiObject(root, "Title", p::kTitle);
  ui::AddText(title, "PAUSED", p::kTitleFont, colour::kWhite);
  SetUiName(title, "pause.title");
  auto resume = ui::AddCandyButton(root, "Resume", p::kResume, Look(colour::kGreen, p::kResume.size.y / 2),
                                   [&panel] { panel.OnResume(); });
  ui::AddText(*resume.face, "RESUME", p::kButtonFont, colour::kWhite);
  SetUiName(resume.button->gameObject(), "pause.resume");
  // The back key resumes the run and does not leave for the menu. Since the game screen uses the
  // pause button for the same key, pressing it repeatedly switches between paused and running.
  panel.backButton = resume.button;
  auto menu = ui::AddCandyButton(root, "Menu", p::kMenu, Look(colour::kBlue, p::kMenu.size.y / 2),
                                 [&panel] { panel.OnMenu(); });
  ui::AddText(*menu.face, "MENU", p::kButtonFont, colour::kWhite);
  SetUiName(menu.button->gameObject(), "pause.menu");
  // Needs AddGame to have run first: with no game screen set, the panel would be built but nothing
  // would be linked to it.
  if (auto* game = builder.controller.screens.game) game->pausePanel = &panel;
  return panel;
}

// A screen or popup named `panel` ("rent") for scripts and the interface tree.
template <class T>
T* Bare(SceneBuilder& builder, GameObject& canvas, std::string name, std::string panel) {
  // Only creates the component and names it; no box is set and no children are added. It returns a
  // pointer so that the result can go straight into a controller field.
  T* screen = &builder.AddUi<T>(canvas, std::move(name));
  SetPanelName(screen->gameObject(), std::move(panel));
  return screen;
}

// ---- loading ----

// Over the track from the first frame: the title, the song being prepared, a moving bar.
void AddLoading(SceneBuilder& builder, GameObject& canvas) {
  namespace l = layout::loading;
  namespace m = layout::menu;
  auto& loading = builder.AddUi<ui::LoadingScreen>(canvas, "Loading");
  GameObject& root = loading.gameObject();
  ui::Place(root, layout::kFullScreen);
  SetPanelName(root, "loading");
  root.AddComponent<engine::CanvasGroup>();
  ui::AddImage(root, l::kBackdrop).raycastTarget = true;  // nothing under it takes a tap yet
  // Unlike the other popups built here, this one is up from the start, and so is its song label
  // below.
  loading.autocreate = true;
  // Copied from the controller as it stands now, so the songs controller has to be in place before
  // the screens are built for the loading screen to see it.
  loading.songs = builder.controller.controllers.songs;

  GameObject& title = ui::AddUiObject(
      root, "Title",
      {layout::kCentre, layout::kCentre, {0, l::kTitleY}, {m::kTitleLetterWidth * 7, m::kTitleFont}});
  SetUiName(title, "loading.title");
  // Shares the letter layout with the menu, so the title has the same letter sizes, colours and
  // tilts on both screens.
  AddTitleLetters(title);
  GameObject& tagline = ui::AddUiObject(root, "Tagline", l::kTagline);
  ui::AddText(tagline, "ROLL TO THE BEAT", l::kTaglineFont, colour::kYellow);
  SetUiName(tagline, "loading.tagline");

  loading.song = &ui::AddLabel(root, "Song", l::kSong, "LOADING", l::kSongFont, colour::kWhite);
  loading.song->autocreate = true;
  SetUiName(loading.song->gameObject(), "loading.song");
  GameObject& bar = ui::AddPanel(root, "Bar", l::kBar, l::kBarBack, l::kBar.size.y / 2);
  SetUiName(bar, "loading.bar");
  // The fill has the full size of the bar from the beginning. Progress is shown by how much of the
  // image is drawn, so the rounded shape is never squeezed.
  GameObject& fill = ui::AddPanel(bar, "Fill", {layout::kCentre, layout::kCentre, {0, 0}, l::kBar.size},
                                  colour::kYellow, l::kBar.size.y / 2);
  loading.bar = fill.GetComponent<engine::Image>();
  loading.bar->fill = engine::Image::Fill::HORIZONTAL;
  // fillAmount is the drawn share of the width, from 0 to 1, so the bar starts empty.
  loading.bar->fillAmount = 0;
  loading.percent = &ui::AddLabel(root, "Percent", l::kPercent, "^1%", l::kPercentFont, colour::kWhite);
  // Fills the ^1 of the pattern at once, so the label reads 0% and not the raw pattern before the
  // first progress arrives.
  loading.percent->SetData({0});
  SetUiName(loading.percent->gameObject(), "loading.progress");
  loading.CacheComponents();
}

// Over everything, mid-screen between the menu's song and its play button: a full disk is told
// once, whatever screen is up.
void AddStorageNotice(GameObject& canvas) {
  constexpr ui::UiBox kNotice{layout::kTop, layout::kCentre, {0, -975}, {980, 150}};
  constexpr engine::Color kGround{0.55f, 0.1f, 0.12f, 0.92f};
  GameObject& holder = ui::AddUiObject(canvas, "StorageNotice", kNotice);
  // The component sits on the holder, which stays active, while the visible panel is a child that
  // is switched off. Deactivating the panel therefore does not deactivate the component that has
  // to show it.
  auto& notice = holder.AddComponent<application::screens::StorageNotice>();
  GameObject& panel =
      ui::AddPanel(holder, "Panel", {layout::kCentre, layout::kCentre, {0, 0}, kNotice.size}, kGround, 28);
  SetPanelName(panel, "storage");
  ui::AddText(panel, application::screens::StorageNotice::kText, 40, engine::Color::White());
  panel.SetActive(false);
  notice.panel = &panel;
  // The callback keeps a reference to the notice, so the notice must still exist whenever a save
  // may fail. Registering it here means failures before this point depend on what Storage does
  // with them.
  Storage::OnFirstSaveFailure([&notice] { notice.Show(); });
}

}  // namespace

// Both canvases must be set, since they are dereferenced below. The order of the calls matters
// twice over: later siblings draw above earlier ones, and several steps read controller fields
// that an earlier step has filled.
void BuildScreens(SceneBuilder& builder) {
  namespace screens = application::screens;
  namespace popups = application::popups;
  // A root rect is laid out at its own size: the canvases must span the design canvas for the
  // anchors of what they hold to mean the screen's edges.
  for (GameObject* canvas : {builder.canvases.screens, builder.canvases.popups})
    if (canvas && canvas->rect()) ui::Place(*canvas, layout::kFullScreen);
  StyleTopBar(builder);
  // Runs before any screen is added, so that a newly made touch area ends up behind their buttons.
  EnsureTouchArea(builder);
  AddMenu(builder);
  AddPrepare(builder);
  AddGame(builder);

  GameObject& screensCanvas = *builder.canvases.screens;
  auto& s = builder.controller.screens;
  s.store = &BuildStoreScreen(builder, screensCanvas);
  s.rent = Bare<screens::Rent>(builder, screensCanvas, "Rent", "rent");
  s.more = &BuildMore(builder, screensCanvas);
  s.wheel = &BuildWheel(builder, screensCanvas);
  // The menu was stored by AddMenu, and the wheel screen has just been built, so the button can be
  // added to a finished menu.
  if (s.menu) AddWheelButton(s.menu->gameObject(), *s.menu);
  s.promotion = &BuildPromotion(builder, screensCanvas);

  GameObject& popupsCanvas = *builder.canvases.popups;
  auto& p = builder.controller.popups;
  p.process = &BuildProcessPopup(builder, popupsCanvas);
  // The songs controller reports its loading through the process popup, so the link can be made
  // only after the popup has been built.
  if (auto* songs = builder.controller.controllers.songs) songs->loadView = p.process;
  BuildLeaderboard(builder, popupsCanvas);
  p.rateUs = &BuildRateUs(builder, popupsCanvas);
  // Comes before the currency promotion popup, which is added to the same canvas further down and
  // so draws over it.
  p.currency.present = &BuildPresent(builder, popupsCanvas);
  // Adds to the menu on the other canvas, but has to wait until here because the button needs the
  // popup it opens.
  if (s.menu) AddPresentButton(s.menu->gameObject(), *p.currency.present);
  p.unlock.index = &BuildUnlockIndex(builder, popupsCanvas);
  p.unlock.random = &BuildUnlockRandom(builder, popupsCanvas);
  p.currency.promotion = &BuildCurrencyPromotion(builder, popupsCanvas);
  // Pause, loading and the storage notice come after the other popups, so each draws above them.
  // Among the three, loading covers pause and the notice covers loading.
  AddPausePanel(builder, popupsCanvas);
  AddLoading(builder, popupsCanvas);
  AddStorageNotice(popupsCanvas);
  // Walks both canvases as they stand, so a button added above this line clicks and one added
  // below it does not. New screens and popups with ordinary buttons belong above.
  AddClickSounds(builder);
  // After the click sounds: a click on the tap pad would sound over the click track it follows.
  if (auto* more = builder.controller.screens.more)
    more->calibration = &BuildCalibration(builder, popupsCanvas);
}

}  // namespace vok::scene
