// The cost of one physics step on a track the size of a level's visible stretch: 300 blocks
// (friends and enemies, resting) on a floor and the ball rolling among them, with and without
// contact delivery to behaviours. Blocks are static colliders or, as the game builds them,
// dynamic bodies that sleep until something meets them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/context.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"
// Counts heap allocations, so the benchmark can show that a warm step makes none.
#include "tests/support/counting_new.h"

namespace {

using engine::Vec3;

struct Counting : engine::Behaviour {
  int hits = 0;
  void OnCollisionEnter(const engine::Collision&) override { ++hits; }
};

// Blocks fill four lanes and every tenth row of the ball's lane, so the ball rolls past most
// of them and meets a few (static ones stop it, dynamic friends get pushed).
struct Track {
  engine::Context context;
  engine::PhysicsWorld physics;
  std::unique_ptr<engine::Scene> scene;
  engine::RigidBody* ball = nullptr;
  std::vector<engine::GameObject*> blocks;
  std::vector<Vec3> starts;

  explicit Track(bool dynamicBlocks) {
    context.physics = &physics;
    scene = std::make_unique<engine::Scene>(context);
    auto floor = std::make_unique<engine::GameObject>("floor");
    floor->transform().localPosition = {0, -0.5f, 150};
    floor->AddComponent<engine::BoxCollider>().size = {8, 1, 320};
    scene->Add(std::move(floor));
    for (int row = 0; blocks.size() < 300; ++row) {
      for (int lane = -2; lane <= 2 && blocks.size() < 300; ++lane) {
        if (lane == 0 && row % 10 != 9) continue;
        auto block = std::make_unique<engine::GameObject>("block");
        block->layer = (row + lane) % 3 == 0 ? 9 : 8;
        block->transform().localPosition = {static_cast<float>(lane), 0.25f, 5.0f + row};
        block->AddComponent<Counting>();
        if (dynamicBlocks) block->AddComponent<engine::RigidBody>();
        auto mesh = std::make_unique<engine::GameObject>("mesh");
        mesh->layer = block->layer;
        mesh->AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        block->AddChild(std::move(mesh));
        starts.push_back(block->transform().localPosition);
        blocks.push_back(&scene->Add(std::move(block)));
      }
    }
    auto sphere = std::make_unique<engine::GameObject>("ball");
    ball = &sphere->AddComponent<engine::RigidBody>();
    ball->SetContinuousCollision(true);
    ball->SetSleepingAllowed(false);
    sphere->AddComponent<engine::SphereCollider>().radius = 0.35f;
    sphere->AddComponent<Counting>();
    scene->Add(std::move(sphere));
    Reset();
  }

  // Back to the start line with every block in place, settled and asleep, as blocks ahead of
  // the ball are in a run.
  void Reset() {
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (blocks[i]->transform().localPosition == starts[i]) continue;
      blocks[i]->transform().localPosition = starts[i];
      blocks[i]->transform().localRotation = engine::Quat(1, 0, 0, 0);
      if (auto* body = blocks[i]->GetComponent<engine::RigidBody>()) {
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
      }
    }
    ball->MovePosition({0, 0.35f, 0});
    ball->SetVelocity(Vec3(0));
    for (int i = 0; i < 150; ++i) physics.Step(0.02f);
    physics.DispatchContacts();
  }
};

void Run(benchmark::State& state, bool dynamicBlocks, bool deliver) {
  Track track(dynamicBlocks);
  int steps = 0;
  long timedSteps = 0;
  long long allocated = 0;
  for (auto _ : state) {
    ++timedSteps;
    const long long before = testsupport::AllocationsSoFar();
    // The steering keeps the ball going forward; a run of 5 seconds covers 30 rows.
    track.ball->SetVelocity({0, track.ball->velocity().y, 6});
    track.physics.Step(0.02f);
    if (deliver) track.physics.DispatchContacts();
    allocated += testsupport::AllocationsSoFar() - before;
    if (++steps == 250) {
      state.PauseTiming();
      track.Reset();
      steps = 0;
      state.ResumeTiming();
    }
  }
  int awake = 0;
  for (auto* block : track.blocks)
    if (auto* body = block->GetComponent<engine::RigidBody>()) awake += !body->IsSleeping();
  state.counters["awake"] = awake;
  state.counters["allocs/step"] = static_cast<double>(allocated) / static_cast<double>(timedSteps);
}

void BM_StepStaticBlocks(benchmark::State& state) {
  Run(state, false, false);
}
void BM_StepStaticBlocksDelivering(benchmark::State& state) {
  Run(state, false, true);
}
void BM_StepDynamicBlocks(benchmark::State& state) {
  Run(state, true, false);
}
void BM_StepDynamicBlocksDelivering(benchmark::State& state) {
  Run(state, true, true);
}

}  // namespace

BENCHMARK(BM_StepStaticBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepStaticBlocksDelivering)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepDynamicBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepDynamicBlocksDelivering)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
