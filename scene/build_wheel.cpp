// BuildWheel: the lucky wheel screen (a dark backdrop that takes taps, the title, the close
// button, the wheel with its eight segments, pointer and hub, the countdown and the two spin
// buttons), its sparkle pool, and the wheel button on the menu.

#include <memory>
#include <string>

#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/pool.h"
#include "engine/canvas.h"
#include "engine/pointer_target.h"
#include "engine/ui_name.h"
#include "gameplay/elements.h"
#include "rewards/display_wheel.h"
#include "rewards/display_wheel_counter.h"
#include "rewards/wheel_button.h"
#include "rewards/wheel_particle.h"
#include "scene/build_rewards.h"
#include "scene/wheel_layout.h"
#include "screens/menu.h"
#include "screens/ui_widgets.h"

namespace vok::scene {

namespace {

namespace ui = application::screens;
namespace colour = layout::colour;
namespace w = layout::wheel;
using application::entities::DisplayWheel;
using application::entities::DisplayWheelElement;
using engine::GameObject;

// Both anchors sit at the parent's centre, so `at` is an offset from there and the box keeps its
// size whatever the parent's. A size of 0 gives a bare point, which the sparkles' holder uses.
layout::Box Square(float size, engine::Vec2 at = {0, 0}) {
  return {layout::kCentre, layout::kCentre, at, {size, size}};
}

// A node whose whole look fades together.
template <class T = Node>
T& AddFading(GameObject& parent, std::string name, const layout::Box& box) {
  // The canvas group has to be on the object before CacheComponents runs, so that the node finds
  // it when it gathers its components. Whatever a caller adds to the node afterwards was not there
  // for this first pass.
  T& node = ui::AddNode<T>(parent, std::move(name), box, false);
  node.gameObject().template AddComponent<engine::CanvasGroup>();
  node.CacheComponents();
  return node;
}

// Wraps a candy button with its label, its UI name and a canvas group. The same string serves as
// object name and UI name. The button does not show itself on creation; the screen decides when it
// appears.
vok::entities::Button& AddButton(GameObject& root, const std::string& name, const layout::Box& box,
                                 engine::Color face, float radius, const char* label, float font,
                                 std::function<void()> onClick) {
  auto button = ui::AddCandyButton(root, name, box, layout::CandyLook(face, radius), std::move(onClick));
  ui::AddText(*button.face, label, font, colour::kWhite);
  engine::SetUiName(button.button->gameObject(), name);
  button.button->gameObject().AddComponent<engine::CanvasGroup>();
  button.button->autocreate = false;
  // The canvas group was added after AddCandyButton had made the button, so the components are
  // gathered again to include it.
  button.button->CacheComponents();
  return *button.button;
}

// A face is as large as the whole disc and shares its centre, so the picture and label boxes are
// offsets from the wheel's middle and turn with the segment. For a round picture the corner radius
// is half its width, which makes a square picture a circle; 0 leaves the corners alone.
Node& AddFace(GameObject& segment, const std::string& name, const std::string& picture, bool round,
              const std::string& label, float font) {
  Node& face = ui::AddNode(segment, name, Square(w::kDisc), false);
  face.CacheComponents();
  ui::AddPanel(face.gameObject(), "Picture", w::kFacePicture, colour::kWhite,
               round ? w::kFacePicture.size.x / 2 : 0, picture);
  ui::AddText(ui::AddUiObject(face.gameObject(), "Label", w::kFaceLabel), label, font, colour::kWhite);
  return face;
}

// Each segment fills the full disc square and is turned about the common centre, so no position
// has to be worked out per segment. Index 2, for instance, is turned by two eighths, or 90
// degrees. The index is used on the table unchecked and must be within it.
DisplayWheelElement& AddSegment(GameObject& disc, int index) {
  const w::Segment& values = w::kSegments[static_cast<std::size_t>(index)];
  auto& segment =
      ui::AddNode<DisplayWheelElement>(disc, "Segment" + std::to_string(index), Square(w::kDisc), false);
  ui::AddImage(segment.gameObject(), values.colour, 0, "UI/wheel_segment");
  segment.CacheComponents();
  segment.type = values.type;
  segment.parameter = values.gems;
  segment.colour = values.colour;
  // Segment i sits i eighths of a turn anticlockwise from the top.
  Node_Rotation::Set(segment, {0, 0, DisplayWheel::kSegmentAngle * static_cast<float>(index)});
  GameObject& root = segment.gameObject();
  engine::SetUiName(root, "wheel.segment" + std::to_string(index));
  // All three faces are made for each segment, whatever its type, and they lie on top of one
  // another, so the segment can show whichever it needs without building anything. The gem amount
  // is written even where the type is not a gem prize.
  segment.faces.currency =
      &AddFace(root, "Currency", "gem", false, std::to_string(values.gems), w::kAmountFont);
  segment.faces.ball = &AddFace(root, "Ball", w::kBallPicture, true, "BALL", w::kItemFont);
  segment.faces.plate = &AddFace(root, "Plate", w::kPlatePicture, false, "PLATE", w::kItemFont);
  return segment;
}

// The pool's template for one sparkle. The image is added before the particle component and before
// CacheComponents, so both find it in place. It starts as a star, the first of the two sprites
// listed.
std::unique_ptr<GameObject> MakeSparkle() {
  auto object = std::make_unique<GameObject>("sparkle");
  ui::Place(*object, {layout::kCentre, layout::kCentre, {0, 0}, w::kSparkle});
  ui::AddImage(*object, colour::kWhite, 0, "star");
  auto& particle = object->AddComponent<application::entities::WheelParticle>();
  particle.sprites = {"star", "gem"};
  particle.CacheComponents();
  return object;
}

Pool* AddSparklePool(SceneBuilder& builder) {
  application::Elements* elements = builder.controller.elements;
  // Without the element pools there is nowhere to keep the sparkles, so the wheel gets a null
  // pool.
  if (!elements) return nullptr;
  auto object = std::make_unique<GameObject>("pool.wheelParticle");
  auto& pool = object->AddComponent<Pool>();
  pool.reference = MakeSparkle;
  // The pool hangs under the Elements object, not under the wheel, so it belongs to the track's
  // pools and its life follows theirs. Both the elements and the wheel point at it.
  elements->gameObject().AddChild(std::move(object));
  elements->wheelParticle = &pool;
  return &pool;
}

// The parts go in from back to front: disc, sparkles, hub, pointer. Only the inner circle and the
// segments are children of the disc, so turning the disc carries them round while the hub and the
// pointer stay still.
DisplayWheel& AddWheel(SceneBuilder& builder, GameObject& root) {
  auto& wheel = ui::AddNode<DisplayWheel>(root, "Wheel", Square(w::kRim, {0, w::kWheelFreeY}), false);
  wheel.CacheComponents();
  GameObject& holder = wheel.gameObject();
  Node& disc = ui::AddNode(holder, "Disc", Square(w::kRim), true);
  ui::AddImage(disc.gameObject(), w::kRimColour, w::kRim / 2);
  disc.CacheComponents();
  wheel.background = &disc;
  ui::AddPanel(disc.gameObject(), "Inner", Square(w::kInner), w::kInnerColour, w::kInner / 2);
  // Segments are appended in index order, so elements[i] matches row i of the segment table and
  // sits i steps round the wheel. The table needs at least kSegments rows.
  for (int i = 0; i < DisplayWheel::kSegments; ++i)
    wheel.elements.push_back(&AddSegment(disc.gameObject(), i));

  // A point without size at the wheel's centre; the sparkle radius is measured from the middle
  // this way.
  Node& sparkles = ui::AddNode(holder, "Sparkles", Square(0), true);
  sparkles.CacheComponents();
  wheel.sparkles = &sparkles;
  wheel.sparkleRadius = w::kSparkleRadius;
  wheel.particles = AddSparklePool(builder);

  Node& hub = ui::AddNode(holder, "Hub", Square(w::kHub), true);
  ui::AddImage(hub.gameObject(), w::kRimColour, w::kHub / 2);
  ui::AddPanel(hub.gameObject(), "Star", Square(w::kHub * 0.6f), colour::kWhite, 0, "star");
  hub.CacheComponents();
  wheel.decoration2 = &hub;
  Node& pointer = ui::AddNode(holder, "Pointer", w::kPointer, true);
  ui::AddImage(pointer.gameObject(), colour::kWhite, 0, "UI/wheel_pointer");
  pointer.CacheComponents();
  wheel.decoration1 = &pointer;
  wheel.audioSources.action = AddSound(builder, holder, w::kSpinSound, "the wheel spins silently");
  wheel.audioSources.complete = AddSound(builder, holder, w::kStopSound, "the wheel stops silently");
  return wheel;
}

}  // namespace

application::screens::Wheel& BuildWheel(SceneBuilder& builder, GameObject& canvas) {
  auto& screen = builder.AddUi<application::screens::Wheel>(canvas, "Wheel");
  engine::SetPanelName(screen.gameObject(), "wheel");
  ui::Place(screen.gameObject(), layout::kFullScreen);
  GameObject& root = screen.gameObject();

  // The backdrop is the first child, so the rest of the screen is laid over it.
  Node& background = ui::AddNode(root, "Background", layout::kFullScreen, false);
  ui::AddImage(background.gameObject(), w::kBackdrop);
  background.gameObject().AddComponent<engine::PointerTarget>();  // taps behind stay here
  background.CacheComponents();
  screen.background = &background;

  Node& glow = AddFading(root, "Decoration", w::kDecoration);
  ui::AddImage(glow.gameObject(), w::kGlow, w::kDecoration.size.x / 2);
  screen.decoration = &glow;

  Node& title = AddFading(root, "Title", w::kTitle);
  ui::AddText(title.gameObject(), "LUCKY WHEEL", w::kTitleFont, colour::kYellow);
  engine::SetUiName(title.gameObject(), "wheel.title");
  screen.texts.title = &title;

  screen.wheel = &AddWheel(builder, root);
  // AddWheel has already placed the wheel at kWheelFreeY, the same value stored here, so the wheel
  // starts in its free-spin position. Change one and the other must follow.
  screen.wheelFreeY = w::kWheelFreeY;
  screen.wheelCooldownY = w::kWheelCooldownY;

  auto& counter = AddFading<application::entities::DisplayWheelCounter>(root, "Counter", w::kCounter);
  ui::AddImage(counter.gameObject(), colour::kShade, w::kCounterRadius);
  // AddFading gathered the components before the shade image existed, so they are gathered once
  // more.
  counter.CacheComponents();
  counter.screen = &screen;
  counter.text = &ui::AddLabel(counter.gameObject(), "Time", Square(0, {0, 0}), "FREE SPIN IN ^1:^2:^3",
                               w::kCounterFont, colour::kWhite);
  // The label was created with a zero-size box; this gives it the counter's full size, centred, so
  // the text has the whole pill to lie in.
  ui::Place(counter.text->gameObject(), {layout::kCentre, layout::kCentre, {0, 0}, w::kCounter.size});
  engine::SetUiName(counter.gameObject(), "wheel.countdown");
  screen.counter = &counter;

  // The free and the video button use the same box and would cover each other exactly, so only one
  // should be visible at a time. Their callbacks hold a reference to the screen, which is sound
  // because the buttons are its own children.
  screen.buttons.action1 = &AddButton(root, "wheel.spin", w::kSpin, colour::kGreen, w::kSpinRadius,
                                      "FREE SPIN", w::kSpinFont, [&screen] { screen.OnAction1(); });
  screen.buttons.action2 = &AddButton(root, "wheel.video", w::kSpin, colour::kPurple, w::kSpinRadius,
                                      "\u25B6 VIDEO SPIN", w::kSpinFont, [&screen] { screen.OnAction2(); });
  screen.buttons.close = &AddButton(root, "wheel.close", w::kClose, colour::kPink, w::kClose.size.x / 2, "X",
                                    w::kCloseFont, [&screen] { screen.OnClose(); });
  // Going back uses the same button as the X, so both ways out end in OnClose.
  screen.backButton = screen.buttons.close;
  return screen;
}

// The click callback keeps a reference to the menu, so the menu must live at least as long as the
// button.
void AddWheelButton(GameObject& screen, application::screens::Menu& menu) {
  auto button =
      ui::AddCandyButton(screen, "Wheel", w::kButton, layout::CandyLook(colour::kPurple, w::kButtonRadius),
                         [&menu] { menu.OnWheel(); });
  GameObject& object = button.button->gameObject();
  engine::SetUiName(object, "menu.wheel");
  auto& indicator = object.AddComponent<application::buttons::Wheel>();
  ui::AddPanel(*button.face, "Icon", w::kButtonIcon, colour::kWhite, 0, "UI/wheel");
  // Dark on a yellow pill, so the promise reads on any face colour.
  GameObject& free =
      ui::AddPanel(*button.face, "Free", w::kButtonPill, colour::kYellow, w::kButtonPill.size.y / 2);
  ui::AddText(free, "FREE!", w::kButtonFont, colour::kInk);
  engine::SetUiName(free, "menu.wheel.free");
  auto& timeLeft =
      ui::AddLabel(*button.face, "Wait", w::kButtonLabel, "^1:^2", w::kButtonFont, colour::kWhite);
  GameObject& wait = timeLeft.gameObject();
  engine::SetUiName(wait, "menu.wheel.wait");
  // Both states start hidden, so the button promises nothing until the indicator picks one: the
  // "FREE!" pill or the waiting time.
  free.SetActive(false);
  wait.SetActive(false);
  indicator.stateEnable = &free;
  indicator.stateDisable = &wait;
  indicator.timeLeft = &timeLeft;
}

}  // namespace vok::scene
