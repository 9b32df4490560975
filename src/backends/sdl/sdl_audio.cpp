// Mixer channels per sound source. The source's slot id names its owner, so
// a source that survives scene loads (the music) keeps its channel and
// plays on; a source going away halts and frees its channels. Whether a
// source plays is asked of the mixer, which counts a paused channel as playing.
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/object.h"

namespace fizz {
namespace {
constexpr int kStartChannels = 16;
constexpr double kShortShare = 0.5;  // a clip decoding to less than this share of its listed length is damaged

// Seconds of sound in a decoded chunk at the mixer's format.
double chunkSeconds(const Mix_Chunk& c) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  const double bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
  return static_cast<double>(c.alen) / bytesPerFrame / frequency;
}

// An empty or cut-short file decodes without an error: warned once, naming
// the clip. An empty one is silent; a short one plays what there is.
void checkDecoded(const std::string& name, const ClipRegistry::Info& info, double seconds) {
  char have[32], listed[32];
  std::snprintf(have, sizeof have, "%.2f", seconds);
  std::snprintf(listed, sizeof listed, "%.2f", static_cast<double>(info.length));
  if (seconds <= 0)
    Log::warnOnce("sound:" + name, "sound clip \"" + name + "\" (" + info.file + ") holds no sound; it is silent");
  else if (seconds < info.length * kShortShare)
    Log::warnOnce("sound:" + name, "sound clip \"" + name + "\" (" + info.file + ") is damaged: it holds " + have +
                                       " s of the " + listed + " s the clip list gives; it plays what there is");
}
}  // namespace

SdlAudio::SdlAudio() {
  // SDL's dummy driver (offscreen runs, tests) has its thread sleep one
  // buffer's time per pass, and closing joins it: a small buffer lets the
  // process end without waiting tens of milliseconds for nothing to be heard.
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool dummy = driver && SDL_strcmp(driver, "dummy") == 0;
  if (Mix_OpenAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, 2, dummy ? kDummyBufferSamples : kBufferSamples, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    error_ = Mix_GetError();
    return;
  }
  open_ = true;
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kStartChannels)));
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (stream_) Mix_FreeMusic(stream_);
  for (auto& [name, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

int SdlAudio::volumeOf(float v) {
  if (!std::isfinite(v)) v = 0;
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudio::chunk(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  if (const ClipRegistry::Info* info = ClipRegistry::find(name)) {
    c = Mix_LoadWAV(info->file.c_str());
    if (!c)
      Log::warnOnce("sound:" + name, "sound clip \"" + name + "\" (" + info->file +
                                         ") cannot be read: " + Mix_GetError() + "; it is silent");
    else
      checkDecoded(name, *info, chunkSeconds(*c));
  } else {
    Log::warnOnce("sound:" + name, "sound clip \"" + name + "\" is not in the clip list; it is silent");
  }
  chunks_[name] = c;
  return c;
}

void SdlAudio::preload(const std::string& clipName) {
  const ClipRegistry::Info* info = ClipRegistry::find(clipName);
  if (open_ && !(info && info->length >= kStreamSeconds)) chunk(clipName);
}

Mix_Chunk* SdlAudio::decode(const std::string& clipName) {
  const ClipRegistry::Info* info = ClipRegistry::find(clipName);
  if (!info || info->length >= kStreamSeconds) return nullptr;
  return Mix_LoadWAV(info->file.c_str());
}

void SdlAudio::adopt(const std::string& clipName, Mix_Chunk* chunk) {
  if (!chunk) return;
  if (!open_ || chunks_.count(clipName)) {
    Mix_FreeChunk(chunk);
    return;
  }
  if (const ClipRegistry::Info* info = ClipRegistry::find(clipName)) checkDecoded(clipName, *info, chunkSeconds(*chunk));
  chunks_[clipName] = chunk;
}

int SdlAudio::streamVolume(float volume) const { return muted_ ? 0 : volumeOf(volume); }

// A long clip goes on the stream. There is one: a newer long clip takes it
// over (the music object of a new scene replacing the old one's music).
bool SdlAudio::playStream(SoundSource& source) {
  const ClipRegistry::Info* info = ClipRegistry::find(source.clip.name);
  if (!info || info->length < kStreamSeconds) return false;
  Mix_HaltMusic();
  if (streamClip_ != source.clip.name) {
    if (stream_) Mix_FreeMusic(stream_);
    stream_ = Mix_LoadMUS(info->file.c_str());
    streamClip_ = stream_ ? source.clip.name : std::string();
    if (!stream_) {
      Log::warnOnce("sound:" + source.clip.name, "sound clip \"" + source.clip.name + "\" (" + info->file +
                                                     ") cannot be read: " + Mix_GetError() + "; it is silent");
      return true;
    }
    checkDecoded(source.clip.name, *info, std::max(0.0, Mix_MusicDuration(stream_)));
  }
  streamOwner_ = source.slotId();
  streamSource_ = Handle<SoundSource>(&source);
  streamApplied_ = streamVolume(source.volume);
  Mix_VolumeMusic(streamApplied_);
  if (Mix_PlayMusic(stream_, source.loop ? -1 : 1) == 0 && paused_) Mix_PauseMusic();
  return true;
}

void SdlAudio::stopStream() {
  Mix_HaltMusic();
  streamOwner_ = {};
  streamSource_ = nullptr;
}

int SdlAudio::freeChannel() {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& ch = channels_[i];
    // Free, a finished one-shot, or the own channel of a source gone unnoticed.
    const bool unowned = ch.owner.generation == 0 || (ch.own && !ch.source.get());
    if ((unowned || !ch.own) && !Mix_Playing(static_cast<int>(i))) {
      ch = {};
      return static_cast<int>(i);
    }
  }
  const std::size_t before = channels_.size();
  const int now = Mix_AllocateChannels(static_cast<int>(before * 2));
  channels_.resize(static_cast<std::size_t>(std::max<int>(now, static_cast<int>(before))));
  if (channels_.size() == before) return -1;
  return static_cast<int>(before);
}

int SdlAudio::ownChannel(SoundSource& source) {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].own && channels_[i].owner == source.slotId()) return static_cast<int>(i);
  const int ch = freeChannel();
  if (ch >= 0) channels_[static_cast<std::size_t>(ch)] = {source.slotId(), true, Handle<SoundSource>(&source), 1, -1};
  return ch;
}

