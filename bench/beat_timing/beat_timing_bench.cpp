// Beat timing of the song player: each run plays 30 s of a shipped song on the null device with
// a frame-time pattern and reports the mean and worst distance (ms) between a beat's time and
// the audio heard when it was raised, beside the frame-clock floor: the error a player that
// raised beats at frame starts only (no lookahead) would make, i.e. half a frame on average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween/tween_manager.h"
#include "songs/song_player.h"

namespace {

const std::string kSong = std::string(QUIFFLE_SOURCE_DIR) + "/content/Audio/song_0.mp3";

struct Player : vok::songs::SongPlayer::Listener {
  engine::Time time;
  engine::Mixer mixer;
  engine::NullAudioDevice device{mixer};
  engine::TweenManager tweens;
  engine::Context context;
  std::unique_ptr<engine::Scene> scene;
  engine::AudioSource* source = nullptr;
  vok::songs::SongPlayer* player = nullptr;
  std::vector<double> errors;

  Player() {
    context.time = &time;
    context.mixer = &mixer;
    context.tweens = &tweens;
    scene = std::make_unique<engine::Scene>(context);
    auto object = std::make_unique<engine::GameObject>("music");
    source = &object->AddComponent<engine::AudioSource>();
    player = &object->AddComponent<vok::songs::SongPlayer>();
    player->source = source;
    scene->Add(std::move(object));
    std::ifstream in(kSong, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    player->Load(std::move(bytes), kSong, {});
    player->WaitForWorkers();
    for (int i = 0; i < 3; ++i) Frame(0);
    player->Attach(this);
    player->SetLoop(true);
    player->Play();
  }
  void Beat(const vok::application::BeatRecord& beat) override {
    errors.push_back(std::abs(source->heardTime() - beat.time));
  }
  void SongEnd() override { player->Play(); }
  void Frame(double seconds) {
    time.unscaledDeltaTime = time.deltaTime = static_cast<float>(seconds);
    time.unscaledTime += seconds;
    device.Advance(seconds);
    scene->RunStarts();
    scene->RunUpdate();
    tweens.Update(time.deltaTime, time.unscaledDeltaTime);
  }
};

const std::vector<std::vector<double>> kPatterns = {
    {1.0 / 30},
    {1.0 / 60},
    {1.0 / 120},
    {0.007, 0.020, 0.012, 0.016, 0.005, 0.020, 0.009, 0.014, 0.018, 0.011},  // uneven, 50-200 fps
    {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.05, 1.0 / 60, 1.0 / 60, 0.034},         // 60 fps with stalls
};

void BM_BeatTiming(benchmark::State& state) {
  const std::vector<double>& pattern = kPatterns[static_cast<std::size_t>(state.range(0))];
  double worst = 0, mean = 0, floor = 0;
  for (auto _ : state) {
    Player p;
    double played = 0;
    for (std::size_t frame = 0; played < 30; ++frame) {
      const double step = pattern[frame % pattern.size()];
      p.Frame(step);
      played += step;
    }
    worst = *std::max_element(p.errors.begin(), p.errors.end());
    mean = 0;
    for (double e : p.errors) mean += e;
    mean /= static_cast<double>(p.errors.size());
    double sum = 0;
    for (double step : pattern) sum += step * step;
    double total = 0;
    for (double step : pattern) total += step;
    floor = sum / total / 2;  // a beat falls uniformly in a frame: half a frame late, frame-weighted
  }
  state.counters["mean_ms"] = mean * 1000;
  state.counters["worst_ms"] = worst * 1000;
  state.counters["frame_clock_mean_ms"] = floor * 1000;
  state.counters["mean_vs_frame_clock"] = floor > 0 ? mean / floor : 0;
}
BENCHMARK(BM_BeatTiming)
    ->DenseRange(0, static_cast<int>(kPatterns.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One playing frame of the player: clock, cursor and notifications.
void BM_PlayingFrame(benchmark::State& state) {
  Player p;
  for (auto _ : state) p.Frame(1.0 / 60);
}
BENCHMARK(BM_PlayingFrame);

}  // namespace

BENCHMARK_MAIN();
