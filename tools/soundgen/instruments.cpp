// Instrument voices of the generator. Every voice fades in over a couple of
// milliseconds and decays to silence within its buffer, so notes can be
// stacked freely without clicks.
#include "instruments.h"

namespace soundgen {
namespace {

// Partials above this are left out: they would only shrill (and fold back
// below the Nyquist limit as noise).
constexpr double kTopHz = 15000;

}  // namespace

Buffer mallet(double hz, double seconds, double brightness) {
  Buffer b(samplesFor(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Three partials die at different speeds, the high knock at 3.93 times the pitch first, so the
    // attack is bright and the body rings on. A brightness of 0 removes the knock.
    const double body = sine(hz * t) * pluckEnv(t, 0.003, 0.28);
    const double octave = 0.25 * sine(2 * hz * t) * pluckEnv(t, 0.002, 0.12);
    const double click = 0.35 * brightness * sine(3.93 * hz * t) * pluckEnv(t, 0.001, 0.025);
    b[i] = static_cast<float>((body + octave + click) * holdEnv(t, seconds, 0.0, 0.02));
  }
  return b;
}

Buffer bell(double hz, double seconds) {
  static const double ratios[] = {1.0, 2.76, 5.40, 8.93};
  static const double gains[] = {1.0, 0.45, 0.22, 0.10};
  static const double decays[] = {0.9, 0.45, 0.22, 0.12};
  Buffer b(samplesFor(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0;
    for (int k = 0; k < 4; ++k)
      if (ratios[k] * hz < kTopHz) s += gains[k] * sine(ratios[k] * hz * t) * pluckEnv(t, 0.001, decays[k]);
    b[i] = static_cast<float>(0.6 * s * holdEnv(t, seconds, 0.0, 0.03));
  }
  return b;
}

Buffer pluck(double hz, double seconds, Random& rng, double damping) {
  // The delay line holds one period in whole samples, so the pitch is rounded: 100.6 becomes 101.
  // The minimum of 2 keeps next apart from pos for very high notes.
  const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / hz + 0.5));
  std::vector<double> line(period);
  LowPass soft(3000);
  for (double& s : line) s = soft(rng.noise());  // a soft pick
  Buffer b(samplesFor(seconds));
  std::size_t pos = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const std::size_t next = (pos + 1) % period;
    const double out = line[pos];
    // Each pass replaces a sample by the mean of itself and its neighbour, which wears down the
    // high partials first, as on a string; out must be read before this overwrites it. A damping
    // below 1 shortens the ring.
    line[pos] = damping * 0.5 * (line[pos] + line[next]);
    pos = next;
    const double t = static_cast<double>(i) / kRate;
    b[i] = static_cast<float>(out * holdEnv(t, seconds, 0.002, 0.03));
  }
  return b;
}

Buffer bass(double hz, double seconds) {
  Buffer b(samplesFor(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double s = 0.8 * sine(hz * t) + 0.25 * triangle(2 * hz * t);
    b[i] = static_cast<float>(s * pluckEnv(t, 0.006, 0.35) * holdEnv(t, seconds, 0.0, 0.04));
  }
  return b;
}

Buffer lead(double hz, double seconds) {
  Buffer b(samplesFor(seconds));
  LowPass warm(2500);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double vibrato = 1.0 + 0.004 * sine(5.5 * t) * std::fmin(1.0, t / 0.25);
    // The vibrato swings the pitch by 0.4 percent, 1.76 Hz at 440, and grows in over 0.25 s. Since
    // the pitch changes, the phase is summed and not computed from t.
    phase += hz * vibrato / kRate;
    const double s = warm(softSquare(phase, 3));
    b[i] = static_cast<float>(s * holdEnv(t, seconds, 0.015, 0.06) * (0.75 + 0.25 * std::exp(-t / 0.2)));
  }
  return b;
}

Buffer kick(double gain) {
  Buffer b(samplesFor(0.22));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch drops from 165 Hz towards 55, being about 95.5 after 30 ms, which gives the beat
    // its punch.
    phase += (55 + 110 * std::exp(-t / 0.03)) / kRate;
    b[i] = static_cast<float>(gain * sine(phase) * pluckEnv(t, 0.002, 0.07));
  }
  return b;
}

Buffer shaker(Random& rng, double seconds) {
  Buffer b(samplesFor(seconds));
  HighPass hp(5000);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    b[i] = static_cast<float>(hp(rng.noise()) * pluckEnv(t, 0.004, seconds / 4));
  }
  return b;
}

Buffer snap(Random& rng) {
  Buffer b(samplesFor(0.12));
  BandPass bp(1800, 1.5);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    b[i] = static_cast<float>(2.0 * bp(rng.noise()) * pluckEnv(t, 0.001, 0.025));
  }
  return b;
}

Buffer blip(double fromHz, double toHz, double seconds) {
  Buffer b(samplesFor(seconds));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = t / seconds;
    // An even glide in ratio, not in hertz: from 420 to 1500 Hz it passes about 794 halfway. Both
    // pitches must be above zero, as the start is a divisor and the quotient a base raised to a
    // fraction.
    phase += (fromHz * std::pow(toHz / fromHz, x)) / kRate;
    b[i] = static_cast<float>(sine(phase) * pluckEnv(t, 0.002, seconds / 3) * holdEnv(t, seconds, 0, 0.005));
  }
  return b;
}

}  // namespace soundgen
