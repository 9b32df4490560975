// SdlPresenter: draws the core's draw list with an SDL renderer (a window's
// or a software one into a picture) and saves what it shows as a PNG. It
// owns the renderer's art and text caches and the letterbox: black bars,
// the camera's background in the view, everything clipped to the view.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/draw_list.h"
#include "engine/backend/presenter.h"
#include "backends/sdl/svg_cache.h"
#include "backends/sdl/text.h"

struct SDL_Color;
struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace fizz {

class Engine;
class SdlSystem;

class SdlPresenter : public Presenter {
 public:
  // The renderer stays the caller's (a window's); resolve finds data files
  // ("assets/art/x.svg") for art and fonts.
  SdlPresenter(SDL_Renderer* renderer, std::function<std::string(const std::string&)> resolve, bool showOnPresent);
  ~SdlPresenter() override;

  // Draws the list and, for a window, shows it.
  void present(const DrawList& list) override;
  // Draws the last presented list again (every art at its own size) and saves it.
  bool screenshot(const std::string& pngPath, std::string& error) override;

  // Art of a scene about to show (just built): made now, waiting for the
  // workers; the art of scenes before is let go first (the frame built
  // before the load is not shown: see PlayLoop).
  void prepareScene(const std::vector<ArtRequest>& requests);
  // Art estimated for a scene that is still loading: made on the workers.
  void prepareSoon(std::function<std::vector<ArtRequest>()> estimate);

  // Draws the last presented list again and reads it into a new RGBA
  // picture (the caller frees it); nullptr with the reason.
  SDL_Surface* capture(std::string& error);

  SvgCache& art() { return *art_; }
  // True when pictures are drawn by the presenter's own loops straight into
  // the window's pixels (a software window); otherwise through the renderer.
  bool drawsDirectly() const { return direct_; }
  // Draw through the renderer even where direct drawing is possible
  // (comparing the two); forgets the pictures made so far.
  void setDirectDrawing(bool on);
  SDL_Renderer* renderer() const { return renderer_; }
  // Keep last frame's pixels and draw only what changed (on by default,
  // where pictures are drawn directly); off, every frame is drawn whole.
  void setPartialRedraw(bool on) { partial_ = on; }
  // The window pixels the last present drew (the whole view on a full
  // frame); none when nothing changed.
  const std::vector<SDL_Rect>& lastDamage() const { return damage_; }

 protected:
  // Renders all of `list` into the renderer's target (no present).
  void draw(const DrawList& list);
  // Drops the textures (before the renderer they belong to goes).
  void releaseCaches() {
    art_.reset();
    text_.reset();
  }

 private:
  void drawQuad(const DrawItem& item, float height);
  // Renders `list`; with `partial`, only what changed since the last frame
  // drawn, over its pixels, where that can be done.
  void drawFrame(const DrawList& list, bool partial);
  // What changed since the last frame drawn, as window rectangles in
  // damage_ (empty: nothing); false when the whole frame is to be drawn.
  bool findDamage(const DrawList& list, const SDL_Rect& view, float height);
  static bool sameView(const DrawList& a, const DrawList& b);
  static bool sameItem(const DrawList& la, const DrawItem& a, const DrawList& lb, const DrawItem& b);
  // The window pixels an item may touch (a little more), within the view.
  SDL_Rect itemBox(const DrawList& list, const DrawItem& item, float height, const SDL_Rect& view);
  void addDamage(SDL_Rect box);
  // A see-through plain rectangle (logical coordinates) blended straight
  // into the window's pixels; false where that cannot be done (another
  // renderer than the software one, a render target, an odd pixel format).
  bool blendFillDirect(float x, float y, float w, float h, const SDL_Color& color);
  // A picture kept as pixels, drawn into the window's pixels by our own loops.
  void drawPixels(const DrawItem& item, const SvgCache::Picture& pic, const SDL_FPoint* p, const SDL_Color& col,
                  bool axisAligned);
  // True when the item is an upright opaque picture covering all of `view`.
  bool coversOpaquely(const DrawItem& item, float height, const SDL_Rect& view);

  SDL_Renderer* renderer_;
  SDL_Window* softwareWindow_ = nullptr;  // the window when the renderer draws into its pixels
  bool direct_ = false;                   // pictures drawn into those pixels by drawPixels
  std::unique_ptr<SvgCache> art_;
  std::unique_ptr<TextRenderer> text_;
  bool showOnPresent_;
  DrawList last_;
  bool hasLast_ = false;
  // Partial redraw: what last frame drew with, to tell what changed.
  bool partial_ = true;
  bool redrawAll_ = true;  // the window's pixels are not last_'s (a capture, a switch)
  std::uint64_t lastGeneration_ = 0;
  int lastW_ = 0, lastH_ = 0;
  void* lastPixels_ = nullptr;
  std::vector<SDL_Rect> damage_;
  std::vector<SDL_Rect> boxes_, previousBoxes_;  // per item of this and the last frame: its box

 protected:
  bool forgetUndrawn_ = false;  // keep only what the last frame drew
};

// A presenter with no window: a software renderer drawing into a picture
// of the draw list's window size (screenshots of the driver, the autoplay
// demo and the tests). Art is always drawn at its exact size.
class PicturePresenter : public SdlPresenter {
 public:
  // nullptr with the reason when SDL cannot make a software renderer.
  static std::unique_ptr<PicturePresenter> create(std::function<std::string(const std::string&)> resolve,
                                                  std::string& error);
  ~PicturePresenter() override;
  void present(const DrawList& list) override;

 private:
  PicturePresenter(std::unique_ptr<SdlSystem> system, SDL_Surface* surface, SDL_Renderer* renderer,
                   std::function<std::string(const std::string&)> resolve);
  bool fitTarget(Vec2 size);

  std::unique_ptr<SdlSystem> system_;
  SDL_Surface* surface_;
  SDL_Renderer* ownedRenderer_;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
};

// Saves an RGBA picture as PNG; false with the reason.
bool savePng(SDL_Surface* picture, const std::string& path, std::string& error);

}  // namespace fizz
