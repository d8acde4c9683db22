// Effect recipes. Everything is soft-edged and peaks at -3 dBFS: effects play over the music
// many times a minute and must never sting.
#include "tools/effectsgen/effects.h"

#include <cmath>

#include "tools/songgen/effects_bus.h"
#include "tools/songgen/voices.h"

namespace effectsgen {
namespace {

using songgen::AddBell;
using songgen::Noise;
using songgen::Note;
using songgen::OnePoleLowPass;
using songgen::StereoBuffer;

void Finish(StereoBuffer& buffer, float peakTarget = 0.7f) {
  const float peak = buffer.Peak();
  if (peak > 0.0f) buffer.Scale(peakTarget / peak);
}

// A soft sine blip with an exponential fall: the body of clicks and coins.
void AddBlip(StereoBuffer& out, double start, double length, double hz, double decay, float gain) {
  const long first = std::lround(start * out.sampleRate);
  for (long i = 0; i < std::lround(length * out.sampleRate); ++i) {
    const double t = static_cast<double>(i) / out.sampleRate;
    const double attack = std::min(1.0, t / 0.002);
    const double tail = std::min(1.0, (length - t) / 0.01);
    const double v = (std::sin(2 * M_PI * hz * t) + 0.2 * std::sin(4 * M_PI * hz * t)) * std::exp(-t / decay);
    out.Add(first + i, static_cast<float>(v * attack * tail) * gain, 0.0f);
  }
}

StereoBuffer Shatter(int rate) {
  StereoBuffer out(rate, 0.9);
  Noise noise(0x5A77u);
  // The crack: a very short bright burst.
  OnePoleLowPass low(2500.0, rate);
  for (long i = 0; i < rate / 25; ++i) {
    const double t = static_cast<double>(i) / rate;
    const float n = noise.Next();
    out.Add(i, static_cast<float>((n - low.Process(n)) * std::exp(-t / 0.008)), 0.0f);
  }
  // Then falling shards: high inharmonic tinkles scattered over a few hundred milliseconds.
  for (int k = 0; k < 14; ++k) {
    const double when = 0.004 + 0.35 * std::pow(noise.Uniform(), 1.6);
    const double midi = 91 + noise.Uniform() * 14;
    AddBell(
        out,
        Note{when, 0.18 + 0.25 * noise.Uniform(), midi, 0.5f + 0.5f * static_cast<float>(noise.Uniform())},
        0.22f, static_cast<float>(noise.Uniform() * 1.4 - 0.7));
  }
  out.Mix(songgen::Room(out, 0.7f), 0.25f);
  Finish(out);
  return out;
}

StereoBuffer Click(int rate) {
  StereoBuffer out(rate, 0.06);
  AddBlip(out, 0.0, 0.06, 1650.0, 0.012, 1.0f);
  Finish(out, 0.5f);
  return out;
}

StereoBuffer Purchase(int rate) {
  StereoBuffer out(rate, 0.9);
  AddBell(out, Note{0.0, 0.5, 84, 0.9f}, 0.6f, -0.2f);
  AddBell(out, Note{0.09, 0.7, 91, 1.0f}, 0.6f, 0.2f);
  AddBell(out, Note{0.18, 0.7, 96, 0.7f}, 0.4f, 0.0f);
  out.Mix(songgen::Room(out, 0.75f), 0.3f);
  Finish(out);
  return out;
}

StereoBuffer Error(int rate) {
  StereoBuffer out(rate, 0.42);
  // Two low, round, falling tones: "no" without a buzzer's rasp.
  const double tones[2][3] = {{0.0, 0.16, 330.0}, {0.17, 0.24, 262.0}};
  for (const auto& tone : tones) {
    songgen::BlepSaw saw;
    OnePoleLowPass a(900.0, rate), b(900.0, rate);
    const long first = std::lround(tone[0] * rate);
    for (long i = 0; i < std::lround(tone[1] * rate); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double env = std::min(1.0, t / 0.006) * std::min(1.0, (tone[1] - t) / 0.04);
      out.Add(first + i, b.Process(a.Process(saw.Next(tone[2] / rate))) * static_cast<float>(env), 0.0f);
    }
  }
  Finish(out, 0.38f);  // a held tone sounds louder than a blip of the same peak
  return out;
}

StereoBuffer Reward(int rate) {
  StereoBuffer out(rate, 1.4);
  const int arpeggio[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i)
    AddBell(out, Note{i * 0.075, 0.9, static_cast<double>(arpeggio[i]), 0.8f}, 0.5f, -0.5f + 0.25f * i);
  out.Mix(songgen::PingPongEcho(out, 0.15, 0.3f), 0.25f);
  out.Mix(songgen::Room(out, 0.78f), 0.3f);
  Finish(out);
  return out;
}

StereoBuffer Coin(int rate) {
  StereoBuffer out(rate, 0.4);
  AddBlip(out, 0.0, 0.08, 987.8, 0.05, 0.8f);
  AddBlip(out, 0.07, 0.33, 1318.5, 0.09, 1.0f);
  Finish(out, 0.6f);
  return out;
}

}  // namespace

std::vector<Effect> AllEffects() {
  return {{"shatter", Shatter}, {"click", Click},   {"purchase", Purchase},
          {"error", Error},     {"reward", Reward}, {"coin", Coin}};
}

}  // namespace effectsgen
