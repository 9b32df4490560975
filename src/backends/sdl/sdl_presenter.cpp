// Rendering the draw list. Corners arrive with a bottom left origin and are
// flipped here. Axis-aligned quads (nearly every sprite) go through
// RenderCopyEx, which every renderer does fast; tilted ones through
// RenderGeometry. A list made for another window size than the renderer's
// output is scaled to fit (a resize between the frame and its drawing).
#include "backends/sdl/sdl_presenter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/log.h"
#include "backends/sdl/sdl_system.h"
#include "backends/sdl/soft_draw.h"

namespace fizz {
namespace {

Uint8 channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255));
}

bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }

// The part of a w x h picture an item's u and v pick, on whole pixels and at
// least one pixel. Picture rows run top down; v runs bottom up.
SDL_Rect pictureRect(const DrawItem& item, int w, int h) {
  const float u0 = item.uv0.x, u1 = item.uv1.x, v0 = item.uv0.y, v1 = item.uv1.y;
  const float tw = static_cast<float>(w), th = static_cast<float>(h);
  SDL_Rect r;
  r.x = std::clamp(static_cast<int>(std::lround(std::min(u0, u1) * tw)), 0, w - 1);
  r.y = std::clamp(static_cast<int>(std::lround((1 - std::max(v0, v1)) * th)), 0, h - 1);
  r.w = std::clamp(static_cast<int>(std::lround(std::fabs(u1 - u0) * tw)), 1, w - r.x);
  r.h = std::clamp(static_cast<int>(std::lround(std::fabs(v1 - v0) * th)), 1, h - r.y);
  return r;
}

void outputSize(SDL_Renderer* r, int& w, int& h) {
  w = h = 0;
  if (SDL_Texture* t = SDL_GetRenderTarget(r))
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  else
    SDL_GetRendererOutputSize(r, &w, &h);
}

}  // namespace

SdlPresenter::SdlPresenter(SDL_Renderer* renderer, std::function<std::string(const std::string&)> resolve,
                           bool showOnPresent)
    : renderer_(renderer), showOnPresent_(showOnPresent) {
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name && SDL_strcmp(info.name, "software") == 0)
    softwareWindow_ = SDL_RenderGetWindow(renderer);
  art_ = std::make_unique<SvgCache>(
      renderer, [resolve](const std::string& art) { return resolve ? resolve("assets/" + art) : std::string(); });
  text_ = std::make_unique<TextRenderer>(renderer, resolve);
  setDirectDrawing(true);
}

void SdlPresenter::setDirectDrawing(bool on) {
  direct_ = false;
  redrawAll_ = true;
  if (on && softwareWindow_) {
    // The loops write 32-bit pixels laid out as ARGB8888 (alpha, if any, ignored).
    const SDL_Surface* surface = SDL_GetWindowSurface(softwareWindow_);
    const Uint32 f = surface ? surface->format->format : 0;
    direct_ = f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
  }
  art_->setOwnPixels(direct_);
}

SdlPresenter::~SdlPresenter() = default;

void SdlPresenter::present(const DrawList& list) {
  drawFrame(list, partial_);
  last_ = list;
  hasLast_ = true;
  if (showOnPresent_) SDL_RenderPresent(renderer_);
  if (forgetUndrawn_) art_->forgetUndrawn();
  art_->endFrame();
  text_->endFrame();
}

void SdlPresenter::draw(const DrawList& list) {
  drawFrame(list, false);
  redrawAll_ = true;  // perhaps at other sizes (a capture): not what the next frame compares with
}

