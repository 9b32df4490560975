// Effect clips, synthesised from noise, filters and the shared instruments.
// Each clip has its own fixed random seed, so changing one clip never
// changes another.
#include "effects.h"

#include <algorithm>
#include <functional>

#include "instruments.h"

namespace soundgen::effects {
namespace {

// A noise bed for a loop: `make` turns white noise into the wanted texture
// (it gets the sample time too, for slow modulation); the take is longer
// than the loop and cross-faded into a seamless period.
Buffer noiseLoop(double seconds, std::uint64_t seed, const std::function<double(double, double)>& make) {
  // The take runs 0.25 s past the loop, so for 2 s make() is called in order for 2.25 s, with its
  // time argument running on as well. Filters captured by a caller keep their state from sample to
  // sample, and a modulation by time must fit whole cycles into the loop to meet itself at the
  // seam.
  Random rng(seed);
  const std::size_t length = samplesFor(seconds);
  const std::size_t fade = samplesFor(0.25);
  Buffer take(length + fade);
  for (std::size_t i = 0; i < take.size(); ++i) take[i] = static_cast<float>(make(rng.noise(), double(i) / kRate));
  return crossfadeLoop(take, length, fade);
}

// Scatters bubble blips over a loop (wrapping at the end).
void scatterBlips(Buffer& loop, Random& rng, int count, double loHz, double hiHz, double rise, double gain) {
  for (int k = 0; k < count; ++k) {
    const double hz = rng.range(loHz, hiHz);
    const Buffer b = blip(hz, hz * rise, rng.range(0.04, 0.09));
    mixWrapped(loop, b, static_cast<std::size_t>(rng.uniform() * loop.size()), gain * rng.range(0.4, 1.0));
  }
}

// Sparse clicks of high noise (crackles, grains).
void scatterCrackles(Buffer& b, Random& rng, int count, double cutoff, double gain, double from = 0,
                     double to = 1) {
  // One filter serves all the clicks and carries its state from one to the next. Each click is 2
  // to 6 ms of noise fading linearly from full level. The bounds from and to are fractions of the
  // buffer, so 0.1 and 0.7 keep clicks from starting in the first tenth or the last 30 percent.
  HighPass hp(cutoff);
  for (int k = 0; k < count; ++k) {
    Buffer c(samplesFor(rng.range(0.002, 0.006)));
    for (std::size_t i = 0; i < c.size(); ++i)
      c[i] = static_cast<float>(hp(rng.noise()) * (1.0 - double(i) / c.size()));
    const std::size_t at = static_cast<std::size_t>(rng.range(from, to) * b.size());
    mixWrapped(b, c, at, gain * rng.range(0.3, 1.0));
  }
}

}  // namespace

Buffer click() {
  Buffer b(samplesFor(0.12));
  Random rng(101);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    // sine() counts in cycles, so a sliding pitch is summed up sample by sample in phase. Here it
    // falls from 1600 Hz towards 900, being about 1158 after 12 ms.
    phase += (900 + 700 * std::exp(-t / 0.012)) / kRate;
    const double tone = sine(phase) * pluckEnv(t, 0.001, 0.025);
    const double ting = 0.3 * sine(2400 * t) * pluckEnv(t, 0.001, 0.015);
    const double tap = 0.4 * rng.noise() * pluckEnv(t, 0.0005, 0.002);
    b[i] = static_cast<float>(tone + ting + tap);
  }
  return b;
}

Buffer pop() {
  Buffer b = blip(420, 1500, 0.09);
  b.resize(samplesFor(0.15), 0.f);
  Random rng(102);
  for (std::size_t i = 0; i < samplesFor(0.004); ++i) b[i] += 0.3f * rng.noise();
  return b;
}

