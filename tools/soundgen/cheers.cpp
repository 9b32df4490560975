// Six cheer-up jingles on the music's instruments (so praise sounds like the
// tune around it) and the optional voice on top. A spoken cheer-up starts
// with the jingle's first note and the word lands right after it.
#include "cheers.h"

#include "instruments.h"

namespace soundgen {
namespace {

const char* const kWords[] = {"Great job!", "Well done!", "Yay!", "Super!", "Awesome!", "You did it!"};
constexpr int kCount = 6;

void notes(Buffer& b, std::initializer_list<std::pair<double, int>> list, double gain, double length = 0.6) {
  for (auto [at, midi] : list) mixInto(b, mallet(midiToHz(midi), length), samplesFor(at), gain);
}
void bells(Buffer& b, std::initializer_list<std::pair<double, int>> list, double gain) {
  for (auto [at, midi] : list) mixInto(b, bell(midiToHz(midi), 0.7), samplesFor(at), gain);
}

Buffer jingle(int k) {
  Buffer b;
  switch (k) {
    case 0:  // "ta-daa"
      notes(b, {{0.0, 79}, {0.16, 84}}, 0.7, 0.8);
      bells(b, {{0.16, 96}, {0.26, 100}, {0.36, 103}}, 0.25);
      break;
    case 1:  // a quick run up to the top
      notes(b, {{0.0, 72}, {0.07, 74}, {0.14, 76}, {0.21, 79}, {0.28, 84}}, 0.55);
      notes(b, {{0.28, 76}, {0.28, 79}}, 0.3, 0.8);
      bells(b, {{0.4, 96}}, 0.3);
      break;
    case 2: {  // a whistle sliding up, "whee!"
      Buffer w(samplesFor(0.5));
      double phase = 0;
      for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / kRate;
        phase += midiToHz(76 + 12 * std::fmin(1.0, t / 0.3)) / kRate;
        w[i] = static_cast<float>(0.5 * softSquare(phase, 2) * holdEnv(t, 0.5, 0.02, 0.15));
      }
      mixInto(b, w, 0, 0.6);
      bells(b, {{0.3, 91}, {0.38, 96}, {0.46, 100}}, 0.3);
      break;
    }
    case 3:  // bouncy "da-da-da-daa"
      notes(b, {{0.0, 76}, {0.11, 79}, {0.22, 76}, {0.33, 84}}, 0.6);
      notes(b, {{0.33, 79}}, 0.3, 0.8);
      break;
    case 4:  // bells tumbling down and hopping back up
      bells(b, {{0.0, 96}, {0.07, 93}, {0.14, 91}, {0.21, 88}, {0.35, 96}}, 0.45);
      notes(b, {{0.35, 84}}, 0.5, 0.8);
      break;
    default:  // a little fanfare chord
      notes(b, {{0.0, 72}, {0.0, 76}, {0.14, 74}, {0.14, 77}, {0.28, 76}, {0.28, 79}, {0.28, 84}}, 0.4, 0.9);
      bells(b, {{0.3, 96}, {0.42, 103}}, 0.25);
      break;
  }
  fadeEdges(b, 0.001, 0.05);
  return b;
}

// Trims the synthesiser's silence at both ends and shapes the voice: the
// lows and the hiss (with the resampling's mirror images above 11 kHz) are
// taken off so the word sits warm over the jingle.
Buffer shapeVoice(const Buffer& raw) {
  std::size_t first = 0, last = raw.size();
  const float gate = static_cast<float>(0.02 * peakOf(raw));
  while (first < last && std::fabs(raw[first]) < gate) ++first;
  while (last > first && std::fabs(raw[last - 1]) < gate) --last;
  first = first > samplesFor(0.01) ? first - samplesFor(0.01) : 0;
  last = std::min(raw.size(), last + samplesFor(0.04));
  HighPass lows(140);
  LowPass hiss[4] = {LowPass(7000), LowPass(7000), LowPass(7000), LowPass(7000)};
  Buffer v;
  v.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    double s = lows(raw[i]);
    for (LowPass& lp : hiss) s = lp(s);
    v.push_back(static_cast<float>(s));
  }
  fadeEdges(v, 0.005, 0.03);
  return v;
}

}  // namespace

std::vector<CheerUp> makeCheerUps(bool useSpeech, const Voice& voice, const std::string& scratchFolder,
                                  std::string& note) {
  std::vector<CheerUp> out;
  bool speechWorks = useSpeech;
  note = useSpeech ? "cheer-ups spoken by espeak-ng voice " + voice.name : "cheer-ups are jingles (speech off)";
  for (int k = 0; k < kCount; ++k) {
    CheerUp c;
    c.words = kWords[k];
    Buffer tune = jingle(k);
    Buffer spoken;
    std::string error;
    if (speechWorks && !speak(c.words, voice, scratchFolder + "/.speech-scratch.wav", spoken, error)) {
      speechWorks = false;
      note = "cheer-ups are jingles: " + error;
    }
    if (speechWorks && !spoken.empty()) {
      Buffer v = shapeVoice(spoken);
      normalize(v, -1.0, -10.0);
      normalize(tune, -1.0, -10.0);
      c.samples = tune;
      for (float& s : c.samples) s *= 0.4f;
      mixInto(c.samples, v, samplesFor(0.12), 1.0);
      c.spoken = true;
    } else {
      c.samples = tune;
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace soundgen
