// Clip sampling, the player's per-frame work, clip reading (inline JSON and
// clip files, cached by resolved path) and the scene-file loader. Targets are
// looked up by path when the player (re)starts and kept as handles, so a
// target destroyed meanwhile is skipped rather than touched.
#include "engine/animation.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/backend/scene_file.h"
#include "engine/sprite.h"

namespace fizz {

namespace {

// JSON clips become read-only track lists, and a player writes values sampled from them onto its
// object and the children the tracks name. parseAnimationClip() validates a clip and reports
// faults through a sink; load() puts a cache in front of it for clip files, and the scene loader
// accepts a file name or an inline clip. When a player starts, bind() resolves the targets; after
// that advance() moves the clock and apply() samples and writes. bindings_ runs parallel to the
// clip's tracks, so a changed clip must be bound before it is applied.
struct PropertyName {
  AnimProperty property;
  const char* name;
};
// Both lookups read this table. A property without a row here is named "?" and cannot be used in
// JSON.
constexpr PropertyName kPropertyNames[] = {
    {AnimProperty::PositionX, "position.x"}, {AnimProperty::PositionY, "position.y"},
    {AnimProperty::RotationZ, "rotation.z"}, {AnimProperty::ScaleX, "scale.x"},
    {AnimProperty::ScaleY, "scale.y"},       {AnimProperty::Scale, "scale"},
    {AnimProperty::ColorR, "color.r"},       {AnimProperty::ColorG, "color.g"},
    {AnimProperty::ColorB, "color.b"},       {AnimProperty::Alpha, "color.a"},
    {AnimProperty::Art, "art"},              {AnimProperty::Active, "active"},
};

// Tells bind() which tracks need a Sprite on their target. A property that apply() writes through
// b.sprite has to be listed here, or its handle is never filled in.
bool needsSprite(AnimProperty p) {
  switch (p) {
    case AnimProperty::ColorR:
    case AnimProperty::ColorG:
    case AnimProperty::ColorB:
    case AnimProperty::Alpha:
    case AnimProperty::Art:
      return true;
    default:
      return false;
  }
}

std::string formatNumber(double v) {
  std::ostringstream s;
  // Default stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string
  // would give "0.500000".
  s << v;
  return s.str();
}

// A finite float from a JSON number; false (value untouched) otherwise.
bool finiteFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  // The finite test comes after narrowing to float, so 1e300 is refused although it is finite as a
  // double.
  const float f = static_cast<float>(j.get<double>());
  if (!std::isfinite(f)) return false;
  out = f;
  return true;
}

// Clip names become file paths: keep them to plain relative names.
bool validClipName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    // With no further slash the part ends at the end of the name. "ui/open" gives "ui" from 0 to 2
    // and "open" from 3 to 7; start then becomes 8, past the size of 7, and the loop ends.
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    // An empty part comes from a doubled slash, as in "a//b"; ".." would lead out of the clips
    // folder.
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '_' || c == '-' || c == '(' || c == ')' || c == '.';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

// Faults only ever clear ok, and most of them let the loop go on, so one read can report several
// bad keys. The track may then be incomplete, which does no harm because the caller drops the
// whole clip once ok is false.
void parseKeys(const nlohmann::json& keys, const std::string& ptr, AnimationTrack& track, bool lengthGiven,
               float length, const ClipErrorSink& error, bool& ok) {
  if (!keys.is_array() || keys.empty()) {
    error(ptr, "a track needs a non-empty array of keys [time, value]");
    ok = false;
    return;
  }
  track.keys.reserve(keys.size());
  float previous = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::string kp = ptr + "/" + std::to_string(k);
    const nlohmann::json& key = keys[k];
    if (!key.is_array() || key.size() != 2) {
      error(kp, "a key is [time, value]");
      ok = false;
      continue;
    }
    AnimationKey out;
    if (!finiteFloat(key[0], out.time) || out.time < 0) {
      error(kp + "/0", "key time must be a finite number of seconds, 0 or more");
      ok = false;
      continue;
    }
    // A key exactly at the length is allowed. A later one is reported but still read on, so a
    // fault in its value shows up in the same pass.
    if (lengthGiven && out.time > length) {
      error(kp + "/0", "key time " + formatNumber(out.time) + " is past the clip's length " + formatNumber(length));
      ok = false;
    }
    // Equal times are allowed and make a jump: with keys [1, 0] and [1, 5], sampling at 1 gives 5,
    // since keyAt() picks the last key at that time. The order matters because keyAt() does a
    // binary search.
    if (k > 0 && out.time < previous) {
      error(kp + "/0", "key times must not go backwards (" + formatNumber(out.time) + " after " +
                           formatNumber(previous) + ")");
      ok = false;
    }
    // Updated even after a backward step, so times 0, 2, 1, 1.5 report only the 1 and not the 1.5
    // that follows it.
    previous = out.time;
    const nlohmann::json& v = key[1];
    switch (track.property) {
      case AnimProperty::Art:
        if (!v.is_string()) {
          error(kp + "/1", "an art key's value is an art path string");
          ok = false;
          continue;
        }
        out.art = v.get<std::string>();
        break;
      case AnimProperty::Active:
        if (!v.is_boolean()) {
          error(kp + "/1", "an active key's value is true or false");
          ok = false;
          continue;
        }
        // Stored as a float beside the numeric values; apply() reads anything other than 0 as
        // active.
        out.value = v.get<bool>() ? 1.0f : 0.0f;
        break;
      default:
        if (!finiteFloat(v, out.value)) {
          error(kp + "/1", "key value must be a finite number");
          ok = false;
          continue;
        }
    }
    track.keys.push_back(std::move(out));
  }
}

}  // namespace

