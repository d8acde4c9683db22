// BuildLeaderboard: a dark page over the more screen that takes every tap: the title, the best
// score, ten rows of place, level, score and date, the player's place and the close button.
#include "scene/build_leaderboard.h"

#include <memory>
#include <string>

#include "core/text_node.h"
#include "engine/image.h"
#include "engine/ui_name.h"
#include "platform/local_game_services.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "scene/screen_layout.h"
#include "screens/ui_widgets.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
using application::popups::Leaderboard;
using engine::Color;
using engine::GameObject;
using engine::SetUiName;
using engine::Text;
using layout::Box;

constexpr Color kBackdrop{0.05f, 0.04f, 0.16f, 1};
constexpr Box kTitle{layout::kTop, layout::kCentre, {0, -220}, {900, 150}};
constexpr float kTitleFont = 110;
constexpr float kBestY = 560;
constexpr float kBestFont = 72;
// Row i is centred at 420 - 80 * i, so ten rows run from 420 down to -300, each 70 high with a gap
// of 10. The last one ends at -335, 50 above the status line's top at -385; an eleventh would run
// into it.
constexpr float kFirstRowY = 420;
constexpr float kRowStep = 80;
constexpr float kRowHeight = 70;
constexpr float kRowFont = 46;
constexpr Color kRowBand{1, 1, 1, 0.06f};
constexpr float kStatusY = -430;
constexpr float kStatusFont = 44;
constexpr float kCloseY = -700;
constexpr engine::Vec2 kClose{460, 140};
constexpr float kCloseFont = 70;

// Columns of a row: centre x, width, alignment.
struct Column {
  // Measured from the row's centre, a column covers x - width / 2 to x + width / 2: the place
  // column spans -465 to -375, inside a row that reaches 470 each way.
  float x, width;
  Text::Align align;
};
constexpr Column kPlace{-420, 90, Text::Align::RIGHT};
// The level box ends at -50 and the score box begins at -80. The shared 30 units stay free with
// short texts, because level is written from the left and score from the right.
constexpr Column kLevel{-200, 300, Text::Align::LEFT};
constexpr Column kScore{30, 220, Text::Align::RIGHT};
constexpr Column kDate{300, 300, Text::Align::RIGHT};  // its right edge inside the row

Box Centred(float x, float y, engine::Vec2 size) {
  return {layout::kCentre, layout::kCentre, {x, y}, size};
}

// A text node that shows itself, with its own alignment.
vok::entities::Text& AddCell(GameObject& parent, const char* name, Box box, float font, Color face,
                             Text::Align align) {
  // Two text components share the object: the engine's, which carries font, colour and alignment,
  // and the entity wrapped around it, which is what callers get back.
  GameObject& object = ui::AddUiObject(parent, name, box);
  ui::AddText(object, "", font, face, align);
  auto& cell = object.AddComponent<vok::entities::Text>();
  cell.CacheComponents();
  cell.autocreate = true;
  return cell;
}

Leaderboard::Row AddRow(GameObject& parent, int index) {
  const float y = kFirstRowY - kRowStep * static_cast<float>(index);
  // Object names count from one and UI names from zero: index 0 gives "Row 1" and
  // "leaderboard.row.0". Anything that looks a row up by UI name has to use the zero-based number.
  Node& node =
      ui::AddNode(parent, "Row " + std::to_string(index + 1), Centred(0, y, {940, kRowHeight}), false);
  SetUiName(node.gameObject(), "leaderboard.row." + std::to_string(index));
  ui::AddImage(node.gameObject(), kRowBand, kRowHeight / 2);
  node.CacheComponents();
  GameObject& row = node.gameObject();
  const std::string prefix = "leaderboard.row." + std::to_string(index) + ".";
  // Cells are children of the row, so their y is 0 and moving the row moves them along. UI names
  // extend the row's, for example "leaderboard.row.3.score".
  auto cell = [&row, &prefix](const char* name, const char* uiName, Column c,
                              Color face) -> vok::entities::Text& {
    auto& text = AddCell(row, name, Centred(c.x, 0, {c.width, kRowHeight}), kRowFont, face, c.align);
    SetUiName(text.gameObject(), prefix + uiName);
    return text;
  };
  // The values fill Row by position: node, place, level, score, date. Braces evaluate left to
  // right, so the cells are also created in that order.
  return {&node, &cell("Place", "place", kPlace, colour::kYellow),
          &cell("Level", "level", kLevel, colour::kWhite), &cell("Score", "score", kScore, colour::kWhite),
          &cell("Date", "date", kDate, Color{0.80f, 0.80f, 0.90f, 1})};
}

}  // namespace

Leaderboard& BuildLeaderboard(SceneBuilder& builder, GameObject& canvas) {
  auto& board = builder.AddUi<Leaderboard>(canvas, "Leaderboard");
  engine::SetPanelName(board.gameObject(), "leaderboard");
  GameObject& root = board.gameObject();
  ui::Place(root, layout::kFullScreen);
  // Root carries the image that takes the taps, so no separate blocking button is needed behind
  // the content.
  ui::AddImage(root, kBackdrop).raycastTarget = true;

  GameObject& title = ui::AddUiObject(root, "Title", kTitle);
  ui::AddText(title, "LEADERBOARD", kTitleFont, colour::kWhite);
  SetUiName(title, "leaderboard.title");
  board.texts.best =
      &AddCell(root, "Best", Centred(0, kBestY, {900, 100}), kBestFont, colour::kYellow, Text::Align::CENTER);
  SetUiName(board.texts.best->gameObject(), "leaderboard.best");
  // The board's own container decides how many rows are built; the spacing constants have to leave
  // room for that many.
  for (int i = 0; i < static_cast<int>(board.rows.size()); ++i) board.rows[i] = AddRow(root, i);
  board.texts.status = &AddCell(root, "Status", Centred(0, kStatusY, {980, 90}), kStatusFont, colour::kWhite,
                                Text::Align::CENTER);
  SetUiName(board.texts.status->gameObject(), "leaderboard.status");

  auto close =
      ui::AddCandyButton(root, "Close", Centred(0, kCloseY, kClose),
                         layout::CandyLook(colour::kPurple, kClose.y / 2), [&board] { board.OnClose(); });
  ui::AddText(*close.face, "CLOSE", kCloseFont, colour::kWhite);
  SetUiName(close.button->gameObject(), "leaderboard.close");
  // One button fills both fields, so closing by either goes through OnClose.
  board.close = close.button;
  board.backButton = close.button;

  const LaunchOptions& options = builder.options;
  // Without a data folder the path stays blank; joining the parts anyway would give
  // "/services.sqlite3" at the root of the file system. Sign-in is refused for the exact word
  // "none" alone. The callback refers to the board, which must outlive the services bound below.
  platform::LocalGameServices::Options services{
      .file = options.dataDir.empty() ? std::string{} : options.dataDir + "/services.sqlite3",
      .refuseSignIn = options.services == "none",
      .board = Settings::GetServicesLeaderboardID(0),
      .showLeaderboards = [&board](const platform::LeaderboardView& view) { board.Open(view); },
  };
  // Ownership passes to Services here, and the options are moved out, so neither may be used
  // afterwards. Binding comes last, when the board already has its rows and labels for Open to
  // work with.
  platform::Services::Bind(std::make_unique<platform::LocalGameServices>(std::move(services)));
  return board;
}

}  // namespace vok::scene