Buffer whoosh() {
  const double len = 0.6;
  Buffer b(samplesFor(len));
  Random rng(103);
  BandPass bp(500, 1.3);
  LowPass air(900);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate, x = t / len;
    // The power 0.7 pulls the peak forward: it comes at x = 0.37, about 0.22 s into the clip. As x
    // stays below 1 the sine is not negative, which the power 1.5 needs. The same shape lifts the
    // loudness and sweeps the band from 300 to 2300 Hz.
    const double shape = std::pow(std::sin(kPi * std::pow(x, 0.7)), 1.5);
    bp.set(300 + 2000 * shape, 1.3);
    const double n = rng.noise();
    b[i] = static_cast<float>(shape * (1.6 * bp(n) + 0.4 * air(n)));
  }
  return b;
}

Buffer splash() {
  const double len = 0.8;
  Buffer b(samplesFor(len));
  Random rng(104);
  LowPass lp(4000);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    // The cutoff sinks from 4000 Hz towards 500, about 1788 at 0.12 s, so the splash starts bright
    // and ends dull.
    lp.setCutoff(500 + 3500 * std::exp(-t / 0.12));
    b[i] = static_cast<float>(lp(rng.noise()) * pluckEnv(t, 0.004, 0.14));
  }
  for (int k = 0; k < 10; ++k) {
    const double at = rng.range(0.04, 0.55), hz = rng.range(600, 1400);
    mixInto(b, blip(hz, hz * 1.8, rng.range(0.05, 0.09)), samplesFor(at), 0.35 * (1.0 - at));
  }
  b.resize(samplesFor(len));
  return b;
}

Buffer pour() {
  BandPass body(700, 0.8);
  LowPass bed(1200), wobble(3);
  Buffer b = noiseLoop(2.0, 105, [&](double n, double) {
    const double mod = 0.8 + 2.0 * wobble(n);  // slow random swell
    return 0.5 * bed(n) + 0.9 * mod * body(n);
  });
  // The blips use their own generator, so changing their number or range leaves the bed below them
  // as it was.
  Random rng(1105);
  scatterBlips(b, rng, 26, 300, 750, 1.6, 0.25);
  return b;
}

Buffer sprinkle() {
  HighPass hiss(7000);
  Buffer b = noiseLoop(2.0, 106, [&](double n, double) { return 0.05 * hiss(n); });
  Random rng(1106);
  // 700 grains averaging 4 ms make 2.8 s of sound in a 2 s loop, so they overlap into a steady
  // trickle.
  scatterCrackles(b, rng, 700, 4000, 0.35);
  return b;
}

Buffer fizz() {
  const double len = 1.6;
  Buffer b(samplesFor(len));
  Random rng(107);
  // Crackles thin out as the fizz settles.
  for (int k = 0; k < 500; ++k) {
    // Squaring crowds the grains towards the start: half of the draws fall below 0.5 and so land
    // in the first quarter.
    const double x = std::pow(rng.uniform(), 2.0);
    HighPass hp(6000);
    Buffer c(samplesFor(0.003));
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = static_cast<float>(hp(rng.noise()) * (1.0 - double(i) / c.size()));
    // Taking the grain's length off keeps the latest one inside the buffer, and the level falls to
    // 30 percent by the end.
    mixInto(b, c, static_cast<std::size_t>(x * (b.size() - c.size())), 0.5 * (1.0 - 0.7 * x) * rng.range(0.3, 1.0));
  }
  for (int k = 0; k < 22; ++k) {
    const double at = std::pow(rng.uniform(), 1.5) * (len - 0.1), hz = rng.range(1500, 3200);
    mixInto(b, blip(hz, hz * 1.5, 0.04), samplesFor(at), 0.18);
  }
  b.resize(samplesFor(len));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= static_cast<float>(holdEnv(double(i) / kRate, len, 0.02, 0.5));
  return b;
}

Buffer bubbles() {
  LowPass bed(400);
  Buffer b = noiseLoop(2.0, 108, [&](double n, double) { return 0.35 * bed(n); });
  Random rng(1108);
  scatterBlips(b, rng, 22, 180, 520, 2.2, 0.55);
  return b;
}

