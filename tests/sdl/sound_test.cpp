// The mixer backend on SDL's dummy audio driver: a channel per source,
// overlapping one-shots, music that plays on through a scene load, pause,
// mute, and clips that cannot play.
#include "engine/sound.h"

#include <SDL_mixer.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_system.h"
#include "sdl/sdl_fixture.h"

namespace fizz::test {
namespace {

// Adds the mixer to the fixture: an SDL audio system, the SdlAudio on top of it, and an engine
// that plays through it in the scene Room. Its three sources stand for streamed music, a looping
// clip and one-shots.
class SoundTest : public SdlTest {
 protected:
  void SetUp() override {
    // The base goes first: it registers the scripts the scene needs and clears old log lines.
    SdlTest::SetUp();
    system_ = std::make_unique<SdlSystem>(SDL_INIT_AUDIO);
    ASSERT_TRUE(system_->ok()) << system_->error();
    audio_ = std::make_unique<SdlAudio>();
    ASSERT_TRUE(audio_->ok()) << audio_->error();
    writeProject({{"Room", R"({"objects": [)" + cameraObject() + R"(,
        {"name": "Music", "components": [{"type": "SoundSource", "clip": "music", "loop": true}]},
        {"name": "Machine", "components": [{"type": "SoundSource", "clip": "machine_hum", "loop": true}]},
        {"name": "Effects", "components": [{"type": "SoundSource"}]}]})"},
                  {"Next", R"({"objects": [)" + cameraObject() + "]}"}});
    EngineConfig cfg;
    cfg.dataDirs = dataDirs();
    // The engine gets a plain pointer, so audio_ must outlive it. makeEngine does not set this
    // field, which is why the engine is built here by hand.
    cfg.audio = audio_.get();
    engine_ = std::make_unique<Engine>(cfg);
    ASSERT_TRUE(engine_->loadProject());
    ASSERT_TRUE(engine_->loadSceneNow("Room"));
  }
  void TearDown() override {
    // Taken down in the reverse of the order they were built: the engine uses the audio, and the
    // audio needs SDL's audio system.
    engine_.reset();
    audio_.reset();
    system_.reset();
    SdlTest::TearDown();
  }
  // The name must exist in the current scene and have a SoundSource, as neither lookup is checked.
  // The reference ends with its object.
  SoundSource& source(const char* name) { return *e().findPath(name)->get<SoundSource>(); }

  std::unique_ptr<SdlSystem> system_;
  std::unique_ptr<SdlAudio> audio_;
};

}  // namespace