const char* animPropertyName(AnimProperty p) {
  for (const auto& n : kPropertyNames)
    if (n.property == p) return n.name;
  return "?";
}

bool animPropertyFromName(const std::string& name, AnimProperty& out) {
  for (const auto& n : kPropertyNames)
    if (name == n.name) {
      out = n.property;
      return true;
    }
  return false;
}

// --- Sampling -----------------------------------------------------------------

std::size_t AnimationTrack::keyAt(float t) const {
  // Finds the first key later than t; the one before it is in force. With keys at 0, 1 and 2, a t
  // of 1.5 gives index 1. Before the first key the result is 0, and so it is for an empty track,
  // which callers must therefore rule out before indexing.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float time, const AnimationKey& k) { return time < k.time; });
  return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

float AnimationTrack::sample(float t) const {
  if (keys.empty()) return 0;
  const std::size_t i = keyAt(t);
  if (i + 1 >= keys.size()) return keys.back().value;  // at or past the last key: exactly its value
  const AnimationKey& a = keys[i];
  if (t <= a.time) return a.value;  // on a key, or before the first
  const AnimationKey& b = keys[i + 1];  // b.time > t >= a.time, so the span is positive
  // Between keys (1, 10) and (3, 20), a t of 1.5 gives a fraction of 0.25 and a value of 12.5.
  const float f = (t - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * f;
}

// --- Reading clips --------------------------------------------------------------

std::shared_ptr<const AnimationClip> parseAnimationClip(const nlohmann::json& j, const std::string& pointer,
                                                        const ClipErrorSink& error, std::string defaultName) {
  if (!j.is_object()) {
    error(pointer, "a clip is an object with \"tracks\" (and optional \"name\", \"length\", \"loop\")");
    return nullptr;
  }
  // Collects faults so that reading can continue and report more of them; the clip is refused at
  // the end if there was one. Only a value that is no object, or has no track array, ends the read
  // at once.
  bool ok = true;
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(defaultName);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // Unknown keys are faults, so a misspelt optional key is reported instead of silently leaving
    // the default in place.
    if (key != "name" && key != "length" && key != "loop" && key != "tracks") {
      error(pointer + "/" + key, "unknown clip key \"" + key + "\"");
      ok = false;
    }
  }
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) {
      clip->name = it->get<std::string>();
    } else {
      error(pointer + "/name", "the name is a string");
      ok = false;
    }
  }
  bool lengthGiven = false;
  if (auto it = j.find("length"); it != j.end()) {
    if (!finiteFloat(*it, clip->length) || clip->length < 0) {
      error(pointer + "/length", "the length is a finite number of seconds, 0 or more");
      ok = false;
    } else {
      // Set only for a valid length, so a bad one does not also cause an error for each key
      // measured against it. The length has to be read before the tracks, because parseKeys()
      // checks key times against it.
      lengthGiven = true;
    }
  }
  if (auto it = j.find("loop"); it != j.end()) {
    if (it->is_boolean()) {
      clip->loop = it->get<bool>();
    } else {
      error(pointer + "/loop", "loop is true or false");
      ok = false;
    }
  }
  auto tracksIt = j.find("tracks");
  if (tracksIt == j.end() || !tracksIt->is_array()) {
    error(pointer + "/tracks", "a clip needs an array of tracks");
    return nullptr;
  }
  clip->tracks.reserve(tracksIt->size());
  for (std::size_t t = 0; t < tracksIt->size(); ++t) {
    const std::string tp = pointer + "/tracks/" + std::to_string(t);
    const nlohmann::json& tj = (*tracksIt)[t];
    if (!tj.is_object()) {
      error(tp, "a track is an object with \"property\" and \"keys\" (and optional \"path\")");
      ok = false;
      continue;
    }
    AnimationTrack track;
    for (auto it = tj.begin(); it != tj.end(); ++it) {
      const std::string& key = it.key();
      if (key != "path" && key != "property" && key != "keys") {
        error(tp + "/" + key, "unknown track key \"" + key + "\"");
        ok = false;
      }
    }
    if (auto it = tj.find("path"); it != tj.end()) {
      if (it->is_string()) {
        track.path = it->get<std::string>();
      } else {
        error(tp + "/path", "the path is a string (\"\" = the animated object itself)");
        ok = false;
      }
    }
    auto propIt = tj.find("property");
    if (propIt == tj.end() || !propIt->is_string()) {
      error(tp + "/property", "a track needs a property name");
      ok = false;
      continue;
    }
    // The property must be known before the keys are read, since it decides whether parseKeys()
    // expects a string, a boolean or a number.
    if (!animPropertyFromName(propIt->get<std::string>(), track.property)) {
      error(tp + "/property", "unknown property \"" + propIt->get<std::string>() +
                                  "\" (position.x, position.y, rotation.z, scale.x, scale.y, scale, color.r, "
                                  "color.g, color.b, color.a, art, active)");
      ok = false;
      continue;
    }
    auto keysIt = tj.find("keys");
    if (keysIt == tj.end()) {
      error(tp + "/keys", "a track needs keys");
      ok = false;
      continue;
    }
    parseKeys(*keysIt, tp + "/keys", track, lengthGiven, clip->length, error, ok);
    clip->tracks.push_back(std::move(track));
  }
  if (!ok) return nullptr;
  // Without a given length the clip lasts until its latest key: tracks ending at 1.5 and 2 raise
  // it to 2. Keys are in time order, so the last one in each track is enough.
  if (!lengthGiven) {
    for (const auto& track : clip->tracks)
      if (!track.keys.empty()) clip->length = std::max(clip->length, track.keys.back().time);
  }
  // A loop of no length has nothing to wrap around, for instance when its only keys are at 0. The
  // fault points at the length if one was written, otherwise at the clip.
  if (clip->loop && clip->length <= 0) {
    error(pointer + (lengthGiven ? "/length" : ""), "a looping clip needs a length above 0");
    return nullptr;
  }
  return clip;
}

