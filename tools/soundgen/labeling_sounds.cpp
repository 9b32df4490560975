// The label machine hums at a friendly 150 Hz with a soft two-step stamping
// beat on top (four "ka-chunks" per 2 s loop, each a low thump and a wooden
// tick), so it reads as a machine printing rather than a motor.
#include "labeling_sounds.h"

#include "instruments.h"

namespace soundgen::labeling {

namespace {
Buffer thump(double hz, double seconds) {
  Buffer b(samplesFor(seconds));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    phase += (hz * (1.0 + 0.6 * std::exp(-t / 0.02))) / kRate;
    b[i] = static_cast<float>(sine(phase) * pluckEnv(t, 0.002, 0.06));
  }
  return b;
}
Buffer woodTick(std::uint64_t seed) {
  Buffer b(samplesFor(0.05));
  Random rng(seed);
  BandPass wood(2200, 4);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    b[i] = static_cast<float>(0.5 * sine(1500 * t) * pluckEnv(t, 0.0005, 0.01) +
                              1.2 * wood(rng.noise()) * pluckEnv(t, 0.0005, 0.005));
  }
  return b;
}
}  // namespace

Buffer labelMachine() {
  const double len = 2.0;  // 150 Hz and the 1 Hz sway fit whole cycles into it
  Buffer b(samplesFor(len));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    const double sway = 1.0 + 0.15 * sine(1.0 * t);
    const double s = sine(150 * t) + 0.45 * sine(300 * t) + 0.2 * sine(450 * t) + 0.08 * sine(750 * t);
    b[i] = static_cast<float>(0.22 * sway * s);
  }
  const Buffer chunk = thump(110, 0.2);
  const Buffer tick = woodTick(2101);
  for (int k = 0; k < 4; ++k) {
    mixWrapped(b, chunk, samplesFor(k * 0.5), 0.55);
    mixWrapped(b, tick, samplesFor(k * 0.5 + 0.18), 0.35);
  }
  return b;
}

Buffer switchFlip() {
  Buffer b(samplesFor(0.3));
  const Buffer clickPart = woodTick(2102);
  mixInto(b, clickPart, samplesFor(0.005), 0.9);  // a breath of silence first: the encoder smears a tick at the very start
  mixInto(b, blip(520, 1100, 0.16), samplesFor(0.04), 0.7);
  return b;
}

}  // namespace soundgen::labeling