Buffer waterFlow() {
  LowPass bed(900), swell(1.5);
  BandPass rush(2000, 0.7);
  Buffer b = noiseLoop(2.5, 109, [&](double n, double) {
    const double mod = 0.7 + 3.0 * swell(n);
    return 0.6 * bed(n) + 0.45 * mod * rush(n);
  });
  Random rng(1109);
  scatterBlips(b, rng, 36, 400, 1100, 1.5, 0.15);
  return b;
}

Buffer machineHum() {
  const double len = 2.0;  // 100 Hz and the 2 Hz throb both fit whole cycles into it
  LowPass bed(300);
  Buffer b = noiseLoop(len, 110, [&](double n, double) { return 0.25 * bed(n); });
  // Added after the cross-fade: six harmonics from 100 to 600 Hz run 200 to 1200 whole cycles in 2
  // s and the throb runs 4, so the last sample leads straight into the first.
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    const double throb = 1.0 + 0.18 * sine(2.0 * t);
    double s = 0;
    const double gains[] = {1.0, 0.6, 0.35, 0.25, 0.12, 0.08};
    for (int k = 0; k < 6; ++k) s += gains[k] * sine(100.0 * (k + 1) * t);
    b[i] += static_cast<float>(0.35 * throb * s);
  }
  // Eight ticks 0.25 s apart fill the 2 s evenly, so the beat goes on over the seam, with two
  // ticks to each throb.
  for (int k = 0; k < 8; ++k) mixWrapped(b, tick(), samplesFor(k * 0.25), 0.2);  // gears
  return b;
}

Buffer flame() {
  LowPass roar(500), flicker(4);
  BandPass low(250, 0.8);
  Buffer b = noiseLoop(2.0, 111, [&](double n, double) {
    const double mod = 0.75 + 4.0 * flicker(n);
    return mod * (0.9 * roar(n) + 0.6 * low(n));
  });
  Random rng(1111);
  scatterCrackles(b, rng, 18, 3000, 0.5);
  return b;
}

Buffer freeze() {
  const double len = 1.8;
  Buffer b(samplesFor(len));
  Random rng(112);
  const int notes[] = {84, 86, 88, 91, 93, 96, 98, 100};  // C6 pentatonic up to E7
  for (int k = 0; k < 14; ++k) {
    const double at = k * 0.075 + rng.range(0, 0.03);
    // Each step moves three places on plus 0 to 2 at random, wrapping at eight: k = 0 picks from
    // places 0 to 2, k = 1 from 3 to 5, k = 2 from 6, 7 and 0.
    mixInto(b, bell(midiToHz(notes[(k * 3 + int(rng.uniform() * 3)) % 8]), 0.8), samplesFor(at),
            0.35 * (1.0 - 0.04 * k));
  }
  HighPass hp(2000);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    hp.setCutoff(2000 + 6000 * t / len);
    b[i] += static_cast<float>(0.12 * hp(rng.noise()) * bumpEnv(t, 1.4));
  }
  scatterCrackles(b, rng, 40, 5000, 0.2, 0.1, 0.7);
  // The last bell can start at 1.005 s and rings 0.8 s, so it may lengthen the buffer to 1.805 s;
  // this cuts it back to 1.8.
  b.resize(samplesFor(len));
  return b;
}

Buffer success() {
  const double len = 1.9;
  Buffer b(samplesFor(len));
  const int arp[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int k = 0; k < 4; ++k) {
    mixInto(b, mallet(midiToHz(arp[k]), 0.5), samplesFor(0.1 * k), 0.7);
    mixInto(b, bell(midiToHz(arp[k] + 12), 0.5), samplesFor(0.1 * k), 0.15);
  }
  for (int n : {72, 76, 79}) mixInto(b, lead(midiToHz(n), 1.2), samplesFor(0.45), 0.16);
  for (int n : {84, 88, 91, 96}) mixInto(b, mallet(midiToHz(n), 1.0), samplesFor(0.45), 0.35);
  Random rng(113);
  for (int k = 0; k < 8; ++k) mixInto(b, bell(midiToHz(96 + 2 * (k % 5)), 0.4), samplesFor(0.5 + 0.09 * k), 0.1);
  b.resize(samplesFor(len));
  return b;
}

