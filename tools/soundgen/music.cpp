// The tune: a mallet melody over a plucked off-beat "ukulele", a round bass
// and light percussion. Part A (bars 1-8) states the melody; part B (bars
// 9-16) lifts it, doubled by a soft whistle, and leads back into A.
#include "music.h"

#include <array>

#include "instruments.h"

namespace soundgen {
namespace {

constexpr double kBeat = 0.5;  // seconds at 120 bpm
constexpr double kEighth = kBeat / 2;
constexpr int kBars = 16;

struct Note {
  int bar, eighth, length, midi;  // position and length in eighths
};

// Chords per bar: three notes around middle C and a bass root.
struct Chord {
  std::array<int, 3> notes;
  int root;
};
constexpr Chord C{{60, 64, 67}, 48}, G{{59, 62, 67}, 43}, Am{{60, 64, 69}, 45}, F{{60, 65, 69}, 41},
    Dm{{62, 65, 69}, 50}, Em{{59, 64, 67}, 40};
const Chord kChords[kBars] = {C, G, Am, F, C, G, F, G, F, G, Em, Am, F, C, Dm, G};

// Melody, bar by bar (bars counted from 0).
const Note kMelody[] = {
    {0, 0, 2, 76}, {0, 2, 1, 79}, {0, 3, 1, 79}, {0, 4, 2, 81}, {0, 6, 2, 79},
    {1, 0, 2, 74}, {1, 2, 2, 71}, {1, 4, 2, 74}, {1, 6, 2, 79},
    {2, 0, 2, 76}, {2, 2, 1, 72}, {2, 3, 1, 76}, {2, 4, 2, 81}, {2, 6, 2, 76},
    {3, 0, 3, 77}, {3, 3, 1, 76}, {3, 4, 2, 74}, {3, 6, 2, 72},
    {4, 0, 1, 72}, {4, 1, 1, 74}, {4, 2, 2, 76}, {4, 4, 1, 79}, {4, 5, 1, 76}, {4, 6, 2, 79},
    {5, 0, 2, 83}, {5, 2, 2, 79}, {5, 4, 2, 74}, {5, 6, 2, 79},
    {6, 0, 2, 81}, {6, 2, 1, 79}, {6, 3, 1, 77}, {6, 4, 2, 76}, {6, 6, 2, 74},
    {7, 0, 4, 79}, {7, 4, 2, 74}, {7, 6, 2, 71},
    {8, 0, 1, 81}, {8, 1, 1, 81}, {8, 2, 2, 84}, {8, 4, 2, 81}, {8, 6, 2, 77},
    {9, 0, 1, 79}, {9, 1, 1, 79}, {9, 2, 2, 83}, {9, 4, 2, 79}, {9, 6, 2, 74},
    {10, 0, 2, 79}, {10, 2, 2, 76}, {10, 4, 2, 71}, {10, 6, 2, 76},
    {11, 0, 4, 81}, {11, 4, 2, 76}, {11, 6, 2, 72},
    {12, 0, 2, 77}, {12, 2, 1, 81}, {12, 3, 1, 84}, {12, 4, 2, 81}, {12, 6, 2, 77},
    {13, 0, 2, 79}, {13, 2, 1, 76}, {13, 3, 1, 79}, {13, 4, 4, 84},
    {14, 0, 2, 81}, {14, 2, 2, 77}, {14, 4, 2, 74}, {14, 6, 2, 77},
    {15, 0, 3, 79}, {15, 3, 1, 77}, {15, 4, 2, 74}, {15, 6, 2, 71},
};

std::size_t at(int bar, double eighth) { return samplesFor((bar * 8 + eighth) * kEighth); }

}  // namespace

Buffer musicLoop() {
  Buffer loop(samplesFor(kBars * 8 * kEighth), 0.f);
  Random rng(2024);

  for (const Note& n : kMelody) {
    const double hz = midiToHz(n.midi);
    const double seconds = n.length * kEighth + 0.35;
    mixWrapped(loop, mallet(hz, seconds, 0.8), at(n.bar, n.eighth), 0.42);
    if (n.bar >= 8) mixWrapped(loop, lead(hz, n.length * kEighth * 0.9), at(n.bar, n.eighth), 0.07);
  }

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    // Off-beat strums, each string a few milliseconds after the last.
    for (int e = 1; e < 8; e += 2)
      for (int s = 0; s < 3; ++s)
        mixWrapped(loop, pluck(midiToHz(c.notes[s]), 0.22, rng, 0.993), at(bar, e) + samplesFor(0.008 * s),
                   e == 3 || e == 7 ? 0.16 : 0.12);
    // Bass on beats 1 and 3, a bounce up the octave before beat 3.
    mixWrapped(loop, bass(midiToHz(c.root), 0.45), at(bar, 0), 0.42);
    mixWrapped(loop, bass(midiToHz(c.root + 12), 0.2), at(bar, 3), 0.22);
    mixWrapped(loop, bass(midiToHz(c.root + 7), 0.45), at(bar, 4), 0.36);
    // Percussion: soft kick, snap on 2 and 4, a shaker on every eighth.
    mixWrapped(loop, kick(), at(bar, 0), 0.32);
    mixWrapped(loop, kick(), at(bar, 4), 0.26);
    mixWrapped(loop, snap(rng), at(bar, 2), 0.1);
    mixWrapped(loop, snap(rng), at(bar, 6), 0.1);
    for (int e = 0; e < 8; ++e) mixWrapped(loop, shaker(rng, 0.05), at(bar, e), e % 2 ? 0.05 : 0.025);
  }
  return loop;
}

}  // namespace soundgen
