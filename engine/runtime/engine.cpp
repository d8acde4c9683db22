// The main loop: one frame of input, fixed physics steps, per-frame hooks, tweens, late hooks,
// the controller's slot, audio, drawing and deferred frees, in that order.
#include "engine/runtime/engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "engine/io/web_requests.h"
#include "engine/physics/physics_world.h"
#include "engine/pointer_target.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {
// The fixed delta of an unpaced headless frame, and also the tick length that realtime headless
// frames wait for.
constexpr double kHeadlessFrame = 1.0 / 60.0;
// A stall longer than this (a debugger, a slow disk) is not replayed as game time.
constexpr double kLongestFrame = 0.25;
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
  scene_.reset();  // components release voices, bodies and tweens while the services exist
}

// Construction cannot report failure, so the fallible work is in Start. If that fails, the partly
// built engine is destroyed here, with scene_ still null.
std::unique_ptr<Engine> Engine::Create(const EngineConfig& config, std::string* error) {
  std::unique_ptr<Engine> engine(new Engine());
  engine->config_ = config;
  if (!engine->Start(error)) return nullptr;
  return engine;
}

// Builds the services and records them in context_ before the Scene is constructed from it. The
// renderer comes after the window, whose opening leaves a GL context current. Failures return
// false and fill error if the caller gave one.
bool Engine::Start(std::string* error) {
  started_ = lastFrame_ = std::chrono::steady_clock::now();
  time_.unpaced = config_.headless && !config_.realtime;
  context_.time = &time_;
  context_.input = &input_;

  resources_ = std::make_unique<Resources>(config_.contentRoot);
  context_.resources = resources_.get();

  if (config_.dataDir.empty()) {
    preferences_ = Preferences::OpenInMemory();
  } else {
    std::string prefsError;
    const std::string prefsPath = config_.dataDir + "/prefs.sqlite3";
    preferences_ = Preferences::Open(prefsPath, &prefsError);
    if (!preferences_) {
      if (error) *error = "cannot open the preferences " + prefsPath + ": " + prefsError;
      return false;
    }
  }
  context_.preferences = preferences_.get();

  std::string webError;
  web_ = WebRequests::Create(&webError);
  if (!web_) {
    if (error) *error = "cannot start web requests: " + webError;
    return false;
  }
  context_.web = web_.get();

  mixer_ = std::make_unique<Mixer>();
  context_.mixer = mixer_.get();

  physics_ = std::make_unique<PhysicsWorld>();
  context_.physics = physics_.get();

  tweens_ = std::make_unique<TweenManager>();
  context_.tweens = tweens_.get();

  if (!config_.headless) {
    WindowOptions options;
    options.width = config_.windowWidth;
    options.height = config_.windowHeight;
    options.title = config_.title;
    window_ = Window::Open(options);
    if (!window_) {
      if (error) *error = "cannot open a window (no display?); use --headless";
      return false;
    }
    renderer_ = std::make_unique<Renderer>(config_.contentRoot);
    context_.renderer = renderer_.get();
    input_.screenSize = window_->drawableSize();
  } else {
    // Without a window the configured size takes its place, so letterbox() still has a screen to
    // fit.
    input_.screenSize = {static_cast<float>(config_.windowWidth), static_cast<float>(config_.windowHeight)};
  }
  audioDevice_ = OpenAudioDevice(*mixer_, config_.headless);

  scene_ = std::make_unique<Scene>(context_);
  tweens_->Attach(*scene_);
  // The scene calls this for the freed object and its descendants while their components still
  // exist, so the UI system can be told which pointer target is going.
  scene_->onObjectFreed.push_back([this](GameObject& object) {
    if (auto* target = object.GetComponent<PointerTarget>()) ui_.Forget(target);
  });
  return true;
}

// Unpaced headless frames report a constant 1/60 s whatever the clock says. The other modes
// measure the time since the previous frame, and realtime headless first sleeps until its tick is
// due.
double Engine::NextFrameDelta() {
  const auto now = std::chrono::steady_clock::now();
  if (config_.headless && !config_.realtime) {
    lastFrame_ = now;
    return kHeadlessFrame;
  }
  if (config_.headless) {
    // Realtime headless: wait for the next 1/60 s tick, as a display's vsync would.
    const auto due = lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(kHeadlessFrame));
    if (now < due) std::this_thread::sleep_until(due);
  }
  // The clock is read again because the sleep above may have moved it; now would leave the wait
  // out of the delta.
  const auto frameTime = std::chrono::steady_clock::now();
  const double delta = std::chrono::duration<double>(frameTime - lastFrame_).count();
  lastFrame_ = frameTime;
  // lastFrame_ has already advanced, so time beyond the limit is dropped and not carried over: a 2
  // s stall counts as 0.25 s.
  return std::clamp(delta, 0.0, kLongestFrame);
}

// Time that does not fill a step waits in accumulator_ for a later frame. With a 0.02 s step, a
// 0.05 s frame runs two steps and keeps 0.01 s.
void Engine::StepPhysics() {
  // Whole steps only; the catch-up after a stall is capped so a slow frame never spirals.
  accumulator_ += std::min<double>(time_.deltaTime, time_.maximumDeltaTime);
  const double step = time_.fixedDeltaTime;
  // The small tolerance lets a sum that rounding left just short of a full step still run it now.
  while (accumulator_ + 1e-9 >= step) {
    time_.inFixedStep = true;
    // Hooks run before the step so that what they change takes part in it, and contacts are
    // dispatched after the step has been simulated. inFixedStep stays true across all three.
    scene_->RunFixedUpdate();
    physics_->Step(static_cast<float>(step));
    physics_->DispatchContacts();
    time_.inFixedStep = false;
    accumulator_ -= step;
  }
}

// The order matters: events are queued before BeginFrame, the UI handles them before any update
// hook, and pending Start calls come before physics and updates.
bool Engine::Frame() {
  if (window_) {
    const WindowEvents events = window_->PollEvents(input_);
    if (events.quit) quit_ = true;
    if (events.paused) SetApplicationPaused(true);
    if (events.resumed) SetApplicationPaused(false);
  }

  const double delta = NextFrameDelta();
  time_.unscaledDeltaTime = static_cast<float>(delta);
  // A timeScale of 0 makes deltaTime 0, so no physics time accumulates, while the unscaled delta
  // keeps running for tweens and audio.
  time_.deltaTime = static_cast<float>(delta * time_.timeScale);
  time_.unscaledTime += delta;
  time_.time += time_.deltaTime;
  time_.realtimeSinceStartup =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();

  input_.BeginFrame();
  ui_.Process(*scene_, input_, letterbox());
  scene_->RunStarts();
  StepPhysics();
  web_->Poll();
  scene_->RunUpdate();
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  scene_->RunLateUpdate();
  if (scene_->frameTail) scene_->frameTail();

  audioDevice_->Advance(delta);  // the null device mixes here; a real device ignores it
  if (renderer_) {
    renderer_->Render(*scene_, time_, window_->drawableSize());
    window_->Swap();
  }
  // Freeing comes after drawing, so objects destroyed earlier in the frame stay valid memory for
  // the hooks and the renderer.
  scene_->EndFrame();
  ++time_.frameCount;
  return !quit_;
}

// Repeated calls with the same state stop here, so behaviours are notified once per change.
void Engine::SetApplicationPaused(bool paused) {
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  spdlog::info("Application {}", paused ? "paused" : "resumed");
  scene_->NotifyApplicationPause(paused);
}

bool Engine::Screenshot(const std::string& pngPath) {
  return renderer_ && renderer_->Screenshot(pngPath);
}

}  // namespace engine