Buffer praise() {
  Buffer b(samplesFor(0.75));
  mixInto(b, bell(midiToHz(79), 0.6), 0, 0.8);                 // G5
  mixInto(b, bell(midiToHz(84), 0.6), samplesFor(0.13), 0.9);  // C6
  mixInto(b, mallet(midiToHz(84), 0.5), samplesFor(0.13), 0.4);
  b.resize(samplesFor(0.75));
  return b;
}

Buffer plop() {
  Buffer b(samplesFor(0.3));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    // The pitch climbs by a constant ratio from 260 to 1170 Hz in 70 ms, passing about 552
    // halfway, and fmin holds it there afterwards.
    phase += (260 * std::pow(4.5, std::fmin(1.0, t / 0.07))) / kRate;
    b[i] = static_cast<float>(sine(phase) * pluckEnv(t, 0.002, 0.045));
  }
  mixInto(b, blip(700, 1300, 0.05), samplesFor(0.05), 0.25);
  b.resize(samplesFor(0.3));
  return b;
}

Buffer tick() {
  Buffer b(samplesFor(0.06));
  // The seed is fixed, so every call gives the same samples and the gears of machineHum() sound
  // alike.
  Random rng(114);
  BandPass wood(2500, 4);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    b[i] = static_cast<float>(0.6 * sine(1800 * t) * pluckEnv(t, 0.0005, 0.012) +
                              1.5 * wood(rng.noise()) * pluckEnv(t, 0.0005, 0.006));
  }
  return b;
}

Buffer stir() {
  const double len = 2.0;  // the swirl turns twice per loop
  BandPass swish(600, 1.2);
  Buffer b = noiseLoop(len, 115, [&](double n, double t) {
    const double swirl = sine(1.0 * t);
    swish.set(650 + 350 * swirl, 1.2);
    // The quarter-cycle shift makes this a squared cosine: the swish is loudest, at 1.0, as the
    // band passes 650 Hz, and drops to 0.55 where it turns at 300 and 1000 Hz.
    const double level = 0.55 + 0.45 * sine(1.0 * t + 0.25) * sine(1.0 * t + 0.25);
    return 1.6 * level * swish(n);
  });
  Random rng(1115);
  scatterBlips(b, rng, 10, 250, 500, 1.8, 0.35);
  return b;
}

Buffer engine() {
  const double len = 2.0;  // 45 Hz firing and the 6 Hz wobble both fit whole cycles
  LowPass rumble(150);
  Buffer b = noiseLoop(len, 116, [&](double n, double) { return 0.4 * rumble(n); });
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    double s = 0;
    // Upper harmonics fall faster than 1/k: the first is divided by 1.02, the twelfth by 46.56.
    // All are multiples of 45 Hz, so they close over the loop together.
    for (int k = 1; k <= 12; ++k) s += sine(45.0 * k * t) / (k * (1.0 + 0.08 * k * k / 4));
    const double wobble = 1.0 + 0.25 * sine(6.0 * t);
    b[i] += static_cast<float>(0.5 * wobble * s);
  }
  return b;
}

Buffer crank() {
  Buffer b(samplesFor(0.5));
  Random rng(117);
  for (int k = 0; k < 6; ++k) {
    Buffer c(samplesFor(0.03));
    // Each click draws its own band centre and level, so the ratchet does not repeat one sound.
    // The last starts at 0.4 s and ends at 0.43.
    BandPass bp(rng.range(2800, 3400), 5);
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = double(i) / kRate;
      c[i] = static_cast<float>(1.4 * bp(rng.noise()) * pluckEnv(t, 0.0003, 0.005) +
                                0.4 * sine(1200 * t) * pluckEnv(t, 0.0005, 0.008));
    }
    mixInto(b, c, samplesFor(0.08 * k), rng.range(0.8, 1.0));
  }
  b.resize(samplesFor(0.5));
  return b;
}

