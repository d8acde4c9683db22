// Song memory: how much a song costs the game and its beat analysis. Renders songs of 4, 60, 150
// and 300 seconds (MP3, as downloaded songs come), puts each in place of song 0 in a copy of the
// content and runs the game on it as a child process, reading its peak resident memory; then
// measures the analysis' own peak heap in this process, reading the decoded file as the game does.
// With a display it also runs bench_window_baseline, the floor under the windowed figures.
//   bench_song_memory [--game PATH]   (windowed figures need a display: run it under xvfb-run)
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/pcm_file.h"
#include "songs/beat_analyser.h"
#include "songs/mono_samples.h"
#include "tools/beatset/beat_clip.h"
#include "tools/songgen/lame_encoder.h"
#include "tools/songgen/wav_file.h"

namespace fs = std::filesystem;

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void Count(void* p) {
  const long long now = liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                        static_cast<long long>(malloc_usable_size(p));
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  Count(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (p) liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// A copy of the content tree made of links, with song 0 replaced by `song`.
bool MakeContent(const fs::path& root, const fs::path& song) {
  const fs::path source = fs::path(QUIFFLE_SOURCE_DIR) / "content";
  std::error_code error;
  fs::create_directories(root / "Audio", error);
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "Audio")
      fs::create_symlink(entry.path(), root / entry.path().filename(), error);
  for (const auto& entry : fs::directory_iterator(source / "Audio"))
    if (entry.path().filename() != "song_0.mp3")
      fs::create_symlink(entry.path(), root / "Audio" / entry.path().filename(), error);
  fs::create_symlink(song, root / "Audio" / "song_0.mp3", error);
  return !error;
}

std::optional<fs::path> RenderSong(const fs::path& folder, double seconds) {
  const auto clip = beatset::RenderClip({.name = "long", .bpm = 120, .seconds = seconds});
  const fs::path wav = folder / ("song_" + std::to_string(static_cast<int>(seconds)) + ".wav");
  const fs::path mp3 = fs::path(wav).replace_extension(".mp3");
  std::string error;
  if (!songgen::WriteWav16(wav.string(), clip.audio, false, &error) ||
      !songgen::EncodeMp3(wav.string(), mp3.string(), {"long", "bench"}, &error)) {
    std::fprintf(stderr, "cannot make a %.0f s song: %s\n", seconds, error.c_str());
    return std::nullopt;
  }
  fs::remove(wav);
  return mp3;
}

// Peak resident memory of a child process run on `args` (its output dropped); nullopt if it failed.
std::optional<double> ChildPeakMiB(std::vector<std::string> args) {
  std::fflush(stdout);  // the child must not print what is still buffered here
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return usage.ru_maxrss / 1024.0;
}

// The game run on `content` for 40 s of game time.
std::optional<double> GamePeakMiB(const std::string& game, const fs::path& content, bool windowed) {
  const fs::path data = content / (windowed ? "data-window" : "data-headless");
  std::vector<std::string> args = {game,        "--content", content.string(), "--data-dir", data.string(),
                                   "--seconds", "40"};
  if (!windowed) args.push_back("--headless");
  return ChildPeakMiB(std::move(args));
}

// The analysis' peak heap while it reads the song's decoded file (its one block of the song
// included), and its time; the file's size goes to `fileMiB`.
double AnalysisPeakMiB(const fs::path& mp3, const fs::path& folder, double* fileMiB, double* seconds) {
  std::ifstream in(mp3, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const fs::path decoded = folder / (mp3.stem().string() + ".pcm");
  std::string error;
  const auto info = engine::DecodeToPcmFile(bytes, 0, decoded.string(), error);
  if (!info) {
    std::fprintf(stderr, "cannot decode %s: %s\n", mp3.c_str(), error.c_str());
    return 0.0;
  }
  *fileMiB = static_cast<double>(fs::file_size(decoded)) / kMiB;
  const long long before = liveBytes.load();
  peakBytes.store(before);
  const auto start = std::chrono::steady_clock::now();
  double peak = 0.0;
  {
    const auto mono = vok::songs::FileMono::Open(decoded.string(), error);
    if (!mono) return 0.0;
    const auto analysis = vok::songs::BeatAnalyser().Analyse(*mono, info->sampleRate);
    peak = static_cast<double>(peakBytes.load() - before) / kMiB;
  }
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove(decoded);
  return peak;
}

std::string Figure(const std::optional<double>& value) {
  if (!value) return "n/a";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = QUIFFLE_GAME;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--game") game = argv[++i];
  const bool display = std::getenv("DISPLAY") != nullptr;
  char folderName[] = "/tmp/song-memory-XXXXXX";
  if (!mkdtemp(folderName)) return 1;
  const fs::path folder = folderName;

  std::printf("%-8s %12s %14s %14s %14s %12s\n", "song", "decoded MiB", "headless MiB", "windowed MiB",
              "analysis MiB", "analysis s");
  struct Song {
    const char* name;
    std::optional<fs::path> file;
  };
  std::vector<Song> songs = {{"4 s", RenderSong(folder, 4)},
                             {"60 s", RenderSong(folder, 60)},
                             {"87 s", fs::path(QUIFFLE_SOURCE_DIR) / "content/Audio/song_0.mp3"},
                             {"150 s", RenderSong(folder, 150)},
                             {"300 s", RenderSong(folder, 300)}};
  for (const auto& song : songs) {
    if (!song.file) continue;
    const fs::path content = folder / (std::string("content-") + song.name);
    if (!MakeContent(content, *song.file)) {
      std::fprintf(stderr, "cannot link a content tree at %s\n", content.c_str());
      continue;
    }
    double fileMiB = 0.0, seconds = 0.0;
    const double analysis = AnalysisPeakMiB(*song.file, folder, &fileMiB, &seconds);
    const auto headless = GamePeakMiB(game, content, false);
    const auto windowed = display ? GamePeakMiB(game, content, true) : std::nullopt;
    std::printf("%-8s %12.1f %14s %14s %14.2f %12.3f\n", song.name, fileMiB, Figure(headless).c_str(),
                Figure(windowed).c_str(), analysis, seconds);
  }
  if (display) {
    // The floor under the windowed column: what the window and the GL driver take with nothing drawn.
    const auto bare = ChildPeakMiB({QUIFFLE_WINDOW_BASELINE});
    std::printf("bare window and GL ES context, nothing drawn (bench_window_baseline): %s MiB\n",
                Figure(bare).c_str());
  } else {
    std::printf("(no display: run under xvfb-run for the windowed figures)\n");
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
