// Beat accuracy and preparation cost of every shipped song, ours against aubio's tracker (run as a
// command, never linked). A plain program rather than Google Benchmark: each figure is one run of
// a whole song, and the table is the point.
//   bench_beat_accuracy [AUDIO_DIR]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_decoder.h"
#include "songs/beat_analyser.h"
#include "songs/beat_f_measure.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

struct AubioRun {
  std::vector<double> beats;
  double seconds = 0.0;
};

// `aubio beat FILE` prints one beat time per line on standard output.
std::optional<AubioRun> RunAubio(const std::string& path) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string a0 = "aubio", a1 = "beat", a2 = path;
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "aubio", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  AubioRun run;
  run.seconds = Seconds(Clock::now() - start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::istringstream lines(text);
  for (double t; lines >> t;) run.beats.push_back(t);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string audio = argc > 1 ? argv[1] : std::string(QUIFFLE_SOURCE_DIR) + "/content/Audio";
  std::ifstream list(audio + "/songs.json");
  if (!list) {
    std::fprintf(stderr, "no songs.json in %s\n", audio.c_str());
    return 1;
  }
  const auto songs = nlohmann::json::parse(list, nullptr, false);
  if (!songs.is_array() || songs.empty()) {
    std::fprintf(stderr, "songs.json in %s is not a list of songs\n", audio.c_str());
    return 1;
  }

  std::printf("%-20s %7s %7s %8s %10s %8s %8s %9s\n", "song", "ours F", "aubio F", "our BPM", "aubio BPM",
              "prep %", "prep s", "aubio s");
  double oursMin = 1.0, aubioMin = 1.0;
  bool aubioMissing = false;
  int count = 0;
  for (const auto& song : songs) {
    const std::string file = song.value("file", "");
    const std::string path = audio + "/" + file;
    std::ifstream truthFile(audio + "/" + file.substr(0, file.rfind('.')) + ".beats.json");
    const auto truthJson = nlohmann::json::parse(truthFile, nullptr, false);
    if (!truthJson.is_object() || !truthJson.contains("beats")) {
      std::fprintf(stderr, "%s: no true beats beside it; skipped\n", file.c_str());
      continue;
    }
    const auto truth = truthJson["beats"].get<std::vector<double>>();

    const auto start = Clock::now();
    std::string error;
    const auto pcm = engine::DecodeAudioFile(path, &error);
    if (!pcm) {
      std::fprintf(stderr, "%s: %s; skipped\n", file.c_str(), error.c_str());
      continue;
    }
    const auto analysis = vok::songs::BeatAnalyser().Analyse(engine::ToMono(*pcm), pcm->sampleRate);
    const double prep = Seconds(Clock::now() - start);
    const double duration = pcm->Duration();
    const double ours = vok::songs::ScoreBeats(truth, analysis.beats).fMeasure;
    oursMin = std::min(oursMin, ours);

    const auto aubio = RunAubio(path);
    double aubioF = 0.0, aubioBpm = 0.0;
    if (aubio) {
      aubioF = vok::songs::ScoreBeats(truth, aubio->beats).fMeasure;
      if (aubio->beats.size() > 1) {
        aubioBpm = 60.0 * (aubio->beats.size() - 1) / (aubio->beats.back() - aubio->beats.front());
      }
      aubioMin = std::min(aubioMin, aubioF);
    } else {
      aubioMissing = true;
    }
    ++count;
    std::printf("%-20s %7.3f %7s %8.2f %10.2f %7.2f%% %8.3f %9s\n", file.c_str(), ours,
                aubio ? Fixed(aubioF, 3).c_str() : "n/a", analysis.bpm, aubioBpm, 100.0 * prep / duration,
                prep, aubio ? Fixed(aubio->seconds, 3).c_str() : "n/a");
  }
  if (aubioMissing) std::printf("(aubio's command was not found or failed: install aubio-tools)\n");
  std::printf("beat F-measure: ours %.3f, aubio %s over %d songs\n", oursMin,
              aubioMissing ? "n/a" : Fixed(aubioMin, 3).c_str(), count);
  return 0;
}
