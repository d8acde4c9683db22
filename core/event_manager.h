// EventManager: the game-wide beat hub. The song controller raises every beat and sub-beat of
// the playing song here; every entity hears it (through BeatListeners) and so does every handler
// added here, in the order they joined.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/beat.h"
#include "core/copy_on_write_list.h"

namespace vok::application {

// One beat as the song player reports it.
struct BeatRecord {
  float length = 0;  // seconds to the next beat
  float bpm = 0;     // tempo of the song
  int index = 0;     // beat number within the current pass of the song, from 0
  double time = 0;   // song time of the beat, seconds
};

class EventManager {
 public:
  using BeatHandler = std::function<void(const BeatRecord&)>;
  using SubBeatHandler = std::function<void(const BeatRecord&, int count)>;
  using HandlerId = std::uint64_t;

  // Returns the id that removes the handler again.
  static HandlerId add_beat(BeatHandler handler);
  static void remove_beat(HandlerId id);
  static HandlerId add_subBeat(SubBeatHandler handler);
  static void remove_subBeat(HandlerId id);

  // Entities first (in the order they subscribed), then the handlers. A handler may add or
  // remove handlers while it runs; the change applies from the next event.
  static void OnBeat(const BeatRecord& beat);
  static void OnSubBeat(const BeatRecord& beat, int count);

  // Beats raised since the process started (the exit line reports it).
  [[nodiscard]] static long long beatsRaised() { return beatsRaised_; }
  // Forgets every handler (a new scene); entities manage themselves.
  static void Clear();
  // Forgets every subscribed entity too. For the end of a scene: entities torn down with it
  // never pass through their destroy step, so they would stay listed.
  static void ForgetEntities();

 private:
  template <class Handler>
  struct Entry {
    HandlerId id;
    Handler handler;
  };
  static inline CopyOnWriteList<Entry<BeatHandler>> beat_;
  static inline CopyOnWriteList<Entry<SubBeatHandler>> subBeat_;
  static inline HandlerId nextId_ = 1;
  static inline long long beatsRaised_ = 0;
};

// The record entities receive.
[[nodiscard]] Beat ToEntityBeat(const BeatRecord& record);

}  // namespace vok::application
