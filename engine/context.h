// Context: the engine services one running game shares (non-owning pointers; the Engine owns
// them). Components reach it through their scene. A service that does not exist here (no
// window, no audio device) is null or its null stand-in.
#pragma once

namespace engine {

struct Time;
class Input;
class Scene;
class PhysicsWorld;
class Mixer;
class TweenManager;
class Resources;
class Preferences;
class WebRequests;
class Renderer;

struct Context {
  Time* time = nullptr;
  Input* input = nullptr;
  Scene* scene = nullptr;
  PhysicsWorld* physics = nullptr;
  Mixer* mixer = nullptr;
  TweenManager* tweens = nullptr;
  Resources* resources = nullptr;
  Preferences* preferences = nullptr;
  WebRequests* web = nullptr;
  Renderer* renderer = nullptr;  // null when headless
};

}  // namespace engine
