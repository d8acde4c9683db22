// Interface widgets. Components are cached on the node after they are added, since a node looks
// its components up once when it joins the scene.
#include "screens/ui_widgets.h"

#include <memory>

#include "engine/image.h"

namespace vok::application::screens {

void Place(engine::GameObject& object, const UiBox& box) {
  // An existing rect is reused, so Place can also move an object that was placed before.
  engine::RectTransform* rect = object.rect() ? object.rect() : &object.AddRect();
  rect->anchor = box.anchor;
  rect->pivot = box.pivot;
  rect->anchoredPosition = box.position;
  rect->size = box.size;
}

engine::GameObject& AddUiObject(engine::GameObject& parent, std::string name, const UiBox& box) {
  auto object = std::make_unique<engine::GameObject>(std::move(name));
  // The rect is set before the object joins its parent, so it is already there for whatever looks
  // it up on joining. The parent then owns the object, and the returned reference lasts only as
  // long as it does.
  Place(*object, box);
  return parent.AddChild(std::move(object));
}

engine::Image& AddImage(engine::GameObject& object, engine::Color colour, float cornerRadius,
                        std::string texture) {
  auto& image = object.AddComponent<engine::Image>();
  image.color = colour;
  image.cornerRadius = cornerRadius;
  image.texture = std::move(texture);
  // Off, so a picture lying over a button does not swallow its taps.
  image.raycastTarget = false;
  return image;
}

engine::GameObject& AddPanel(engine::GameObject& parent, std::string name, const UiBox& box,
                             engine::Color colour, float cornerRadius, std::string texture) {
  engine::GameObject& object = AddUiObject(parent, std::move(name), box);
  AddImage(object, colour, cornerRadius, std::move(texture));
  return object;
}

engine::Text& AddText(engine::GameObject& object, std::string text, float fontSize, engine::Color colour,
                      engine::Text::Align alignment) {
  auto& component = object.AddComponent<engine::Text>();
  component.text = std::move(text);
  component.fontSize = fontSize;
  component.color = colour;
  component.alignment = alignment;
  return component;
}

vok::entities::Text& AddLabel(engine::GameObject& parent, std::string name, const UiBox& box,
                              std::string parameter, float fontSize, engine::Color colour) {
  engine::GameObject& object = AddUiObject(parent, std::move(name), box);
  // `parameter` is copied here and moved only below; moving it here would leave the label with an
  // empty template.
  AddText(object, parameter, fontSize, colour);
  auto& label = object.AddComponent<vok::entities::Text>();
  // This has to follow AddText, so that the text component exists when the label looks it up.
  label.CacheComponents();
  label.parameter = std::move(parameter);
  label.autocreate = true;
  return label;
}

void ShakeAlongX(Node& node) {
  using engine::Ease;
  // The steps are relative, so from a start x of 0 the node passes through 10, -10 and 10 and ends
  // at 0.
  node.Sequence(
      {node.MoveBy(0.1f, 10, 0).SetEase(Ease::IN_SINE), node.MoveBy(0.1f, -20, 0).SetEase(Ease::IN_SINE),
       node.MoveBy(0.1f, 20, 0).SetEase(Ease::IN_SINE), node.MoveBy(0.1f, -10, 0).SetEase(Ease::IN_SINE)});
}

engine::Color Shade(engine::Color colour, float factor) {
  // Alpha is kept, so a shaded copy is as opaque as its source; a red of 0.5 at factor 0.72
  // becomes 0.36.
  return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

void PaintCandyButton(engine::GameObject& button, const ButtonLook& look) {
  // The child names must match those AddCandyButton gives. A missing child or image is skipped,
  // and the gloss keeps its own colour.
  if (engine::GameObject* face = button.FindChild("Face"))
    if (auto* image = face->GetComponent<engine::Image>()) image->color = look.colour;
  if (engine::GameObject* depth = button.FindChild("Depth"))
    if (auto* image = depth->GetComponent<engine::Image>())
      image->color = Shade(look.colour, look.shadeFactor);
}

CandyButton AddCandyButton(engine::GameObject& parent, std::string name, const UiBox& box,
                           const ButtonLook& look, std::function<void()> onClick) {
  engine::GameObject& object = AddUiObject(parent, std::move(name), box);
  const UiBox fill{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, box.size};
  // The copy has the face's size but sits `look.depth` lower, so by default a 14-unit strip of it
  // shows below the face.
  AddPanel(object, "Depth", {fill.anchor, fill.pivot, {0, -look.depth}, box.size},
           Shade(look.colour, look.shadeFactor), look.radius);
  engine::GameObject& face = AddPanel(object, "Face", fill, look.colour, look.radius);
  // A soft highlight on the upper half reads as a glossy, pressable surface.
  AddPanel(face, "Gloss",
           {{0.5f, 1}, {0.5f, 1}, {0, -look.depth * 0.5f}, {box.size.x - 2 * look.depth, box.size.y * 0.38f}},
           {1, 1, 1, 0.16f}, look.radius * 0.7f);

  auto& button = object.AddComponent<vok::entities::Button>();
  object.AddComponent<vok::entities::ButtonTarget>(button);
  button.autocreate = true;
  button.buttonScale.onPointerDown = {look.pressScale, look.pressTime};
  button.buttonScale.onPointerUp = {1, look.releaseTime};
  // Leaving the button restores the scale just as a release does, so a finger that slides off does
  // not leave it squashed.
  button.buttonScale.onPointerExit = {1, look.releaseTime};
  // An empty `onClick` is not registered, since calling an empty std::function throws.
  if (onClick) button.pointerClick.AddListener(std::move(onClick));
  button.CacheComponents();
  return {&button, &face};
}

}  // namespace vok::application::screens
