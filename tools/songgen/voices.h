// The generators' instruments: each call renders one hit or one note into a buffer at a time in
// seconds. Drums take a Noise source so that every song renders identically run after run.
#pragma once

#include <vector>

#include "tools/songgen/stereo_buffer.h"

namespace songgen {

struct Note {
  double start = 0.0;   // seconds
  double length = 0.0;  // seconds the key is held; each voice adds its own release
  double midi = 60.0;
  float velocity = 1.0f;
};

void AddKick(StereoBuffer& out, double time, float gain, Noise& noise);
void AddSnare(StereoBuffer& out, double time, float gain, Noise& noise);
void AddClap(StereoBuffer& out, double time, float gain, Noise& noise);
void AddHat(StereoBuffer& out, double time, float gain, bool open, Noise& noise);
void AddCrash(StereoBuffer& out, double time, float gain, Noise& noise);

void AddBass(StereoBuffer& out, const Note& note, float gain);
// A soft, slow chord: two detuned saws per note spread left and right.
void AddPad(StereoBuffer& out, double time, double length, const std::vector<double>& midis, float gain);
// A short plucked chord tone with a closing filter.
void AddPluck(StereoBuffer& out, const Note& note, float gain, float pan);
// A rounded additive lead with delayed vibrato.
void AddLead(StereoBuffer& out, const Note& note, float gain);
// An inharmonic bell partial set: glassy for effects, sweet for the lead's sparkle.
void AddBell(StereoBuffer& out, const Note& note, float gain, float pan);

}  // namespace songgen