Buffer horn() {
  Buffer b(samplesFor(0.7));
  for (double at : {0.0, 0.3})
    for (double hz : {440.0, 554.37}) {
      Buffer toot = lead(hz, 0.24);
      mixInto(b, toot, samplesFor(at), 0.5);
    }
  b.resize(samplesFor(0.7));
  return b;
}

Buffer clink() {
  Buffer b(samplesFor(0.5));
  // bell() leaves out partials from 15 kHz up, so 2600 Hz keeps three, the third at 14040 Hz, and
  // 3450 Hz only two.
  mixInto(b, bell(2600, 0.45), 0, 0.7);
  mixInto(b, bell(3450, 0.35), samplesFor(0.004), 0.4);
  b.resize(samplesFor(0.5));
  return b;
}

Buffer thud() {
  Buffer b = kick(1.0);
  Random rng(118);
  LowPass lp(600);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    b[i] += static_cast<float>(0.5 * lp(rng.noise()) * pluckEnv(t, 0.001, 0.03));
  }
  b.resize(samplesFor(0.25), 0.f);
  return b;
}

// --- Bottle filling station ---------------------------------------------------

// The ring of a bottle filling rises as the air column above the juice gets
// shorter: a band of running juice swept up, with glugs that rise with it.
Buffer bottleFill() {
  const double len = 3.0;
  Buffer b(samplesFor(len));
  Random rng(140);
  BandPass ring(450, 3.0);
  LowPass bed(1500);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // The sweep ends at 2.6 s, and squaring x makes it gather speed: 725 Hz at 1.3 s, 1550 Hz from
    // 2.6 s on.
    const double t = double(i) / kRate, x = std::min(1.0, t / 2.6);
    ring.set(450 + 1100 * x * x, 3.0);
    const double n = rng.noise();
    b[i] = static_cast<float>((0.35 * bed(n) + 1.2 * ring(n)) * holdEnv(t, len, 0.08, 0.35));
  }
  for (int k = 0; k < 30; ++k) {
    // The glugs follow a like curve from 380 to 1280 Hz, give or take 40. The latest ends by 2.77
    // s, before the clip does.
    const double at = rng.range(0.05, 2.7), x = at / 2.7, hz = 380 + 900 * x * x + rng.range(-40, 40);
    mixInto(b, blip(hz, hz * 1.6, rng.range(0.04, 0.07)), samplesFor(at), 0.3 * rng.range(0.5, 1.0));
  }
  b.resize(samplesFor(len));
  return b;
}

// --- Touch answers of the Processing station and the shell -----------------

Buffer pickUp() {
  // A soft rising "bloop" as a draggable thing leaves its place.
  Buffer b(samplesFor(0.2));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    phase += (380 * std::pow(2.6, std::fmin(1.0, t / 0.1))) / kRate;
    b[i] = static_cast<float>(sine(phase) * pluckEnv(t, 0.004, 0.06));
  }
  mixInto(b, mallet(midiToHz(84), 0.12, 0.6), samplesFor(0.03), 0.22);
  b.resize(samplesFor(0.2));
  return b;
}

Buffer notYet() {
  // Two soft descending mallet notes, a gentle "not yet": the touch was
  // heard, the thing is not ready.
  Buffer b(samplesFor(0.34));
  mixInto(b, mallet(midiToHz(76), 0.16, 0.5), 0, 0.8);
  mixInto(b, mallet(midiToHz(72), 0.2, 0.5), samplesFor(0.11), 0.8);
  b.resize(samplesFor(0.34));
  return b;
}

Buffer pressButton() {
  // A chunky toy button: a round low thump, a plastic click, a bright blip.
  Buffer b(samplesFor(0.22));
  Random rng(141);
  BandPass plastic(3200, 3);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    b[i] = static_cast<float>(0.7 * sine(170 * t - 30 * t * t) * pluckEnv(t, 0.001, 0.035) +
                              0.9 * plastic(rng.noise()) * pluckEnv(t, 0.0005, 0.005));
  }
  mixInto(b, blip(900, 1400, 0.05), samplesFor(0.02), 0.3);
  b.resize(samplesFor(0.22));
  return b;
}

}  // namespace soundgen::effects

