// The track's scene values: how far ahead rows are built, the floor, the colour skins and the
// look of every pooled block. The builder in build_track.cpp turns them into objects.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/math.h"
#include "engine/mesh_renderer.h"

namespace vok::scene::track {

inline constexpr float kDistance = 35;   // rows built ahead of the ball
inline constexpr float kFloorWidth = 8;  // eight cells of one unit
// The floor lies under the eight columns, which stand at -4 .. 3: its middle is half a cell left.
inline constexpr float kFloorMiddleX = -0.5f;
inline constexpr float kFloorLength = 10;  // one floor tile
inline constexpr float kFloorThickness = 1;

// The finish line: a chequer across the track, dark and light squares, which reads as the end
// of the level on every floor colour (a white strip vanished on the light floors).
inline constexpr int kFinishColumns = 16;
inline constexpr int kFinishRows = 2;
inline constexpr float kFinishDepth = 1;  // two rows of half-unit squares
inline constexpr engine::Color kFinishLight{1, 1, 1, 1};
inline constexpr engine::Color kFinishDark{0.10f, 0.10f, 0.14f, 1};

// Friend (the ball's colour), floor, enemy. Every enemy is far darker than its friend and the
// floor is light, so the two roles read apart by brightness alone (enemies also carry stripes).
struct SkinValues {
  engine::Color ball, floor, enemy;
};
inline constexpr std::array<SkinValues, 4> kColorSkins = {{
    {{0.30f, 0.85f, 0.95f, 1}, {0.93f, 0.94f, 0.97f, 1}, {0.42f, 0.05f, 0.20f, 1}},  // cyan / wine
    {{1.00f, 0.78f, 0.22f, 1}, {0.90f, 0.92f, 0.95f, 1}, {0.22f, 0.08f, 0.40f, 1}},  // amber / violet
    {{0.55f, 0.95f, 0.42f, 1}, {0.96f, 0.93f, 0.86f, 1}, {0.08f, 0.12f, 0.38f, 1}},  // lime / navy
    {{1.00f, 0.55f, 0.72f, 1}, {0.90f, 0.96f, 0.95f, 1}, {0.05f, 0.25f, 0.20f, 1}},  // pink / deep teal
}};

// One block: the visible mesh and its size in units. Every block fits its one cell at unit
// scale, as the content check assumes.
struct BlockValues {
  std::string_view name;
  engine::Mesh mesh;
  engine::Vec3 size;
};

// Low enough that a friend the ball meets slides aside rather than riding ahead of it into the
// enemies; enemies never move, so theirs only matters to what slides along them.
inline constexpr float kBlockFriction = 0.3f;

enum class BlockKind { DECORATION, MOTION, GROUP };

struct PoolValues {
  BlockValues block;
  BlockKind kind = BlockKind::DECORATION;
};

// Group 0: standing blocks. Pool 5 is the fixed block of shapes.
inline constexpr std::array<PoolValues, 6> kGroup0 = {{
    {{"cube", engine::Mesh::CUBE, {0.9f, 0.9f, 0.9f}}},
    {{"pillar", engine::Mesh::CUBE, {0.7f, 1.6f, 0.7f}}},
    {{"slab", engine::Mesh::CUBE, {0.95f, 0.45f, 0.95f}}},
    {{"drum", engine::Mesh::CYLINDER, {0.9f, 0.9f, 0.9f}}},
    {{"small", engine::Mesh::CUBE, {0.6f, 0.6f, 0.6f}}},
    {{"shape", engine::Mesh::CUBE, {0.85f, 0.85f, 0.85f}}},
}};

// Group 1: blocks that may patrol and spin.
inline constexpr std::array<PoolValues, 4> kGroup1 = {{
    {{"mover.cube", engine::Mesh::CUBE, {0.9f, 0.9f, 0.9f}}, BlockKind::MOTION},
    {{"mover.drum", engine::Mesh::CYLINDER, {0.9f, 0.9f, 0.9f}}, BlockKind::MOTION},
    {{"mover.slab", engine::Mesh::CUBE, {0.95f, 0.45f, 0.95f}}, BlockKind::MOTION},
    {{"mover.bar", engine::Mesh::CUBE, {0.9f, 0.7f, 0.5f}}, BlockKind::MOTION},
}};

// Group 2: pool 0 is a cluster of small blocks; pools 1..8 are the blocks clusters and random
// stretches are made of (pool 1 is the most used: 100 clones are made ahead).
inline constexpr std::array<PoolValues, 9> kGroup2 = {{
    {{"cluster", engine::Mesh::CUBE, {1, 1, 1}}, BlockKind::GROUP},
    {{"block", engine::Mesh::CUBE, {0.9f, 0.9f, 0.9f}}},
    {{"block.small", engine::Mesh::CUBE, {0.7f, 0.7f, 0.7f}}},
    {{"block.tall", engine::Mesh::CUBE, {0.7f, 1.4f, 0.7f}}},
    {{"block.flat", engine::Mesh::CUBE, {0.95f, 0.4f, 0.95f}}},
    {{"block.drum", engine::Mesh::CYLINDER, {0.85f, 0.85f, 0.85f}}},
    {{"block.post", engine::Mesh::CYLINDER, {0.5f, 1.5f, 0.5f}}},
    {{"block.tower", engine::Mesh::CUBE, {0.5f, 1.8f, 0.5f}}},
    {{"block.tiny", engine::Mesh::CUBE, {0.5f, 0.5f, 0.5f}}},
}};

// The cluster's four places inside its cell (local offsets and scales).
inline constexpr std::array<engine::Vec3, 4> kClusterPlaces = {
    {{-0.22f, 0, -0.22f}, {0.22f, 0, -0.22f}, {-0.22f, 0, 0.22f}, {0.22f, 0, 0.22f}}};
inline constexpr float kClusterScale = 0.45f;

}  // namespace vok::scene::track