namespace {
// 4 MiB, the size limit handed to readJsonFile().
constexpr std::size_t kMaxClipBytes = 4u << 20;
// Guards clipCache(); hold it for every lookup, insertion or clear.
std::mutex gClipMutex;
std::map<std::string, std::shared_ptr<const AnimationClip>>& clipCache() {
  static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
  return cache;
}
}  // namespace

// Only successful reads enter the cache, so a missing or faulty file is tried again on the next
// call. Callers asking for the same resolved path share one clip, which is why it is handed out as
// const.
std::shared_ptr<const AnimationClip> AnimationClips::load(const Engine& engine, const std::string& name,
                                                          const ClipErrorSink& error) {
  if (!validClipName(name)) {
    error("", "clip name \"" + name + "\" is not a plain name (letters, digits, spaces, _-(). and / between folders)");
    return nullptr;
  }
  const std::string relative = "scenes/clips/" + name + ".json";
  const std::string path = engine.resolveData(relative);
  if (path.empty()) {
    error("", "no clip file " + relative);
    return nullptr;
  }
  {
    // The lock covers only the lookup and is released before the file is read and parsed, so slow
    // file work does not hold up other callers.
    std::lock_guard<std::mutex> lock(gClipMutex);
    auto it = clipCache().find(path);
    if (it != clipCache().end()) return it->second;
  }
  nlohmann::json j;
  if (std::string why; !readJsonFile(path, j, why, kMaxClipBytes)) {
    error("", "clip file " + path + ": " + why);
    return nullptr;
  }
  // Faults inside the file: point into the file and name it in the reason.
  const ClipErrorSink inFile = [&](const std::string& p, const std::string& reason) {
    error("", "clip file " + path + ": " + (p.empty() ? "/" : p) + ": " + reason);
  };
  // The default name is the last part of the path: "ui/open" gives "open", and a name without a
  // slash is used whole.
  const std::string base = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  auto clip = parseAnimationClip(j, "", inFile, base);
  if (!clip) return nullptr;
  std::lock_guard<std::mutex> lock(gClipMutex);
  // Another thread may have stored the same path in the meantime. emplace() then keeps the
  // existing entry and returns it, so both callers end up with the same clip.
  return clipCache().emplace(path, clip).first->second;
}

