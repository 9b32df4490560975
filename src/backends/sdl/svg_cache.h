// SvgCache: the art textures of one renderer, rasterised at the size they
// are drawn, cached by art and size, made on worker threads ahead of a
// scene and turned into textures on the main thread. Art that is missing or
// unreadable is reported once and drawn as a placeholder.
//
// Sizes: a picture is made at the pixel size it is drawn, so it is copied
// one to one (sharp, and the fast path of the software renderer). While a
// size keeps changing (a window being resized, a scale animation) the
// nearest picture is drawn scaled; a new one is made once a size has held
// for kSteadyFrames, or at once when the drawing outgrows the picture by
// more than a quarter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

struct SDL_PixelFormat;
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

struct ReadyPicture;

class SvgCache {
 public:
  static constexpr std::uint64_t kSteadyFrames = 10;
  static constexpr float kOutgrown = 0.8f;  // picture width / drawn width below which a new one is made at once

  // "art/x.svg" -> the file to read, or "" when there is none.
  using Resolver = std::function<std::string(const std::string& artPath)>;

  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;                            // every pixel opaque: may be drawn without blending
    bool placeholder = false;                       // missing or unreadable art
    bool uniform = false;                           // one colour throughout: drawn as a plain quad, no texture
    unsigned char color[4] = {255, 255, 255, 255};  // that colour (uniform)
    // With own pixels (see setOwnPixels) the picture itself, ARGB8888, in
    // place of the texture, and per row the span that is not see-through.
    SDL_Surface* pixels = nullptr;
    std::vector<std::uint32_t> rows;
    bool drawable() const { return texture || pixels; }
  };

  SvgCache(SDL_Renderer* renderer, Resolver resolve, int workerThreads = 0);
  ~SvgCache();
  SvgCache(const SvgCache&) = delete;
  SvgCache& operator=(const SvgCache&) = delete;

  // With exact sizes every size drawn gets its own picture before it is
  // drawn (offscreen screenshots); otherwise as described above.
  void setExactSizes(bool exact) { exact_ = exact; }
  bool exactSizes() const { return exact_; }
  // Pictures kept as pixels the caller draws itself, not as textures (a
  // software window drawn into directly). Switching forgets every picture.
  void setOwnPixels(bool own);

  // Before drawing: notes the art of the frame and its sizes, starting the
  // pictures that are due on the workers; finishNeeds() then waits only for
  // art that has no picture at all yet (any missing size with exact sizes).
  void need(std::uint32_t artId, Vec2 pixelSize);
  void finishNeeds();
  // The picture for drawing art `artId` at `pixelSize` (nullptr: id 0).
  const Picture* picture(std::uint32_t artId, Vec2 pixelSize);

  // Starts rasterising these on the workers; nothing is waited for.
  void prepare(const std::vector<ArtRequest>& requests);
  // Runs `task` on a worker; the requests it returns are prepared once the
  // main thread next calls collect() (predicting a scene's art from its file).
  void prepareLater(std::function<std::vector<ArtRequest>()> task);
  // Turns finished work into textures; with `wait`, until all queued work is done.
  void collect(bool wait);
  // A new scene: what is prepared from now on is its art.
  void beginScene();
  // Forgets every picture neither prepared nor drawn for the current scene.
  void forgetOtherScenes();
  // Forgets every picture not drawn in this frame.
  void forgetUndrawn();
  // Ends a frame: now and then forgets sizes outgrown and long-unused art.
  void endFrame();

  // Counts every change to what picture() can return (a picture made, let
  // go or forgotten, art found missing, a size queued): a caller that keeps
  // last frame's pixels redraws everything when it moved.
  std::uint64_t generation() const { return generation_; }

  std::size_t pictureCount() const;
  std::size_t pixelCount() const;  // of every picture held (memory estimate)

  // --- A scene arriving. After a load its pictures come in over the next
  // frames instead of being waited for in the load frame (the scene fades
  // in from black meanwhile): until they are all in, or for at most
  // kArrivalFrames, art whose picture is still being made is left out of
  // the frame, not waited for (exact sizes still wait). Finished pictures
  // are turned into textures for at most kTurnBudgetMs of a frame, the rest
  // in the frames after (always at least one a frame).
  static constexpr std::uint64_t kArrivalFrames = 30;
  static constexpr double kTurnBudgetMs = 2.0;
  void beginArrival() { arrivalUntil_ = frame_ + kArrivalFrames; }
  bool arriving() const { return frame_ < arrivalUntil_; }
  // Textures of the scenes before are not destroyed in the load frame but a
  // few a frame after it (kDestroyBudgetMs, at least one): giving a large
  // picture's memory back to the system takes a millisecond or two.
  static constexpr double kDestroyBudgetMs = 1.0;

  // --- Turning finished pictures into textures: running totals (benchmarks).
  struct TurnStats {
    std::uint64_t pictures = 0;  // textures made from finished pictures
    double turnMs = 0;           // spent making them
    double waitMs = 0;           // spent waiting for the workers
    double destroyMs = 0;        // spent destroying textures let go
  };
  const TurnStats& turnStats() const { return turnStats_; }

 private:
  struct Sized {
    int width = 0;
    Picture picture;
    std::uint64_t lastUsed = 0;
    std::uint64_t scene = 0;  // the scene it was prepared or drawn for
  };
  struct Wanted {  // a size drawn without a picture of its own
    int width = 0;
    std::uint64_t since = 0, last = 0;
  };
  struct Slot {
    bool known = false;  // resolved and measured
    bool missing = false;
    bool uniform = false;  // its one picture serves every size
    std::string file;
    Vec2 natural{1, 1};
    std::vector<Sized> sizes;
    std::vector<int> pending;  // widths queued on the workers
    std::vector<Wanted> wanted;
  };
  class Workers;

  Slot& slot(std::uint32_t artId);
  void learn(std::uint32_t artId, Slot& s);
  Sized* near(Slot& s, int width);
  Sized* nearest(Slot& s, int width);
  bool steady(Slot& s, int width);
  void queue(std::uint32_t artId, Slot& s, int width);
  void adopt(const std::string& path, int width, ReadyPicture& ready, const std::string& why);
  void markMissing(std::uint32_t artId, Slot& s, const std::string& why);
  Picture makePicture(ReadyPicture& ready, bool placeholder);
  void destroy(Sized& sized);
  void releasePicture(Picture& p);
  void makeBuiltins();
  bool keepPixels(Picture& p, ReadyPicture& ready);
  template <class Pred>
  void forget(Pred pred);

  SDL_Renderer* renderer_;
  Resolver resolve_;
  std::vector<SDL_PixelFormat*> pinnedFormats_;  // the workers' pixel formats, made on this thread
  std::unique_ptr<Workers> workers_;
  std::vector<Slot> slots_;
  Picture placeholder_{};
  Picture dot_{};
  bool exact_ = false;
  bool ownPixels_ = false;
  bool mustWait_ = false;
  std::uint64_t frame_ = 1;
  std::uint64_t generation_ = 0;
  std::uint64_t scene_ = 1;
  std::uint64_t arrivalUntil_ = 0;  // the frame the current scene's arrival ends at the latest
  Picture notReady_{};              // drawn for art whose picture is still being made: nothing
  std::vector<Picture> doomed_;  // let go (textures or pixels), to destroy a few a frame
  void letGo(Sized& sized);
  void destroySome();
  TurnStats turnStats_;
};

}  // namespace fizz
