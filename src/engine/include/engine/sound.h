// Sound sources and the audio backend they talk to. A SoundSource holds a
// clip, a loop flag and a volume; play restarts its clip, playOnce overlaps
// one-shots on top of whatever it plays. The backend mixes (SDL) or records
// every call (the null backend, for tests and the driver).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ring.h"

namespace fizz {

class SoundSource;

struct SoundEvent {
  std::string source;  // object path
  std::string clip;
  std::string action;  // "play", "stop", "once"
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(SoundSource& source) = 0;
  virtual void stop(SoundSource& source) = 0;
  virtual void playOnce(SoundSource& source, const SoundClip& clip, float volumeScale) = 0;
  virtual bool isPlaying(const SoundSource& source) const = 0;
  // The source is going away (destroyed or removed).
  virtual void release(SoundSource& source) { stop(source); }
  // Advance time-based state (the null backend ends clips by their length).
  virtual void update(float /*unscaledDt*/) {}
  virtual void setPaused(bool /*paused*/) {}
};

// Known clips by name, with their file and length in seconds.
class ClipRegistry {
 public:
  struct Info {
    std::string file;
    float length = 1;
  };
  static void add(const std::string& name, Info info);
  static const Info* find(const std::string& name);
  static void clear();
  static std::vector<std::string> names();
};

// Records every call; a clip plays for its registered length. The calls are
// kept in a ring of the latest kKeptEvents until taken; the ring's strings
// are reserved when the backend is made and reused, so a sound call
// allocates nothing.
class NullAudio : public AudioBackend {
 public:
  NullAudio() { playing_.reserve(64); }  // the clips a busy scene plays at once
  void play(SoundSource& source) override;
  void stop(SoundSource& source) override;
  void playOnce(SoundSource& source, const SoundClip& clip, float volumeScale) override;
  bool isPlaying(const SoundSource& source) const override;
  void release(SoundSource& source) override;
  void update(float dt) override;
  // The calls since the last take, oldest first; `dropped`, when given,
  // receives the number of older calls lost since then.
  std::vector<SoundEvent> takeEvents(std::uint64_t* dropped = nullptr);
  static constexpr std::size_t kKeptEvents = 1000;

 private:
  void record(const SoundSource& source, const std::string& clip, const char* action);
  struct Playing {
    SlotId source;
    float remaining;
    bool loop;
  };
  std::vector<Playing> playing_;
  // Room in every slot for a deep object's path and a long clip name.
  static constexpr std::size_t kPathRoom = 64, kClipRoom = 32;
  Ring<SoundEvent> events_{kKeptEvents, [](SoundEvent& e) {
                             e.source.reserve(kPathRoom);
                             e.clip.reserve(kClipRoom);
                           }};
};

class SoundSource : public Component {
  FIZZ_COMPONENT(SoundSource)
 public:
  SoundClip clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;

  void play();
  void stop();
  void playOnce(const SoundClip& c, float volumeScale = 1);
  void setClip(const SoundClip& c) { clip = c; }
  bool isPlaying() const;
  void clearClip() { clip = {}; }

 protected:
  void onLiveChanged(bool live) override;
  void onRemoved() override;

 private:
  bool awakePlayed_ = false;
};

}  // namespace fizz
