// Loop rendering for the beat tests.
#include "tests/songs/beats/synthetic_loop.h"

#include <cmath>

#include "tools/songgen/voices.h"

namespace beats_test {

// Beats start at firstBeat and step by 60 / bpm until 0.3 s before the end: at 120 BPM, 6 s and
// the default 0.25 that is 0.25, 0.75 and so on to 5.25, eleven beats. The same t goes into
// loop.beats and the voices, so the truth needs no detection.
Loop MakeLoop(Groove groove, double bpm, double seconds, double firstBeat) {
  Loop loop;
  songgen::StereoBuffer out(loop.sampleRate, seconds);
  songgen::Noise noise(1234);
  const double beat = 60.0 / bpm;
  int index = 0;
  for (double t = firstBeat; t < seconds - 0.3; t += beat, ++index) {
    loop.beats.push_back(t);
    switch (groove) {
      case Groove::CLICKS:
        songgen::AddHat(out, t, 0.8f, false, noise);
        break;
      case Groove::BACKBEAT:
        if (index % 2 == 0) songgen::AddKick(out, t, 0.9f, noise);
        if (index % 2 == 1) songgen::AddSnare(out, t, 0.6f, noise);
        songgen::AddHat(out, t, 0.16f, false, noise);
        songgen::AddHat(out, t + beat / 2, 0.11f, false, noise);
        songgen::AddBass(out, {t, 0.8 * beat, 45.0, 0.9f}, 0.45f);
        break;
      case Groove::OFF_BEAT:
        songgen::AddKick(out, t, 0.9f, noise);
        // The trap: the "and" is as loud as the beat, in the hats and the bass both.
        songgen::AddHat(out, t + beat / 2, 0.55f, true, noise);
        // loop.beats keeps t, not t + beat / 2: at 128 BPM a grid locked to this bass lands 0.234
        // s off the truth.
        songgen::AddBass(out, {t + beat / 2, 0.4 * beat, 45.0, 1.0f}, 0.6f);
        break;
    }
  }
  loop.mono.resize(out.left.size());
  for (size_t i = 0; i < loop.mono.size(); ++i) loop.mono[i] = 0.5f * (out.left[i] + out.right[i]);
  return loop;
}

}  // namespace beats_test
