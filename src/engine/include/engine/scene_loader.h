// SceneLoader: the build's scene catalogue (scenes/project.json: the scene
// list, sorting layers, sound clips) and the queue of scene requests. A
// request names a scene of the list or a scene file of its own, and is due
// at the end of this frame or of the next; at each end of frame the latest
// due request wins, the others due then are dropped, and the later ones
// count down. The engine builds the scene it is handed (Engine::load).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the data folder ("scenes/main_menu.json")
};

struct SceneRequest {
  enum class When { EndOfFrame, EndOfNextFrame, Now };
  std::string name;  // a scene of the list; with `file`: the scene's name ("" = the file's stem)
  std::string file;  // a scene file of its own (a path), instead of the list's file
  When when = When::EndOfFrame;
};

class SceneLoader {
 public:
  // A request made concrete: the scene's name and its file.
  struct Load {
    std::string name;
    std::string file;
    int framesLeft = 0;
    bool fullPath = false;  // `file` is a path of its own, not in the data folders
  };

  // Reads scenes/project.json from the data folders; false (logged) when
  // there is none or its list is empty.
  bool loadProject(const std::vector<std::string>& dataDirs);
  const std::vector<SceneEntry>& list() const { return scenes_; }
  const SceneEntry* entry(std::string_view name) const;

  // The load a request asks for; nothing (logged) for a name not in the list.
  std::optional<Load> resolve(const SceneRequest& request) const;
  // Queues a load due at the end of this frame (framesLeft 0) or a later one.
  void queue(Load load) { pending_.push_back(std::move(load)); }
  // At the end of a frame: the latest load due now, if any; the rest count down.
  std::optional<Load> takeDue();
  bool idle() const { return pending_.empty(); }
  void clear() { pending_.clear(); }

 private:
  std::vector<SceneEntry> scenes_;
  std::vector<Load> pending_;
};

}  // namespace fizz
