// Window: the SDL2 window and its OpenGL ES 3.0 context (desktop GL 3.3 core where ES is
// missing), with vertical sync. Turns SDL's events into the engine's input queue.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"

struct SDL_Window;

namespace engine {

class Input;

struct WindowOptions {
  int width = 540;  // portrait phone shape by default
  int height = 960;
  std::string title = "Quiffle";
  bool resizable = true;
  bool vsync = true;
};

// What one PollEvents call saw beyond the pointer and back key.
struct WindowEvents {
  bool quit = false;
  bool paused = false;   // focus lost or minimised this call: the application goes to the background
  bool resumed = false;  // focus back or restored this call
};

class Window {
 public:
  // Null, with a log line saying why, when no display or no suitable GL context can be had.
  [[nodiscard]] static std::unique_ptr<Window> Open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's queue: mouse and touch become Input::PushPointer (window pixels, top-left
  // origin), Escape and the Android back key Input::PushBack; sets Input::screenSize.
  WindowEvents PollEvents(Input& input);
  void Swap();

  // Framebuffer size in pixels (may differ from the window size on high-density screens).
  [[nodiscard]] Vec2 drawableSize() const;
  [[nodiscard]] Vec2 windowSize() const;
  // True when the context is OpenGL ES; false for the desktop core fallback.
  [[nodiscard]] bool isGles() const { return gles_; }
  [[nodiscard]] bool backgrounded() const { return backgrounded_; }

 private:
  Window(SDL_Window* window, void* context, bool gles);

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  bool gles_;
  bool backgrounded_ = false;
  bool touchDown_ = false;  // the first finger down owns the pointer until it lifts
  long long fingerId_ = 0;
};

// Parses "WxH" (for --window); false, leaving the sizes untouched, unless both are positive.
[[nodiscard]] bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace engine
