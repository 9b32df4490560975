// The sound generator: runs fizz_soundgen into scratch folders and checks what
// the game relies on: every clip in clips.json exists as a 44.1 kHz mono Ogg
// Vorbis file of the stated length, loops join without a seam, levels leave
// headroom, the output is the same on every run, and the cheer-ups fall back
// to jingles when espeak-ng cannot be found.
#include <gtest/gtest.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The tests start the generator as a child process through `runGenerator`, then judge the exit
// code, the captured output and the files left in a `ScratchDir`. `readClip` decodes a clip into
// floats, and `peak`, `rms` and `db` turn those samples into levels. `expectValidClipFolder`
// compares the decoded audio with the folder's own JSON list; it serves both a freshly generated
// folder and the one from the build. Scratch and log names carry the process id, so test processes
// running side by side do not collide.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// `exitCode` stays -1 when the child could not be started or was ended by a signal, so it cannot
// match the 0, 1 or 2 the tests expect. `output` holds standard output and standard error
// together.
struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the generator with `args`; `env` replaces the environment when given.
RunResult runGenerator(std::vector<std::string> args, const std::vector<std::string>* env = nullptr) {
  const fs::path log = fs::temp_directory_path() / ("soundgen-log-" + std::to_string(getpid()));
  args.insert(args.begin(), FIZZ_SOUNDGEN_EXE);
  // These pointers refer to the strings' own storage, so `args` must not change from here until
  // the spawn. The list ends in a null pointer, as posix_spawn requires.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The copy gives writable characters, which the `char*` array needs. Without `env` this list
  // stays empty and the child gets the test's own `environ` instead.
  std::vector<std::string> envCopy = env ? *env : std::vector<std::string>{};
  std::vector<char*> envp;
  for (auto& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The order matters: standard output goes to the log first, then standard error is made a
  // duplicate of it. Swapped, standard error would still point at the test's own output.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  RunResult run;
  // posix_spawn takes a path and does not search PATH, so the generator still starts when a test
  // passes an environment with a useless PATH.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env ? envp.data() : environ) == 0) {
    int status = 0;
    // Waiting here means the log is complete before it is read below.
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(log);
  run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(log);
  return run;
}

struct ScratchDir {
  fs::path path;
  explicit ScratchDir(const std::string& name)
      : path(fs::temp_directory_path() / ("soundgen-" + name + "-" + std::to_string(getpid()))) {
    // Clears leftovers of the same name but does not create the folder: the generator has to make
    // it, and one test puts a plain file at this path instead.
    fs::remove_all(path);
  }
  ~ScratchDir() { fs::remove_all(path); }
};

// A missing file reads as empty, so two missing files would compare equal; callers check existence
// first.
std::vector<unsigned char> readBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// `ok` turns true only after the whole stream has decoded. After an error midway it is false,
// though `samples` may hold the part read so far.
struct Clip {
  bool ok = false;
  long rate = 0, channels = 0;
  std::vector<float> samples;
};

// Decodes a clip as the game's mixer does (libvorbisfile, which SDL2_mixer uses).
Clip readClip(const fs::path& p) {
  Clip c;
  OggVorbis_File vf;
  if (ov_fopen(p.c_str(), &vf) != 0) return c;
  const vorbis_info* info = ov_info(&vf, -1);
  // Copied out now because `info` belongs to `vf` and is gone after `ov_clear`.
  c.rate = info->rate;
  c.channels = info->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // `n` counts samples per channel, and `pcm` points into the decoder's buffer, hence the copy
    // below. Only the first channel is kept; the caller checks that there is just one.
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return c;
    }
    if (n == 0) break;
    c.samples.insert(c.samples.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&vf);
  c.ok = true;
  return c;
}

