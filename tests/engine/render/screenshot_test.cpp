// A real window under Xvfb with Mesa's software renderer: a small game scene and an interface
// are drawn and saved, and the picture is checked where faults would show: blank frames,
// missing text, enemy marks, shadows and fog.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/trail_renderer.h"
#include "tests/support/xvfb_display.h"

namespace engine {
namespace {

using Display = testsupport::XvfbDisplay;

// Draws a small scene with the real renderer, saves it as a PNG, reads it back and judges it by
// sampling pixels. The display, window and renderer are opened once and shared by the window
// tests, which are skipped when they cannot be had. A test usually builds its own TestScene,
// changes what it is about, and calls Shoot to get a Picture. Project then tells where a world
// point landed, so samples follow the camera rather than fixed pixels. The last test needs no
// window: it checks the parsing of window sizes.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  [[nodiscard]] Vec3 At(int x, int y) const {
    // Rows run from the top, three bytes to a pixel: in a 540-wide picture (2, 1) starts at (540 +
    // 2) * 3 = 1626. Coordinates are not checked, so they must lie inside the picture.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return Vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
  }
  // The weights add up to 1, so white gives 1 and black 0.
  [[nodiscard]] float Luma(int x, int y) const { return glm::dot(At(x, y), Vec3(0.3f, 0.59f, 0.11f)); }
};

Picture Load(const std::string& path) {
  Picture p;
  int channels = 0;
  // The final 3 asks for RGB whatever the file holds, which the index arithmetic in At relies on.
  // If loading fails, rgb stays empty and no pixel may be read.
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

// Exactly half the 1080 x 1920 design canvas, so the interface fills the window without bars and
// two design units make one pixel.
constexpr int kWidth = 540, kHeight = 960;
const Color kFriend{0.15f, 0.75f, 1.0f, 1};
const Color kEnemy{1.0f, 0.22f, 0.35f, 1};

// The scene every test draws: a track, friend and enemy blocks, the ball and an interface.
struct TestScene {
  // Must be declared before the scene, which is constructed from it.
  Context context;
  Scene scene{context};
  // These pointers do not own anything: the objects belong to the scene and the pointers hold as
  // long as they stay in it.
  Camera* camera = nullptr;
  MeshRenderer* ball = nullptr;
  std::vector<MeshRenderer*> blocks;
  GameObject* panel = nullptr;

  TestScene() {
    auto cam = std::make_unique<GameObject>("Camera");
    cam->transform().localPosition = {0, 6, -7};
    cam->transform().SetLocalEulerAngles({30, 0, 0});
    camera = &cam->AddComponent<Camera>();
    // Several tests repeat this colour as their expected sky, so they must change together.
    camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
    camera->fieldOfView = 60;
    camera->fogStart = 25;
    camera->fogEnd = 45;
    scene.Add(std::move(cam));

    auto track = std::make_unique<GameObject>("Track");
    // The built-in plane is 10 x 10, so this makes a track 7 wide and 80 long, from z = -10 to 70.
    track->transform().localScale = {0.7f, 1, 8};
    track->transform().localPosition = {0, 0, 30};
    auto& floor = track->AddComponent<MeshRenderer>();
    floor.mesh = Mesh::PLANE;
    floor.material().color = {0.85f, 0.85f, 0.88f, 1};
    floor.castShadows = false;
    scene.Add(std::move(track));

    AddBlock("Friend", {-1.6f, 0.5f, 3}, kFriend, Material::Pattern::NONE);
    AddBlock("Enemy", {1.6f, 0.5f, 3}, kEnemy, Material::Pattern::STRIPES);
    AddBlock("EnemyDots", {0, 0.5f, 7}, kEnemy, Material::Pattern::DOTS);
    // Beyond fogEnd at 45, for the fog test.
    AddBlock("Far", {0, 0.5f, 80}, kEnemy, Material::Pattern::NONE);

    auto ball = std::make_unique<GameObject>("Ball");
    ball->transform().localPosition = {0, 0.5f, 0};
    // The member is spelled with this-> because the local of the same name hides it. Moving the
    // local into the scene hands over ownership without moving the object, so the pointer stays
    // good.
    this->ball = &ball->AddComponent<MeshRenderer>();
    this->ball->mesh = Mesh::SPHERE;
    this->ball->material().color = kFriend;
    scene.Add(std::move(ball));

    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddRect().size = {1080, 1920};
    canvas->AddComponent<Canvas>();
    auto panelObject = std::make_unique<GameObject>("Panel");
    auto& rect = panelObject->AddRect();
    // Anchor and pivot both sit at the top centre, so the panel hangs 80 units below the canvas's
    // upper edge.
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, -80};
    rect.size = {800, 220};
    auto& image = panelObject->AddComponent<Image>();
    image.color = {0.12f, 0.1f, 0.2f, 0.85f};
    image.cornerRadius = 60;
    auto label = std::make_unique<GameObject>("Label");
    label->AddRect().size = {760, 200};
    auto& text = label->AddComponent<Text>();
    text.text = "LEVEL 12";
    text.fontSize = 120;
    panelObject->AddChild(std::move(label));
    panel = &canvas->AddChild(std::move(panelObject));
    scene.Add(std::move(canvas));
  }

  // Records the renderer in blocks before the scene takes the object, so blocks.back() is the
  // block just added and callers can adjust it.
  void AddBlock(const char* name, Vec3 at, Color color, Material::Pattern pattern) {
    auto o = std::make_unique<GameObject>(name);
    o->transform().localPosition = at;
    o->transform().localScale = {1.4f, 1, 1};
    auto& m = o->AddComponent<MeshRenderer>();
    m.material().color = color;
    m.material().pattern = pattern;
    blocks.push_back(&m);
    scene.Add(std::move(o));
  }

  // Where a world point lands in the screenshot (pixels, top-left origin).
  [[nodiscard]] Vec2 Project(Vec3 world) const {
    // Rebuilds the camera's view and projection independently of the renderer. The point must be
    // in front of the camera, or the division by w means nothing.
    const Transform& t = camera->transform();
    const Mat4 view = glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
    // Left-handed, as the camera looks along +z. The aspect is that of the standard window, so the
    // result does not fit pictures shot at another drawable size.
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), float(kWidth) / kHeight,
                                            camera->nearClip, camera->farClip);
    const Vec4 clip = proj * view * Vec4(world, 1);
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Clip space has y up and the picture y down, hence the flip: a point in the middle of the
    // view lands at (270, 480).
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
  }
};

class RenderedWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = std::make_unique<Display>();
    // Leaving early keeps renderer_ null, which is the sign SetUp looks for to skip the tests.
    if (!display_->Acquire()) return;
    window_ = Window::Open({kWidth, kHeight, "render test", false, false});
    if (window_) renderer_ = std::make_unique<Renderer>(std::string(QUIFFLE_SOURCE_DIR) + "/content");
  }
  // Takes things down in the reverse order of creation: the renderer's GL objects need the
  // window's context, and the window needs its display.
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
    display_.reset();
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no display or GL context here";
  }

  // Draws the scene twice (trails and atlases settle), saves and loads the picture.
  // A drawable other than the window's is drawn offscreen just the same (only the screenshot
  // sees all of it), which lets one window test every letterbox shape.
  Picture Shoot(TestScene& s, const std::string& name, Vec2 drawable = {0, 0}) {
    return Shoot(*renderer_, s, name, drawable);
  }
  // The name becomes part of the file name, so two shots with the same name overwrite each other.
  // Each call starts with a fresh Time, so effects that build up over many frames need a loop of
  // their own, as in the trail test.
  Picture Shoot(Renderer& renderer, TestScene& s, const std::string& name, Vec2 drawable = {0, 0}) {
    Time time;
    Input input;
    window_->PollEvents(input);
    // The default {0, 0} stands for the window's own size.
    if (drawable.x <= 0) drawable = window_->drawableSize();
    for (int i = 0; i < 2; ++i) {
      renderer.Render(s.scene, time, drawable);
      window_->Swap();
      time.time += 1.0 / 60;
    }
    const std::string path = std::string(QUIFFLE_BINARY_DIR) + "/render_" + name + ".png";
    // An EXPECT, because gtest's ASSERT macros can only be used in functions returning void.
    EXPECT_TRUE(renderer.Screenshot(path));
    return Load(path);
  }

  static std::unique_ptr<Display> display_;
  static std::unique_ptr<Window> window_;
  static std::unique_ptr<Renderer> renderer_;
};

std::unique_ptr<Display> RenderedWindow::display_;
std::unique_ptr<Window> RenderedWindow::window_;
std::unique_ptr<Renderer> RenderedWindow::renderer_;

// Difference between the brightest and darkest pixel in a square around the centre, used to tell a
// flat surface from a patterned one. Radius 6 covers 13 x 13 pixels, and the whole square must lie
// inside the picture.
float LumaSpread(const Picture& p, Vec2 center, int radius) {
  float lo = 1, hi = 0;
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x) {
      const float l = p.Luma(static_cast<int>(center.x) + x, static_cast<int>(center.y) + y);
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  return hi - lo;
}

