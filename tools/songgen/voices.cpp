// The instruments. Envelopes are exponential so nothing clicks; every voice ends on a short fade.
#include "tools/songgen/voices.h"

#include <algorithm>
#include <cmath>

namespace songgen {
namespace {

// Turns hits and notes into samples and mixes them into a buffer the caller owns. A voice converts
// its start time to a frame, then walks its length one frame at a time, computing the sound from
// t, the seconds since that start, and passing the result to the buffer. Pitched voices take their
// level from Adsr, unpitched ones from plain exponential decays, and Edge forces the ends to zero.
// Drum voices draw from the caller's Noise and move its state on, so adding, removing or
// reordering drum calls changes the noise that later hits receive.
long ToFrame(double seconds, int rate) {
  return std::lround(seconds * rate);
}

// Linear fade-in and fade-out of a few milliseconds at the edges of a rendered span.
float Edge(double t, double length, double fadeIn, double fadeOut) {
  // The two fades multiply, so a span shorter than both together still starts and ends at zero.
  // With length 0.42 and fadeOut 0.03, t = 0.405 gives 0.015 / 0.03 = 0.5.
  float g = 1.0f;
  if (t < fadeIn) g *= static_cast<float>(t / fadeIn);
  // The floor at zero matters because rounding to frames can put the last t slightly past length,
  // where the gain would turn negative and flip the signal.
  if (t > length - fadeOut) g *= static_cast<float>(std::max(0.0, (length - t) / fadeOut));
  return g;
}

// Key-held envelope: attack, decay to sustain, release after the key is let go.
float Adsr(double t, double held, double attack, double decay, double sustain, double release) {
  // The attack is a straight line up to 1, and the decay then closes in on sustain without quite
  // reaching it. The decay and release arguments are time constants: after one of them about 37%
  // of the distance is left.
  double level;
  if (t < attack) {
    level = t / attack;
  } else {
    level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
  }
  if (t > held) {
    // The level the envelope had when the key was let go. A note released during its attack starts
    // its release from there: held 0.003 with attack 0.006 gives 0.5, not the full peak.
    const double atRelease =
        held < attack ? held / attack : sustain + (1.0 - sustain) * std::exp(-(held - attack) / decay);
    // Past the key release the formula above keeps running, and in a cut-off attack it would still
    // climb. The min holds it at the release level, so the tail can only fall.
    level = std::min(level, atRelease) * std::exp(-(t - held) / release);
  }
  return static_cast<float>(level);
}

}  // namespace

void AddKick(StereoBuffer& out, double time, float gain, Noise& noise) {
  const int rate = out.sampleRate;
  const double length = 0.42;
  const long start = ToFrame(time, rate);
  // Filters are made anew for each hit, so nothing of an earlier hit rings on into this one.
  OnePoleLowPass clickTone(3000.0, rate);
  double phase = 0.0;
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch drops from 152 Hz at the start towards 47 Hz, with most of the fall in the first
    // tenth of a second.
    const double freq = 47.0 + 105.0 * std::exp(-t / 0.032);
    // Phase is summed frame by frame because the frequency moves. Computing sin(2 * pi * freq * t)
    // from the current freq would bend the pitch wrongly.
    phase += 2.0 * M_PI * freq / rate;
    const double body = std::sin(phase) * std::exp(-t / 0.26);
    const double click = clickTone.Process(noise.Next()) * std::exp(-t / 0.0018) * 0.9;
    // Soft clipping. Dividing by tanh(1.6) makes an input of 1 come out as exactly 1, so the drive
    // adds weight without lowering the peak.
    const double shaped = std::tanh(1.6 * (body + click)) / std::tanh(1.6);
    out.Add(start + i, static_cast<float>(shaped) * gain * Edge(t, length, 0.0008, 0.03), 0.0f);
  }
}

void AddSnare(StereoBuffer& out, double time, float gain, Noise& noise) {
  const int rate = out.sampleRate;
  const double length = 0.32;
  const long start = ToFrame(time, rate);
  OnePoleLowPass low(1400.0, rate);
  OnePoleLowPass top(9000.0, rate);
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double tone = 0.55 * std::sin(2.0 * M_PI * 188.0 * t) * std::exp(-t / 0.05) +
                        0.25 * std::sin(2.0 * M_PI * 331.0 * t) * std::exp(-t / 0.035);
    const float n = top.Process(noise.Next());
    // Subtracting the low-passed noise leaves what lies above about 1400 Hz. With the 9000 Hz
    // filter before it, that makes a band-pass.
    const double rattle = (n - low.Process(n)) * std::exp(-t / 0.11) * 0.9;
    out.Add(start + i, static_cast<float>(tone + rattle) * gain * Edge(t, length, 0.0008, 0.04), 0.05f);
  }
}

