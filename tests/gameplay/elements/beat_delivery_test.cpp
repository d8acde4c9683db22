// The beat hub while listeners change it mid-beat: every beat reaches exactly those listening
// when it started, and a listener or handler dropped during a beat is never touched once gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/event_manager.h"
#include "engine/game_object.h"

namespace {

using vok::application::BeatListeners;
using vok::application::BeatRecord;
using vok::application::EventManager;
using vok::application::entities::Entity;

// Entries join a listener's name and the beat index, so "b1" means that b heard beat 1. The order
// of entries is the order of delivery.
std::vector<std::string> g_heard;

class Listener final : public Entity {
 public:
  void OnBeat(const vok::application::Beat& beat) override {
    // Recorded before the callback runs, so the entry exists whatever the callback does to the
    // subscriptions.
    g_heard.push_back(gameObject().name + std::to_string(beat.index));
    if (onBeat) onBeat();
  }
  std::function<void()> onBeat;
};

class BeatDelivery : public ::testing::Test {
 protected:
  void SetUp() override { g_heard.clear(); }
  // The hub is static and outlives a test. Both lists are emptied here, before objects_ is
  // destroyed, so no later beat can reach a dead listener.
  void TearDown() override {
    EventManager::Clear();
    EventManager::ForgetEntities();
  }

  // The vector holds pointers, so the returned reference survives its growth, even when a listener
  // is made in the middle of a beat.
  Listener& Make(const std::string& name) {
    objects_.push_back(std::make_unique<engine::GameObject>(name));
    auto& listener = objects_.back()->AddComponent<Listener>();
    BeatListeners::Subscribe(&listener);
    return listener;
  }

  static void Beat(int index) { EventManager::OnBeat(BeatRecord{0, 0, index}); }

  std::vector<std::unique_ptr<engine::GameObject>> objects_;
};

TEST_F(BeatDelivery, EntityLeavingMidBeatFinishesThatBeatAndHearsNoMore) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Make("c");
  // When a runs this, b has not been reached yet. It still hears beat 1, because delivery follows
  // the list as it stood when the beat began.
  a.onBeat = [&] {
    BeatListeners::Unsubscribe(&a);
    BeatListeners::Unsubscribe(&b);
  };
  Beat(1);
  Beat(2);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a1", "b1", "c1", "c2"}));
}

TEST_F(BeatDelivery, EntityJoiningMidBeatHearsFromTheNextBeat) {
  Listener& a = Make("a");
  Listener* late = nullptr;
  a.onBeat = [&] {
    // The check matters on beat 2, which a hears as well; without it a second late listener would
    // be made.
    if (!late) late = &Make("late");  // subscribes while the beat is being raised
  };
  Beat(1);
  Beat(2);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a1", "a2", "late2"}));
}

TEST_F(BeatDelivery, ForgettingEveryEntityMidBeatStopsTheNextBeatOnly) {
  Listener& a = Make("a");
  Make("b");
  a.onBeat = [] { EventManager::ForgetEntities(); };
  Beat(1);
  Beat(2);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a1", "b1"}));
}

TEST_F(BeatDelivery, HandlerRemovedByAnotherMidBeatStillRunsWithItsStateThatBeatOnly) {
  EventManager::HandlerId second = 0;
  // Captures the id by reference, because it is assigned only when the second handler is added
  // below.
  EventManager::add_beat([&](const BeatRecord&) { EventManager::remove_beat(second); });
  // The captured text lives in the handler: it must outlive its removal by the first handler.
  second = EventManager::add_beat([text = std::string(40, 'x')](const BeatRecord& beat) {
    // Forty characters exceed the usual in-place buffer of a string, so the text sits on the heap
    // and would be freed if the handler were destroyed too early.
    g_heard.push_back(text.substr(0, 1) + std::to_string(beat.index));
  });
  Beat(1);
  Beat(2);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"x1"}));
}

TEST_F(BeatDelivery, ClearingHandlersMidBeatLetsTheRestOfThatBeatRun) {
  EventManager::add_beat([](const BeatRecord&) { EventManager::Clear(); });
  EventManager::add_beat([](const BeatRecord& beat) { g_heard.push_back("h" + std::to_string(beat.index)); });
  Beat(1);
  Beat(2);
  // Beat 1 still reaches the second handler after the clear, while beat 2 finds no handlers at
  // all.
  EXPECT_EQ(g_heard, (std::vector<std::string>{"h1"}));
}

}  // namespace