TEST_F(RenderedWindow, ScreenshotIsTheWindowSizeAndNotOneColour) {
  TestScene s;
  const Picture p = Shoot(s, "scene");
  ASSERT_EQ(p.width, kWidth);
  ASSERT_EQ(p.height, kHeight);
  std::set<int> colours;
  for (int y = 0; y < p.height; y += 7)
    for (int x = 0; x < p.width; x += 7) {
      // Each channel is cut to 0..15 and the three are packed into one number, so tiny differences
      // in shade do not count as new colours.
      const Vec3 c = p.At(x, y) * 15.0f;
      colours.insert(int(c.r) * 256 + int(c.g) * 16 + int(c.b));
    }
  EXPECT_GT(colours.size(), 20u);
}

TEST_F(RenderedWindow, TextOnThePanelHasLightLettersOnDarkGround) {
  TestScene s;
  const Picture p = Shoot(s, "text");
  // The panel spans design y 1620..1840, x 140..940: at half scale, pixels 70..470 x 40..150.
  int light = 0, dark = 0;
  for (int y = 50; y < 140; ++y)
    for (int x = 120; x < 420; ++x) {
      // The panel's own luma is about 0.12. At alpha 0.85 over a sky of 0.73, plain blending gives
      // about 0.21, which is under the dark limit, while white letters are far above the light
      // one.
      const float l = p.Luma(x, y);
      light += l > 0.85f;
      dark += l < 0.25f;
    }
  EXPECT_GT(light, 500);
  EXPECT_GT(dark, 500);
}

TEST_F(RenderedWindow, EnemyFacesCarryMarksThatFriendFacesDoNot) {
  TestScene s;
  const Picture p = Shoot(s, "marks");
  // The camera-facing (-z) faces of the two front blocks, away from their edges.
  const Vec2 friendFace = s.Project({-1.6f, 0.45f, 2.5f});
  // The block is centred at z = 3 and one unit deep, so its near face is at z = 2.5.
  const Vec2 enemyFace = s.Project({1.6f, 0.45f, 2.5f});
  EXPECT_LT(LumaSpread(p, friendFace, 6), 0.05f);
  EXPECT_GT(LumaSpread(p, enemyFace, 6), 0.12f);
}

TEST_F(RenderedWindow, BlocksCastShadowsOnTheTrack) {
  TestScene lit;
  const Picture with = Shoot(lit, "shadows");
  TestScene plain;
  // The ball keeps its shadow in both pictures, so the difference comes from the blocks alone.
  for (MeshRenderer* m : plain.blocks) m->castShadows = false;
  const Picture without = Shoot(plain, "no_shadows");
  int darker = 0, lighter = 0;
  for (size_t i = 0; i < with.rgb.size(); i += 3) {
    // Positive where the shadowed picture is darker, summed over three channels. A limit of 60
    // means about 20 of 255 per channel, enough to ignore rounding.
    const int d = int(without.rgb[i]) + without.rgb[i + 1] + without.rgb[i + 2] - with.rgb[i] -
                  with.rgb[i + 1] - with.rgb[i + 2];
    darker += d > 60;
    lighter += d < -60;
  }
  EXPECT_GT(darker, 1000);
  // Shadows may only take light away, so not one pixel may get clearly brighter.
  EXPECT_EQ(lighter, 0);
}

// Only the frame drawn into holds a depth buffer: the one behind the samples is colour only.
TEST_F(RenderedWindow, ANearBlockHidesWhatIsDrawnBehindItWithAndWithoutMultisampling) {
  for (const char* samples : {"0", "4"}) {
    SCOPED_TRACE(samples);
    // Set just around the construction of a renderer of this test's own, so the shared renderer
    // and later ones are not affected.
    setenv("QUIFFLE_MSAA", samples, 1);
    Renderer renderer(std::string(QUIFFLE_SOURCE_DIR) + "/content");
    unsetenv("QUIFFLE_MSAA");
    TestScene s;
    // A 4 x 4 wall whose near face is at z = 4.75, behind the friend block and added after it.
    // Without a working depth test it could cover the block.
    s.AddBlock("Wall", {-1.6f, 0, 5}, {0.1f, 0.9f, 0.2f, 1}, Material::Pattern::NONE);
    s.blocks.back()->transform().localScale = {4, 4, 0.5f};
    const Picture p = Shoot(renderer, s, std::string("depth_") + samples);
    const Vec2 friendFace = s.Project({-1.6f, 0.45f, 2.5f});
    const Vec3 seen = p.At(static_cast<int>(friendFace.x), static_cast<int>(friendFace.y));
    // The block's own blue, not the green wall nor the grey track drawn over it.
    EXPECT_LT(seen.r, 0.5f);
    // The friend colour has blue 0.25 above green. The wall has far more green than blue, and the
    // track's blue leads by just 0.03, so neither passes.
    EXPECT_GT(seen.b, seen.g + 0.1f);
  }
}

