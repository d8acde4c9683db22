// The beat hub: order, removal while raising, and sub-beats.
#include "core/event_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vok::application::BeatRecord;
using vok::application::EventManager;

class EventManagerTest : public ::testing::Test {
 protected:
  // Handlers are static state and capture locals of the test by reference, so they must not stay
  // registered after it.
  void TearDown() override { EventManager::Clear(); }
};

TEST_F(EventManagerTest, HandlersRunInTheOrderAddedAndRemovedOnesStop) {
  std::vector<int> calls;
  // The tens digit tells the handler and the units digit the beat: 21 is the second handler on
  // beat 1.
  const auto a = EventManager::add_beat([&](const BeatRecord& b) { calls.push_back(10 + b.index); });
  EventManager::add_beat([&](const BeatRecord& b) { calls.push_back(20 + b.index); });
  EventManager::OnBeat(BeatRecord{0, 0, 1});
  EventManager::remove_beat(a);
  EventManager::OnBeat(BeatRecord{0, 0, 2});
  EXPECT_EQ(calls, (std::vector<int>{11, 21, 22}));
}

TEST_F(EventManagerTest, HandlerRemovingItselfWhileRaisedDoesNotDisturbTheOthers) {
  std::vector<int> calls;
  EventManager::HandlerId self = 0;
  // The id is captured by reference because add_beat returns it only after the handler has been
  // built.
  self = EventManager::add_beat([&](const BeatRecord&) {
    calls.push_back(1);
    EventManager::remove_beat(self);
    EventManager::add_beat([&](const BeatRecord&) { calls.push_back(3); });  // from the next beat on
  });
  EventManager::add_beat([&](const BeatRecord&) { calls.push_back(2); });
  EventManager::OnBeat(BeatRecord{});
  EventManager::OnBeat(BeatRecord{});
  // The first beat gives 1, 2. On the second the first handler is gone and the one it added runs
  // last, giving 2, 3.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(EventManagerTest, SubBeatsCarryTheirCountAndNothingHappensWithoutHandlers) {
  EventManager::OnBeat(BeatRecord{});  // no handler: nothing
  std::vector<int> counts;
  // Sub-beat handlers are registered apart from beat handlers and receive the count as a second
  // argument, passed on unchanged.
  EventManager::add_subBeat([&](const BeatRecord&, int count) { counts.push_back(count); });
  EventManager::OnSubBeat(BeatRecord{}, 2);
  EventManager::OnSubBeat(BeatRecord{}, 4);
  EXPECT_EQ(counts, (std::vector<int>{2, 4}));
}

}  // namespace
