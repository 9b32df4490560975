// Animation clips and the player that plays one clip on an object: keyframe
// tracks on the object or its children (position x/y, rotation z, scale,
// sprite colour and alpha, sprite art, active flag), looping or clamped.
// Clips come inline from scene files or from clip files "scenes/clips/<name>.json".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace fizz {

class Engine;
class Sprite;

enum class AnimProperty {
  PositionX,  // local position
  PositionY,
  RotationZ,  // local Euler z, degrees (values past 360 spin on)
  ScaleX,     // local scale
  ScaleY,
  Scale,      // local scale x and y together
  ColorR,     // the target's Sprite colour
  ColorG,
  ColorB,
  Alpha,
  Art,        // the target's Sprite art; step keys
  Active,     // the target's own active flag; step keys
};

// Scene-file spelling of a property ("position.x", "art"...), and back.
const char* animPropertyName(AnimProperty p);
bool animPropertyFromName(const std::string& name, AnimProperty& out);

struct AnimationKey {
  float time = 0;     // seconds from the clip's start
  float value = 0;    // numbers; 0 or 1 for the active flag
  std::string art;    // art tracks: the art path ("" = no art)
};

struct AnimationTrack {
  std::string path;  // relative to the animated object: "" = itself, "Tire", "Door/Handle"
  AnimProperty property = AnimProperty::PositionX;
  std::vector<AnimationKey> keys;  // non-empty, times non-decreasing, within the clip's length

  // Index of the last key at or before `t` (0 when `t` is before the first).
  std::size_t keyAt(float t) const;
  // Number at `t`: the first key's value before it, the last key's value
  // itself (not an interpolation) at or after it, linear in between.
  float sample(float t) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;   // seconds
  bool loop = false;  // wrap at the length; otherwise stop on the last keys
  std::vector<AnimationTrack> tracks;
};

// Receives (JSON pointer, reason) for each fault found while reading a clip.
using ClipErrorSink = std::function<void(const std::string& pointer, const std::string& reason)>;

// Reads a clip from JSON (the format of docs/scene-format.md, "Animation
// clips"). `pointer` prefixes the pointers given to `error`. Returns nullptr
// after reporting every fault found; never throws.
std::shared_ptr<const AnimationClip> parseAnimationClip(const nlohmann::json& j, const std::string& pointer,
                                                        const ClipErrorSink& error, std::string defaultName = {});

// Clip files "scenes/clips/<name>.json", read once per resolved path and
// shared afterwards. Failed reads are not kept, so a fixed file loads later.
class AnimationClips {
 public:
  // The clip named `name` (letters, digits, spaces, "_-()." and "/" between
  // folder names; no "." or ".." parts). Faults go to `error` with pointers
  // inside the clip file; the reason names the file.
  static std::shared_ptr<const AnimationClip> load(const Engine& engine, const std::string& name,
                                                   const ClipErrorSink& error);
  static void clearCache();
};

// Plays one clip on its object. Enabled = playing from the clip's start:
// enabling restarts at time 0 and applies that pose at once, and so does the
// object becoming live again while the player is enabled. Disabled = holding
// the pose it reached (nothing is applied). While enabled the clip's values
// are applied every frame, after tweens; a clamped clip that has run out keeps
// applying exactly its last keys.
class AnimationPlayer : public Component {
  FIZZ_COMPONENT(AnimationPlayer)
 public:
  AnimationPlayer() : Component(kKindAdvances) {}
  AnimationPlayer(const AnimationPlayer& other);  // shares the clip; starts afresh

  std::shared_ptr<const AnimationClip> clip;

  // Seconds into the clip (wrapped for a looping clip, at most the length otherwise).
  float time() const { return time_; }
  // True once a clamped clip has reached its length.
  bool finished() const;
  // Back to time 0, applied now (what enabling does).
  void restart();
  // Room for the clip's bindings now (the scene build, a copy), so the
  // player going live later allocates nothing.
  void reserveBindings();

  void advance(float dt) override;

 protected:
  void onEnabledChanged() override;
  void onLiveChanged(bool live) override;

 private:
  struct Binding {
    ObjectHandle target;
    Handle<Sprite> sprite;
    bool resolved = false;
  };
  void bind();
  void apply(bool skipOwnActive);

  float time_ = 0;
  const AnimationClip* boundClip_ = nullptr;
  std::vector<Binding> bindings_;  // one per track of boundClip_
  bool applying_ = false;
};

}  // namespace fizz