TEST_F(RenderedWindow, FogHidesABlockBeyondItsEnd) {
  TestScene s;
  s.panel->SetActive(false);  // it would cover the horizon
  const Picture p = Shoot(s, "fog");
  const Vec2 far = s.Project({0, 0.5f, 80});
  const Vec3 sky{0.55f, 0.78f, 0.95f};
  // At z = 80 the red block must have taken on the sky colour entirely, not just be tinted by it.
  EXPECT_LT(glm::distance(p.At(int(far.x), int(far.y)), sky), 0.03f);
}

TEST_F(RenderedWindow, HiddenInterfaceIsNotDrawnOverTheGame) {
  TestScene shown;
  const Picture with = Shoot(shown, "panel_shown");
  TestScene hidden;
  hidden.panel->SetActive(false);
  const Picture without = Shoot(hidden, "panel_hidden");
  // Panel centre: dark panel when shown, open sky when hidden.
  EXPECT_LT(with.Luma(100, 60), 0.3f);
  EXPECT_GT(without.Luma(100, 60), 0.6f);
}

TEST_F(RenderedWindow, CanvasGroupAlphaFadesTheWholeSubtree) {
  struct Case {
    float alpha;
    float minLuma, maxLuma;  // at the panel's left, where no letter lies
  };
  // The panel's own alpha of 0.85 is multiplied by the group's. At 0.5 that is 0.425, and 0.12
  // blended over the sky's 0.73 gives about 0.47; at 0 the bare sky remains.
  for (const Case& c : {Case{1, 0, 0.3f}, Case{0.5f, 0.35f, 0.6f}, Case{0, 0.65f, 1}}) {
    TestScene s;
    s.panel->AddComponent<CanvasGroup>().alpha = c.alpha;
    // Scaled by ten so that the three shots get separate files: group_10, group_5 and group_0.
    const Picture p = Shoot(s, "group_" + std::to_string(static_cast<int>(c.alpha * 10)));
    EXPECT_GE(p.Luma(100, 60), c.minLuma) << c.alpha;
    EXPECT_LE(p.Luma(100, 60), c.maxLuma) << c.alpha;
  }
}

TEST_F(RenderedWindow, WideWindowLetterboxesWithBarsInTheSkyColour) {
  TestScene s;
  // The scale is 540 / 1920 = 0.28125 and the canvas spans x from about 328 to 632, so the samples
  // at 300 and 660 lie just outside it.
  const Picture p = Shoot(s, "wide", {960, 540});
  ASSERT_EQ(p.width, 960);
  ASSERT_EQ(p.height, 540);
  const Vec3 sky{0.55f, 0.78f, 0.95f};
  // The canvas is 303.75 px wide in the middle; everything beside it is bar.
  for (const int x : {5, 300, 660, 955})
    for (const int y : {5, 270, 535}) EXPECT_LT(glm::distance(p.At(x, y), sky), 0.02f) << x << "," << y;
  // The panel and the track are inside the canvas.
  EXPECT_LT(p.Luma(480, 40), 0.3f);
  EXPECT_GT(p.Luma(480, 500), 0.8f);
}

TEST_F(RenderedWindow, RadialFillShowsTheClockwiseShareFromTwelveOClock) {
  TestScene s;
  s.panel->SetActive(false);
  auto timer = std::make_unique<GameObject>("Timer");
  auto& rect = timer->AddRect();
  rect.size = {400, 400};  // centred: pixels 170..370 x 380..580
  auto& image = timer->AddComponent<Image>();
  image.color = {1, 0.1f, 0.6f, 1};
  image.fill = Image::Fill::RADIAL;
  image.fillAmount = 0.25f;
  // Added to the canvas rather than the panel, because a child of the inactive panel would not be
  // drawn.
  s.panel->parent()->AddChild(std::move(timer));
  const Picture p = Shoot(s, "radial");
  const Vec3 pink{1, 0.1f, 0.6f};
  EXPECT_LT(glm::distance(p.At(320, 430), pink), 0.05f);  // upper right quarter: filled
  // One point in each of the other three quarters, so a fill that starts elsewhere or runs
  // anticlockwise is caught.
  for (const auto& [x, y] : {std::pair{220, 430}, std::pair{320, 530}, std::pair{220, 530}})
    EXPECT_GT(glm::distance(p.At(x, y), pink), 0.3f) << x << "," << y;
}