void SdlAudio::halt(SlotId owner, bool own, bool oneShots) {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const Channel& ch = channels_[i];
    if (ch.owner == owner && ((ch.own && own) || (!ch.own && oneShots))) Mix_HaltChannel(static_cast<int>(i));
  }
}

void SdlAudio::play(SoundSource& source) {
  if (!open_) return;
  if (streamOwner_ == source.slotId()) stopStream();
  if (playStream(source)) {
    halt(source.slotId(), true, false);
    return;
  }
  const int ch = ownChannel(source);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  Mix_Chunk* c = chunk(source.clip.name);
  if (!c) return;
  Channel& info = channels_[static_cast<std::size_t>(ch)];
  info.applied = volumeOf(source.volume);
  Mix_Volume(ch, info.applied);
  if (Mix_PlayChannel(ch, c, source.loop ? -1 : 0) < 0) return;
  if (paused_) Mix_Pause(ch);
}

void SdlAudio::stop(SoundSource& source) {
  if (!open_) return;
  halt(source.slotId(), true, true);
  if (streamOwner_ == source.slotId()) stopStream();
}

void SdlAudio::playOnce(SoundSource& source, const SoundClip& clip, float volumeScale) {
  if (!open_) return;
  Mix_Chunk* c = chunk(clip.name);
  if (!c) return;
  const int ch = freeChannel();
  if (ch < 0) return;
  Channel& info = channels_[static_cast<std::size_t>(ch)];
  info = {source.slotId(), false, Handle<SoundSource>(&source), std::isfinite(volumeScale) ? volumeScale : 1, -1};
  info.applied = volumeOf(source.volume * info.volumeScale);
  Mix_Volume(ch, info.applied);
  if (Mix_PlayChannel(ch, c, 0) < 0) {
    info = {};
    return;
  }
  if (paused_) Mix_Pause(ch);
}

bool SdlAudio::isPlaying(const SoundSource& source) const {
  if (!open_) return false;
  if (streamOwner_ == source.slotId() && Mix_PlayingMusic()) return true;
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].owner == source.slotId() && Mix_Playing(static_cast<int>(i))) return true;
  return false;
}

int SdlAudio::channelsOf(const SoundSource& source) const {
  int n = streamOwner_ == source.slotId() && Mix_PlayingMusic() ? 1 : 0;
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].owner == source.slotId() && Mix_Playing(static_cast<int>(i))) ++n;
  return n;
}

void SdlAudio::release(SoundSource& source) {
  if (!open_) return;
  if (streamOwner_ == source.slotId()) stopStream();
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].owner == source.slotId()) {
      Mix_HaltChannel(static_cast<int>(i));
      channels_[i] = {};
    }
}

void SdlAudio::update(float) {
  if (!open_) return;
  if (const SoundSource* s = streamSource_.get()) {
    const int v = streamVolume(s->volume);
    if (v != streamApplied_) Mix_VolumeMusic(streamApplied_ = v);
  }
  // Follow volume changes of the sources while they play.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& ch = channels_[i];
    if (ch.owner.generation == 0) continue;
    const SoundSource* s = ch.source.get();
    if (!s) continue;
    const int v = volumeOf(s->volume * ch.volumeScale);
    if (v != ch.applied) {
      ch.applied = v;
      Mix_Volume(static_cast<int>(i), v);
    }
  }
}

void SdlAudio::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void SdlAudio::setMuted(bool muted) {
  muted_ = muted;
  if (!open_) return;
  Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
  const SoundSource* s = streamSource_.get();
  Mix_VolumeMusic(streamApplied_ = streamVolume(s ? s->volume : 1));
}

}  // namespace fizz
