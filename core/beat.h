// Beat and BeatListeners: what a song's beat event carries and who hears it. Entities join at
// creation and leave when destroyed; the song's beat hub raises the events on them.
#pragma once

#include <algorithm>

#include "core/copy_on_write_list.h"

namespace vok::application {

namespace entities {
class Entity;
}

struct Beat {
  int index = 0;       // beat number since the song started
  double time = 0;     // song time of the beat, seconds
  float strength = 1;  // onset strength, 0..1
};

class BeatListeners {
 public:
  using Snapshot = CopyOnWriteList<entities::Entity*>::Snapshot;

  static void Subscribe(entities::Entity* entity) {
    const auto& items = listeners_.Items();
    if (std::find(items.begin(), items.end(), entity) == items.end()) listeners_.Write().push_back(entity);
  }
  static void Unsubscribe(entities::Entity* entity) {
    const auto& items = listeners_.Items();
    if (std::find(items.begin(), items.end(), entity) != items.end()) std::erase(listeners_.Write(), entity);
  }
  static void Clear() {
    if (!listeners_.Items().empty()) listeners_.Write().clear();
  }
  // The listeners as they stand: a listener may join or leave while the event is being raised
  // and the walk over this snapshot goes on over the old list.
  [[nodiscard]] static Snapshot Listeners() { return listeners_.Read(); }

 private:
  static inline CopyOnWriteList<entities::Entity*> listeners_;
};

}  // namespace vok::application