TEST_F(RenderedWindow, HundredsOfBlocksCostAFewDrawCalls) {
  TestScene s;
  for (int i = 0; i < 300; ++i) {
    const auto pattern = static_cast<Material::Pattern>(i % 3);
    // Five blocks to a row: i / 5 is an integer division that gives the row. Block 7 stands at x =
    // 2 * 1.2 - 2.4 = 0 and z = 10 + 1 * 1.5 = 11.5.
    s.AddBlock("Row", {(i % 5) * 1.2f - 2.4f, 0.5f, 10.0f + i / 5 * 1.5f}, i % 2 ? kEnemy : kFriend, pattern);
    // Colour, pattern and emission all vary between blocks, so the draw count stays low only if
    // such differences do not split a batch.
    s.blocks.back()->material().emission = (i % 7) / 7.0f;
  }
  Shoot(s, "many");
  // Shadow and lit draws per mesh in use, plus the interface: never one per block.
  EXPECT_LE(renderer_->drawCalls(), 10);
}

TEST_F(RenderedWindow, TrailFollowsTheMovingBallAndFades) {
  TestScene s;
  GameObject& ball = s.ball->gameObject();
  auto& trail = ball.AddComponent<TrailRenderer>();
  trail.color = {1, 0, 1, 1};
  trail.width = 0.6f;
  trail.time = 0.5f;
  Time time;
  // The ball goes from z = -2 to 1 in 30 steps of 1/60 s, which is the trail's lifetime of 0.5 s.
  // It is drawn at every step, because the trail is built from the positions seen on the way.
  for (int frame = 0; frame <= 30; ++frame) {
    ball.transform().localPosition = {0, 0.5f, -2 + frame * 0.1f};
    renderer_->Render(s.scene, time, window_->drawableSize());
    time.time += 1.0 / 60;
  }
  const std::string path = std::string(QUIFFLE_BINARY_DIR) + "/render_trail.png";
  ASSERT_TRUE(renderer_->Screenshot(path));
  const Picture p = Load(path);
  const auto magenta = [&](Vec3 world) {
    const Vec2 at = s.Project(world);
    const Vec3 c = p.At(int(at.x), int(at.y));
    // Red minus green is 1 for pure magenta and about 0 for the grey track, so brightness hardly
    // matters.
    return c.r - c.g;
  };
  // Just behind the ball the ribbon is strong; past its lifetime there is only track.
  EXPECT_GT(magenta({0, 0.5f, 0.0f}), 0.4f);
  // Lies behind the ball's starting point at z = -2.
  EXPECT_LT(magenta({0, 0.5f, -2.5f}), 0.1f);
}

TEST_F(RenderedWindow, BallSkinPictureWrapsTheSphereAndAMissingOneDrawsPlain) {
  struct Case {
    const char* name;
    const char* texture;
    bool patterned;
  };
  // A name with no picture and a path leading out of the content folder must both end in a plain
  // ball rather than a failure.
  for (const Case& c : {Case{"skin", "Balls/2006", true}, Case{"missing_skin", "Balls/no-such-ball", false},
                        Case{"hostile_path", "../../etc/passwd", false}}) {
    TestScene s;
    s.ball->material().color = Color::White();
    s.ball->material().texture = c.texture;
    const Picture p = Shoot(s, c.name);
    // Shading alone makes a plain sphere vary a little, so the limits leave a gap: under 0.2 is
    // plain, over 0.3 is patterned.
    const float spread = LumaSpread(p, s.Project({0, 0.5f, 0}), 10);
    if (c.patterned)
      EXPECT_GT(spread, 0.3f) << c.name;
    else
      EXPECT_LT(spread, 0.2f) << c.name;
  }
}

// Accepts two positive numbers joined by x or X with nothing after them.
TEST(WindowSize, ParsesWidthByHeightAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  for (const Case& c : {Case{"540x960", true, 540, 960}, Case{"1080X1920", true, 1080, 1920},
                        Case{"540", false, 0, 0}, Case{"0x960", false, 0, 0}, Case{"-5x10", false, 0, 0},
                        Case{"12x", false, 0, 0}, Case{"12x34x", false, 0, 0}, Case{"axb", false, 0, 0}}) {
    int w = 0, h = 0;
    EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok) << c.text;
    // The outputs are compared on success only: what they hold after a refusal is left open.
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

}  // namespace
}  // namespace engine