void AnimationClips::clearCache() {
  std::lock_guard<std::mutex> lock(gClipMutex);
  // Players that hold a clip keep it alive through their own shared pointer; only later loads read
  // the file again.
  clipCache().clear();
}

// --- The player -----------------------------------------------------------------

AnimationPlayer::AnimationPlayer(const AnimationPlayer& other) : Component(other), clip(other.clip) {
  // The clip is shared with the original, but its time and bindings are not taken over: those
  // bindings point at the original's targets, and the copy finds its own when it starts.
  reserveBindings();
}

void AnimationPlayer::reserveBindings() {
  // Makes room ahead of time, so that the assign() in bind() need not allocate when the player
  // starts.
  if (clip && bindings_.capacity() < clip->tracks.size()) bindings_.reserve(clip->tracks.size());
}

// Comparing floats works here because advance() sets the time to exactly the length at the end. A
// looping player, or one without a clip, is never finished.
bool AnimationPlayer::finished() const { return clip && !clip->loop && time_ >= clip->length; }

void AnimationPlayer::restart() {
  time_ = 0;
  if (!clip) return;
  // Binding comes first, because apply() does nothing while the bindings do not match the track
  // count. The pose at time 0 is then written at once, without waiting for the next advance().
  bind();
  apply(false);
}

void AnimationPlayer::onEnabledChanged() {
  // A change of the enabled flag while live starts the clip over instead of resuming it.
  if (isLive()) restart();
}

void AnimationPlayer::onLiveChanged(bool live) {
  if (!live || !enabled() || !clip) return;
  time_ = 0;
  bind();
  // The engine is still telling this object's components that it is live;
  // a track that hides the object itself waits for the next frame.
  apply(true);
}

