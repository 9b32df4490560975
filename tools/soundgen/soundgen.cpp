// fizz_soundgen: writes every sound of the game into one folder at build
// time, with clips.json naming each clip, its file and its length. Nothing
// is downloaded; the same build writes the same files on every run.
//
//   fizz_soundgen OUTPUT_FOLDER [--no-speech] [--voice NAME]
//
// Spoken cheer-ups need the espeak-ng program; without it (or with
// --no-speech) the cheer-ups are jingles alone.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cheers.h"
#include "effects.h"
#include "labeling_sounds.h"
#include "music.h"
#include "wav.h"

namespace {

using namespace soundgen;

// Renders every clip into memory, levels it by its kind, writes it as a sound file and finally
// writes one JSON list of them all. main reads the arguments, then gathers effects, music and
// cheer-ups into a single vector of Clip; the Kind set there later picks the loudness in level and
// the group in writeClipList. Levelling has to come before writing, and the list is written last,
// so a run that fails on a clip returns before reaching it.
enum class Kind { OneShot, Loop, Music, CheerUp };

struct Clip {
  std::string name;
  Kind kind;
  Buffer samples;
};

// Loudness by kind: short effects may reach the peak, loops and music stay
// well below it since they play for a long time under everything else.
void level(Clip& c) {
  // Loops and music get no edge fades: fading both ends to zero would put a dip at the join on
  // every repeat.
  switch (c.kind) {
    // The second limit can override the first. With a peak of 0.5 and an RMS of 0.2, -3 dB asks
    // for a gain of 1.416, but the RMS would then be 0.283, above the 0.178 of -15 dB, so the gain
    // drops to 0.889 and the peak ends near 0.445.
    case Kind::OneShot: normalize(c.samples, -3.0, -15.0); fadeEdges(c.samples); break;
    case Kind::Loop:
    case Kind::Music: normalize(c.samples, -6.0, -22.0); break;
    case Kind::CheerUp: normalize(c.samples, -1.0, -14.0); fadeEdges(c.samples, 0.001, 0.03); break;
  }
}

std::vector<Clip> effectClips() {
  struct Entry {
    const char* name;
    Kind kind;
    Buffer (*make)();
  };
  // Each name becomes both a file name and a JSON key, so it must be unique across both tables,
  // the music and the cheer-ups; a duplicate would overwrite the earlier file.
  const Entry entries[] = {
      {"click", Kind::OneShot, effects::click},         {"pop", Kind::OneShot, effects::pop},
      {"whoosh", Kind::OneShot, effects::whoosh},       {"splash", Kind::OneShot, effects::splash},
      {"pour", Kind::Loop, effects::pour},              {"sprinkle", Kind::Loop, effects::sprinkle},
      {"fizz", Kind::OneShot, effects::fizz},           {"bubbles", Kind::Loop, effects::bubbles},
      {"water_flow", Kind::Loop, effects::waterFlow},   {"machine_hum", Kind::Loop, effects::machineHum},
      {"flame", Kind::Loop, effects::flame},            {"freeze", Kind::OneShot, effects::freeze},
      {"success", Kind::OneShot, effects::success},     {"praise", Kind::OneShot, effects::praise},
      {"plop", Kind::OneShot, effects::plop},           {"tick", Kind::OneShot, effects::tick},
      {"stir", Kind::Loop, effects::stir},              {"engine", Kind::Loop, effects::engine},
      {"crank", Kind::OneShot, effects::crank},         {"horn", Kind::OneShot, effects::horn},
      {"clink", Kind::OneShot, effects::clink},         {"thud", Kind::OneShot, effects::thud},
      // Labeling station
      {"label_machine", Kind::Loop, labeling::labelMachine},
      {"switch_flip", Kind::OneShot, labeling::switchFlip},
      // Bottle filling station.
      {"bottle_fill", Kind::OneShot, effects::bottleFill},
      // Packing station.
      {"screwing", Kind::Loop, effects::screwing},      {"fan_whirr", Kind::Loop, effects::fanWhirr},
      {"door_shut", Kind::OneShot, effects::doorShut},
  };
  // Touch answers of the Processing station and the shell.
  const Entry touchEntries[] = {
      {"pick_up", Kind::OneShot, effects::pickUp},
      {"not_yet", Kind::OneShot, effects::notYet},
      {"press_button", Kind::OneShot, effects::pressButton},
      {"locked", Kind::OneShot, effects::locked},
  };
  std::vector<Clip> clips;
  for (const Entry& e : entries) clips.push_back({e.name, e.kind, e.make()});
  for (const Entry& e : touchEntries) clips.push_back({e.name, e.kind, e.make()});
  return clips;
}

// Escapes only quotes and backslashes, so names must not hold control characters, which JSON
// forbids inside a string.
std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

bool writeClipList(const std::string& path, const std::vector<Clip>& clips) {
  std::ofstream f(path, std::ios::trunc);
  f << "{\n  \"clips\": {\n";
  for (std::size_t i = 0; i < clips.size(); ++i) {
    char length[32];
    // Seconds come from the sample count: the music's 1411200 samples at 44100 per second print as
    // 32.000.
    std::snprintf(length, sizeof length, "%.3f", double(clips[i].samples.size()) / kRate);
    f << "    " << jsonString(clips[i].name) << ": {\"file\": " << jsonString(clips[i].name + kClipExtension)
      << ", \"length\": " << length << "}" << (i + 1 < clips.size() ? "," : "") << "\n";
  }
  f << "  },\n";
  // Writes the names of one kind as an array; one-shots get no array, so they are the clips that
  // appear in none of the three.
  auto list = [&](const char* key, Kind kind, bool last) {
    f << "  " << jsonString(key) << ": [";
    bool first = true;
    for (const Clip& c : clips)
      if (c.kind == kind) {
        f << (first ? "" : ", ") << jsonString(c.name);
        first = false;
      }
    f << "]" << (last ? "\n" : ",\n");
  };
  list("loops", Kind::Loop, false);
  list("music", Kind::Music, false);
  list("cheerUps", Kind::CheerUp, true);
  f << "}\n";
  // A failed open also ends up here as false, because the stream keeps its error state through the
  // later writes.
  return static_cast<bool>(f);
}

int usage() {
  std::fprintf(stderr, "usage: fizz_soundgen OUTPUT_FOLDER [--no-speech] [--voice NAME]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  bool useSpeech = true;
  Voice voice;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-speech") {
      useSpeech = false;
    } else if (a == "--voice" && i + 1 < argc) {
      // Takes the next argument whatever it looks like; a --voice with nothing after it falls
      // through to the usage message.
      voice.name = argv[++i];
    } else if (!a.empty() && a[0] != '-' && outDir.empty()) {
      outDir = a;
    } else {
      return usage();
    }
  }
  if (outDir.empty()) return usage();

  // With an error code the call reports failure instead of throwing, and a folder that already
  // exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "fizz_soundgen: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
    return 1;
  }

  std::vector<Clip> clips = effectClips();
  clips.push_back({"music", Kind::Music, musicLoop()});
  std::string speechNote;
  int n = 0;
  for (CheerUp& c : makeCheerUps(useSpeech, voice, outDir, speechNote))
    clips.push_back({"cheer" + std::to_string(++n), Kind::CheerUp, std::move(c.samples)});

  // By reference, since level changes the samples in place; it never changes their number, so the
  // lengths listed later still match.
  for (Clip& c : clips) {
    level(c);
    const std::string path = outDir + "/" + c.name + kClipExtension;
    if (!writeClip(path, c.samples)) {
      std::fprintf(stderr, "fizz_soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (!writeClipList(outDir + "/clips.json", clips)) {
    std::fprintf(stderr, "fizz_soundgen: cannot write %s/clips.json\n", outDir.c_str());
    return 1;
  }
  std::printf("fizz_soundgen: %zu clips in %s; %s\n", clips.size(), outDir.c_str(), speechNote.c_str());
  return 0;
}
