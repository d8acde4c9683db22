// The arranger: walks the sections bar by bar and asks each part (drums, bass, harmony, lead) what
// it plays there, into separate buses that are mixed with send effects and mastered at the end.
#include "tools/songgen/song_render.h"

#include <algorithm>
#include <cmath>

#include "tools/songgen/effects_bus.h"
#include "tools/songgen/melody.h"
#include "tools/songgen/voices.h"

namespace songgen {
namespace {

// Lays a plan out on a grid of four beats a bar and adds its notes to four buses. RenderSong
// writes the tunes first, then walks the sections: drums, bass and harmony are played bar by bar
// from a BarContext, and melody phrases are added once a section's bars are done. One Noise runs
// through the drum calls, so their order matters. When the closing hit is in, the buses are mixed
// with echo and room, and the result is mastered.
constexpr double kTailSeconds = 2.5;

// The four buses share one rate and length. They stay apart because the sends differ: the echo
// takes the lead alone, while the room takes harmony and lead in full and a little of the drums.
struct Buses {
  Buses(int rate, double seconds)
      : drums(rate, seconds), bass(rate, seconds), harmony(rate, seconds), lead(rate, seconds) {}
  StereoBuffer drums, bass, harmony, lead;
};

// One bar as the part players see it. It refers to the plan without copying it, so the plan must
// outlive it.
struct BarContext {
  const SongPlan& plan;
  SectionKind kind;
  int barInSection;
  int sectionBars;
  double start;  // seconds
  double beat;   // seconds per beat
  int chord;     // scale degree of this bar's chord
  bool beforeChorus;
};

// The degree counts from the root of the bar's chord, not of the key: over chord 4, degree 2 is
// scale degree 6.
double BassMidi(const BarContext& bar, int degree) {
  return DegreeToMidi(bar.chord + degree, bar.plan.rootMidi - 24, bar.plan.minor);
}

void PlayBackbeatDrums(const BarContext& bar, Buses& buses, Noise& noise) {
  const bool light =
      bar.kind == SectionKind::INTRO || bar.kind == SectionKind::BREAK || bar.kind == SectionKind::OUTRO;
  const double b = bar.beat;
  AddKick(buses.drums, bar.start, light ? 0.75f : 0.95f, noise);
  AddKick(buses.drums, bar.start + 2 * b, light ? 0.7f : 0.9f, noise);
  // Bars count from 0, so this extra kick falls in the second, fourth and later even bars of a
  // section.
  if (!light && bar.barInSection % 2 == 1) AddKick(buses.drums, bar.start + 2.5 * b, 0.5f, noise);
  if (bar.kind == SectionKind::CHORUS && bar.barInSection % 4 == 3)
    AddKick(buses.drums, bar.start + 3.5 * b, 0.45f, noise);
  // Of the light sections, only an intro gets snares, and only in its second half: a four-bar
  // intro has them from its third bar.
  const bool snares = !light || (bar.kind == SectionKind::INTRO && bar.barInSection >= bar.sectionBars / 2);
  if (snares) {
    const float g = light ? 0.3f : 0.52f;
    AddSnare(buses.drums, bar.start + b, g, noise);
    AddSnare(buses.drums, bar.start + 3 * b, g, noise);
  }
  // A fill in the last bar before a chorus: three sixteenths after the fourth beat, rising from
  // 0.28 through 0.36 to 0.44. It starts at 1 because the regular snare, where there is one,
  // already sits on the beat.
  if (bar.beforeChorus && bar.barInSection == bar.sectionBars - 1) {
    for (int i = 1; i < 4; ++i) AddSnare(buses.drums, bar.start + 3 * b + i * b / 4, 0.2f + 0.08f * i, noise);
  }
  for (int e = 0; e < 8; ++e) {
    if (light && e % 2 == 1) continue;
    const bool open = bar.kind == SectionKind::CHORUS && e == 7;
    AddHat(buses.drums, bar.start + e * b / 2, (e % 2 == 0 ? 0.16f : 0.11f) * (light ? 0.8f : 1.0f), open,
           noise);
  }
}

// The loud "and": open hats and the bass both speak between the kicks.
void PlayHouseDrums(const BarContext& bar, Buses& buses, Noise& noise) {
  // Unlike in the backbeat songs, the intro is not light here: it has full kicks and hats and
  // lacks only the claps.
  const bool light = bar.kind == SectionKind::BREAK || bar.kind == SectionKind::OUTRO;
  const double b = bar.beat;
  for (int q = 0; q < 4; ++q) {
    AddKick(buses.drums, bar.start + q * b, light ? 0.7f : 0.9f, noise);
    AddHat(buses.drums, bar.start + (q + 0.5) * b, light ? 0.3f : 0.42f, true, noise);
  }
  if (bar.kind != SectionKind::INTRO && !light) {
    AddClap(buses.drums, bar.start + b, 0.5f, noise);
    AddClap(buses.drums, bar.start + 3 * b, 0.5f, noise);
  }
  if (bar.kind == SectionKind::CHORUS) {
    // Kicks fall on sixteenths 0, 4, 8 and 12 and open hats on 2, 6, 10 and 14, so these quiet
    // hats take the odd ones left between them.
    for (int s = 0; s < 16; ++s) {
      if (s % 2 == 0) continue;
      AddHat(buses.drums, bar.start + s * b / 4, 0.07f, false, noise);
    }
  }
  if (bar.beforeChorus && bar.barInSection == bar.sectionBars - 1) {
    for (int i = 0; i < 4; ++i) AddClap(buses.drums, bar.start + 3 * b + i * b / 4, 0.15f + 0.07f * i, noise);
  }
}

// The cases return early and their order counts. A break is tested before the style, so both
// styles hold one long note there, and what reaches the end is the verse and outro pattern of the
// backbeat songs.
void PlayBass(const BarContext& bar, Buses& buses) {
  const double b = bar.beat;
  if (bar.kind == SectionKind::INTRO && bar.plan.style == DrumStyle::BACKBEAT) return;
  if (bar.kind == SectionKind::BREAK) {
    AddBass(buses.bass, {bar.start, 3.5 * b, BassMidi(bar, 0), 0.6f}, 0.45f);
    return;
  }
  if (bar.plan.style == DrumStyle::OFFBEAT_HOUSE) {
    for (int q = 0; q < 4; ++q) {
      // The last offbeat of a chorus bar jumps an octave up, as degree 7 is the chord root again.
      const int degree = (bar.kind == SectionKind::CHORUS && q == 3) ? 7 : 0;
      AddBass(buses.bass, {bar.start + (q + 0.5) * b, 0.4 * b, BassMidi(bar, degree), 1.0f}, 0.55f);
    }
    return;
  }
  if (bar.kind == SectionKind::CHORUS) {
    const int degrees[8] = {0, 0, 7, 0, 0, 0, 4, 7};
    for (int e = 0; e < 8; ++e)
      AddBass(buses.bass, {bar.start + e * b / 2, 0.42 * b, BassMidi(bar, degrees[e]), e % 2 ? 0.75f : 1.0f},
              0.5f);
    return;
  }
  AddBass(buses.bass, {bar.start, 1.4 * b, BassMidi(bar, 0), 1.0f}, 0.5f);
  AddBass(buses.bass, {bar.start + 1.5 * b, 0.4 * b, BassMidi(bar, 0), 0.7f}, 0.5f);
  AddBass(buses.bass, {bar.start + 2 * b, 0.9 * b, BassMidi(bar, 4), 0.9f}, 0.5f);
  AddBass(buses.bass, {bar.start + 3 * b, 0.9 * b, BassMidi(bar, 2), 0.8f}, 0.5f);
}

std::vector<double> ChordMidis(const BarContext& bar) {
  std::vector<double> midis;
  for (int d : {0, 2, 4}) {
    // Tones ten or more semitones above the tonic drop by octaves: with root 60 in major, chord 4
    // is 67, 71, 74 and becomes 67, 59, 62. The list keeps the order root, third, fifth, which the
    // arpeggio relies on.
    double m = DegreeToMidi(bar.chord + d, bar.plan.rootMidi, bar.plan.minor);
    while (m >= bar.plan.rootMidi + 10) m -= 12;  // close voicing around the tonic
    midis.push_back(m);
  }
  return midis;
}

void PlayHarmony(const BarContext& bar, Buses& buses) {
  const double b = bar.beat;
  const auto midis = ChordMidis(bar);
  const float padGain = bar.kind == SectionKind::VERSE ? 0.06f : 0.09f;
  AddPad(buses.harmony, bar.start, 4 * b - 0.05, midis, padGain);
  if (bar.kind == SectionKind::VERSE || bar.kind == SectionKind::CHORUS) {
    // Offbeat stabs in the house songs, a gentle arpeggio in the others.
    for (int e = 0; e < 8; ++e) {
      const bool house = bar.plan.style == DrumStyle::OFFBEAT_HOUSE;
      if (house && e % 2 == 0) continue;
      if (house) {
        // The three tones spread over the stereo field at pans -0.4, 0 and 0.4.
        for (size_t k = 0; k < midis.size(); ++k)
          AddPluck(buses.harmony, {bar.start + e * b / 2, 0.2 * b, midis[k] + 12, 0.8f}, 0.05f,
                   -0.4f + 0.4f * k);
      } else {
        // Picks chord tones 0, 1, 2, 1 and then the same again, so the arpeggio rises and falls
        // twice a bar.
        const double m = midis[(e % 4 == 3) ? 1 : (e % 4) % 3] + 12;
        AddPluck(buses.harmony, {bar.start + e * b / 2, 0.35 * b, m, e % 2 ? 0.7f : 0.9f}, 0.08f,
                 e % 2 ? 0.35f : -0.35f);
      }
    }
  }
}

// Note positions are in eighths and start is in seconds, so beat / 2 converts them: at 120 BPM,
// eighth 3 lies 0.75 s after start. Each note is shortened by 0.03 s so that repeated pitches stay
// apart.
void PlayPhrase(const std::vector<MelodyNote>& phrase, const SongPlan& plan, double start, double beat,
                int octave, float gain, Buses& buses) {
  for (const auto& n : phrase) {
    const double midi = DegreeToMidi(n.degree, plan.rootMidi + 12 * octave, plan.minor);
    AddLead(buses.lead, {start + n.startEighth * beat / 2, n.lengthEighths * beat / 2 - 0.03, midi, 0.9f},
            gain);
  }
}

// The last chorus lifts: bells double the tune an octave up.
void PlaySparkle(const std::vector<MelodyNote>& phrase, const SongPlan& plan, double start, double beat,
                 Buses& buses) {
  for (const auto& n : phrase) {
    // The lead plays its chorus at 12 above the root, so 24 puts the bells an octave over it.
    const double midi = DegreeToMidi(n.degree, plan.rootMidi + 24, plan.minor);
    AddBell(buses.lead, {start + n.startEighth * beat / 2, 0.9, midi, 0.8f}, 0.07f, 0.3f);
  }
}

void PlayCrash(const BarContext& bar, Buses& buses, Noise& noise) {
  if (bar.barInSection == 0 && bar.kind == SectionKind::CHORUS)
    AddCrash(buses.drums, bar.start, 0.22f, noise);
}

void Master(StereoBuffer& mix) {
  // A gentle low cut keeps the sub from eating headroom, then a fixed peak target.
  const float a = static_cast<float>(std::exp(-2.0 * M_PI * 28.0 / mix.sampleRate));
  float prevL = 0, prevR = 0, outL = 0, outR = 0;
  for (long i = 0; i < mix.Frames(); ++i) {
    // A one-pole high-pass at 28 Hz: it passes changes and lets a steady offset decay. The input
    // sample has to be saved before the output overwrites it.
    outL = a * (outL + mix.left[i] - prevL);
    prevL = mix.left[i];
    mix.left[i] = outL;
    outR = a * (outR + mix.right[i] - prevR);
    prevR = mix.right[i];
    mix.right[i] = outR;
  }
  const float peak = mix.Peak();
  // A silent mix has no peak to divide by and stays as it is. One factor for both channels keeps
  // the stereo balance.
  if (peak > 0.0f) mix.Scale(0.84f / peak);
}

}  // namespace

RenderedSong RenderSong(const SongPlan& plan, int sampleRate) {
  const double beat = 60.0 / plan.bpm;
  const int bars = TotalBars(plan);
  const double musicEnd = bars * 4 * beat;
  // The closing hit starts at musicEnd, so it and the echo and room tails need this extra time. At
  // 120 BPM, 64 bars last 128 s and the buses 130.5 s.
  Buses buses(sampleRate, musicEnd + kTailSeconds);
  Noise noise(plan.seed);

  const int chorusBars = 8;
  const auto chorusLead = WriteLeadPhrase(plan.chorusChords, chorusBars, plan.seed);
  const auto counterLine = WriteCounterLine(plan.verseChords, 8, plan.seed);

  // Starts at an index no section has, so a plan without a chorus matches nothing.
  size_t lastChorus = plan.sections.size();
  for (size_t s = 0; s < plan.sections.size(); ++s)
    if (plan.sections[s].kind == SectionKind::CHORUS) lastChorus = s;

  int bar = 0;
  for (size_t s = 0; s < plan.sections.size(); ++s) {
    const Section& section = plan.sections[s];
    const bool beforeChorus =
        s + 1 < plan.sections.size() && plan.sections[s + 1].kind == SectionKind::CHORUS;
    // A break recalls the chorus tune, so it needs the chorus chords under it.
    const bool chorusHarmony = section.kind == SectionKind::CHORUS || section.kind == SectionKind::BREAK;
    const auto& chords = chorusHarmony ? plan.chorusChords : plan.verseChords;
    // Taken before the bar loop, which moves bar on to the next section.
    const double sectionStart = bar * 4 * beat;
    // j restarts with each section while bar runs through the song, so the chord pattern begins
    // afresh in each section.
    for (int j = 0; j < section.bars; ++j, ++bar) {
      const BarContext ctx{
          plan, section.kind, j, section.bars, bar * 4 * beat, beat, chords[j % chords.size()], beforeChorus};
      if (plan.style == DrumStyle::BACKBEAT) {
        PlayBackbeatDrums(ctx, buses, noise);
      } else {
        PlayHouseDrums(ctx, buses, noise);
      }
      PlayCrash(ctx, buses, noise);
      PlayBass(ctx, buses);
      PlayHarmony(ctx, buses);
    }
    switch (section.kind) {
      case SectionKind::CHORUS:
        // Only whole eight-bar phrases are played: 16 bars get two, while 12 bars get one and then
        // four bars without the tune.
        for (int rep = 0; rep < section.bars / chorusBars; ++rep) {
          const double phraseStart = sectionStart + rep * chorusBars * 4 * beat;
          PlayPhrase(chorusLead, plan, phraseStart, beat, 1, 0.2f, buses);
          if (s == lastChorus) PlaySparkle(chorusLead, plan, phraseStart, beat, buses);
        }
        break;
      case SectionKind::VERSE:
        // The line is always eight bars long and is neither cut nor repeated, so in a shorter
        // verse it runs on into the next section.
        PlayPhrase(counterLine, plan, sectionStart, beat, 0, 0.1f, buses);
        break;
      case SectionKind::BREAK: {
        // Half of the chorus tune, softly: a reminder before it comes back.
        std::vector<MelodyNote> half;
        // Notes are kept by their start alone: a four-bar break takes those before eighth 32 of
        // the tune's 64.
        for (const auto& n : chorusLead)
          if (n.startEighth < section.bars * 8) half.push_back(n);
        PlayPhrase(half, plan, sectionStart, beat, 1, 0.13f, buses);
        break;
      }
      default:
        break;
    }
  }
  // The closing hit on the downbeat after the last bar, left to ring out.
  AddKick(buses.drums, musicEnd, 0.9f, noise);
  AddCrash(buses.drums, musicEnd, 0.2f, noise);
  // Chord 0 makes the song end on the tonic whatever its last bar played.
  const BarContext last{plan, SectionKind::OUTRO, 0, 1, musicEnd, beat, 0, false};
  AddPad(buses.harmony, musicEnd, 1.2, ChordMidis(last), 0.09f);
  AddBass(buses.bass, {musicEnd, 1.2, BassMidi(last, 0), 0.8f}, 0.45f);

  StereoBuffer mix(sampleRate, musicEnd + kTailSeconds);
  mix.Mix(buses.drums, 1.0f);
  mix.Mix(buses.bass, 1.0f);
  mix.Mix(buses.harmony, 1.0f);
  mix.Mix(buses.lead, 1.0f);
  // Three quarters of a beat puts the repeats between the beats: 0.375 s at 120 BPM.
  mix.Mix(PingPongEcho(buses.lead, beat * 0.75, 0.35f), 0.3f);
  StereoBuffer send(sampleRate, musicEnd + kTailSeconds);
  send.Mix(buses.harmony, 1.0f);
  send.Mix(buses.lead, 1.0f);
  send.Mix(buses.drums, 0.15f);
  mix.Mix(Room(send, 0.82f), 0.35f);
  Master(mix);

  RenderedSong song{std::move(mix), {}};
  // The closing hit is counted too, so 64 bars give 257 times. Multiplying instead of adding up
  // keeps rounding errors from growing.
  for (int i = 0; i <= bars * 4; ++i) song.beats.push_back(i * beat);
  return song;
}

}  // namespace songgen
