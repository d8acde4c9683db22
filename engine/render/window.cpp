// SDL2 window and GL context. ES 3.0 is asked for first because that is what phones run; the
// desktop core profile is the fallback for drivers without ES, and the shaders work on both.
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <charconv>

#include "engine/input.h"

namespace engine {

namespace {

// SDL reads these attributes when it creates the window and the context, so they must be set
// before SDL_CreateWindow. The reset clears whatever an earlier attempt left behind: true asks for
// ES 3.0, false for core 3.3.
void SetContextAttributes(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Frames are drawn offscreen with a depth buffer of their own and only copied here.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Plain handles with no destructor: whoever receives an Attempt must pass them on or free them.
struct Attempt {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// Leaves either both handles set or both null, so the caller need test nothing but the window.
Attempt TryOpen(const WindowOptions& options, bool gles) {
  SetContextAttributes(gles);
  // With high-DPI allowed, the framebuffer may hold more pixels than the window's own size
  // suggests, which is why Window reports two sizes.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  Attempt a;
  a.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
  if (!a.window) {
    spdlog::warn("window: cannot create a {} window: {}", gles ? "GL ES 3.0" : "GL 3.3", SDL_GetError());
    return a;
  }
  a.context = SDL_GL_CreateContext(a.window);
  if (!a.context) {
    spdlog::warn("window: no {} context: {}", gles ? "GL ES 3.0" : "GL 3.3 core", SDL_GetError());
    // The window was made for the profile that has just failed, so it is discarded and the next
    // attempt creates its own.
    SDL_DestroyWindow(a.window);
    a.window = nullptr;
  }
  return a;
}

}  // namespace

// Tries ES first and desktop core second. Once the subsystems are up, a failure must shut them
// down again before returning null, while success hands that duty to the Window destructor.
std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    spdlog::error("window: no video device ({}); running without a window", SDL_GetError());
    return nullptr;
  }
  // Touch presses arrive as finger events; the mouse copies SDL makes of them would double them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  bool gles = true;
  Attempt a = TryOpen(options, true);
  if (!a.window) {
    gles = false;
    spdlog::info("window: falling back to desktop GL 3.3 core");
    a = TryOpen(options, false);
  }
  if (!a.window) {
    spdlog::error("window: no usable GL context; running without a window");
    // Balances the SDL_InitSubSystem above, because no Window exists whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // The swap interval belongs to the current context, so this has to follow SDL_GL_CreateContext,
  // which makes the new context current. A refusal is logged and the window is kept.
  if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
    spdlog::warn("window: vertical sync unavailable ({}); frames are paced by the main loop", SDL_GetError());
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  spdlog::info("window: {}x{}, {} ({})", options.width, options.height,
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<Window>(new Window(a.window, a.context, gles));
}

Window::Window(SDL_Window* window, void* context, bool gles)
    : window_(window), context_(context), gles_(gles) {}

// Undoes Open in reverse: the context goes before its window, and the video subsystem after both.
Window::~Window() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

// Empties the whole queue in one call. Pointer, back, erase and text events go straight to the
// input, while quit and pause changes are returned for the caller to act on.
WindowEvents Window::PollEvents(Input& input) {
  WindowEvents out;
  const Vec2 size = windowSize();
  // Reports changes of state, not events. Minimising can send both a focus loss and a minimise
  // event; the second finds backgrounded_ already true and adds nothing.
  auto setBackground = [&](bool background) {
    if (background == backgrounded_) return;
    backgrounded_ = background;
    (background ? out.paused : out.resumed) = true;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL derives from touch are dropped here too, since the finger cases
        // below already report the same press.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        input.PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::DOWN : PointerEvent::Type::UP,
                          {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.PushPointer(PointerEvent::Type::MOVE,
                          {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // One finger steers: later fingers are ignored until the first one lifts.
        if (e.type == SDL_FINGERDOWN) {
          // While one finger owns the pointer, a second press is ignored, and so are that finger's
          // moves and its lift because the id differs. After the owner lifts, a finger still
          // resting on the screen stays ignored until a new press arrives.
          if (touchDown_) break;
          touchDown_ = true;
          fingerId_ = e.tfinger.fingerId;
        } else if (!touchDown_ || e.tfinger.fingerId != fingerId_) {
          break;
        }
        // SDL gives finger positions as fractions of the window, so they are scaled to match mouse
        // positions. In a 540x960 window, (0.5, 0.25) becomes (270, 240).
        const Vec2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
        const auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::DOWN
                          : e.type == SDL_FINGERUP ? PointerEvent::Type::UP
                                                   : PointerEvent::Type::MOVE;
        if (e.type == SDL_FINGERUP) touchDown_ = false;
        input.PushPointer(type, at);
        break;
      }
      case SDL_KEYDOWN:
        // Key repeats are filtered out so that holding the key goes back a single step.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          input.PushBack();
        if (e.key.keysym.sym == SDLK_BACKSPACE) input.PushErase();  // held, it repeats
        break;
      case SDL_TEXTINPUT:
        input.PushText(e.text.text);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        setBackground(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        setBackground(false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            setBackground(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            setBackground(false);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // Read again after the loop, because the events just handled may include a resize. These are
  // window units, the same as the pointer positions, and not framebuffer pixels.
  input.screenSize = windowSize();
  return out;
}

// Works on local copies and writes the outputs last, so a failed parse changes nothing. For
// "540x960" the separator is at index 3, giving 540 and 960.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [p1, e1] = std::from_chars(begin, begin + x, w);
  auto [p2, e2] = std::from_chars(begin + x + 1, end, h);
  // Both numbers must use up their whole side: "540x960p" stops before the end and fails, "540x"
  // has no second number, and a value too large for int comes back as an error.
  if (e1 != std::errc() || e2 != std::errc() || p1 != begin + x || p2 != end) return false;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace engine