void AddClap(StereoBuffer& out, double time, float gain, Noise& noise) {
  const int rate = out.sampleRate;
  const double length = 0.3;
  const long start = ToFrame(time, rate);
  OnePoleLowPass low(900.0, rate);
  OnePoleLowPass top(7000.0, rate);
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Three quick bursts then a tail: the smeared attack of many hands.
    double env = std::exp(-t / 0.09);
    // Each burst adds its own short decay once its time has come. At t = 0 the envelope is 1 + 0.6
    // = 1.6, and at 0.011 it jumps back up to about 1.58.
    for (double burst : {0.0, 0.011, 0.022}) {
      if (t >= burst) env += 0.6 * std::exp(-(t - burst) / 0.006);
    }
    const float n = top.Process(noise.Next());
    const double band = n - low.Process(n);
    out.Add(start + i, static_cast<float>(band * env * 0.8) * gain * Edge(t, length, 0.0005, 0.04), -0.05f);
  }
}

void AddHat(StereoBuffer& out, double time, float gain, bool open, Noise& noise) {
  const int rate = out.sampleRate;
  const double decay = open ? 0.16 : 0.03;
  // Five time constants bring the decay below 1%, so a closed hat lasts 0.15 s and an open one 0.8
  // s.
  const double length = decay * 5.0;
  const long start = ToFrame(time, rate);
  OnePoleLowPass low(6500.0, rate);
  OnePoleLowPass top(13000.0, rate);
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float n = top.Process(noise.Next());
    const double band = n - low.Process(n);
    out.Add(start + i, static_cast<float>(band * std::exp(-t / decay)) * gain * Edge(t, length, 0.0005, 0.02),
            0.25f);
  }
}

void AddCrash(StereoBuffer& out, double time, float gain, Noise& noise) {
  const int rate = out.sampleRate;
  const double length = 2.6;
  const long start = ToFrame(time, rate);
  OnePoleLowPass lowL(4500.0, rate), lowR(4500.0, rate);
  OnePoleLowPass topL(12000.0, rate), topR(12000.0, rate);
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = std::exp(-t / 0.7) * Edge(t, length, 0.002, 0.3);
    // Left and right take separate noise values, which makes the crash wide. Drawing them in two
    // statements fixes the order; as arguments of one call their order would be left to the
    // compiler.
    const float nl = topL.Process(noise.Next());
    const float nr = topR.Process(noise.Next());
    out.AddStereo(start + i, static_cast<float>((nl - lowL.Process(nl)) * env) * gain,
                  static_cast<float>((nr - lowR.Process(nr)) * env) * gain);
  }
}

void AddBass(StereoBuffer& out, const Note& note, float gain) {
  const int rate = out.sampleRate;
  const double release = 0.05;
  // The render runs five release times past the key, when the envelope is under 1% of its release
  // level and the final fade goes unheard.
  const double length = note.length + release * 5.0;
  const long start = ToFrame(note.start, rate);
  const double freq = MidiToHz(note.midi);
  BlepSaw saw;
  OnePoleLowPass filterA(400.0, rate), filterB(400.0, rate);
  double subPhase = 0.0;
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Velocity opens the filter as well as raising the level below: at 1 the cutoff starts at 1280
    // Hz, at 0.5 at 730 Hz, and both sink towards 180 Hz.
    const double cutoff = 180.0 + 1100.0 * note.velocity * std::exp(-t / 0.09);
    filterA.SetCutoff(cutoff, rate);
    filterB.SetCutoff(cutoff, rate);
    const float buzz = filterB.Process(filterA.Process(saw.Next(freq / rate)));
    subPhase += 2.0 * M_PI * freq / rate;
    // The sine runs at the note's own frequency, keeping the fundamental firm while the filter
    // closes over the saw.
    const double voice = 0.6 * buzz + 0.7 * std::sin(subPhase);
    const float env = Adsr(t, note.length, 0.006, 0.2, 0.75, release);
    out.Add(start + i, static_cast<float>(voice) * env * gain * note.velocity * Edge(t, length, 0.001, 0.02),
            0.0f);
  }
}

