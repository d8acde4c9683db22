// Coin: a gem on the track that bobs and turns while shown.
#pragma once

#include "gameplay/element.h"

namespace vok::application::entities {

class Coin : public Element {
 public:
  struct AudioSources {
    engine::Component* coin = nullptr;  // not used
  };
  AudioSources audioSources;

 protected:
  // Reset, then bob 0.3 up and down (0.5 s each way) and turn 10 degrees about y every 0.1 s.
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace vok::application::entities