// ---- Packing station: screwing, the machine's fans, the truck's doors ----
namespace soundgen::effects {

Buffer screwing() {
  // A ratchet clicking five times a second over a soft motor whirr; 2 s
  // holds ten clicks and the whirr's 4 Hz swell whole.
  const double len = 2.0;
  BandPass whirr(900, 1.2);
  Buffer b = noiseLoop(len, 130, [&](double n, double t) { return 0.25 * (0.8 + 0.2 * sine(4.0 * t)) * whirr(n); });
  Random rng(1130);
  for (int k = 0; k < 10; ++k) {
    Buffer c(samplesFor(0.03));
    BandPass bp(rng.range(2400, 3000), 5);
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = double(i) / kRate;
      c[i] = static_cast<float>(1.2 * bp(rng.noise()) * pluckEnv(t, 0.0003, 0.006) +
                                0.3 * sine(1500 * t) * pluckEnv(t, 0.0005, 0.008));
    }
    mixWrapped(b, c, samplesFor(0.2 * k), rng.range(0.8, 1.0));
  }
  return b;
}

Buffer fanWhirr() {
  // Airy blades: band-passed noise with a 24 Hz blade flutter (48 whole
  // cycles in 2 s) and a faint hum under it.
  const double len = 2.0;
  BandPass air(1400, 0.7);
  LowPass soft(2500);
  Buffer b = noiseLoop(len, 131, [&](double n, double) { return 0.5 * soft(air(n)); });
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    // Flutter is applied to the finished loop, swinging its level between 0.5 and 1. The 150 Hz
    // hum is added outside the flutter and fits 300 cycles.
    b[i] = static_cast<float>(b[i] * (0.75 + 0.25 * sine(24.0 * t)) + 0.08 * sine(150.0 * t));
  }
  return b;
}

Buffer doorShut() {
  // A soft thump and the latch's click a moment later.
  Buffer b = thud();
  // The padding lengthens the 0.25 s thud to a 0.4 s clip; the latch, from 0.09 to 0.14 s, sounds
  // while the thump dies away.
  b.resize(samplesFor(0.4), 0.f);
  Random rng(132);
  Buffer latch(samplesFor(0.05));
  BandPass bp(3200, 4);
  for (std::size_t i = 0; i < latch.size(); ++i) {
    const double t = double(i) / kRate;
    latch[i] = static_cast<float>(bp(rng.noise()) * pluckEnv(t, 0.0003, 0.008) + 0.5 * sine(1800 * t) * pluckEnv(t, 0.0005, 0.01));
  }
  mixInto(b, latch, samplesFor(0.09), 0.7);
  return b;
}

Buffer locked() {
  // A padlock rattled: two small metal clacks, the shackle against its body,
  // over a low soft "uh-uh" of two falling notes. Clearly "closed", not cross.
  Buffer b(samplesFor(0.42));
  Random rng(143);
  BandPass metal(4200, 6);
  for (int clack = 0; clack < 2; ++clack) {
    const std::size_t from = samplesFor(0.09 * clack);
    for (std::size_t i = from; i < b.size(); ++i) {
      const double t = double(i - from) / kRate;
      if (t > 0.05) break;
      b[i] += static_cast<float>(0.5 * sine(3100 * t) * pluckEnv(t, 0.0003, 0.01) +
                                 1.2 * metal(rng.noise()) * pluckEnv(t, 0.0003, 0.006));
    }
  }
  mixInto(b, mallet(midiToHz(64), 0.14, 0.3), samplesFor(0.02), 0.55);
  mixInto(b, mallet(midiToHz(60), 0.2, 0.3), samplesFor(0.16), 0.55);
  b.resize(samplesFor(0.42));
  return b;
}

}  // namespace soundgen::effects
