// SvgCache: the art textures of one renderer, rasterised at the size they
// are drawn (bucketed), cached by art and size, made on worker threads
// ahead of a scene and turned into textures on the main thread. Art that is
// missing or unreadable is reported once and drawn as a placeholder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace fizz {

// A picture wanted ahead of drawing: an art path ("art/shell/lock.svg") and
// its unrotated size on screen in pixels.
struct ArtRequest {
  std::string path;
  Vec2 pixelSize;
};

inline constexpr const char* kSoftDotArt = "builtin:dot";

class SvgCache {
 public:
  // "art/x.svg" -> the file to read, or "" when there is none.
  using Resolver = std::function<std::string(const std::string& artPath)>;

  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;       // every pixel opaque: may be drawn without blending
    bool placeholder = false;  // missing or unreadable art
  };

  SvgCache(SDL_Renderer* renderer, Resolver resolve, int workerThreads = 0);
  ~SvgCache();
  SvgCache(const SvgCache&) = delete;
  SvgCache& operator=(const SvgCache&) = delete;

  // With exact sizes, a picture is always drawn at its own bucket (offscreen
  // screenshots); otherwise a window that grows keeps drawing the size it
  // has while the larger one is made on a worker.
  void setExactSizes(bool exact) { exact_ = exact; }

  // Before drawing: makes sure every art of the frame has a picture to draw
  // (starting the right sizes on the workers, waiting only for art that has
  // no picture at all yet, or for any miss with exact sizes).
  void need(std::uint32_t artId, Vec2 pixelSize);
  void finishNeeds();
  // The picture for drawing art `artId` at `pixelSize` (nullptr: id 0).
  const Picture* picture(std::uint32_t artId, Vec2 pixelSize);

  // Starts rasterising these on the workers; nothing is waited for.
  void prepare(const std::vector<ArtRequest>& requests);
  // Runs `task` on a worker; the requests it returns are prepared once the
  // main thread next calls collect() (predicting a scene's art from its file).
  void prepareLater(std::function<std::vector<ArtRequest>()> task);
  // Turns finished work into textures; with `wait`, waits for all queued work first.
  void collect(bool wait);
  // A new scene: what is prepared from now on is its art. A couple of
  // frames later (once the last frame of the scene before has been drawn),
  // pictures neither prepared for it nor drawn lately are forgotten.
  void beginScene();
  // Forgets pictures not drawn in the last `frames` frames.
  void dropUnusedFor(std::uint64_t frames);
  // Ends a frame: now and then forgets sizes outgrown and long-unused art.
  void endFrame();

  std::size_t pictureCount() const;
  std::size_t pixelCount() const;  // of every picture held (memory estimate)

 private:
  struct Sized {
    int width = 0;
    Picture picture;
    std::uint64_t lastUsed = 0;
    std::uint64_t scene = 0;  // the scene it was prepared or drawn for
  };
  struct Slot {
    bool known = false;  // resolved and measured
    bool missing = false;
    std::string file;
    Vec2 natural{1, 1};
    std::vector<Sized> sizes;
    std::vector<int> pending;  // widths queued on the workers
  };
  class Workers;

  Slot& slot(std::uint32_t artId);
  void learn(std::uint32_t artId, Slot& s);
  int widthFor(const Slot& s, Vec2 pixelSize) const;
  Sized* find(Slot& s, int width);
  void queue(std::uint32_t artId, Slot& s, int width);
  void makeNow(std::uint32_t artId, Slot& s, int width);
  void adopt(const std::string& path, int width, SDL_Surface* surface, const std::string& why);
  void markMissing(std::uint32_t artId, Slot& s, const std::string& why);
  Picture makePicture(SDL_Surface* surface, bool placeholder);
  void destroy(Sized& sized);

  SDL_Renderer* renderer_;
  Resolver resolve_;
  std::unique_ptr<Workers> workers_;
  std::vector<Slot> slots_;
  Picture placeholder_{};
  Picture dot_{};
  bool exact_ = false;
  bool mustWait_ = false;
  std::uint64_t frame_ = 1;
  std::uint64_t scene_ = 1;
  int dropInFrames_ = 0;  // frames until the art of scenes before is forgotten
};

}  // namespace fizz
