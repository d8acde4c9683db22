// The send effects. The room is a classic comb-and-allpass network, damped so hats never hiss.
#include "tools/songgen/effects_bus.h"

#include <array>
#include <cmath>
#include <vector>

namespace songgen {
namespace {

// Turns a dry buffer into a wet one of the same length, so a tail rings out only if the dry buffer
// ends in enough silence. The echo feeds on its own earlier output. The room sends a mono sum
// through four parallel combs and then two allpasses in series for each side. The delay lines
// carry state between samples, so samples must pass in order and each side needs its own set.
class Comb {
 public:
  Comb(size_t length, float feedback, float damping)
      : line_(length, 0.0f), feedback_(feedback), damp_(damping) {}
  float Process(float x) {
    const float y = line_[pos_];
    // A low-pass inside the loop: with damping 0.3, low_ becomes 0.7 of y plus 0.3 of its old
    // value, so highs die sooner than lows.
    low_ = y + damp_ * (low_ - y);
    line_[pos_] = x + low_ * feedback_;
    pos_ = (pos_ + 1) % line_.size();
    return y;
  }

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float feedback_;
  float damp_;
  float low_ = 0.0f;
};

class AllPass {
 public:
  explicit AllPass(size_t length) : line_(length, 0.0f) {}
  float Process(float x) {
    const float delayed = line_[pos_];
    const float y = delayed - x;
    // An impulse of 1 leaves at once as -1, then as 1, 0.5 and 0.25, one line length apart.
    line_[pos_] = x + delayed * 0.5f;
    pos_ = (pos_ + 1) % line_.size();
    return y;
  }

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
};

float RoomChannel(std::array<Comb, 4>& combs, std::array<AllPass, 2>& passes, float x) {
  float sum = 0.0f;
  for (auto& c : combs) sum += c.Process(x);
  for (auto& p : passes) sum = p.Process(sum);
  return sum * 0.25f;
}

}  // namespace

StereoBuffer PingPongEcho(const StereoBuffer& dry, double delaySeconds, float feedback) {
  StereoBuffer wet(dry.sampleRate, 0.0);
  wet.left.assign(dry.left.size(), 0.0f);
  wet.right.assign(dry.right.size(), 0.0f);
  const long delay = std::lround(delaySeconds * dry.sampleRate);
  for (long i = 0; i < dry.Frames(); ++i) {
    if (i < delay) continue;
    // Left repeats feed right and back, so echoes bounce across the stereo field.
    wet.left[i] = 0.5f * (dry.left[i - delay] + dry.right[i - delay]) + feedback * wet.right[i - delay];
    // With feedback 0.35, a centred click repeats on the left at 1, then right at 0.35, then left
    // at 0.1225.
    wet.right[i] = feedback * wet.left[i - delay];
  }
  return wet;
}

StereoBuffer Room(const StereoBuffer& dry, float decay) {
  StereoBuffer wet(dry.sampleRate, 0.0);
  wet.left.assign(dry.left.size(), 0.0f);
  wet.right.assign(dry.right.size(), 0.0f);
  // Delay lengths are written for 44100 Hz; at 22050 Hz, 1557 becomes 778 samples.
  const double scale = dry.sampleRate / 44100.0;
  auto len = [&](int samples) { return static_cast<size_t>(samples * scale); };
  std::array<Comb, 4> combsL{Comb(len(1557), decay, 0.3f), Comb(len(1617), decay, 0.3f),
                             Comb(len(1491), decay, 0.3f), Comb(len(1422), decay, 0.3f)};
  // Each right delay is 23 samples longer than its left twin, so the mono input still gives a wide
  // tail.
  std::array<Comb, 4> combsR{Comb(len(1580), decay, 0.3f), Comb(len(1640), decay, 0.3f),
                             Comb(len(1514), decay, 0.3f), Comb(len(1445), decay, 0.3f)};
  std::array<AllPass, 2> passL{AllPass(len(556)), AllPass(len(441))};
  std::array<AllPass, 2> passR{AllPass(len(579)), AllPass(len(464))};
  for (long i = 0; i < dry.Frames(); ++i) {
    const float mono = 0.5f * (dry.left[i] + dry.right[i]);
    wet.left[i] = RoomChannel(combsL, passL, mono);
    wet.right[i] = RoomChannel(combsR, passR, mono);
  }
  return wet;
}

}  // namespace songgen
