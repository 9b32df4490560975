// SdlAudio: the sound backend on SDL2_mixer. Each sound source plays on a
// mixer channel of its own (restarting a clip there); one-shots take any
// free channel so they overlap; clips load once per run from the clip list
// the project made. A long clip a source plays (the music) is streamed
// from its file instead of held in memory; there is one stream, and the
// latest long clip started has it. The mixer runs on SDL's audio
// thread, so music goes on while a scene loads. Mute and pause act on
// every channel and the stream.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/sound.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace fizz {

class SdlAudio : public AudioBackend {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kBufferSamples = 1024;  // output buffer: about 23 ms
  static constexpr int kDummyBufferSamples = 128;  // SDL's dummy driver: about 3 ms
  static constexpr float kStreamSeconds = 8;   // clips at least this long are streamed

  // Opens the default audio device (SDL's audio subsystem must be up).
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when no device could be opened (the reason in error()).
  bool ok() const { return open_; }
  const std::string& error() const { return error_; }

  void play(SoundSource& source) override;
  void stop(SoundSource& source) override;
  void playOnce(SoundSource& source, const SoundClip& clip, float volumeScale) override;
  bool isPlaying(const SoundSource& source) const override;
  void release(SoundSource& source) override;
  void update(float unscaledDt) override;
  void setPaused(bool paused) override;

  void setMuted(bool muted);
  bool muted() const { return muted_; }
  bool paused() const { return paused_; }

  // Loads clips ahead of their first play (a scene's sources).
  void preload(const std::string& clipName);
  // The same off the main thread: decode() on any thread while the mixer is
  // open (nullptr for a streamed clip or one that cannot be read, which then
  // loads, or says why, at its first play), adopt() on the main thread.
  static Mix_Chunk* decode(const std::string& clipName);
  void adopt(const std::string& clipName, Mix_Chunk* chunk);
  // Channels in use by a source (its own and its one-shots), for tests.
  int channelsOf(const SoundSource& source) const;

 private:
  struct Channel {
    SlotId owner;                // the source using it (empty: free)
    bool own = false;            // the source's own channel, else a one-shot
    Handle<SoundSource> source;  // for following the source's volume
    float volumeScale = 1;
    int applied = -1;  // mixer volume last set
  };

  Mix_Chunk* chunk(const std::string& clipName);
  bool playStream(SoundSource& source);
  void stopStream();
  int streamVolume(float volume) const;
  int ownChannel(SoundSource& source);
  int freeChannel();
  void halt(SlotId owner, bool own, bool oneShots);
  static int volumeOf(float volume);

  bool open_ = false;
  bool muted_ = false;
  bool paused_ = false;
  std::string error_;
  std::vector<Channel> channels_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  // The one stream: its clip, the source playing it, the volume set.
  Mix_Music* stream_ = nullptr;
  std::string streamClip_;
  SlotId streamOwner_;
  Handle<SoundSource> streamSource_;
  int streamApplied_ = -1;
};

}  // namespace fizz
