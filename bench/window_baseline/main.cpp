// Window baseline: what a bare SDL window with a GL ES 3.0 context costs before the game draws
// anything, the floor under the game's windowed peak. Opens the window as the game does, clears
// and shows it for a few frames, then prints its peak resident memory and where the resident
// pages sit (the GL driver's libraries, anonymous memory, the rest).
//   xvfb-run -a -s "-screen 0 540x960x24" bench_window_baseline [--frames N] [--size WxH]
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Resident KiB by kind of mapping, from /proc/self/smaps.
std::map<std::string, long> ResidentByKind() {
  std::map<std::string, long> kinds;
  std::ifstream smaps("/proc/self/smaps");
  std::string line, kind;
  while (std::getline(smaps, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode, path;
      fields >> range >> perms >> offset >> device >> inode;
      std::getline(fields >> std::ws, path);
      if (path.empty() || path == "[heap]")
        kind = "anonymous and heap";
      else if (path.find("LLVM") != std::string::npos)
        kind = "libLLVM";
      else if (path.find("_dri.so") != std::string::npos || path.find("gallium") != std::string::npos)
        kind = "Mesa driver";
      else if (path.front() == '[')
        kind = "stacks and vdso";
      else
        kind = "other files";
    } else if (line.rfind("Rss:", 0) == 0) {
      kinds[kind] += std::strtol(line.c_str() + 4, nullptr, 10);
    }
  }
  return kinds;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 60, width = 540, height = 960;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames") frames = std::atoi(argv[++i]);
    if (arg == "--size" && std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
  }
  const double start = PeakMiB();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "no video device: %s (run under xvfb-run)\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // as the game asks: it draws offscreen
  SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "no GL ES 3.0 context: %s\n", SDL_GetError());
    return 1;
  }
  const double withContext = PeakMiB();
  for (int frame = 0; frame < frames; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  }
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf(
      "peak resident MiB: process start %.1f, window and context %.1f, after %d cleared frames %.1f\n", start,
      withContext, frames, PeakMiB());
  std::printf("resident now by mapping:\n");
  for (const auto& [kind, kib] : ResidentByKind())
    std::printf("  %-20s %7.1f MiB\n", kind.c_str(), kib / 1024.0);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