void AnimationPlayer::advance(float dt) {
  if (!clip || applying_ || !isLive()) return;  // hidden earlier in this same pass
  // Without this check, a new clip with the same number of tracks would pass the size test in
  // apply() and be played through the old clip's targets.
  if (clip.get() != boundClip_) {  // a clip set by code starts from its beginning
    time_ = 0;
    bind();
  }
  // A negative step counts as 0, so time does not run backwards.
  time_ += std::max(dt, 0.0f);
  const float length = clip->length;
  if (clip->loop && length > 0) {
    // The remainder keeps the overshoot, so loops do not drift: with a length of 2, a time of 2.25
    // becomes 0.25, and 6.5 becomes 0.5 even after several rounds in one step.
    if (time_ >= length) time_ = std::fmod(time_, length);
  } else if (time_ >= length) {
    // apply() still runs on each advance() after the end, so a finished clip keeps holding its
    // targets at the final values.
    time_ = length;
  }
  apply(false);
}

void AnimationPlayer::bind() {
  boundClip_ = clip.get();
  // Starts every track afresh, with entry i belonging to track i. Tracks skipped below keep their
  // place, so the indices stay aligned.
  bindings_.assign(clip ? clip->tracks.size() : 0, Binding{});
  if (!clip) return;
  for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
    const AnimationTrack& track = clip->tracks[i];
    Binding& b = bindings_[i];
    SceneObject* target = track.path.empty() ? &object() : object().findChild(track.path);
    if (!target) {
      Log::warnOnce("anim-target:" + object().path() + ":" + clip->name + ":" + track.path,
                    "animation clip \"" + clip->name + "\" on \"" + object().path() + "\": no child \"" +
                        track.path + "\"; its " + animPropertyName(track.property) + " track is skipped");
      continue;
    }
    b.target = target;
    if (needsSprite(track.property)) {
      Sprite* sprite = target->get<Sprite>();
      if (!sprite) {
        Log::warnOnce("anim-sprite:" + target->path() + ":" + clip->name,
                      "animation clip \"" + clip->name + "\": \"" + target->path() +
                          "\" has no sprite; its colour and art tracks are skipped");
        continue;
      }
      b.sprite = sprite;
    }
    // Reached only when the target, and the sprite if one is needed, were found. A colour track on
    // an object without a sprite has a target but stays unresolved.
    b.resolved = true;
  }
}

void AnimationPlayer::apply(bool skipOwnActive) {
  // The size test covers a clip that was set but not bound yet; indexing bindings_ by track would
  // otherwise run past its end.
  if (!clip || applying_ || bindings_.size() != clip->tracks.size()) return;
  applying_ = true;  // an active track may hide this object; its notifications must not re-enter
  const float t = time_;
  for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
    const Binding& b = bindings_[i];
    if (!b.resolved) continue;
    SceneObject* target = b.target.get();
    if (!target) continue;
    const AnimationTrack& track = clip->tracks[i];
    if (track.keys.empty()) continue;  // clips built in code may leave a track empty
    Transform& tr = target->transform();
    switch (track.property) {
      case AnimProperty::PositionX: {
        // Reads the whole vector and replaces one axis, so that separate x and y tracks do not
        // undo each other and z stays as it was.
        Vec3 p = tr.localPosition();
        p.x = track.sample(t);
        tr.setLocalPosition(p);
        break;
      }
      case AnimProperty::PositionY: {
        Vec3 p = tr.localPosition();
        p.y = track.sample(t);
        tr.setLocalPosition(p);
        break;
      }
      case AnimProperty::RotationZ: {
        Vec3 e = tr.rawLocalEulerAngles();
        e.z = track.sample(t);
        tr.setLocalEulerAngles(e);
        break;
      }
      case AnimProperty::ScaleX:
      case AnimProperty::ScaleY:
      case AnimProperty::Scale: {
        Vec3 s = tr.localScale();
        const float v = track.sample(t);
        // The two tests leave out the other axis: ScaleX writes x, ScaleY writes y, and Scale
        // passes both. z is kept.
        if (track.property != AnimProperty::ScaleY) s.x = v;
        if (track.property != AnimProperty::ScaleX) s.y = v;
        tr.setLocalScale(s);
        break;
      }
      case AnimProperty::ColorR:
      case AnimProperty::ColorG:
      case AnimProperty::ColorB:
      case AnimProperty::Alpha: {
        Sprite* sprite = b.sprite.get();
        if (!sprite) break;
        const float v = track.sample(t);
        if (track.property == AnimProperty::ColorR) sprite->color.r = v;
        if (track.property == AnimProperty::ColorG) sprite->color.g = v;
        if (track.property == AnimProperty::ColorB) sprite->color.b = v;
        if (track.property == AnimProperty::Alpha) sprite->color.a = v;
        break;
      }
      case AnimProperty::Art: {
        Sprite* sprite = b.sprite.get();
        if (!sprite) break;
        // Art is not blended: each key holds until the next. With keys at 0 and 0.5, a t of 0.4
        // still shows the first.
        const std::string& art = track.keys[track.keyAt(t)].art;
        if (sprite->art.path != art) sprite->art.path = art;  // same text: no copy, no allocation
        break;
      }
      case AnimProperty::Active: {
        // Only the object's own track is held back; tracks that show or hide its children apply
        // even on this first pass.
        if (skipOwnActive && target == &object()) break;
        const bool on = track.keys[track.keyAt(t)].value != 0;
        // Called only on a real change, so an unchanged state is not set again each frame. Hiding
        // the object itself does not end the loop, and the remaining tracks are still written in
        // this pass.
        if (target->activeSelf() != on) target->setActive(on);
        break;
      }
    }
  }
  applying_ = false;
}