void AddPad(StereoBuffer& out, double time, double length, const std::vector<double>& midis, float gain) {
  const int rate = out.sampleRate;
  const double release = 0.6;
  const double total = length + release * 4.0;
  const long start = ToFrame(time, rate);
  // Notes are added at full gain with no division by their number, so a bigger chord is louder. An
  // empty list adds nothing.
  for (size_t k = 0; k < midis.size(); ++k) {
    const double freq = MidiToHz(midis[k]);
    // Seven cents, a factor of about 1.004. The left saw is raised by it and the right lowered, so
    // 440 Hz becomes roughly 441.8 and 438.2 and the two beat slowly.
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    BlepSaw sawL, sawR;
    // Different starting phases keep the saws from lining up their edges in one loud spike at the
    // first frame.
    sawL.SetPhase(0.13 * k);
    sawR.SetPhase(0.57 + 0.21 * k);
    OnePoleLowPass l1(1300.0, rate), l2(1300.0, rate), r1(1300.0, rate), r2(1300.0, rate);
    for (long i = 0; i < ToFrame(total, rate); ++i) {
      const double t = static_cast<double>(i) / rate;
      const float env = Adsr(t, length, 0.3, 0.8, 0.8, release) * Edge(t, total, 0.001, 0.05) * gain;
      const float l = l2.Process(l1.Process(sawL.Next(freq * detune / rate)));
      const float r = r2.Process(r1.Process(sawR.Next(freq / detune / rate)));
      out.AddStereo(start + i, l * env, r * env);
    }
  }
}

void AddPluck(StereoBuffer& out, const Note& note, float gain, float pan) {
  const int rate = out.sampleRate;
  // Half a second is about four of the 0.12 s release times used below, which leaves under 2% for
  // the fade.
  const double length = note.length + 0.5;
  const long start = ToFrame(note.start, rate);
  const double freq = MidiToHz(note.midi);
  BlepSaw saw;
  OnePoleLowPass filterA(2000.0, rate), filterB(2000.0, rate);
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double cutoff = 500.0 + 3500.0 * std::exp(-t / 0.06);
    filterA.SetCutoff(cutoff, rate);
    filterB.SetCutoff(cutoff, rate);
    const float tone = filterB.Process(filterA.Process(saw.Next(freq / rate)));
    const float env = Adsr(t, note.length, 0.003, 0.18, 0.25, 0.12);
    out.Add(start + i, tone * env * gain * note.velocity * Edge(t, length, 0.001, 0.03), pan);
  }
}

void AddLead(StereoBuffer& out, const Note& note, float gain) {
  const int rate = out.sampleRate;
  const double release = 0.12;
  const double length = note.length + release * 5.0;
  const long start = ToFrame(note.start, rate);
  const double freq = MidiToHz(note.midi);
  double phase = 0.0;
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Vibrato fades in after the attack, as a singer's would.
    const double depth = std::clamp((t - 0.18) / 0.3, 0.0, 1.0) * 0.004;
    phase += 2.0 * M_PI * freq * (1.0 + depth * std::sin(2.0 * M_PI * 5.2 * t)) / rate;
    // The overtones use multiples of the one running phase, so they follow the vibrato in tune.
    // The levels sum to 1.57, which the 0.6 below keeps under 1.
    const double voice = std::sin(phase) + 0.32 * std::sin(2.0 * phase) + 0.18 * std::sin(3.0 * phase) +
                         0.07 * std::sin(4.0 * phase);
    const float env = Adsr(t, note.length, 0.012, 0.25, 0.7, release);
    out.Add(start + i,
            static_cast<float>(voice * 0.6) * env * gain * note.velocity * Edge(t, length, 0.001, 0.03),
            -0.1f);
  }
}

void AddBell(StereoBuffer& out, const Note& note, float gain, float pan) {
  const int rate = out.sampleRate;
  // The note's length is the whole ring here: no release is added, and the short end fade closes
  // whatever still sounds.
  const double length = note.length;
  const long start = ToFrame(note.start, rate);
  const double freq = MidiToHz(note.midi);
  struct Partial {
    double ratio, level, decay;
  };
  // Decay is a fraction of the note's length, so long notes ring longer. Higher partials die
  // first, leaving the fundamental: in a 1 s note they fade with constants from 0.6 s down to 0.07
  // s.
  const Partial partials[] = {{1.0, 1.0, 0.6}, {2.76, 0.45, 0.3}, {5.40, 0.25, 0.15}, {8.93, 0.12, 0.07}};
  for (long i = 0; i < ToFrame(length, rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0.0;
    for (const auto& p : partials)
      v += p.level * std::sin(2.0 * M_PI * freq * p.ratio * t) * std::exp(-t / (p.decay * length));
    out.Add(start + i, static_cast<float>(v * 0.5) * gain * note.velocity * Edge(t, length, 0.001, 0.02),
            pan);
  }
}

}  // namespace songgen
