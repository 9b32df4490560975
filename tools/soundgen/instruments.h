// The generator's instruments: each renders one note or hit into a new
// buffer. The music, the jingles and the effects share them, which is what
// makes every sound of the game belong to the same toy box.
#pragma once

#include "synth.h"

namespace soundgen {

// Marimba-like mallet: a warm fundamental and a quickly fading bright partial.
Buffer mallet(double hz, double seconds, double brightness = 1.0);

// Glockenspiel / bell: inharmonic partials with a long shimmer.
Buffer bell(double hz, double seconds);

// Plucked string (Karplus-Strong), ukulele-like at short decays.
Buffer pluck(double hz, double seconds, Random& rng, double damping = 0.996);

// Round bass: sine with a touch of triangle for small speakers.
Buffer bass(double hz, double seconds);

// Soft square lead with a gentle vibrato (whistle / toy organ).
Buffer lead(double hz, double seconds);

// Soft kick: a sine whose pitch drops fast.
Buffer kick(double gain = 1.0);

// Shaker: a short burst of high noise.
Buffer shaker(Random& rng, double seconds = 0.05);

// Finger snap / light clap.
Buffer snap(Random& rng);

// Bubble blip: a sine whose pitch rises, like a bubble bursting at the top.
Buffer blip(double fromHz, double toHz, double seconds);

}  // namespace soundgen