// --- Scene files ------------------------------------------------------------------

void registerAnimationLoaders() {
  registerComponentLoader(
      "AnimationPlayer",
      [](SceneObject& object, const nlohmann::json& j, const std::string& pointer, LoadContext& ctx) -> bool {
        if (!j.is_object()) {
          ctx.error(pointer, "a component is an object");
          return false;
        }
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
          const std::string& key = it.key();
          if (key != "type" && key != "enabled" && key != "clip") {
            ctx.error(pointer + "/" + key, "unknown AnimationPlayer key \"" + key + "\" (enabled, clip)");
            ok = false;
          }
        }
        bool enabled = true;
        if (auto it = j.find("enabled"); it != j.end()) {
          if (it->is_boolean()) {
            enabled = it->get<bool>();
          } else {
            ctx.error(pointer + "/enabled", "enabled is true or false");
            ok = false;
          }
        }
        const ClipErrorSink sink = [&ctx](const std::string& p, const std::string& reason) { ctx.error(p, reason); };
        std::shared_ptr<const AnimationClip> clip;
        const std::string clipPtr = pointer + "/clip";
        auto clipIt = j.find("clip");
        if (clipIt == j.end()) {
          ctx.error(clipPtr, "an AnimationPlayer needs a clip (a clip file name or a clip object)");
          ok = false;
        } else if (clipIt->is_string()) {
          const std::string name = clipIt->get<std::string>();
          // The pointer is dropped because it does not refer to the scene file. Faults are
          // reported at the clip key, and the reason names the clip file.
          clip = AnimationClips::load(ctx.engine(), name, [&](const std::string&, const std::string& reason) {
            ctx.error(clipPtr, reason);
          });
          ok = ok && clip != nullptr;
        } else {
          // An inline clip keeps pointers into the scene file, takes the object's name by default
          // and is not cached.
          clip = parseAnimationClip(*clipIt, clipPtr, sink, object.name());
          ok = ok && clip != nullptr;
        }
        // Nothing has been attached so far, so a faulty entry leaves the object as it was.
        if (!ok) return false;
        auto player = std::make_unique<AnimationPlayer>();
        player->clip = std::move(clip);
        // The clip and the enabled flag are set before attach(), so the object receives a complete
        // player.
        player->setEnabled(enabled);
        player->reserveBindings();
        object.attach(std::move(player));
        return true;
      });
}

}  // namespace fizz
