// SdlPresenter: draws the core's draw list with an SDL renderer (a window's
// or a software one into a picture) and saves what it shows as a PNG. It
// owns the renderer's art and text caches and the letterbox: black bars,
// the camera's background in the view, everything clipped to the view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/draw_list.h"
#include "engine/backend/presenter.h"
#include "backends/sdl/svg_cache.h"
#include "backends/sdl/text.h"

struct SDL_Color;
struct SDL_FPoint;
struct SDL_Rect;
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

 protected:
  // Renders `list` into the renderer's target (no present).
  void draw(const DrawList& list);
  // Drops the textures (before the renderer they belong to goes).
  void releaseCaches() {
    art_.reset();
    text_.reset();
  }

 private:
  void drawQuad(const DrawItem& item, float height);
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
