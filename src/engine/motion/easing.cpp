// Easing curves: pure functions of progress in [0, 1], one table entry per
// Ease value. Every curve is pinned to 0 at 0 and 1 at 1 so a tween always
// lands exactly on its end value; Back and Elastic overshoot in between.
#include <cmath>
#include <cstring>

#include "engine/tween.h"

namespace fizz {
namespace {

// Progress between 0 and 1 is bent into the shape chosen by an Ease value. applyEase() settles
// both ends itself and passes only values strictly between them to curve(), whose bounce cases all
// build on outBounce(). easeFromName() finds the enum value for a text in a table. No state is
// kept, so calls may come in any order.
constexpr float kBack = 1.70158f;             // overshoot of the Back family (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;  // same overshoot for the two-sided curve
// A factor inside the sine, which repeats each time 10 * t grows by 3, or every 0.3 of progress.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InBack:
      // The negative term wins early on, so the curve first dips below 0, to about -0.088 at 0.5.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // u runs from 0 to 1 in this half and from -1 to 0 in the other; both halves give 0.5 at the
      // middle.
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
      }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case Ease::InElastic:
      // At 0 the formula itself gives about -0.0005, so the exact start depends on applyEase().
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
    case Ease::InOutElastic:
      if (t < 0.5f) return -0.5f * std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod);
      return 0.5f * std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod) + 1.0f;
    case Ease::InBounce:
      return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      // Each half is a bounce at half height: 0.25 gives 0.5 * (1 - 0.765625), about 0.117.
      return t < 0.5f ? 0.5f * (1.0f - outBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + outBounce(2.0f * t - 1.0f));
  }
  // A value outside the enum falls back to linear.
  return t;
}

struct NamedEase {
  const char* name;
  Ease ease;
};

constexpr NamedEase kNames[] = {
    {"Linear", Ease::Linear},           {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},         {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},   {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};

}  // namespace

float applyEase(Ease ease, float t) {
  // Also catches NaN: a broken progress lands on the start rather than spreading.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return curve(ease, t);
}

bool easeFromName(const char* name, Ease& out) {
  // On a null or unknown name, out keeps its value. Names must match exactly, including case.
  if (!name) return false;
  for (const NamedEase& n : kNames)
    if (std::strcmp(n.name, name) == 0) {
      out = n.ease;
      return true;
    }
  return false;
}

}  // namespace fizz
