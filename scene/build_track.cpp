// BuildTrack: the element pools and their templates, the generator with its plate and floor
// builders, the shape templates, the finish line, the progress marks and the colour skins.
// Templates are factories: a pool calls one each time it needs a clone.
#include "scene/build_track.h"

#include <memory>
#include <string>

#include "core/controller.h"
#include "core/node.h"
#include "core/pool.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene.h"
#include "gameplay/coin.h"
#include "gameplay/decoration.h"
#include "gameplay/decoration_group.h"
#include "gameplay/decoration_motion.h"
#include "gameplay/element_obstacle.h"
#include "gameplay/elements.h"
#include "gameplay/environment.h"
#include "gameplay/floor.h"
#include "gameplay/generator.h"
#include "gameplay/generator_floor.h"
#include "gameplay/level/level_shapes.h"
#include "gameplay/plate.h"
#include "scene/scene_builder.h"
#include "scene/track_challenges.h"
#include "scene/track_values.h"

namespace vok::scene {

using namespace application;
using namespace application::entities;
using std::make_unique;
using std::unique_ptr;

namespace {

using track::BlockKind;
using track::BlockValues;
using track::PoolValues;

// AddMesh gives each mesh this grey to start with. A template that wants its own look, as MakeCoin
// does, overwrites it through the child that AddMesh returns.
const engine::Color kNeutral{0.8f, 0.8f, 0.8f, 1};

// The visible mesh as the first child: a node (kept shown) with the renderer and the collider,
// standing on the element's origin.
engine::GameObject& AddMesh(engine::GameObject& root, engine::Mesh mesh, engine::Vec3 size, bool collider) {
  auto child = make_unique<engine::GameObject>("mesh");
  child->AddComponent<Node>().autocreate = true;
  auto& renderer = child->AddComponent<engine::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.material().color = kNeutral;
  // The cylinder mesh is two units tall.
  const bool cylinder = mesh == engine::Mesh::CYLINDER;
  // Halving the height cancels the two-unit mesh: a cylinder asked to be 3 tall gets a y scale of
  // 1.5, and 1.5 * 2 is 3 again. The other meshes take the size as their scale directly.
  child->transform().localScale = cylinder ? engine::Vec3{size.x, size.y * 0.5f, size.z} : size;
  // The mesh is centred on its own origin, so it is raised by half its full height to put its
  // underside at y = 0. This uses size.y and not the scale, which is already halved for a
  // cylinder.
  child->transform().localPosition = {0, size.y * 0.5f, 0};
  if (collider) {
    auto& box = child->AddComponent<engine::BoxCollider>();
    // The box is given in the child's unscaled space and the child's scale stretches it. For a
    // cylinder {1, 2, 1} times {x, y / 2, z} gives the full size back, so changing the scale rule
    // above means changing this too. A cylinder therefore collides as a box, with corners that
    // reach past its round side.
    box.size = cylinder ? engine::Vec3{1, 2, 1} : engine::Vec3{1};
    box.friction = track::kBlockFriction;
  }
  return root.AddChild(std::move(child));
}

// One builder serves both block elements, since they differ only in the component put on the root.
// The body goes on the root and the collider on the mesh child below it, so the mesh keeps its
// raised offset when the root moves.
template <class ElementType>
unique_ptr<engine::GameObject> MakeBlock(const BlockValues& block) {
  auto root = make_unique<engine::GameObject>(std::string(block.name));
  root->AddComponent<engine::RigidBody>();
  AddMesh(*root, block.mesh, block.size, true);
  root->AddComponent<ElementType>();
  return root;
}

// Builds a group without any mesh of its own: the children are empty objects whose position and
// scale mark where the members go. Only the name is taken from the block; its mesh and size play
// no part here.
unique_ptr<engine::GameObject> MakeCluster(const BlockValues& block) {
  auto root = make_unique<engine::GameObject>(std::string(block.name));
  for (const engine::Vec3& place : track::kClusterPlaces) {
    auto& placeholder = root->AddChild(make_unique<engine::GameObject>("place"));
    placeholder.transform().localPosition = place;
    placeholder.transform().localScale = engine::Vec3{track::kClusterScale};
  }
  root->AddComponent<DecorationGroup>().beatActionType = DecorationGroup::BeatActionType::ROTATION;
  return root;
}

// Chooses the factory once, when the pool is set up. Nothing is built until the pool calls the
// returned function, and each call makes a fresh object.
Pool::Template TemplateFor(const PoolValues& values) {
  // The lambdas capture this copy by value, because the factory is kept in the pool and runs long
  // after this call has returned. Capturing `values` by reference would tie it to the caller's
  // table entry.
  const BlockValues block = values.block;
  switch (values.kind) {
    case BlockKind::MOTION:
      return [block] { return MakeBlock<DecorationMotion>(block); };
    case BlockKind::GROUP:
      return [block] { return MakeCluster(block); };
    // A plain decoration leaves the switch for the return below, which also catches a value
    // outside the listed kinds. With no default label, a compiler that checks enum switches can
    // point out a newly added kind.
    case BlockKind::DECORATION:
      break;
  }
  return [block] { return MakeBlock<Decoration>(block); };
}

// The tile is built by hand because AddMesh stands a mesh on the origin, while the floor must hang
// below it. With a thickness of 0.5, for example, the centre goes to y = -0.25 and the top face
// lands on 0, where blocks, coins and strips stand.
unique_ptr<engine::GameObject> MakeFloorTile() {
  auto root = make_unique<engine::GameObject>("floor");
  auto child = make_unique<engine::GameObject>("mesh");
  child->AddComponent<Node>().autocreate = true;
  auto& renderer = child->AddComponent<engine::MeshRenderer>();
  renderer.mesh = engine::Mesh::CUBE;
  renderer.castShadows = false;
  // Centred under the eight columns, which stand at -4 .. 3; the top face is y = 0.
  child->transform().localPosition = {track::kFloorMiddleX, -track::kFloorThickness * 0.5f, 0};
  child->transform().localScale = {track::kFloorWidth, track::kFloorThickness, track::kFloorLength};
  child->AddComponent<engine::BoxCollider>();
  root->AddChild(std::move(child));
  root->AddComponent<Floor>();
  return root;
}

unique_ptr<engine::GameObject> MakeCoin() {
  auto root = make_unique<engine::GameObject>("coin");
  // No collider is asked for here because AddMesh would make a solid one. The ball-shaped mesh is
  // 0.4 across and its centre sits 0.2 above the coin's origin.
  auto& mesh = AddMesh(*root, engine::Mesh::SPHERE, {0.4f, 0.4f, 0.4f}, false);
  auto& material = mesh.GetComponent<engine::MeshRenderer>()->material();
  material.color = {1.0f, 0.85f, 0.2f, 1};
  material.emission = 0.4f;
  // A trigger reports an overlap without pushing back, so a coin can be touched without stopping
  // what runs through it. It sits on the mesh child, not on the root that carries Coin.
  mesh.AddComponent<engine::BoxCollider>().isTrigger = true;
  root->AddComponent<Coin>();
  return root;
}

unique_ptr<engine::GameObject> MakeObstacle() {
  auto root = make_unique<engine::GameObject>("obstacle");
  // The columns are one unit apart, so a 0.9 cube leaves a gap of 0.1 between obstacles in
  // neighbouring columns.
  AddMesh(*root, engine::Mesh::CUBE, {0.9f, 0.9f, 0.9f}, true);
  root->AddComponent<Obstacle>();
  return root;
}

// The holder takes ownership of the new object. The returned pointer stays good after the move,
// because only the owning pointer changes hands and the object itself does not move in memory; it
// is valid for as long as the holder keeps that child.
Pool* AddPool(engine::GameObject& holder, std::string name, Pool::Template factory) {
  auto object = make_unique<engine::GameObject>(std::move(name));
  auto& pool = object->AddComponent<Pool>();
  pool.reference = std::move(factory);
  holder.AddChild(std::move(object));
  return &pool;
}

template <std::size_t N>
Elements::DecorationGroup AddGroup(engine::GameObject& holder, int group,
                                   const std::array<PoolValues, N>& pools) {
  // The pools are appended in table order, so a pool's index in the group equals its row in the
  // table. Reordering a table changes which block an index means. The group number goes into the
  // object's name only: a block "x" in group 1 becomes "pool.1.x".
  Elements::DecorationGroup out;
  for (const PoolValues& values : pools)
    out.decorations.push_back(AddPool(
        holder, "pool." + std::to_string(group) + "." + std::string(values.block.name), TemplateFor(values)));
  return out;
}

// A thin tile on the floor, centred at (x, z) of its strip.
void AddStripTile(engine::GameObject& root, engine::Color color, float emission, engine::Vec3 position,
                  engine::Vec3 scale) {
  // The tile is for the eye only: it has no collider, so nothing bumps against its edge. What
  // detects a crossing is the separate trigger that AddStrip puts on the finish line's root.
  auto child = make_unique<engine::GameObject>("mesh");
  child->AddComponent<Node>().autocreate = true;
  auto& renderer = child->AddComponent<engine::MeshRenderer>();
  renderer.mesh = engine::Mesh::CUBE;
  renderer.material().color = color;
  renderer.material().emission = emission;
  renderer.castShadows = false;
  child->transform().localPosition = position;
  child->transform().localScale = scale;
  root.AddChild(std::move(child));
}

void AddChequer(engine::GameObject& root) {
  const float width = track::kFloorWidth / track::kFinishColumns;
  const float depth = track::kFinishDepth / track::kFinishRows;
  for (int row = 0; row < track::kFinishRows; ++row)
    for (int column = 0; column < track::kFinishColumns; ++column) {
      // The track's middle is x = -0.5, so its left edge is half a width further left, and the
      // added half column gives a tile's centre. With a floor 8 wide and 16 columns, say, a tile
      // is 0.5 wide and the centres run from -4.25 to 3.25.
      const float x = -0.5f - track::kFloorWidth / 2 + width * (static_cast<float>(column) + 0.5f);
      const float z = -track::kFinishDepth / 2 + depth * (static_cast<float>(row) + 0.5f);
      // The parity of row plus column alternates the colours both ways: (0, 0) is light, (0, 1)
      // and (1, 0) are dark, (1, 1) is light again. A tile 0.02 thick centred at y = 0.01 rests on
      // the floor, with its top just above it so the two faces don't coincide.
      AddStripTile(root, (row + column) % 2 ? track::kFinishDark : track::kFinishLight, 0.5f, {x, 0.01f, z},
                   {width, 0.02f, depth});
    }
}

// A strip across the track: the finish line (with the "FINISH" trigger) and the progress marks.
Node* AddStrip(engine::Scene& scene, std::string name, engine::Color color, float depth, bool finish) {
  auto root = make_unique<engine::GameObject>(std::move(name));
  if (finish)
    AddChequer(*root);
  else
    AddStripTile(*root, color, 0.2f, {-0.5f, 0.01f, 0}, {track::kFloorWidth, 0.02f, depth});
  if (finish) {
    root->tag = "FINISH";
    // One box on the tagged root covers the whole line, so the many chequer tiles count as a
    // single trigger. It spans the floor's width, from y = 0 to 2 and 0.25 to either side of the
    // line in z.
    auto& trigger = root->AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {-0.5f, 1, 0};
    trigger.size = {track::kFloorWidth, 2, 0.5f};
  }
  auto& node = root->AddComponent<Node>();
  node.autocreate = !finish;  // the plate shows the finish line with each new level
  scene.Add(std::move(root));
  return &node;
}

// Child t of the holder is the shape of group 3 + t; its children are the blocks' places.
engine::GameObject& AddShapeTemplates(engine::GameObject& parent, float cell) {
  auto holder = make_unique<engine::GameObject>("shapes");
  for (const level::ShapeTemplate& shape : level::kShapeTemplates) {
    auto templ = make_unique<engine::GameObject>(std::string(shape.name));
    for (const level::ShapeChild& child : shape.children) {
      auto& place = templ->AddChild(make_unique<engine::GameObject>("place"));
      // Shape coordinates are in columns and rows, and `cell` turns them into world units: child
      // (2, -1) with a cell of 1.5 goes to (3, 0, -1.5).
      place.transform().localPosition = {child.x * cell, 0, child.z * cell};
    }
    // The templates join in table order, and that order is their numbering. A shape inserted in
    // the middle of the table shifts the group number of those after it.
    holder->AddChild(std::move(templ));
  }
  holder->SetActive(false);  // places only: nothing to draw or simulate
  return parent.AddChild(std::move(holder));
}

}  // namespace

// Without an environment this does nothing, so it may be called before one exists and again
// afterwards. The list is cleared first, so a repeated call replaces the skins instead of doubling
// them.
void ApplyColorSkins(Controller& controller) {
  if (!controller.environment) return;
  auto& skins = controller.environment->settings.skins;
  skins.clear();
  for (const track::SkinValues& s : track::kColorSkins) skins.push_back({s.ball, s.floor, s.enemy});
}

TrackObjects BuildTrackObjects(engine::Scene& scene, Controller& controller,
                               ControllerChallenges& challenges) {
  TrackObjects out;

  auto elementsRoot = make_unique<engine::GameObject>("Elements");
  Elements::DecorationSkin skin;
  // The position in this list is the group number, so these three must stay in the order 0, 1, 2.
  // The shapes take over from 3.
  skin.decorationGroups.push_back(AddGroup(*elementsRoot, 0, track::kGroup0));
  skin.decorationGroups.push_back(AddGroup(*elementsRoot, 1, track::kGroup1));
  skin.decorationGroups.push_back(AddGroup(*elementsRoot, 2, track::kGroup2));
  auto& elements = elementsRoot->AddComponent<Elements>();
  elements.decorationSkin.push_back(std::move(skin));
  elements.floor = AddPool(*elementsRoot, "pool.floor", MakeFloorTile);
  elements.coin = AddPool(*elementsRoot, "pool.coin", MakeCoin);
  elements.obstacle = AddPool(*elementsRoot, "pool.obstacle", MakeObstacle);
  // The scene now owns the object. The `elements` reference is still used below and remains valid,
  // since the component lives in the object and not in the pointer that was moved.
  scene.Add(std::move(elementsRoot));
  out.elements = &elements;

  // The strips come before the generator because the plate below stores pointers to all three.
  out.finishLine = AddStrip(scene, "FinishLine", track::kFinishLight, track::kFinishDepth, true);
  Node* line50 = AddStrip(scene, "Line50", {1, 1, 1, 0.6f}, 0.08f, false);
  Node* line75 = AddStrip(scene, "Line75", {1, 1, 1, 0.6f}, 0.08f, false);

  auto generatorRoot = make_unique<engine::GameObject>("Generator");
  auto plateObject = make_unique<engine::GameObject>("Plate");
  auto& plate = plateObject->AddComponent<generators::Plate>();
  plate.controller = &controller;
  plate.floorWidth = track::kFloorWidth;
  plate.challenges = &challenges;
  plate.finishLine = out.finishLine;
  plate.texts.line50 = line50;
  plate.texts.line75 = line75;
  // An eighth of the floor's width is one column, so the shapes' places line up with the track's
  // columns.
  plate.holder = &AddShapeTemplates(*plateObject, track::kFloorWidth / 8);
  auto floorObject = make_unique<engine::GameObject>("Floor");
  auto& floor = floorObject->AddComponent<generators::GeneratorFloor>();
  floor.controller = &controller;
  floor.plate = &plate;
  generatorRoot->AddChild(std::move(plateObject));
  generatorRoot->AddChild(std::move(floorObject));
  auto& generator = generatorRoot->AddComponent<Generator>();
  generator.autocreate = true;
  generator.distance = track::kDistance;
  generator.parts = {&plate, &floor};
  scene.Add(std::move(generatorRoot));

  // The wheel's sparkle pool is attached through controller.elements, so the track has to be built
  // before the wheel. ApplyColorSkins then has an effect only if the environment is already there;
  // otherwise its builder must call it later.
  controller.elements = &elements;
  controller.generator = &generator;
  ApplyColorSkins(controller);

  out.generator = &generator;
  out.plate = &plate;
  out.floor = &floor;
  return out;
}

void BuildTrack(SceneBuilder& builder) {
  // The level source is added first because the plate keeps a pointer to its challenges, not a
  // copy.
  auto& source = builder.Add<TrackChallenges>("Challenges", builder.scene.context().resources);
  BuildTrackObjects(builder.scene, builder.controller, source.challenges());
}

}  // namespace vok::scene
