// Interface tree lines. A panel still running its show or hide sequence is not settled yet: the
// line for it waits until it is, so a tool reading the tree sees where buttons come to rest.
#include "app/ui_tree.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/pointer_target.h"
#include "engine/render/font.h"
#include "engine/runtime/engine.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui_query.h"

namespace vok::app {

namespace {

nlohmann::ordered_json PixelRect(const engine::Letterbox& box, const engine::Rect& design) {
  // Design y runs up and pixel y runs down, so the top edge is y + height. The size is rounded
  // from the exact corners, not from the rounded ones: edges at 10.4 and 20.6 give x 10 and width
  // 10.
  const engine::Vec2 topLeft = box.ToPixels({design.x, design.y + design.height});
  const engine::Vec2 bottomRight = box.ToPixels({design.x + design.width, design.y});
  return {std::lround(topLeft.x), std::lround(topLeft.y), std::lround(bottomRight.x - topLeft.x),
          std::lround(bottomRight.y - topLeft.y)};
}

// Starts at the object itself and climbs, so the innermost panel wins when panels are nested.
std::string PanelOf(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (const auto* name = o->GetComponent<engine::UiName>();
        name && name->kind == engine::UiName::Kind::PANEL)
      return name->name;
  return {};
}

// The text's size as drawn: its font size times the scales between it and its canvas.
float DrawnSize(const engine::GameObject& object, const engine::Text& text) {
  // The loop stops before the object without a parent, so the root's own scale is left out and the
  // result stays in design units. A font size of 56 below a single scale of 2 gives 112.
  float scale = 1;
  for (const engine::GameObject* o = &object; o && o->parent(); o = o->parent())
    scale *= std::abs(o->transform().localScale.y);
  return text.fontSize * scale;
}

// The rectangle the glyphs cover, laid out as the interface pass lays them out; empty when
// nothing would be drawn.
std::optional<engine::Rect> DrawnRect(const engine::GameObject& object, const engine::Text& text,
                                      engine::Font& font, float pixelsPerUnit) {
  // Here the full world scale counts, root included. The layout works at this size, while the
  // atlas is chosen by the size in pixels. A scale of 0 draws nothing and ends here.
  const float size = text.fontSize * std::abs(object.transform().lossyScale().y);
  if (size <= 0) return std::nullopt;
  std::vector<engine::GlyphQuad> glyphs;
  engine::Font::Layout(font.AtlasFor(size * pixelsPerUnit), text.text, size, engine::DesignRect(object),
                       text.alignment, glyphs);
  if (glyphs.empty()) return std::nullopt;
  // Starts from the first glyph; a box started at zero would stretch to the origin. This is why
  // the empty case has to return first.
  engine::Vec2 lo = glyphs[0].min, hi = glyphs[0].max;
  for (const engine::GlyphQuad& g : glyphs) {
    lo = {std::min(lo.x, g.min.x), std::min(lo.y, g.min.y)};
    hi = {std::max(hi.x, g.max.x), std::max(hi.y, g.max.y)};
  }
  return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\n") == std::string::npos;
}

void AddTexts(const engine::GameObject& object, const engine::Letterbox& box, engine::Font* font,
              nlohmann::ordered_json& out) {
  // An inactive object hides everything below it, so the whole branch is skipped. A disabled,
  // blank or transparent text only leaves out its own entry, and its children are still visited.
  if (!object.activeSelf()) return;
  const auto* text = object.GetComponent<engine::Text>();
  if (text && text->enabled && !Blank(text->text) && engine::IsShown(object)) {
    // A text can be active and yet faded out by itself or by a group above it; at 0 it is not
    // listed.
    const float alpha = text->color.a * engine::GroupAlpha(object);
    if (alpha > 0) {
      nlohmann::ordered_json entry;
      entry["name"] = engine::NameOf(object);
      entry["panel"] = PanelOf(object);
      entry["rect"] = PixelRect(box, engine::DesignRect(object));
      // "drawn" is simply absent without a font or when the layout yields no glyphs, so a reader
      // must not count on the key.
      if (font)
        if (const auto drawn = DrawnRect(object, *text, *font, box.scale))
          entry["drawn"] = PixelRect(box, *drawn);
      entry["size"] = std::lround(DrawnSize(object, *text));
      entry["color"] = {text->color.r, text->color.g, text->color.b, alpha};
      entry["text"] = text->text;
      out.push_back(std::move(entry));
    }
  }
  for (const auto& child : object.children()) AddTexts(*child, box, font, out);
}

nlohmann::ordered_json ShownTexts(engine::Engine& engine, engine::Font* font) {
  auto texts = nlohmann::ordered_json::array();
  const engine::Letterbox box = engine.letterbox();
  // Only roots that carry a canvas themselves are searched; text under other roots is not
  // reported.
  for (const auto& root : engine.scene().roots())
    if (root->GetComponent<engine::Canvas>()) AddTexts(*root, box, font, texts);
  return texts;
}

}  // namespace

// Builds the line from the scene as it stands, settled or not; waiting is left to
// UiTreeReport::AfterFrame. The keys come out in the order they are set here.
std::string UiTreeLine(engine::Engine& engine, const std::string& state, engine::UiEventSystem& hits,
                       engine::Font* font) {
  std::vector<engine::NamedElement> named;
  engine::CollectNamed(engine.scene(), named);
  nlohmann::ordered_json line;
  line["event"] = "ui";
  line["state"] = state;
  line["shown"] = engine::ShownPanels(engine.scene());
  auto elements = nlohmann::ordered_json::array();
  const engine::Letterbox box = engine.letterbox();
  for (const engine::NamedElement& e : named) {
    // Panels are already listed by name in "shown", so only elements get an entry with a
    // rectangle.
    if (e.name->kind != engine::UiName::Kind::ELEMENT || !engine::IsShown(*e.object)) continue;
    nlohmann::ordered_json element;
    element["name"] = e.name->name;
    element["rect"] = PixelRect(box, engine::DesignRect(*e.object));
    // The same check that a script's tap NAME waits for, so both agree on what can be tapped.
    element["tap"] = engine::CheckTap(engine.scene(), *e.object, hits).ok();
    element["text"] = engine::TextOf(*e.object);
    elements.push_back(std::move(element));
  }
  line["elements"] = std::move(elements);
  line["texts"] = ShownTexts(engine, font);
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

UiTreeReport::UiTreeReport(engine::Engine& engine, std::function<std::string()> state, LineSink write)
    : engine_(engine),
      state_(std::move(state)),
      write_(std::move(write)),
      font_(engine::Font::Load(engine.config().contentRoot + std::string(engine::kBundledFontFile))) {}

// Defined here because the header only forward-declares Font, and the unique_ptr needs the
// complete type to delete it.
UiTreeReport::~UiTreeReport() = default;

// Sums up in one string what counts as a change, for example "menu;menu.play[10,20,300,80]+;".
// Texts are not part of it, so a counter ticking on the screen causes no new line.
std::string UiTreeReport::Signature() {
  std::vector<engine::NamedElement> named;
  engine::CollectNamed(engine_.scene(), named);
  const engine::Letterbox box = engine_.letterbox();
  std::string signature;
  for (const engine::NamedElement& e : named) {
    if (!engine::IsShown(*e.object)) continue;
    signature += e.name->name;
    // Only objects that take a pointer add their place; otherwise a named decoration in constant
    // motion would keep the signature from ever settling.
    if (e.object->GetComponent<engine::PointerTarget>()) {
      signature += PixelRect(box, engine::DesignRect(*e.object)).dump();
      signature += engine::CheckTap(engine_.scene(), *e.object, hits_).ok() ? "+" : "-";
    }
    signature += ';';
  }
  return signature;
}

// Compares this frame's signature with the last one written and with the one waiting to hold. The
// branches run from most to least urgent: a new state, nothing new, a fresh change, a change still
// being held.
void UiTreeReport::AfterFrame() {
  const std::string state = state_ ? state_() : std::string{};
  std::string signature = Signature();
  // The first call writes as well. If panels are still moving at that point, their signature soon
  // differs from the written one, and a second line follows once they rest.
  if (!started_ || state != lastState_) {
    started_ = true;
    lastState_ = state;
  } else if (signature == written_) {
    // Back to what was last written, so the pending change is dropped; if it comes again it must
    // hold from the start.
    candidate_.clear();
    return;
  } else if (signature != candidate_) {
    // Each different signature restarts the count, so a sliding panel keeps putting the line off.
    // A signature first seen on frame 100 and unchanged since is written on frame 106.
    candidate_ = std::move(signature);
    heldFrames_ = 0;
    return;
  } else if (++heldFrames_ < kSettleFrames) {
    return;
  }
  // Stored before writing, so the frames that follow compare equal and print nothing.
  written_ = std::move(signature);
  candidate_.clear();
  Write();
}

void UiTreeReport::Write() {
  // Uses the state seen by the last AfterFrame. The signatures are left alone, so a line asked for
  // from outside neither replaces nor delays one that is still settling.
  const std::string line = UiTreeLine(engine_, lastState_, hits_, font_.get());
  WriteOutputLine(write_, line);
}

}  // namespace vok::app
