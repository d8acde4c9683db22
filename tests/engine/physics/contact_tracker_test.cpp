// ContactTracker on its own: which pairs count as starting in each step.
#include "engine/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

using Pair = std::pair<std::uint32_t, std::uint32_t>;

// Feeds a ContactTracker hand-made pairs of ids, with no physics world, and checks which of them
// it reports as new touches. A step is BeginStep, then Add for each contact point, then EndStep,
// which hands out the pairs that started. The tracker remembers touching pairs between steps, so a
// pair that is not added during a step counts as separated. Step wraps that sequence for tests
// that need only the ids.
std::vector<Pair> Step(ContactTracker& tracker, const std::vector<Pair>& touching) {
  tracker.BeginStep();
  for (auto [a, b] : touching) tracker.Add(a, b, Vec3(0), Vec3(0, 1, 0));
  std::vector<ContactTracker::Touch> starts;
  tracker.EndStep(starts);
  std::vector<Pair> out;
  for (const auto& s : starts) out.emplace_back(s.a, s.b);
  return out;
}

TEST(ContactTracker, ReportsEachPairOnceUntilItSeparates) {
  struct Case {
    const char* name;
    std::vector<std::vector<Pair>> steps;
    std::vector<std::vector<Pair>> expected;
  };
  // Each inner list is one step, and expected pairs have the lower id first. In the gap case the
  // empty middle step ends the contact, so the swapped pair in step 2 starts again as 1, 2.
  const std::vector<Case> cases = {
      {"stays in touch", {{{1, 2}}, {{1, 2}}, {{1, 2}}}, {{{1, 2}}, {}, {}}},
      {"touches again after a gap", {{{1, 2}}, {}, {{2, 1}}}, {{{1, 2}}, {}, {{1, 2}}}},
      {"order of the two sides does not matter", {{{2, 1}}, {{1, 2}}}, {{{1, 2}}, {}}},
      {"many points of one pair are one start", {{{1, 2}, {2, 1}, {1, 2}}}, {{{1, 2}}}},
      {"a new partner is a new start", {{{1, 2}}, {{1, 2}, {1, 3}}}, {{{1, 2}}, {{1, 3}}}},
      {"a collider never touches itself", {{{4, 4}}}, {{}}},
  };
  for (const auto& c : cases) {
    ContactTracker tracker;
    for (size_t i = 0; i < c.steps.size(); ++i)
      EXPECT_EQ(Step(tracker, c.steps[i]), c.expected[i]) << c.name << ", step " << i;
  }
}

TEST(ContactTracker, NearIsNotEnoughToStartButEnoughToLast) {
  ContactTracker tracker;
  std::vector<ContactTracker::Touch> starts;
  auto step = [&](bool present, bool firm) {
    tracker.BeginStep();
    // A point that is not firm keeps a running contact alive but cannot start one. Leaving the
    // pair out altogether is what ends it.
    if (present) tracker.Add(1, 2, Vec3(0), Vec3(0, 1, 0), Vec3(0), firm);
    starts.clear();
    tracker.EndStep(starts);
    return starts.size();
  };
  EXPECT_EQ(step(true, false), 0u) << "approaching";
  EXPECT_EQ(step(true, true), 1u) << "in touch";
  EXPECT_EQ(step(true, false), 0u) << "chattering a millimetre off";
  EXPECT_EQ(step(true, true), 0u) << "back in touch, same contact";
  EXPECT_EQ(step(false, false), 0u) << "apart";
  EXPECT_EQ(step(true, false), 0u);
  EXPECT_EQ(step(true, true), 1u) << "a new contact";
}

TEST(ContactTracker, ForgettingAColliderMakesItsNextTouchAStart) {
  ContactTracker tracker;
  Step(tracker, {{1, 2}, {3, 4}});
  tracker.Forget(2);
  EXPECT_FALSE(tracker.IsTouching(1, 2));
  EXPECT_TRUE(tracker.IsTouching(4, 3));
  // Pair 3, 4 was never forgotten and stays silent; a Forget that cleared everything would report
  // it here too.
  EXPECT_EQ(Step(tracker, {{1, 2}, {3, 4}}), (std::vector<Pair>{{1, 2}}));
}

TEST(ContactTracker, SwappingSidesFlipsNormalAndRelativeVelocity) {
  ContactTracker tracker;
  tracker.BeginStep();
  tracker.Add(7, 3, Vec3(1, 2, 3), Vec3(0, 0, 1), Vec3(5, 0, 0));
  std::vector<ContactTracker::Touch> starts;
  tracker.EndStep(starts);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].a, 3u);
  // Id 7 came first, so the sides are swapped to put 3 first. Normal and relative velocity run
  // from one side to the other and change sign, while the point is a place and stays.
  EXPECT_EQ(starts[0].normal, Vec3(0, 0, -1));
  EXPECT_EQ(starts[0].relativeVelocity, Vec3(-5, 0, 0));
  EXPECT_EQ(starts[0].point, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace engine
