// Building blocks of the sound generator: a mono sample buffer, a seeded
// random source, oscillators, filters, envelopes and the mixing helpers that
// every clip, the music and the cheer-ups are made of. Everything is plain
// arithmetic on floats, so one build gives the same samples on every run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

inline std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }
inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// xorshift64*: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  float noise() { return static_cast<float>(uniform() * 2.0 - 1.0); }  // white, [-1, 1)

 private:
  std::uint64_t state_;
};

// --- Oscillators (phase in cycles) -------------------------------------------

inline double sine(double phase) { return std::sin(kTwoPi * phase); }
inline double triangle(double phase) {
  const double p = phase - std::floor(phase);
  return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}
// A square wave made of its first odd harmonics: round-edged and never harsh.
inline double softSquare(double phase, int harmonics = 4) {
  double s = 0;
  for (int k = 0; k < harmonics; ++k) {
    const int n = 2 * k + 1;
    s += sine(phase * n) / n;
  }
  return s * 0.9;
}

// --- Filters ----------------------------------------------------------------

// One-pole low-pass; cutoff in Hz.
class LowPass {
 public:
  explicit LowPass(double cutoff = 1000) { setCutoff(cutoff); }
  void setCutoff(double cutoff) { a_ = 1.0 - std::exp(-kTwoPi * cutoff / kRate); }
  double operator()(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_ = 0, y_ = 0;
};

// One-pole high-pass (input minus its low-pass).
class HighPass {
 public:
  explicit HighPass(double cutoff = 200) : lp_(cutoff) {}
  void setCutoff(double cutoff) { lp_.setCutoff(cutoff); }
  double operator()(double x) { return x - lp_(x); }

 private:
  LowPass lp_;
};

// State-variable band-pass; centre in Hz, q > 0 (higher = narrower).
class BandPass {
 public:
  BandPass(double centre = 1000, double q = 1) { set(centre, q); }
  void set(double centre, double q) {
    f_ = 2 * std::sin(kPi * std::fmin(centre, kRate / 6.0) / kRate);
    damp_ = 1.0 / q;
  }
  double operator()(double x) {
    low_ += f_ * band_;
    const double high = x - low_ - damp_ * band_;
    band_ += f_ * high;
    return band_;
  }

 private:
  double f_ = 0, damp_ = 1, low_ = 0, band_ = 0;
};

// --- Envelopes --------------------------------------------------------------

// Linear attack, exponential decay with time constant `decay` (seconds).
inline double pluckEnv(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Attack, hold at 1, linear release to 0 at `length`.
inline double holdEnv(double t, double length, double attack, double release) {
  if (t < 0 || t >= length) return 0;
  if (t < attack) return t / attack;
  if (t > length - release) return (length - t) / release;
  return 1;
}

// Smooth 0 -> 1 -> 0 bump over [0, length] (raised cosine).
inline double bumpEnv(double t, double length) {
  if (t <= 0 || t >= length) return 0;
  return 0.5 - 0.5 * std::cos(kTwoPi * t / length);
}

// --- Buffer helpers ---------------------------------------------------------

// Adds `src` into `dst` at `offset` samples with a gain; grows `dst` if needed.
inline void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain = 1.0) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}

// Adds `src` into a loop of fixed length: what runs past the end wraps to the
// start, so the loop joins without a seam.
inline void mixWrapped(Buffer& loop, const Buffer& src, std::size_t offset, double gain = 1.0) {
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < src.size(); ++i) loop[(offset + i) % n] += static_cast<float>(src[i] * gain);
}

// Makes a seamless loop of `length` samples from a longer take: the part past
// the end is cross-faded into the start (equal power).
inline Buffer crossfadeLoop(const Buffer& take, std::size_t length, std::size_t fade) {
  Buffer out(take.begin(), take.begin() + static_cast<std::ptrdiff_t>(length));
  for (std::size_t i = 0; i < fade && length + i < take.size(); ++i) {
    const double x = static_cast<double>(i) / fade;
    const double in = std::sin(0.5 * kPi * x), tail = std::cos(0.5 * kPi * x);
    out[i] = static_cast<float>(take[i] * in + take[length + i] * tail);
  }
  return out;
}

inline double peakOf(const Buffer& b) {
  double p = 0;
  for (float s : b) p = std::fmax(p, std::fabs(s));
  return p;
}

inline double rmsOf(const Buffer& b) {
  if (b.empty()) return 0;
  double sum = 0;
  for (float s : b) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / b.size());
}

// Scales the buffer so its peak sits at `peakDb` dBFS, then lowers it further
// if its RMS would pass `maxRmsDb`: short clicks reach the peak, long dense
// sounds are held back by their loudness instead.
inline void normalize(Buffer& b, double peakDb, double maxRmsDb) {
  const double peak = peakOf(b);
  if (peak <= 0) return;
  double gain = dbToGain(peakDb) / peak;
  const double rms = rmsOf(b) * gain;
  if (rms > dbToGain(maxRmsDb)) gain *= dbToGain(maxRmsDb) / rms;
  for (float& s : b) s = static_cast<float>(s * gain);
}

// Short linear fades at both ends so a one-shot never starts or stops with a click.
inline void fadeEdges(Buffer& b, double inSeconds = 0.002, double outSeconds = 0.01) {
  const std::size_t fin = std::min(b.size(), samplesFor(inSeconds));
  const std::size_t fout = std::min(b.size(), samplesFor(outSeconds));
  for (std::size_t i = 0; i < fin; ++i) b[i] *= static_cast<float>(i) / fin;
  for (std::size_t i = 0; i < fout; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / fout;
}

}  // namespace soundgen