void SdlPresenter::drawFrame(const DrawList& list, bool partial) {
  int ow = 0, oh = 0;
  outputSize(renderer_, ow, oh);
  const float W = list.windowSize.x > 0 ? list.windowSize.x : static_cast<float>(ow);
  const float H = list.windowSize.y > 0 ? list.windowSize.y : static_cast<float>(oh);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetScale(renderer_, W > 0 ? ow / W : 1.0f, H > 0 ? oh / H : 1.0f);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);

  // The view: the camera's background, and nothing drawn over the bars.
  const Viewport& vp = list.viewport;
  const int x0 = static_cast<int>(std::lround(vp.x)), x1 = static_cast<int>(std::lround(vp.x + vp.width));
  const int y0 = static_cast<int>(std::lround(H - vp.y - vp.height)), y1 = static_cast<int>(std::lround(H - vp.y));
  const SDL_Rect view{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  for (const DrawItem& item : list.items)
    if (item.kind == DrawItem::Kind::Quad && item.art) art_->need(item.art, item.pixelSize);
  art_->finishNeeds();

  // Only what changed, over last frame's pixels, where the frame is drawn
  // one to one into a window that kept them.
  const bool compared = direct_ && ow == static_cast<int>(W) && oh == static_cast<int>(H);
  const bool changes = compared && findDamage(list, view, H);
  const bool whole = !partial || !changes;
  if (whole) {
    damage_.assign(1, view);
    if (x0 > 0 || y0 > 0 || x1 < W || y1 < H) {  // black bars
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
  }
  const bool covered = !list.items.empty() && coversOpaquely(list.items.front(), H, view);
  for (const SDL_Rect& area : damage_) {
    // The camera's background, unless an opaque picture covers the view first.
    if (!covered) {
      SDL_SetRenderDrawColor(renderer_, channel(list.clearColor.r), channel(list.clearColor.g),
                             channel(list.clearColor.b), 255);
      SDL_RenderFillRect(renderer_, &area);
    }
    SDL_RenderSetClipRect(renderer_, &area);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      const DrawItem& item = list.items[i];
      if (!whole && !SDL_HasIntersection(&boxes_[i], &area)) continue;
      if (item.kind == DrawItem::Kind::Text)
        text_->draw(item, list.textOf(item), H);
      else
        drawQuad(item, H);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  redrawAll_ = !compared;  // the next frame has nothing to compare with
  lastGeneration_ = art_->generation();
}

// A frame compared with the last one drawn, item by item in drawing order:
// an item that moved, turned, changed picture, size, colour or text damages
// its old box and its new one (where items came or went, every item between
// the parts the two lists agree on); another view or background, a window
// that lost its pixels or any picture of the art cache made or let go since
// (a picture arriving, a size replaced) redraws all.
bool SdlPresenter::findDamage(const DrawList& list, const SDL_Rect& view, float H) {
  SDL_Surface* surface = softwareWindow_ ? SDL_GetWindowSurface(softwareWindow_) : nullptr;
  void* pixels = surface ? surface->pixels : nullptr;
  const bool same = !redrawAll_ && hasLast_ && surface && pixels == lastPixels_ && surface->w == lastW_ &&
                    surface->h == lastH_ && art_->generation() == lastGeneration_ &&
                    boxes_.size() == last_.items.size() && sameView(list, last_);
  if (surface) {
    lastPixels_ = pixels;
    lastW_ = surface->w;
    lastH_ = surface->h;
  }
  // Every item's box this frame (a text's is where its rendering lands).
  previousBoxes_.swap(boxes_);
  boxes_.resize(list.items.size());
  for (std::size_t i = 0; i < list.items.size(); ++i) boxes_[i] = itemBox(list, list.items[i], H, view);
  damage_.clear();
  if (!same) return false;
  const std::size_t n = list.items.size(), m = last_.items.size();
  if (n == m) {
    for (std::size_t i = 0; i < n; ++i)
      if (!sameItem(list, list.items[i], last_, last_.items[i])) {
        addDamage(previousBoxes_[i]);
        addDamage(boxes_[i]);
      }
  } else {
    // Items came or went (a burst of particles): the lists agree on a
    // first and a last part; everything between, old and new, is damage.
    std::size_t front = 0, back = 0;
    const std::size_t shorter = std::min(n, m);
    while (front < shorter && sameItem(list, list.items[front], last_, last_.items[front])) ++front;
    while (back < shorter - front &&
           sameItem(list, list.items[n - 1 - back], last_, last_.items[m - 1 - back]))
      ++back;
    for (std::size_t i = front; i < m - back; ++i) addDamage(previousBoxes_[i]);
    for (std::size_t i = front; i < n - back; ++i) addDamage(boxes_[i]);
  }
  // Most of the view changed: drawing it whole costs no more.
  long long area = 0;
  for (const SDL_Rect& r : damage_) area += static_cast<long long>(r.w) * r.h;
  return area * 10 < static_cast<long long>(view.w) * view.h * 6;
}

bool SdlPresenter::sameView(const DrawList& a, const DrawList& b) {
  const Viewport &u = a.viewport, &v = b.viewport;
  return u.x == v.x && u.y == v.y && u.width == v.width && u.height == v.height && a.windowSize.x == b.windowSize.x &&
         a.windowSize.y == b.windowSize.y && a.clearColor.r == b.clearColor.r && a.clearColor.g == b.clearColor.g &&
         a.clearColor.b == b.clearColor.b && a.clearColor.a == b.clearColor.a;
}

bool SdlPresenter::sameItem(const DrawList& la, const DrawItem& a, const DrawList& lb, const DrawItem& b) {
  if (a.kind != b.kind || a.art != b.art || a.uv0.x != b.uv0.x || a.uv0.y != b.uv0.y || a.uv1.x != b.uv1.x ||
      a.uv1.y != b.uv1.y || a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b ||
      a.color.a != b.color.a || a.pixelSize.x != b.pixelSize.x || a.pixelSize.y != b.pixelSize.y)
    return false;
  for (int i = 0; i < 4; ++i)
    if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y) return false;
  if (a.kind != DrawItem::Kind::Text) return true;
  return a.fontPixels == b.fontPixels && a.align == b.align && a.bold == b.bold && la.textOf(a) == lb.textOf(b);
}

// The corners' box, a few pixels wider (whole-pixel placement, a copy made
// one to one within a pixel of its size, bilinear edges), in the view.
SDL_Rect SdlPresenter::itemBox(const DrawList& list, const DrawItem& item, float H, const SDL_Rect& view) {
  float left, right, top, bottom;
  if (item.kind == DrawItem::Kind::Text) {
    SDL_FRect r;
    if (!text_->bounds(item, list.textOf(item), H, r)) return {0, 0, 0, 0};
    left = r.x;
    right = r.x + r.w;
    top = r.y;
    bottom = r.y + r.h;
  } else {
    left = right = item.corners[0].x;
    top = bottom = H - item.corners[0].y;
    for (const Vec2& c : item.corners) {
      left = std::min(left, c.x);
      right = std::max(right, c.x);
      top = std::min(top, H - c.y);
      bottom = std::max(bottom, H - c.y);
    }
  }
  if (!std::isfinite(left + right + top + bottom)) return view;  // drawn nowhere, but be safe
  constexpr float kMargin = 3;
  auto clampTo = [](float v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
  };
  const int x0 = clampTo(std::floor(left - kMargin), view.x, view.x + view.w);
  const int x1 = clampTo(std::ceil(right + kMargin), view.x, view.x + view.w);
  const int y0 = clampTo(std::floor(top - kMargin), view.y, view.y + view.h);
  const int y1 = clampTo(std::ceil(bottom + kMargin), view.y, view.y + view.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Damage is kept as rectangles that do not overlap (an overlapped pixel
// would be blended twice): one that meets another is merged into it.
void SdlPresenter::addDamage(SDL_Rect box) {
  if (box.w <= 0 || box.h <= 0) return;
  for (std::size_t i = 0; i < damage_.size();) {
    if (SDL_HasIntersection(&box, &damage_[i])) {
      SDL_UnionRect(&box, &damage_[i], &box);
      damage_[i] = damage_.back();
      damage_.pop_back();
      i = 0;
    } else {
      ++i;
    }
  }
  damage_.push_back(box);
  constexpr std::size_t kMostRects = 16;
  if (damage_.size() > kMostRects) {
    SDL_Rect all = damage_.front();
    for (const SDL_Rect& r : damage_) SDL_UnionRect(&all, &r, &all);
    damage_.assign(1, all);
  }
}

// The software renderer blends a filled rectangle one pixel at a time in a
// general routine (2.6 ms for the fader over 1500 x 1000). Here the queued
// drawing is flushed into the window's pixels and the rectangle blended in
// one pass over whole 32-bit pixels, two channels per multiply.
bool SdlPresenter::blendFillDirect(float x, float y, float w, float h, const SDL_Color& color) {
  if (!softwareWindow_ || SDL_GetRenderTarget(renderer_)) return false;
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  if (viewport.x != 0 || viewport.y != 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(softwareWindow_);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  if (SDL_RenderFlush(renderer_) != 0) return false;

  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  auto px = [](float v, float scale) { return static_cast<int>(std::lround(v * scale)); };
  int left = px(x, sx), top = px(y, sy), right = px(x + w, sx), bottom = px(y + h, sy);
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    left = std::max(left, px(static_cast<float>(clip.x), sx));
    top = std::max(top, px(static_cast<float>(clip.y), sy));
    right = std::min(right, px(static_cast<float>(clip.x + clip.w), sx));
    bottom = std::min(bottom, px(static_cast<float>(clip.y + clip.h), sy));
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, surface->w);
  bottom = std::min(bottom, surface->h);
  if (left >= right || top >= bottom) return true;

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // dst = (dst * (256 - a) + src * a) / 256 on the even and the odd bytes at once.
  const Uint32 a = color.a + (color.a >> 7);  // 0..256
  const Uint32 ia = 256 - a;
  const Uint32 src = SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255);
  const Uint32 srcLo = (src & 0x00FF00FFu) * a, srcHi = ((src >> 8) & 0x00FF00FFu) * a;
  for (int row = top; row < bottom; ++row) {
    Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + row * surface->pitch) + left;
    for (int i = 0, n = right - left; i < n; ++i) {
      const Uint32 d = p[i];
      const Uint32 lo = (((d & 0x00FF00FFu) * ia + srcLo) >> 8) & 0x00FF00FFu;
      const Uint32 hi = (((d >> 8) & 0x00FF00FFu) * ia + srcHi) & 0xFF00FF00u;
      p[i] = lo | hi;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

bool SdlPresenter::coversOpaquely(const DrawItem& item, float H, const SDL_Rect& view) {
  if (item.kind != DrawItem::Kind::Quad || !item.art || item.color.a < 1) return false;
  if (item.uv0.y != 0 || item.uv1.y != 1 || std::fabs(item.uv1.x - item.uv0.x) != 1) return false;
  const SvgCache::Picture* pic = art_->picture(item.art, item.pixelSize);
  if (!pic || !pic->drawable() || !pic->opaque || pic->placeholder) return false;
  float left = item.corners[0].x, right = left, top = H - item.corners[0].y, bottom = top;
  for (const Vec2& c : item.corners) {
    if (!near(c.x, item.corners[0].x) && !near(c.x, item.corners[1].x)) return false;  // turned
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, H - c.y);
    bottom = std::max(bottom, H - c.y);
  }
  return left <= view.x && top <= view.y && right >= view.x + view.w && bottom >= view.y + view.h;
}

void SdlPresenter::drawQuad(const DrawItem& item, float H) {
  const SvgCache::Picture* pic = item.kind == DrawItem::Kind::Quad ? art_->picture(item.art, item.pixelSize) : nullptr;
  SDL_Color col{channel(item.color.r), channel(item.color.g), channel(item.color.b), channel(item.color.a)};
  if (col.a == 0) return;
  SDL_FPoint p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = {item.corners[i].x, H - item.corners[i].y};
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
  }
  const bool axisAligned = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) && near(p[1].x, p[2].x);
  if (pic && pic->placeholder) {
    col = {255, 255, 255, col.a};    // shown as it is, only faded
  } else if (pic && pic->uniform) {  // a picture of one colour: a plain quad of it, tinted
    col = {static_cast<Uint8>(col.r * pic->color[0] / 255), static_cast<Uint8>(col.g * pic->color[1] / 255),
           static_cast<Uint8>(col.b * pic->color[2] / 255), static_cast<Uint8>(col.a * pic->color[3] / 255)};
    if (col.a == 0) return;
  } else if (pic && !pic->drawable()) {
    col = {255, 0, 255, col.a};  // not even the placeholder could be made
  } else if (pic && pic->pixels) {
    drawPixels(item, *pic, p, col, axisAligned);
    return;
  }
  SDL_Texture* tex = pic ? pic->texture : nullptr;

  if (!tex) {
    SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (axisAligned) {
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      const SDL_FRect r{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
                        std::fabs(p[3].y - p[0].y)};
      if (col.a < 255 && blendFillDirect(r.x, r.y, r.w, r.h, col)) return;
      SDL_RenderFillRectF(renderer_, &r);
    } else {
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) v[i] = {p[i], col, {0, 0}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    }
    return;
  }

  const float u0 = item.uv0.x, u1 = item.uv1.x, v0 = item.uv0.y, v1 = item.uv1.y;
  if (axisAligned) {
    SDL_FRect dst{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
                  std::fabs(p[3].y - p[0].y)};
    if (dst.w <= 0 || dst.h <= 0) return;
    int flip = SDL_FLIP_NONE;
    if ((p[1].x < p[0].x) != (u0 > u1)) flip |= SDL_FLIP_HORIZONTAL;
    if ((p[3].y > p[0].y) != (v0 > v1)) flip |= SDL_FLIP_VERTICAL;
    const SDL_Rect src = pictureRect(item, pic->width, pic->height);
    // Made at the size it is drawn: copy it one to one, on whole pixels.
    if (std::fabs(dst.w - src.w) <= 1.01f && std::fabs(dst.h - src.h) <= 1.01f) {
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
      dst.w = static_cast<float>(src.w);
      dst.h = static_cast<float>(src.h);
    }
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_SetTextureBlendMode(tex, pic->opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // A turned rectangle with the whole picture (a sprite turned about z):
  // RenderCopyEx turns it, which every renderer does faster than triangles.
  const float ex = p[1].x - p[0].x, ey = p[1].y - p[0].y, fx = p[3].x - p[0].x, fy = p[3].y - p[0].y;
  const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
  const bool rectangle = w > 0 && h > 0 && std::fabs(ex * fx + ey * fy) < 0.01f * w * h && near(p[2].x, p[1].x + fx) &&
                         near(p[2].y, p[1].y + fy) && ex * fy - ey * fx < 0;
  if (rectangle && v0 == 0 && v1 == 1 && ((u0 == 0 && u1 == 1) || (u0 == 1 && u1 == 0))) {
    const SDL_FPoint centre{(p[0].x + p[2].x) * 0.5f, (p[0].y + p[2].y) * 0.5f};
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const double angle = std::atan2(ey, ex) * 180.0 / 3.14159265358979323846;
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, u0 > u1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    return;
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  const SDL_FPoint uv[4] = {{u0, 1 - v0}, {u1, 1 - v0}, {u1, 1 - v1}, {u0, 1 - v1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {p[i], col, uv[i]};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

// The window's pixels after the queued drawing, clipped to the renderer's
// clip; corners scaled by the renderer's scale. Sizes within a pixel of the
// picture's are copied one to one on whole pixels, like the renderer's path.
void SdlPresenter::drawPixels(const DrawItem& item, const SvgCache::Picture& pic, const SDL_FPoint* p,
                              const SDL_Color& col, bool axisAligned) {
  if (!softwareWindow_ || SDL_GetRenderTarget(renderer_)) return;
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_Surface* surface = SDL_GetWindowSurface(softwareWindow_);
  if (!surface || surface->format->BytesPerPixel != 4 || SDL_RenderFlush(renderer_) != 0) return;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  const float ox = static_cast<float>(viewport.x) * sx, oy = static_cast<float>(viewport.y) * sy;
  soft::Target to;
  to.clipX1 = surface->w;
  to.clipY1 = surface->h;
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    to.clipX0 = std::max(to.clipX0, px(clip.x * sx + ox));
    to.clipY0 = std::max(to.clipY0, px(clip.y * sy + oy));
    to.clipX1 = std::min(to.clipX1, px((clip.x + clip.w) * sx + ox));
    to.clipY1 = std::min(to.clipY1, px((clip.y + clip.h) * sy + oy));
  }
  if (to.clipX0 >= to.clipX1 || to.clipY0 >= to.clipY1) return;
  SDL_FPoint q[4];
  constexpr float kFar = 1e7f;  // a corner this far from any window: not drawn (whole pixels overflow)
  for (int i = 0; i < 4; ++i) {
    q[i] = {p[i].x * sx + ox, p[i].y * sy + oy};
    if (!(std::fabs(q[i].x) < kFar && std::fabs(q[i].y) < kFar)) return;
  }

  const SDL_Surface* s = pic.pixels;
  soft::Image from{static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4,
                   pic.rows.size() == static_cast<std::size_t>(s->h) ? pic.rows.data() : nullptr, pic.opaque};
  const soft::Tint tint{col.r, col.g, col.b, col.a};
  const float u0 = item.uv0.x, u1 = item.uv1.x, v0 = item.uv0.y, v1 = item.uv1.y;
  const float tw = static_cast<float>(s->w), th = static_cast<float>(s->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  to.pixels = static_cast<std::uint32_t*>(surface->pixels);
  to.stride = surface->pitch / 4;
  if (axisAligned) {
    const float left = std::min(q[0].x, q[1].x), top = std::min(q[0].y, q[3].y);
    const float w = std::fabs(q[1].x - q[0].x), h = std::fabs(q[3].y - q[0].y);
    const SDL_Rect src = pictureRect(item, s->w, s->h);
    const int srcX = src.x, srcY = src.y, srcW = src.w, srcH = src.h;
    // Whole pixels as the renderer takes them (cut, not rounded).
    int dx = static_cast<int>(left), dy = static_cast<int>(top), dw = static_cast<int>(w), dh = static_cast<int>(h);
    if (std::fabs(w - srcW) <= 1.01f && std::fabs(h - srcH) <= 1.01f) {
      dx = static_cast<int>(std::round(left));
      dy = static_cast<int>(std::round(top));
      dw = srcW;
      dh = srcH;
    }
    const bool flipX = (q[1].x < q[0].x) != (u0 > u1), flipY = (q[3].y > q[0].y) != (v0 > v1);
    if (w > 0 && h > 0) soft::copyRect(to, from, srcX, srcY, srcW, srcH, dx, dy, dw, dh, flipX, flipY, tint);
  } else {
    const float x[4] = {q[0].x, q[1].x, q[2].x, q[3].x}, y[4] = {q[0].y, q[1].y, q[2].y, q[3].y};
    const float tx[4] = {u0 * tw, u1 * tw, u1 * tw, u0 * tw};
    const float ty[4] = {(1 - v0) * th, (1 - v0) * th, (1 - v1) * th, (1 - v1) * th};
    soft::mapQuad(to, from, x, y, tx, ty, tint);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SdlPresenter::prepareScene(const std::vector<ArtRequest>& requests) {
  art_->beginScene();
  art_->prepare(requests);
  art_->forgetOtherScenes();
  art_->collect(true);
#ifdef __GLIBC__
  malloc_trim(0);  // the rasterisers' scratch memory goes back to the system
#endif
}

void SdlPresenter::prepareSoon(std::function<std::vector<ArtRequest>()> estimate) {
  art_->prepareLater(std::move(estimate));
}

SDL_Surface* SdlPresenter::capture(std::string& error) {
  if (!hasLast_) {
    error = "nothing has been drawn yet";
    return nullptr;
  }
  // A saved picture shows every art at its own size, even mid-resize.
  const bool exact = art_->exactSizes();
  art_->setExactSizes(true);
  draw(last_);
  art_->setExactSizes(exact);
  SDL_RenderSetScale(renderer_, 1, 1);
  int w = 0, h = 0;
  outputSize(renderer_, w, h);
  SDL_Surface* s = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
  if (!s) {
    error = std::string("cannot make a picture: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    error = std::string("cannot read the rendered frame: ") + SDL_GetError();
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool SdlPresenter::screenshot(const std::string& pngPath, std::string& error) {
  SDL_Surface* s = capture(error);
  if (!s) return false;
  const bool ok = savePng(s, pngPath, error);
  SDL_FreeSurface(s);
  return ok;
}

bool savePng(SDL_Surface* picture, const std::string& path, std::string& error) {
  if (IMG_SavePNG(picture, path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

// --- PicturePresenter -------------------------------------------------------

std::unique_ptr<PicturePresenter> PicturePresenter::create(std::function<std::string(const std::string&)> resolve,
                                                           std::string& error) {
  auto system = std::make_unique<SdlSystem>(0);
  if (!system->ok()) {
    error = system->error();
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<PicturePresenter>(
      new PicturePresenter(std::move(system), surface, renderer, std::move(resolve)));
}

PicturePresenter::PicturePresenter(std::unique_ptr<SdlSystem> system, SDL_Surface* surface, SDL_Renderer* renderer,
                                   std::function<std::string(const std::string&)> resolve)
    : SdlPresenter(renderer, std::move(resolve), false),
      system_(std::move(system)),
      surface_(surface),
      ownedRenderer_(renderer) {
  art().setExactSizes(true);
  // Drawn now and then (a screenshot): nothing is kept for later frames.
  forgetUndrawn_ = true;
}

PicturePresenter::~PicturePresenter() {
  // The caches hold textures of the renderer: they go first.
  releaseCaches();
  if (target_) SDL_DestroyTexture(target_);
  SDL_DestroyRenderer(ownedRenderer_);
  SDL_FreeSurface(surface_);
}

bool PicturePresenter::fitTarget(Vec2 size) {
  const int w = std::clamp(static_cast<int>(std::lround(size.x)), 1, 8192);
  const int h = std::clamp(static_cast<int>(std::lround(size.y)), 1, 8192);
  if (target_ && w == targetW_ && h == targetH_) return true;
  SDL_SetRenderTarget(ownedRenderer_, nullptr);
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(ownedRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target_) {
    Log::warnOnce("sdl:target", std::string("cannot make a picture to draw into: ") + SDL_GetError());
    targetW_ = targetH_ = 0;
    return false;
  }
  targetW_ = w;
  targetH_ = h;
  SDL_SetRenderTarget(ownedRenderer_, target_);
  return true;
}

void PicturePresenter::present(const DrawList& list) {
  if (!fitTarget(list.windowSize)) return;
  SdlPresenter::present(list);
}

}  // namespace fizz