double peak(const std::vector<float>& s) {
  double p = 0;
  for (float x : s) p = std::max(p, double(std::fabs(x)));
  return p;
}
double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += double(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}
// Decibels relative to an amplitude of 1: 0.5 gives about -6. The floor of 1e-9 makes silence -180
// rather than minus infinity.
double db(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

nlohmann::json readClipList(const fs::path& folder) {
  std::ifstream f(folder / "clips.json");
  // With exceptions off, a missing or malformed file yields a discarded value, which the caller
  // tests for.
  return nlohmann::json::parse(f, nullptr, false);
}

// The names the scenes and the guide use; a rename must be deliberate.
const char* const kExpectedClips[] = {
    "click", "pop", "whoosh", "splash", "pour", "sprinkle", "fizz", "bubbles", "water_flow", "machine_hum",
    "flame", "freeze", "success", "praise", "plop", "tick", "stir", "engine", "crank", "horn",
    "clink", "thud",
    "label_machine", "switch_flip",  // Labeling
    "bottle_fill",                   // bottleFilling
    "screwing", "fan_whirr", "door_shut",  // Packing
    "pick_up", "not_yet", "press_button",  // touch answers
    "music", "cheer1", "cheer2", "cheer3", "cheer4", "cheer5", "cheer6"};

// Every promise clips.json makes about a folder of clips.
void expectValidClipFolder(const fs::path& folder) {
  const nlohmann::json list = readClipList(folder);
  ASSERT_FALSE(list.is_discarded()) << folder / "clips.json" << " is not JSON";
  ASSERT_TRUE(list.contains("clips") && list["clips"].is_object());
  const auto& clips = list["clips"];
  for (const char* name : kExpectedClips) EXPECT_TRUE(clips.contains(name)) << "missing clip " << name;

  std::vector<std::string> loops = list.value("loops", std::vector<std::string>{});
  const std::vector<std::string> music = list.value("music", std::vector<std::string>{});
  // Music repeats too, so it must meet the same seam and loudness rules as the loops.
  loops.insert(loops.end(), music.begin(), music.end());
  EXPECT_GE(list.value("cheerUps", std::vector<std::string>{}).size(), 4u);

  for (const auto& [name, info] : clips.items()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(info.contains("file") && info["file"].is_string());
    ASSERT_TRUE(info.contains("length") && info["length"].is_number());
    EXPECT_EQ(fs::path(info["file"].get<std::string>()).extension(), ".ogg");
    const Clip w = readClip(folder / info["file"].get<std::string>());
    ASSERT_TRUE(w.ok) << "not an Ogg Vorbis file";
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.channels, 1);
    const double seconds = double(w.samples.size()) / w.rate;
    // The tolerance of 0.001 s is about 44 samples at 44.1 kHz.
    EXPECT_NEAR(info["length"].get<double>(), seconds, 0.001);
    EXPECT_GT(seconds, 0.04);
    EXPECT_LT(seconds, 40.0);
    // Audible, never clipped.
    EXPECT_LE(peak(w.samples), 0.99);
    // -45 dB is an RMS amplitude of about 0.0056.
    EXPECT_GT(db(rms(w.samples)), -45.0);

    const bool isLoop = std::find(loops.begin(), loops.end(), name) != loops.end();
    if (isLoop) {
      // The jump from the last sample back to the first is no larger than
      // the clip's ordinary sample-to-sample steps.
      std::vector<float> steps;
      for (std::size_t i = 1; i < w.samples.size(); ++i) steps.push_back(std::fabs(w.samples[i] - w.samples[i - 1]));
      // Picks the 99.9th percentile without a full sort. One second of sound has 44099 steps, so
      // index 44054 is taken and the 44 largest steps cannot loosen the limit.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      const float typical = steps[steps.size() * 999 / 1000];
      EXPECT_LE(std::fabs(w.samples.back() - w.samples.front()), typical) << name << ": the loop has a seam";
      EXPECT_LT(db(rms(w.samples)), -18.0) << "a loop plays under everything; keep it soft";
    } else {
      // A one-shot clip must begin and end near zero, since a sudden jump from silence is heard as
      // a click.
      EXPECT_LT(std::fabs(w.samples.front()), 0.01) << name << " starts with a click";
      EXPECT_LT(std::fabs(w.samples.back()), 0.01) << name << " ends with a click";
    }
  }
  const Clip tune = readClip(folder / "music.ogg");
  const double tuneSeconds = double(tune.samples.size()) / 44100;
  EXPECT_GE(tuneSeconds, 16.0);
  EXPECT_LE(tuneSeconds, 32.5);
}

TEST(SoundGenerator, WritesEveryClipItListsAndTheyArePlayable) {
  ScratchDir out("clips");
  const RunResult run = runGenerator({out.path.string(), "--no-speech"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  expectValidClipFolder(out.path);
}

TEST(SoundGenerator, GivesTheSameFilesOnEveryRun) {
  ScratchDir a("same-a"), b("same-b");
  ASSERT_EQ(runGenerator({a.path.string(), "--no-speech"}).exitCode, 0);
  ASSERT_EQ(runGenerator({b.path.string(), "--no-speech"}).exitCode, 0);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(a.path)) {
    const fs::path other = b.path / entry.path().filename();
    ASSERT_TRUE(fs::exists(other)) << other;
    EXPECT_TRUE(readBytes(entry.path()) == readBytes(other)) << entry.path().filename() << " differs";
    ++files;
  }
  // The loop only proves that the first folder's files exist in the second; equal counts rule out
  // extra files there.
  EXPECT_EQ(files, std::distance(fs::directory_iterator(b.path), fs::directory_iterator{}));
}

TEST(SoundGenerator, FallsBackToJinglesWhenTheSpeechProgramIsMissing) {
  ScratchDir out("nospeech");
  // This single entry is the child's whole environment, and its PATH names a folder that does not
  // exist.
  const std::vector<std::string> env = {"PATH=" + out.path.string() + "/no-such-bin"};
  const RunResult run = runGenerator({out.path.string()}, &env);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("cheer-ups are jingles"), std::string::npos) << run.output;
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(readClip(out.path / ("cheer" + std::to_string(k) + ".ogg")).ok);
  EXPECT_FALSE(fs::exists(out.path / ".speech-scratch.wav"));
}

TEST(SoundGenerator, RejectsABadCommandLineAndAnUnwritableFolder) {
  // Exit code 2 stands for a bad command line, 1 for a folder that cannot be written.
  EXPECT_EQ(runGenerator({}).exitCode, 2);
  EXPECT_EQ(runGenerator({"--loud"}).exitCode, 2);
  ScratchDir out("blocked");
  { std::ofstream(out.path.string()) << "a file, not a folder"; }
  // The parent of the requested folder is a plain file, so creating it fails even for root, which
  // permission bits would not stop.
  const RunResult run = runGenerator({(out.path / "sound").string(), "--no-speech"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find(out.path.string()), std::string::npos) << "names the folder: " << run.output;
  fs::remove(out.path);
}

TEST(SoundGenerator, BuildOutputIsComplete) {
  // The folder the build made for the game (spoken cheer-ups when espeak-ng
  // was there at build time).
  expectValidClipFolder(FIZZ_BUILT_SOUND_DIR);
}

}  // namespace
