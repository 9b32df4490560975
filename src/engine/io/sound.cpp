// Sound sources forward to the current audio backend; the null backend
// records each call and lets a clip "play" for its registered length.
#include "engine/sound.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "engine/object.h"

namespace fizz {
namespace {
// Play, stop and one-shot requests on a sound source go to the engine's audio backend, while a
// registry held in one function-local map supplies clip lengths by name. NullAudio logs each play,
// stop and one-shot with the object's path, and keeps a list of running sounds keyed by the
// source's slot id. Its update() counts the non-looping ones down, isPlaying() looks for a
// remaining entry, and takeEvents() hands over the log and empties it.
std::map<std::string, ClipRegistry::Info>& clips() {
  static std::map<std::string, ClipRegistry::Info> m;
  return m;
}
}  // namespace

void ClipRegistry::add(const std::string& name, Info info) { clips()[name] = std::move(info); }
// The pointer goes straight into the map: adding other names leaves it valid, but clear() makes it
// dangle.
const ClipRegistry::Info* ClipRegistry::find(const std::string& name) {
  auto it = clips().find(name);
  return it == clips().end() ? nullptr : &it->second;
}
void ClipRegistry::clear() { clips().clear(); }
std::vector<std::string> ClipRegistry::names() {
  std::vector<std::string> out;
  for (auto& [n, i] : clips()) out.push_back(n);
  return out;
}

void SoundSource::play() { engine().audio().play(*this); }
void SoundSource::stop() { engine().audio().stop(*this); }
void SoundSource::playOnce(const SoundClip& c, float volumeScale) {
  if (!c) return;
  engine().audio().playOnce(*this, c, volumeScale);
}
bool SoundSource::isPlaying() const { return engine().audio().isPlaying(*this); }

void SoundSource::onLiveChanged(bool live) {
  if (live && enabled() && playOnAwake) play();
  // The stop does not depend on enabled(), so a disabled source is silenced too.
  if (!live) engine().audio().stop(*this);
}

void SoundSource::onRemoved() {
  if (Engine* e = Engine::currentOrNull()) e->audio().release(*this);
}

// --- NullAudio -------------------------------------------------------------

namespace {
float clipLength(const std::string& name) {
  const ClipRegistry::Info* info = ClipRegistry::find(name);
  // An unregistered name counts as one second long.
  return info ? info->length : 1.0f;
}

// The object's path ("Parent/Child") written into `out`, reusing its storage.
void writePath(const SceneObject& o, std::string& out) {
  std::size_t length = 0;
  for (const SceneObject* p = &o; p; p = p->parent()) length += p->name().size() + (p->parent() ? 1 : 0);
  out.resize(length);
  // The walk runs from child to root, so the text is filled from the back. For "Parent/Child" the
  // length is 12: Child goes in at 7, the slash at 6 and Parent at 0.
  std::size_t end = length;
  for (const SceneObject* p = &o; p; p = p->parent()) {
    const std::string& n = p->name();
    end -= n.size();
    out.replace(end, n.size(), n);
    if (p->parent()) out[--end] = '/';
  }
}
}  // namespace

void NullAudio::record(const SoundSource& s, const std::string& clip, const char* action) {
  SoundEvent& e = events_.push();
  writePath(s.object(), e.source);
  e.clip.assign(clip);
  e.action.assign(action);
}

void NullAudio::play(SoundSource& s) {
  record(s, s.clip.name, "play");
  // One-shots share the slot id, so a new play ends those as well, even when the clip is empty and
  // nothing replaces them.
  std::erase_if(playing_, [&](const Playing& p) { return p.source == s.slotId(); });
  if (s.clip) playing_.push_back({s.slotId(), clipLength(s.clip.name), s.loop});
}

void NullAudio::stop(SoundSource& s) {
  std::erase_if(playing_, [&](const Playing& p) { return p.source == s.slotId(); });
  record(s, s.clip.name, "stop");
}

void NullAudio::playOnce(SoundSource& s, const SoundClip& clip, float) {
  record(s, clip.name, "once");
  // Earlier entries stay, so one-shots can overlap each other and the main clip.
  playing_.push_back({s.slotId(), clipLength(clip.name), false});
}

bool NullAudio::isPlaying(const SoundSource& s) const {
  return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.source == s.slotId(); });
}

void NullAudio::release(SoundSource& s) {
  std::erase_if(playing_, [&](const Playing& p) { return p.source == s.slotId(); });
}

void NullAudio::update(float dt) {
  for (auto& p : playing_)
    if (!p.loop) p.remaining -= dt;
  // A one-second clip updated with 0.25 ends on the fourth call, when exactly 0 remains.
  std::erase_if(playing_, [](const Playing& p) { return !p.loop && p.remaining <= 0; });
}

std::vector<SoundEvent> NullAudio::takeEvents(std::uint64_t* dropped) {
  std::vector<SoundEvent> out = events_.copy();
  if (dropped) *dropped = events_.dropped();
  events_.clear();
  return out;
}

}  // namespace fizz
