// BuildPromotion: the daily promotion's panel of seven day cards, its countdown and its close
// button, on the screens canvas.
#include <string>

#include "engine/canvas.h"
#include "engine/pointer_target.h"
#include "engine/ui_name.h"
#include "scene/build_rewards.h"
#include "scene/rewards_layout.h"
#include "screens/display_promotion_counter.h"
#include "screens/ui_widgets.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
namespace r = layout::rewards;
using engine::GameObject;

// Day d at its place in the two rows: four cards above, three below.
layout::Box DayBox(int day) {
  // Splits days 1 to 4 from 5 to 7 and restarts the column at zero in each row, so day 4 is column
  // 3 above and day 5 is column 0 below.
  const bool top = day <= 4;
  const int column = top ? day - 1 : day - 5;
  // Half of the last column index, which centres each row: columns 0 to 3 become -1.5 to 1.5
  // spacings, columns 0 to 2 become -1 to 1. Day 6 therefore sits exactly in the middle, at x 0.
  const float offset = top ? 1.5f : 1.0f;
  return {layout::kCentre,
          layout::kCentre,
          {(column - offset) * r::kDaySpacing, top ? r::kDayRow1 : r::kDayRow2},
          r::kDayCard};
}

// Builds one card and returns its node for the screen's elements array. The card starts in the
// unlit colour, and its children hang from it, so they move with the card.
Node& AddDayCard(GameObject& panel, int day) {
  const std::string name = "Day" + std::to_string(day);
  Node& card = ui::AddNode(panel, name, DayBox(day), false);
  ui::AddImage(card.gameObject(), r::kDayUnlit, r::kDayCardRadius);
  card.CacheComponents();
  GameObject& root = card.gameObject();
  GameObject& label = ui::AddUiObject(root, "Label", r::kDayLabel);
  ui::AddText(label, "DAY " + std::to_string(day), r::kDayLabelFont, colour::kWhite);
  engine::SetUiName(label, "promotion.day" + std::to_string(day));
  ui::AddPanel(root, "Gem", r::kDayGem, colour::kWhite, 0, "gem");
  // The amount grows linearly with the day, so the seventh card shows seven times the figure of
  // the first. It uses the screen's own constant, which keeps the label tied to kGemsPerDay.
  ui::AddText(ui::AddUiObject(root, "Amount", r::kDayAmount),
              "+" + std::to_string(application::screens::Promotion::kGemsPerDay * day), r::kDayAmountFont,
              colour::kWhite);
  return card;
}

}  // namespace

// Wires the screen by pointer: the panel, its cards, the countdown and the close button are all
// stored in fields of the returned screen, while their objects live under its root.
application::screens::Promotion& BuildPromotion(SceneBuilder& builder, GameObject& canvas) {
  auto& screen = builder.AddUi<application::screens::Promotion>(canvas, "Promotion");
  engine::SetPanelName(screen.gameObject(), "promotion");
  ui::Place(screen.gameObject(), layout::kFullScreen);
  GameObject& root = screen.gameObject();
  // Taps behind the panel would reach the play area.
  ui::AddUiObject(root, "Block", layout::kFullScreen).AddComponent<engine::PointerTarget>();

  Node& panel = ui::AddNode(root, "Panel", r::kPromotionPanel, false);
  ui::AddImage(panel.gameObject(), r::kBackdrop, r::kPromotionPanelRadius);
  panel.gameObject().AddComponent<engine::CanvasGroup>();
  panel.CacheComponents();
  screen.background = &panel;
  GameObject& title = ui::AddUiObject(panel.gameObject(), "Title", r::kPromotionTitle);
  ui::AddText(title, "DAILY REWARD", r::kPromotionTitleFont, colour::kYellow);
  engine::SetUiName(title, "promotion.title");
  for (int day = 1; day <= static_cast<int>(screen.elements.size()); ++day)
    screen.elements[static_cast<std::size_t>(day - 1)] = &AddDayCard(panel.gameObject(), day);
  // The unlit colour is the one AddDayCard paints with, so a card set back to it looks as it was
  // built.
  screen.lit = r::kDayLit;
  screen.unlit = r::kDayUnlit;
  screen.slideFrom = layout::kFull.x;

  auto& countdown = panel.gameObject().AddComponent<application::screens::DisplayPromotionCounter>();
  countdown.screen = &screen;
  countdown.text = &ui::AddLabel(panel.gameObject(), "Countdown", r::kPromotionCountdown, "NEXT IN ^1:^2:^3",
                                 r::kPromotionCountdownFont, colour::kWhite);
  engine::SetUiName(countdown.text->gameObject(), "promotion.countdown");

  // Hangs from the root and not from the panel, so the panel's CanvasGroup does not take it in and
  // the button is given a group of its own.
  auto close = ui::AddCandyButton(root, "promotion.close", r::kPromotionClose,
                                  layout::CandyLook(colour::kGreen, r::kButtonRadius),
                                  [&screen] { screen.OnClose(); });
  ui::AddText(*close.face, "CLOSE", r::kCloseFont, colour::kWhite);
  engine::SetUiName(close.button->gameObject(), "promotion.close");
  close.button->gameObject().AddComponent<engine::CanvasGroup>();
  close.button->autocreate = false;
  // Repeated here because the CanvasGroup was added after AddCandyButton had already made the
  // button.
  close.button->CacheComponents();
  screen.buttons.close = close.button;
  // The back key and a tap on CLOSE share one button, and so one way out through OnClose.
  screen.backButton = close.button;
  return screen;
}

}  // namespace vok::scene
