// Beat and BeatListeners: what a song's beat event carries and who hears it. Entities join at
// creation and leave when destroyed; the song's beat hub raises the events on them.
#pragma once

#include <algorithm>
#include <vector>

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
  static void Subscribe(entities::Entity* entity) {
    if (std::find(listeners_.begin(), listeners_.end(), entity) == listeners_.end())
      listeners_.push_back(entity);
  }
  static void Unsubscribe(entities::Entity* entity) { std::erase(listeners_, entity); }
  // A copy, so a listener may unsubscribe while the event is being raised.
  [[nodiscard]] static std::vector<entities::Entity*> Listeners() { return listeners_; }

 private:
  static inline std::vector<entities::Entity*> listeners_;
};

}  // namespace vok::application