TEST_F(SoundTest, EachSourcePlaysOnItsOwnChannelAndOneShotsOverlap) {
  SoundSource& music = source("Music");
  SoundSource& machine = source("Machine");
  SoundSource& fx = source("Effects");
  music.play();
  machine.play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(machine.isPlaying());
  machine.play();  // restarts on its own channel, the music plays on
  // Still 1 after two plays: a source's main clip reuses its channel, while each one-shot gets
  // another.
  EXPECT_EQ(audio_->channelsOf(machine), 1);
  EXPECT_EQ(audio_->channelsOf(music), 1);
  // Two cheer-ups in a row overlap instead of cutting each other off.
  fx.playOnce({"cheer1"});
  fx.playOnce({"cheer2"});
  machine.playOnce({"click"});
  EXPECT_EQ(audio_->channelsOf(fx), 2);
  EXPECT_EQ(audio_->channelsOf(machine), 2) << "its loop and a one-shot";
  machine.stop();
  EXPECT_FALSE(machine.isPlaying()) << "stop ends the loop and its one-shots";
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(fx.isPlaying());
  // Channels are added as sources need them.
  for (int i = 0; i < 40; ++i) fx.playOnce({"tick"});
  // The two cheers and 40 ticks. SDL_mixer starts with 8 channels by default, so the backend must
  // have allocated more, without disturbing what was already playing.
  EXPECT_EQ(audio_->channelsOf(fx), 42);
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(SoundTest, AOneShotEndsByItself) {
  SoundSource& fx = source("Effects");
  fx.playOnce({"tick"});  // 0.06 s
  EXPECT_TRUE(fx.isPlaying());
  // Polls for up to 100 * 20 ms = 2 s, far longer than the clip, and leaves early once it ends.
  // The dummy driver still uses up sound in real time, so there is something to wait for.
  for (int i = 0; i < 100 && fx.isPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(SoundTest, MusicThatSurvivesASceneLoadPlaysOnAndTheRestStops) {
  SoundSource& music = source("Music");
  SoundSource& machine = source("Machine");
  music.play();
  machine.play();
  // Must come before the load, which destroys the objects that are not marked.
  e().keepAcrossLoads(*e().findPath("Music"));
  ASSERT_TRUE(e().loadSceneNow("Next"));
  ASSERT_TRUE(e().findPath("Music"));
  // The source is looked up again in the new scene. `machine` now refers to a destroyed object and
  // must not be used.
  EXPECT_TRUE(e().findPath("Music")->get<SoundSource>()->isPlaying());
  EXPECT_EQ(e().findPath("Machine"), nullptr);
  // Mix_Playing counts the mixer's channels, and the music is not on one of them but on
  // SDL_mixer's separate stream, so 0 here does not mean silence.
  EXPECT_EQ(Mix_Playing(-1), 0) << "the machine's channel stopped";
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "the music streams on";
}

TEST_F(SoundTest, TheMusicOfANewSceneTakesOverFromTheOld) {
  SoundSource& music = source("Music");
  SoundSource& machine = source("Machine");
  music.play();
  // The same clip on another source: what matters is which source owns the stream, not which clip
  // is on it.
  machine.setClip({"music"});
  machine.play();
  EXPECT_FALSE(music.isPlaying()) << "one music at a time: the old one stops at once";
  EXPECT_TRUE(machine.isPlaying());
  // The stream now belongs to `machine`, so stopping a source that no longer owns it must not halt
  // it.
  music.stop();  // the old object going away leaves the new music alone
  e().destroy(*e().findPath("Music"));
  e().step(1.0f / 60);
  EXPECT_TRUE(machine.isPlaying());
}

TEST_F(SoundTest, PauseHoldsEveryChannelAndMuteSilencesThem) {
  SoundSource& music = source("Music");
  SoundSource& fx = source("Effects");
  music.play();
  fx.playOnce({"cheer3"});
  audio_->setPaused(true);
  // With -1, Mix_Paused gives the number of paused channels: the cheer alone here, and 2 once the
  // pop has joined it.
  EXPECT_EQ(Mix_Paused(-1), 1);
  EXPECT_EQ(Mix_PausedMusic(), 1) << "the streamed music holds too";
  EXPECT_TRUE(music.isPlaying()) << "a paused clip still counts as playing";
  fx.playOnce({"pop"});
  EXPECT_EQ(Mix_Paused(-1), 2) << "a one-shot started while paused waits too";
  audio_->setPaused(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  audio_->setMuted(true);
  // A volume of -1 changes nothing and just returns the current one. Channels and music have
  // separate volumes, so mute has to set both.
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  // Muting sets the volume to zero but lets clips run on, so after unmuting the music is further
  // along, not restarted.
  EXPECT_TRUE(music.isPlaying());
  audio_->setMuted(false);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(SoundTest, AClipThatCannotPlayIsSilentAndReportedOnce) {
  dir_.write("assets/sound/broken.wav", "RIFF but not really");
  // This clip is registered but its file cannot be decoded, while "no_such_clip" is not registered
  // at all: two different ways to fail.
  ClipRegistry::add("broken", {dir_.str() + "/assets/sound/broken.wav", 1});
  SoundSource& fx = source("Effects");
  for (int i = 0; i < 3; ++i) {
    fx.playOnce({"no_such_clip"});
    fx.playOnce({"broken"});
  }
  fx.setClip({"no_such_clip"});
  // The missing clip is tried as a main clip as well as a one-shot, and both ways share the one
  // warning counted below.
  fx.play();
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(warningsMentioning("no_such_clip"), 1);
  EXPECT_EQ(warningsMentioning("broken.wav"), 1);
}

// An empty or damaged sound file is warned about once, naming the clip,
// whether it is a short clip or music on the stream, decoded ahead or not.
TEST_F(SoundTest, AnEmptyOrDamagedSoundFileIsWarnedOnceNamingTheClip) {
  // The length 6 keeps the zero byte inside the literal. With the 22 zeros after it this is the
  // start of an Ogg file that breaks off, with no sound in it.
  const std::string oggHead = std::string("OggS\0\x02", 6) + std::string(22, '\0');
  // A PCM WAV of 16-bit mono at 22050 Hz holding `seconds` of silence.
  auto wav = [](double seconds) {
    // 0.1 s gives 2205 samples, so 4410 bytes of data after a 44-byte head; 0 s leaves a
    // well-formed file with no samples.
    const auto samples = static_cast<std::uint32_t>(seconds * 22050);
    std::string w = "RIFF....WAVEfmt ";
    // These copy the number as it lies in memory, which fits WAV only on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    w += "data";
    u32(samples * 2);
    w.append(samples * 2, '\0');
    // The four dots after RIFF hold the place of this size, which is known only at the end and
    // leaves out the first 8 bytes: 4454 - 8 = 4446 for 0.1 s.
    const auto riff = static_cast<std::uint32_t>(w.size() - 8);
    std::memcpy(&w[4], &riff, 4);
    return w;
  };
  struct Case {
    const char* clip;
    std::string contents;
    // The length registered for the clip, not that of the contents: short_wav holds 0.1 s where 1
    // is stated, and must be warned about too. A length of 60 also selects the music path below.
    float length;
    bool ahead;  // decoded on a worker first, as a scene's read-ahead does
  } cases[] = {
      {"empty_wav", "", 1, false},       {"empty_ogg", "", 1, false},
      {"no_samples_wav", wav(0), 1, false}, {"short_wav", wav(0.1), 1, false},
      {"no_samples_ahead_wav", wav(0), 1, true},
      {"cut_ogg", oggHead, 1, false},    {"junk_ogg", oggHead + std::string(4000, 'x'), 1, false},
      {"ahead_ogg", oggHead, 1, true},   {"empty_music", "", 60, false},
      {"junk_music", oggHead + std::string(4000, 'x'), 60, false},
  };
  SoundSource& fx = source("Effects");
  for (const Case& c : cases) {
    // The extension comes from the clip's name, so a new case needs "wav" in its name to be
    // written as one.
    const std::string ext = std::string(c.clip).find("wav") != std::string::npos ? ".wav" : ".ogg";
    const std::string file = dir_.write(std::string("assets/sound/") + c.clip + ext, c.contents);
    ClipRegistry::add(c.clip, {file, c.length});
    // The result of the early decode is handed over before the first play. Its failure and the
    // plays that follow must share one warning.
    if (c.ahead) audio_->adopt(c.clip, audio_->decode(c.clip));
    // Plays three times, with a frame after each, so a warning repeated per play or per frame
    // would show in the count.
    for (int i = 0; i < 3; ++i) {
      if (c.length >= 60) {
        fx.setClip({c.clip});
        fx.play();
      } else {
        fx.playOnce({c.clip});
      }
      e().step(1.0f / 60);
    }
    // The closing quote is part of the search, so one clip's name cannot match as the start of
    // another's. Lines from earlier cases stay in log_, so each case needs a name of its own.
    EXPECT_EQ(warningsMentioning(std::string("sound clip \"") + c.clip + "\""), 1) << c.clip;
  }
}

}  // namespace fizz::test
