// Clip rendering: a beat grid first (with its tempo change), then each beat's instruments.
#include "tools/beatset/beat_clip.h"

#include <cmath>

#include "tools/songgen/voices.h"

namespace beatset {
namespace {

// Steps through the clip one beat at a time and keeps a beat only if its full length fits before
// the end mark. The length is chosen at the beat's start, so a beat that straddles changeAt keeps
// the old tempo: at 100 BPM with changeAt 14, the beat at 13.8 still lasts 0.6 s and the first
// beat at 125 BPM starts at 14.4.
std::vector<double> BeatGrid(const ClipRecipe& recipe) {
  std::vector<double> beats;
  // The whole of the last beat, its "and" too, plays inside the clip.
  const double end = recipe.seconds - 0.3;
  for (double t = recipe.leadSilence;;) {
    const bool changed = recipe.changeAt > 0.0 && t >= recipe.changeAt && recipe.changedBpm > 0.0;
    const double beat = 60.0 / (changed ? recipe.changedBpm : recipe.bpm);
    if (t + beat > end) break;
    beats.push_back(t);
    t += beat;
  }
  return beats;
}

// A I-V-vi-IV loop, one chord a bar, so the kick-less clip still has harmony moving on the beat.
const std::vector<double>& ChordOfBar(int bar) {
  static const std::vector<std::vector<double>> chords = {
      {60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
  return chords[bar % chords.size()];
}

void AddBeat(songgen::StereoBuffer& out, const ClipRecipe& recipe, int index, double onGrid, double beat,
             songgen::Noise& noise) {
  const int inBar = index % 4;
  // One random offset moves the beat's drums, bass, chords and hats together, while the grid time
  // in Clip::beats stays unshifted. The number is drawn even when jitterMs is 0, so turning jitter
  // on takes no extra number from the generator the drums share.
  const double t = onGrid + (2.0 * noise.Uniform() - 1.0) * recipe.jitterMs / 1000.0;
  const double root = 33.0 + ChordOfBar(index / 4)[0] - 60.0 + 12.0;
  switch (recipe.drums) {
    case Drums::BACKBEAT:
      if (inBar % 2 == 0) songgen::AddKick(out, t, 0.9f, noise);
      if (inBar % 2 == 1) songgen::AddSnare(out, t, 0.6f, noise);
      songgen::AddBass(out, {t, 0.8 * beat, root, 0.9f}, 0.4f);
      break;
    case Drums::FOUR:
      songgen::AddKick(out, t, 0.9f, noise);
      if (inBar % 2 == 1) songgen::AddClap(out, t, 0.5f, noise);
      songgen::AddBass(out, {t + 0.5 * beat, 0.4 * beat, root, 0.9f}, 0.35f);
      break;
    case Drums::SYNCOPATED:
      if (inBar == 0 || inBar == 2) songgen::AddKick(out, t, 0.9f, noise);
      if (inBar == 1) songgen::AddKick(out, t + 0.5 * beat, 0.75f, noise);
      if (inBar % 2 == 1) songgen::AddSnare(out, t, 0.6f, noise);
      // The bass pushes: it lands on the "and" of 4, half a beat before the bar.
      if (inBar == 3) songgen::AddBass(out, {t + 0.5 * beat, 0.9 * beat, root, 1.0f}, 0.45f);
      if (inBar == 1) songgen::AddBass(out, {t + 0.5 * beat, 0.4 * beat, root + 7, 0.8f}, 0.35f);
      break;
    case Drums::NO_KICK:
      if (inBar % 2 == 1) songgen::AddClap(out, t, 0.55f, noise);
      for (double midi : ChordOfBar(index / 4)) {
        songgen::AddPluck(out, {t, 0.35 * beat, midi, 0.8f}, 0.22f, inBar % 2 ? 0.3f : -0.3f);
      }
      break;
    case Drums::TRESILLO:
      // Counted in beats from the bar line, the kicks fall at 0, 1.5 and 3 and the bass notes
      // below start with them. Bass lengths of 1.4, 1.4 and 0.9 beats end a tenth of a beat before
      // the next start.
      if (inBar == 0 || inBar == 3) songgen::AddKick(out, t, 0.9f, noise);
      if (inBar == 1) songgen::AddKick(out, t + 0.5 * beat, 0.9f, noise);
      if (inBar % 2 == 1) songgen::AddClap(out, t, 0.5f, noise);
      if (inBar == 0) songgen::AddBass(out, {t, 1.4 * beat, root, 1.0f}, 0.4f);
      if (inBar == 1) songgen::AddBass(out, {t + 0.5 * beat, 1.4 * beat, root + 5, 1.0f}, 0.4f);
      if (inBar == 3) songgen::AddBass(out, {t, 0.9 * beat, root + 7, 1.0f}, 0.4f);
      break;
    case Drums::ONE_DROP:
      if (inBar == 2) {
        songgen::AddKick(out, t, 0.9f, noise);
        songgen::AddSnare(out, t, 0.4f, noise);
      }
      for (double midi : ChordOfBar(index / 4)) {
        songgen::AddPluck(out, {t + 0.5 * beat, 0.2 * beat, midi + 12, 1.0f}, 0.3f, 0.2f);
      }
      if (inBar == 0) songgen::AddBass(out, {t, 0.9 * beat, root, 1.0f}, 0.35f);
      if (inBar == 1) songgen::AddBass(out, {t + 0.5 * beat, 0.4 * beat, root + 3, 1.0f}, 0.35f);
      break;
    case Drums::OFF_BEAT:
      songgen::AddKick(out, t, 0.9f, noise);
      songgen::AddHat(out, t + beat / 2, 0.5f, true, noise);
      songgen::AddBass(out, {t + beat / 2, 0.4 * beat, root, 1.0f}, 0.5f);
      break;
  }
  // At least one hat per beat, which also keeps the division below from dividing by zero.
  const int hats = std::max(1, recipe.hatsPerBeat);
  const double spacing = beat / hats;
  for (int h = 0; h < hats; ++h) {
    // Only the odd hats are delayed, so the even ones hold the straight subdivision. At 100 BPM
    // with 4 hats and a swing of 1/3 the spacing is 0.15 s, and the hats fall at 0, 0.2, 0.3 and
    // 0.5 s after the beat.
    const double at = t + spacing * (h + (h % 2 ? recipe.swing : 0.0));
    const float gain = h == 0 ? 0.16f : (h % 2 ? 0.14f : 0.11f);
    songgen::AddHat(out, at, gain * recipe.hatGain, false, noise);
  }
}

}  // namespace

std::vector<float> Clip::Mono() const {
  std::vector<float> mono(audio.left.size());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (audio.left[i] + audio.right[i]);
  return mono;
}

Clip RenderClip(const ClipRecipe& recipe, int sampleRate) {
  Clip clip;
  clip.audio = songgen::StereoBuffer(sampleRate, recipe.seconds);
  clip.beats = BeatGrid(recipe);
  // The seed depends on the tempo alone, so rendering a recipe again repeats the same random
  // numbers.
  songgen::Noise noise(0xC0FFEEu + static_cast<uint32_t>(recipe.bpm * 10));
  for (size_t i = 0; i < clip.beats.size(); ++i) {
    // Taking the length from the grid itself makes the instruments follow a tempo change without
    // looking at changeAt again. The last beat has no successor and reuses the gap before it.
    const double beat =
        i + 1 < clip.beats.size() ? clip.beats[i + 1] - clip.beats[i] : clip.beats[i] - clip.beats[i - 1];
    AddBeat(clip.audio, recipe, static_cast<int>(i), clip.beats[i], beat, noise);
  }
  if (recipe.noise > 0.0f) {
    // The hiss has its own generator and goes on after the beats, so the groove underneath is the
    // same at any noise level.
    songgen::Noise hiss(77);
    for (long i = 0; i < clip.audio.Frames(); ++i) {
      clip.audio.AddStereo(i, recipe.noise * hiss.Next(), recipe.noise * hiss.Next());
    }
  }
  return clip;
}

}  // namespace beatset
