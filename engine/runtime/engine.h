// Engine: owns every engine service and runs the main loop one frame at a time. Headless it has
// no window and no audio device and steps fixed 1/60 s frames as fast as the machine runs;
// otherwise it drives the SDL window, the renderer and the audio device.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/context.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/time.h"
#include "engine/ui_event_system.h"

namespace engine {

class AudioDevice;
class Window;

struct EngineConfig {
  bool headless = true;
  bool realtime = false;  // headless frames paced by the wall clock
  int windowWidth = 540;
  int windowHeight = 960;
  std::string contentRoot;
  std::string dataDir;  // prefs.sqlite3 is opened here; empty keeps preferences in memory
  std::string title = "Quiffle";
};

class Engine {
 public:
  // Null with a reason in `error` when a service cannot start (unwritable data folder, ...).
  static std::unique_ptr<Engine> Create(const EngineConfig& config, std::string* error);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  [[nodiscard]] Context& context() { return context_; }
  [[nodiscard]] Scene& scene() { return *scene_; }
  [[nodiscard]] Time& time() { return time_; }
  [[nodiscard]] Input& input() { return input_; }
  [[nodiscard]] const EngineConfig& config() const { return config_; }
  [[nodiscard]] Letterbox letterbox() const { return Letterbox::Fit(input_.screenSize); }
  [[nodiscard]] bool hasWindow() const { return window_ != nullptr; }

  // One whole frame: input, physics steps, updates, tweens, late updates, the frame tail, audio,
  // drawing, deferred frees. Returns false once a quit was asked for (window closed).
  bool Frame();
  void RequestQuit() { quit_ = true; }
  // The application went to the background or came back (window focus, minimise; tests).
  void SetApplicationPaused(bool paused);
  // Saves the last drawn frame; false when there is no window.
  bool Screenshot(const std::string& pngPath);

 private:
  Engine();
  bool Start(std::string* error);
  double NextFrameDelta();
  void StepPhysics();

  EngineConfig config_;
  Time time_;
  Input input_;
  Context context_;
  UiEventSystem ui_;
  // Services, then the scene last so that it is destroyed first, while they still exist.
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<WebRequests> web_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<AudioDevice> audioDevice_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Scene> scene_;

  double accumulator_ = 0;
  bool quit_ = false;
  bool applicationPaused_ = false;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace engine
