// Beat accuracy and preparation cost of every shipped song and of the harder generated set, ours
// against aubio's tracker (run as a command, never linked). A plain program rather than Google
// Benchmark: each figure is one run of a whole file, and the table is the point.
//   bench_beat_accuracy [AUDIO_DIR]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "tools/beatset/hard_set.h"
#include "tools/songgen/wav_file.h"

// Scores the beat analyser and the external aubio command on the same audio files against known
// beat times, and times both. main drives two sets in turn, the shipped songs and then clips
// rendered into a temporary folder. For each file Measure fills a Row, and Add prints it and folds
// it into that set's Summary. Rows are not kept, so a Summary holds just the extremes, sums and
// flags that the closing lines need. A file that fails to load is skipped with a line on standard
// error, while a failed aubio run merely leaves its columns blank.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Gives the aubio columns a string, so that one %s can print either a figure or "n/a".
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
  // out[0] is the end this process reads, out[1] the end the child writes to.
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child in the order they were added. Standard error goes to /dev/null
  // so that aubio's messages don't break up the table.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv needs writable char pointers, so the arguments live in local strings that outlast the
  // spawn call.
  std::string a0 = "aubio", a1 = "beat", a2 = path;
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  // The result is an error number, with 0 for success. A missing command may show up here or as a
  // non-zero exit status below; both end in nullopt.
  const int spawned = posix_spawnp(&pid, "aubio", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own copy of the write end, or the read loop below would never see end
  // of file and would hang.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::string text;
  char chunk[4096];
  // The pipe is drained before waitpid. Waiting first could deadlock, because a child with more
  // output than the pipe holds blocks until someone reads.
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  AubioRun run;
  // This covers starting the process and reading its output as well as the tracking itself.
  run.seconds = Seconds(Clock::now() - start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::istringstream lines(text);
  // Reading stops at the first token that is not a number. A successful run that prints nothing
  // gives an empty list of beats, not nullopt.
  for (double t; lines >> t;) run.beats.push_back(t);
  return run;
}

// One line of the table. When aubio is empty, aubioSeconds and aubioBpm keep their zeros and mean
// nothing.
struct Row {
  std::string name;
  double duration = 0.0;
  double prepSeconds = 0.0;
  double bpm = 0.0;
  double beatsBpm = 0.0;  // the median rate of the beats placed
  beatset::LevelScore ours;
  std::optional<beatset::LevelScore> aubio;
  double aubioSeconds = 0.0;
  double aubioBpm = 0.0;
};

const char* Phase(const beatset::LevelScore& score) {
  return score.onTheBeat() ? "on" : "and";
}

// Decode and analyse as the game does (the preparation time), then the reference on the same file.
std::optional<Row> Measure(const std::string& name, const std::string& path,
                           const std::vector<double>& truth) {
  Row row;
  row.name = name;
  const auto start = Clock::now();
  std::string error;
  const auto pcm = engine::DecodeAudioFile(path, &error);
  if (!pcm) {
    std::fprintf(stderr, "%s: %s; skipped\n", name.c_str(), error.c_str());
    return std::nullopt;
  }
  const auto analysis = vok::songs::BeatAnalyser().Analyse(*pcm);
  // The clock is read before any scoring, so the preparation time holds decoding and analysis
  // alone.
  row.prepSeconds = Seconds(Clock::now() - start);
  row.duration = pcm->Duration();
  row.bpm = analysis.bpm;
  row.beatsBpm = beatset::MedianTempo(analysis.beats);
  row.ours = beatset::ScoreAtLevel(truth, analysis.beats);
  if (const auto aubio = RunAubio(path)) {
    row.aubio = beatset::ScoreAtLevel(truth, aubio->beats);
    row.aubioSeconds = aubio->seconds;
    row.aubioBpm = beatset::MedianTempo(aubio->beats);
  }
  return row;
}

// Running figures for one set. The minima start at 1.0, the top of the F scale, and the maxima at
// 0, so that any row can replace them.
struct Summary {
  double oursMin = 1.0, aubioMin = 1.0;
  double worstTempoGap = 0.0;  // reported tempo against the beats' own median rate
  double oursSeconds = 0.0, aubioSeconds = 0.0, worstPrepShare = 0.0;
  bool aubioMissing = false;
  bool badRatio = false;
  int count = 0;
};

// The column widths here must match those in PrintRow.
void PrintHeader() {
  std::printf("%-22s %6s %6s %6s %6s %8s %6s %6s %7s %7s %7s\n", "file", "ours F", "ratio", "phase",
              "aubio F", "ratio", "phase", "BPM", "prep %", "prep s", "aubio s");
}

void PrintRow(const Row& row, double reportedVsBeats) {
  // The strings made by Fixed live until the whole printf call ends, so their c_str() pointers
  // stay valid while it prints.
  std::printf("%-22s %6.3f %6.3f %6s %7s %7s %6s %6.1f %6.2f%% %7.3f %7s\n", row.name.c_str(),
              row.ours.fMeasure, row.ours.tempoRatio, Phase(row.ours),
              row.aubio ? Fixed(row.aubio->fMeasure, 3).c_str() : "n/a",
              row.aubio ? Fixed(row.aubio->tempoRatio, 3).c_str() : "n/a", row.aubio ? Phase(*row.aubio) : "",
              row.bpm, 100.0 * row.prepSeconds / row.duration, row.prepSeconds,
              row.aubio ? Fixed(row.aubioSeconds, 3).c_str() : "n/a");
  // The gap is a signed fraction. A reported 123 BPM against beats at 120 gives 0.025, which is
  // over the 1% limit and prints as 2.5%.
  if (std::abs(reportedVsBeats) > 0.01) {
    std::printf("  ^ reported tempo %.2f is %.1f%% off the beats' own rate\n", row.bpm,
                100.0 * reportedVsBeats);
  }
}

// Ratios of 1, 2 and 1/2 to the true tempo are a metrical level; anything else is a wrong tempo.
bool IsLevelRatio(double ratio) {
  // The 2% tolerance is relative to each level: 2.03 passes, being 1.5% from 2, while 1.5 is at
  // least 25% away from all three and fails.
  for (double level : {0.5, 1.0, 2.0})
    if (std::abs(ratio / level - 1.0) < 0.02) return true;
  return false;
}

void Add(Summary& summary, const Row& row) {
  // A beat rate of zero would divide by zero, so it counts as no gap.
  const double gap = row.beatsBpm > 0 ? row.bpm / row.beatsBpm - 1.0 : 0.0;
  summary.worstTempoGap = std::max(summary.worstTempoGap, std::abs(gap));
  PrintRow(row, gap);
  summary.oursMin = std::min(summary.oursMin, row.ours.fMeasure);
  // Once set, the flag stays set: one wrong ratio marks the whole set.
  summary.badRatio |= !IsLevelRatio(row.ours.tempoRatio);
  summary.oursSeconds += row.prepSeconds;
  summary.worstPrepShare = std::max(summary.worstPrepShare, row.prepSeconds / row.duration);
  if (row.aubio) {
    summary.aubioMin = std::min(summary.aubioMin, row.aubio->fMeasure);
    summary.aubioSeconds += row.aubioSeconds;
  } else {
    // One file without an aubio result turns the set's lowest aubio F into "n/a", since a minimum
    // over some of the files would not compare with ours.
    summary.aubioMissing = true;
  }
  ++summary.count;
}

void PrintSummary(const char* what, const Summary& summary) {
  std::printf(
      "%s: lowest F ours %.3f, aubio %s over %d files; %s; reported tempo within %.2f%% of the beats' rate; "
      "preparation %.2fx aubio's time, at most %.2f%% of a song\n",
      what, summary.oursMin, summary.aubioMissing ? "n/a" : Fixed(summary.aubioMin, 3).c_str(), summary.count,
      summary.badRatio ? "SOME TEMPO RATIO IS NOT 1, 2 OR 1/2" : "every tempo ratio 1, 2 or 1/2",
      100.0 * summary.worstTempoGap,
      summary.aubioSeconds > 0 ? summary.oursSeconds / summary.aubioSeconds : 0.0,
      100.0 * summary.worstPrepShare);
}

// Returns an empty list when the file is missing, is not valid JSON or has no "beats" array.
// Exceptions are off in parse, so bad input comes back as a discarded value that fails
// is_object().
std::vector<double> ReadBeats(const std::string& path) {
  std::ifstream file(path);
  const auto json = nlohmann::json::parse(file, nullptr, false);
  if (!json.is_object() || !json.contains("beats") || !json["beats"].is_array()) return {};
  return json["beats"].get<std::vector<double>>();
}

void MeasureShippedSongs(const std::string& audio, Summary& summary) {
  std::ifstream list(audio + "/songs.json");
  const auto songs = nlohmann::json::parse(list, nullptr, false);
  if (!songs.is_array() || songs.empty()) {
    std::fprintf(stderr, "no list of songs in %s/songs.json\n", audio.c_str());
    return;
  }
  for (const auto& song : songs) {
    const std::string file = song.value("file", "");
    const std::string path = audio + "/" + file;
    // The extension is swapped for the beats suffix: song_0.mp3 is paired with song_0.beats.json.
    const auto truth = ReadBeats(audio + "/" + file.substr(0, file.rfind('.')) + ".beats.json");
    if (truth.empty()) {
      std::fprintf(stderr, "%s: no true beats beside it; skipped\n", file.c_str());
      continue;
    }
    if (const auto row = Measure(file, path, truth)) {
      Add(summary, *row);
    }
  }
}

void MeasureHardSet(Summary& summary) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/beatset-XXXXXX";
  if (!mkdtemp(folder)) {
    std::fprintf(stderr, "cannot make a folder for the hard set\n");
    return;
  }
  for (const auto& recipe : beatset::HardSet()) {
    const auto clip = beatset::RenderClip(recipe);
    const std::string path = std::string(folder) + "/" + recipe.name + ".wav";
    std::string error;
    if (!songgen::WriteWav16(path, clip.audio, true, &error)) {
      std::fprintf(stderr, "%s: %s; skipped\n", recipe.name.c_str(), error.c_str());
      continue;
    }
    if (const auto row = Measure(recipe.name, path, clip.beats)) {
      Add(summary, *row);
    }
    // Each clip is deleted once measured, which keeps one on disk at a time and leaves the folder
    // empty, as rmdir requires.
    std::remove(path.c_str());
  }
  rmdir(folder);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string audio = argc > 1 ? argv[1] : std::string(QUIFFLE_SOURCE_DIR) + "/content/Audio";
  std::printf(
      "F at the expected metrical level (80-160 BPM), 70 ms window; ratio: median tempo over the true one;\n"
      "phase: on the beat or on the \"and\"; prep: decoding and analysis\n\n");
  PrintHeader();
  Summary shipped;
  MeasureShippedSongs(audio, shipped);
  std::printf("\n");
  PrintHeader();
  Summary hard;
  MeasureHardSet(hard);
  std::printf("\n");
  PrintSummary("shipped songs", shipped);
  PrintSummary("hard set", hard);
  if (shipped.aubioMissing || hard.aubioMissing)
    std::printf("(aubio's command was not found or failed on some file: install aubio-tools)\n");
  return 0;
}
