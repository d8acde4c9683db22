// UiTreeReport: the `--ui-tree` lines. Whenever the state changes, and whenever the screens and
// popups shown have finished showing or hiding, one JSON line lists the shown panels and the
// shown named elements with their rectangles in window pixels, so that a tool outside the game
// (xdotool on the window) can tap what a script would.
//
// "Finished" is read from what a finger meets: the shown panels, the shown names and where each
// tappable element is and whether it takes a tap. A change that then holds for kSettleFrames
// frames is written; a change of state is written at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/output_line.h"
#include "engine/ui_event_system.h"

namespace engine {
class Engine;
class Font;
}  // namespace engine

namespace vok::app {

// {"event":"ui","state":"MENU","shown":["menu"],"elements":[{"name":"menu.play",
//  "rect":[x,y,w,h],"tap":true,"text":"..."},...],"texts":[{"name":"menu.play","panel":"menu",
//  "rect":[x,y,w,h],"size":112,"color":[r,g,b,a],"text":"..."},...]}: x, y the top-left corner,
// y down. "texts" holds every shown, non-blank text with its own rectangle, its size in design
// units and its colour as drawn (alpha times the canvas groups'), so a check can read each
// text against the pixels behind it; "name" is the nearest name on it or above it, "panel" the
// nearest panel ("" for the top bar). With a font, "drawn" is the rectangle the laid-out glyphs
// cover, in the same pixels, so a check can see text spilling out of its box.
[[nodiscard]] std::string UiTreeLine(engine::Engine& engine, const std::string& state,
                                     engine::UiEventSystem& hits, engine::Font* font = nullptr);

class UiTreeReport {
 public:
  UiTreeReport(engine::Engine& engine, std::function<std::string()> state, LineSink write = {});
  ~UiTreeReport();
  static constexpr int kSettleFrames = 6;

  // Once after every frame.
  void AfterFrame();
  // A line now, settled or not: a screenshot's texts at the moment it was taken.
  void Write();

 private:
  [[nodiscard]] std::string Signature();

  engine::Engine& engine_;
  std::function<std::string()> state_;
  LineSink write_;
  engine::UiEventSystem hits_;
  std::unique_ptr<engine::Font> font_;  // lays texts out as drawn, window or not
  std::string lastState_;
  std::string written_;    // the signature of the last line
  std::string candidate_;  // a new signature, waiting to hold
  int heldFrames_ = 0;
  bool started_ = false;
};

}  // namespace vok::app
