// BuildBall: the ball with its fragments and crack, the main camera with the ground it drags
// along, the steering and the full-screen touch area that feeds it.
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "core/controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/io/resources.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/control.h"
#include "gameplay/control_touch_area.h"
#include "gameplay/fracture.h"
#include "gameplay/generator.h"
#include "gameplay/plate.h"
#include "scene/ball_values.h"
#include "scene/scene_builder.h"
#include "scene/track_values.h"

namespace vok::scene {

namespace {

using application::entities::Character;
using application::entities::Control;
using application::entities::ControlTouchArea;
using application::entities::Fracture;
using application::entities::MainCamera;
using std::make_unique;
using std::unique_ptr;

// A child carrying a mesh and a Node that shows itself (a plain model, no rules of its own).
Node& AddModel(engine::GameObject& parent, std::string name, engine::Mesh mesh, engine::Vec3 scale,
               engine::Color color) {
  auto object = make_unique<engine::GameObject>(std::move(name));
  object->transform().localScale = scale;
  auto& renderer = object->AddComponent<engine::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.material().color = color;
  auto& node = object->AddComponent<Node>();
  node.autocreate = true;
  // The parent takes over the same heap object, so the reference returned below stays valid after
  // the move.
  parent.AddChild(std::move(object));
  return node;
}

// Builds 18 loose cubes: 27 grid places less 8 corners and the centre. They hang under a scene
// root of their own and not under the ball, so hiding the ball leaves them alone.
Fracture& AddFracture(engine::Scene& scene) {
  auto root = make_unique<engine::GameObject>("Ball.Fracture");
  auto& fracture = root->AddComponent<Fracture>();
  fracture.explosionSpeed = ball::kExplosionSpeed;
  fracture.radius = ball::kExplosionRadius;
  const int n = ball::kFragmentGrid;
  // 0.2 * 1.05 = 0.21 between centres leaves a gap of 0.01, so neighbouring cubes do not start out
  // overlapping and push each other apart.
  const float step = ball::kFragmentSize * 1.05f;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        // Counts the axes on which the piece is off the middle: (0, 0, 1) gives 2 and is kept, (0,
        // 2, 0) gives 3 and is a corner. The middle index 1 is written out here and in the
        // positions below, so another kFragmentGrid needs these lines changed as well.
        const int edges = (i != 1) + (j != 1) + (k != 1);
        if (edges == 0 || edges == 3) continue;  // the centre and the corners lie outside a sphere's look
        auto piece = make_unique<engine::GameObject>("fragment");
        piece->transform().localPosition = {(i - 1) * step, (j - 1) * step, (k - 1) * step};
        piece->transform().localScale = engine::Vec3(ball::kFragmentSize);
        auto& body = piece->AddComponent<engine::RigidBody>();
        body.SetMass(ball::kFragmentMass);
        body.SetDrag(0.2f);
        piece->AddComponent<engine::BoxCollider>().friction = 0.5f;
        auto& renderer = piece->AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::Mesh::CUBE;
        renderer.material().color = ball::kColor;
        root->AddChild(std::move(piece));
      }
  // Switched off before it joins the scene, so the pieces do not show beside the whole ball at the
  // start.
  root->SetActive(false);
  scene.Add(std::move(root));
  return fracture;
}

// The crack: the shipped effect, or silence (logged) when it cannot be read.
engine::AudioClip LoadCrack(const engine::Scene& scene) {
  const engine::Resources* resources = scene.context().resources;
  if (!resources) return {};
  const std::string path = resources->FilePath(ball::kCrackSound);
  std::string error;
  if (!path.empty())
    if (auto clip = engine::AudioClip::FromFile(path, &error)) return *clip;
  // An empty path never reached FromFile and left no error text, hence the separate reason.
  spdlog::warn("Ball: crack sound '{}' unavailable ({}); the ball shatters silently", ball::kCrackSound,
               path.empty() ? "no such resource" : error);
  return {};
}

Character& AddBall(SceneBuilder& builder) {
  auto object = make_unique<engine::GameObject>("Ball");
  object->tag = std::string(ball::kTag);
  // The start height is Character's constant while the collider takes its radius from
  // ball_values.h. The two have to agree, or the ball starts sunk into the floor or hovering over
  // it.
  object->transform().localPosition = {0, Character::kRestHeight, 0};
  auto& body = object->AddComponent<engine::RigidBody>();
  body.SetMass(ball::kMass);
  body.SetDrag(ball::kDrag);
  body.SetAngularDrag(ball::kAngularDrag);
  // Checks the path between two physics steps, so a fast ball does not pass through a block it
  // would otherwise skip over.
  body.SetContinuousCollision(true);
  body.SetSleepingAllowed(false);
  auto& sphere = object->AddComponent<engine::SphereCollider>();
  sphere.radius = ball::kRadius;
  sphere.friction = ball::kFriction;
  sphere.bounciness = ball::kBounciness;
  // The visible sphere is a child scaled to the diameter, 0.35 * 2 = 0.7. The scale sits on the
  // child alone, so it does not shrink the collider on the parent.
  Node& content =
      AddModel(*object, "Ball.Content", engine::Mesh::SPHERE, engine::Vec3(ball::kRadius * 2), ball::kColor);

  auto& character = object->AddComponent<Character>();
  character.collider = &sphere;
  character.content = &content;
  character.points.rowPoints = ball::kRowPoints;
  character.points.friendPoints = ball::kFriendPoints;
  character.points.rowLength = ball::kRowLength;
  character.fracturedObject = &AddFracture(builder.scene);
  // On the fragments, which stay active while the hidden ball would silence it.
  auto& crack = character.fracturedObject->gameObject().AddComponent<engine::AudioSource>();
  crack.SetClip(LoadCrack(builder.scene));
  crack.SetVolume(ball::kCrackVolume);
  character.audio.crack = &crack;
  builder.scene.Add(std::move(object));
  return character;
}

MainCamera& AddCamera(SceneBuilder& builder) {
  auto object = make_unique<engine::GameObject>("MainCamera");
  object->transform().localPosition = ball::kCameraPosition;
  object->transform().localRotation = engine::QuatFromEulerDegrees(ball::kCameraEuler);
  auto& camera = object->AddComponent<engine::Camera>();
  camera.fieldOfView = ball::kFieldOfView;
  camera.fogStart = ball::kFogStart;
  camera.fogEnd = ball::kFogEnd;
  // No collider: the camera moves by velocity alone and touches nothing.
  auto& body = object->AddComponent<engine::RigidBody>();
  // Without gravity or drag, a velocity given to the camera holds until it is changed; drag would
  // make it fall behind.
  body.SetUseGravity(false);
  body.SetDrag(0);
  body.SetSleepingAllowed(false);
  // Keeps physics from turning the body, so the pitch of 45 degrees set above is not disturbed.
  body.SetConstraints(engine::RigidBodyConstraints::FREEZE_ROTATION);
  auto& main = object->AddComponent<MainCamera>();
  main.autocreate = true;
  builder.scene.Add(std::move(object));

  auto ground = make_unique<engine::GameObject>("Ground");
  // Centred under the camera's x. The plane is 100 long, so it reaches z 50, which is 55 ahead of
  // the camera at z -5 and well past the fog's end at 38: its far edge stays hidden.
  ground->transform().localPosition = {ball::kCameraPosition.x, ball::kGroundY, 0};
  Node& floor =
      AddModel(*ground, "Ground.Plane", engine::Mesh::PLANE, ball::kGroundScale, ball::kGroundColor);
  floor.gameObject().GetComponent<engine::MeshRenderer>()->castShadows = false;
  auto& groundNode = ground->AddComponent<Node>();
  groundNode.autocreate = true;
  builder.scene.Add(std::move(ground));
  // The camera gets the unscaled parent, not the plane, so moving it never has to deal with the
  // plane's scale.
  main.floor = &groundNode;

  // Looked up once, here: the generator and its plate must already be registered with the
  // controller, otherwise the camera is left without a finish line.
  const auto* generator = builder.controller.generator;
  if (generator && generator->parts.plate && generator->parts.plate->finishLine)
    main.finishLine = generator->parts.plate->finishLine;
  else
    spdlog::warn("Ball: no finish line in the scene; only the finish trigger can complete a level");
  return main;
}

Control& AddControl(SceneBuilder& builder) {
  auto& control = builder.Add<Control>("Control");
  control.autocreate = true;
  control.sensitivity = ball::kSensitivity;
  control.clampDelta = ball::kClampDelta;
  control.speed = ball::kSpeed;
  // The limits apply to the ball's centre and are not symmetric. The left is -(4 - 0.35) = -3.65;
  // the right, with the floor's middle at -0.5, is -0.5 + 4 - 0.35 = 3.15.
  control.playArea.left = ball::kPlayAreaLeft;
  // The floor's right edge, less the ball: a ball past it rolls off.
  control.playArea.right = track::kFloorMiddleX + track::kFloorWidth / 2 - ball::kRadius;
  control.playArea.bottom = ball::kBannerTop;
  control.playArea.outOfView = ball::kOutOfViewGrace;
  // The control is fully tuned by now, so the caller can still wire it up when there is no canvas;
  // just the touch input is left out.
  if (!builder.canvases.screens) {
    spdlog::warn("Ball: no screen canvas; the play area takes no touches");
    return control;
  }
  // First on the screen canvas, so every button built later lies above it.
  auto& area = builder.AddUi<ControlTouchArea>(*builder.canvases.screens, "TouchArea");
  engine::RectTransform& rect = *area.gameObject().rect();
  rect.size = {engine::RectTransform::kDesignWidth, engine::RectTransform::kDesignHeight};
  area.control = &control;
  return control;
}

}  // namespace

// Builds the three parts first and links them afterwards, since the control needs both the ball
// and the camera. The scene owns the objects; the references and controller fields set here merely
// point at them.
void BuildBall(SceneBuilder& builder) {
  Character& character = AddBall(builder);
  MainCamera& camera = AddCamera(builder);
  Control& control = AddControl(builder);
  camera.ball = &character;
  // The camera's limit of 360 lies 210 above the control's bottom of 150, so the framing has room
  // to act before a ball counts as out of view.
  camera.tiltFraming.lowest = ball::kLowestBallOnScreen;
  // The counter pointer is taken as it stands now, so the counter has to be registered with the
  // controller before this runs.
  control.references = {&character, &camera, builder.controller.counter};
  builder.controller.character = &character;
  builder.controller.cameras.main = &camera;
  builder.controller.control = &control;
}

}  // namespace vok::scene
