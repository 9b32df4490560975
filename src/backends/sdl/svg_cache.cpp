// Art textures per renderer. Workers rasterise (SDL_image needs no
// renderer); the main thread alone touches the renderer, the slots and the
// art table. Pictures are keyed by art id and raster width; finished work is
// turned into textures as it arrives, so few pictures wait as surfaces.
#include "backends/sdl/svg_cache.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/backend/draw_list.h"
#include "engine/log.h"
#include "backends/sdl/raster_cache.h"
#include "backends/sdl/soft_draw.h"
#include "backends/sdl/svg_raster.h"

namespace fizz {

namespace {
constexpr int kDotSize = 64;
constexpr int kPlaceholderSize = 64;
constexpr std::uint64_t kTrimEvery = 120;      // frames between trims
constexpr std::uint64_t kOutgrownAfter = 120;  // frames a size unused while another is drawn
constexpr std::uint64_t kForgetAfter = 3600;   // frames any picture may go unused

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
}  // namespace

// --- Workers ---------------------------------------------------------------

class SvgCache::Workers {
 public:
  struct Result {
    std::string path;
    int width = 0;
    ReadyPicture ready;  // no surface and not uniform: failed (why)
    std::string why;
  };

  Workers(int threads, RasterCache disk) : disk_(std::move(disk)) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
  }
  ~Workers() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
      jobs_.clear();
    }
    work_.notify_all();
    for (auto& t : threads_) t.join();
    for (auto& r : results_) SDL_FreeSurface(r.ready.surface);
  }

  // probe: try the picture at its natural size first (a tiny picture of
  // one colour, the fader, then serves every size without rasterising).
  void raster(std::string path, std::string file, int width, int probeWidth) {
    {
      std::lock_guard lock(m_);
      jobs_.push_back({std::move(path), std::move(file), width, probeWidth, {}});
    }
    work_.notify_one();
  }
  void task(std::function<std::vector<ArtRequest>()> fn) {
    {
      std::lock_guard lock(m_);
      jobs_.push_back({{}, {}, 0, 0, std::move(fn)});
    }
    work_.notify_one();
  }
  void take(std::vector<Result>& results, std::vector<ArtRequest>& requests) {
    {
      std::lock_guard lock(m_);
      results.swap(results_);
      requests.swap(requests_);
      waitingPixels_ = 0;
    }
    work_.notify_all();
  }
  // Results taken and not yet turned into textures go back, ahead of newer ones.
  void putBack(std::vector<Result>& results, std::size_t from) {
    if (from >= results.size()) return;
    std::lock_guard lock(m_);
    for (std::size_t i = from; i < results.size(); ++i) waitingPixels_ += pixelsOf(results[i]);
    results_.insert(results_.begin(), std::make_move_iterator(results.begin() + static_cast<std::ptrdiff_t>(from)),
                    std::make_move_iterator(results.end()));
    results.resize(from);
  }
  // No work queued, running or finished and not yet taken.
  bool idle() {
    std::lock_guard lock(m_);
    return jobs_.empty() && busy_ == 0 && results_.empty() && requests_.empty();
  }
  // Waits for a result or for the end of all work; true when all is done.
  bool waitForResult() {
    std::unique_lock lock(m_);
    idle_.wait(lock, [&] { return !results_.empty() || !requests_.empty() || (jobs_.empty() && busy_ == 0); });
    return results_.empty() && requests_.empty() && jobs_.empty() && busy_ == 0;
  }

 private:
  struct Job {
    std::string path, file;
    int width = 0, probeWidth = 0;
    std::function<std::vector<ArtRequest>()> task;
  };

  SDL_Surface* make(const Job& job, Result& r) {
    if (job.probeWidth > 0) {
      unsigned char rgba[4];
      if (SDL_Surface* probe = rasterizeArt(job.file, job.probeWidth, r.why)) {
        if (surfaceUniform(probe, rgba)) return probe;
        SDL_FreeSurface(probe);
      }
    }
    if (SDL_Surface* cached = disk_.load(job.file, job.width)) return cached;
    SDL_Surface* s = rasterizeArt(job.file, job.width, r.why);
    if (s) {
      fillSeams(s);
      disk_.store(job.file, job.width, s);
    }
    return s;
  }

  void run() {
    std::unique_lock lock(m_);
    while (true) {
      // Finished pictures wait as surfaces until the main thread turns them
      // into textures (a few a frame while a scene arrives): past a bound of
      // those the workers wait too, so memory holds few pictures twice.
      work_.wait(lock, [&] { return stop_ || (!jobs_.empty() && waitingPixels_ < kMaxWaitingPixels); });
      if (stop_) {
        SDL_TLSCleanup();  // SDL's per-thread error text (not an SDL thread, so not freed for us)
        return;
      }
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      ++busy_;
      lock.unlock();
      Result r;
      std::vector<ArtRequest> more;
      if (job.task) {
        more = job.task();
      } else {
        r.path = std::move(job.path);
        r.width = job.width;
        r.ready = readyForTexture(make(job, r));
      }
      lock.lock();
      if (job.task) {
        requests_.insert(requests_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
      } else {
        waitingPixels_ += pixelsOf(r);
        results_.push_back(std::move(r));
      }
      --busy_;
      idle_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable work_, idle_;
  std::deque<Job> jobs_;
  int busy_ = 0;
  bool stop_ = false;
  static std::size_t pixelsOf(const Result& r) {
    return r.ready.surface ? static_cast<std::size_t>(r.ready.surface->w) * r.ready.surface->h : 0;
  }
  static constexpr std::size_t kMaxWaitingPixels = 2u << 20;

  std::vector<Result> results_;
  std::size_t waitingPixels_ = 0;  // of the finished pictures not yet taken
  std::vector<ArtRequest> requests_;
  RasterCache disk_;
  std::vector<std::thread> threads_;
};

// --- Cache -----------------------------------------------------------------

SvgCache::SvgCache(SDL_Renderer* renderer, Resolver resolve, int workerThreads)
    : renderer_(renderer), resolve_(std::move(resolve)) {
  // SDL shares one SDL_PixelFormat per format among all surfaces, made by
  // whichever thread first needs it and guarded by SDL's own lock. Made here,
  // before the workers start, and held until they have stopped, the formats
  // the workers use are published to them by the thread start itself.
  for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888})
    if (SDL_PixelFormat* f = SDL_AllocFormat(format)) pinnedFormats_.push_back(f);
  if (workerThreads <= 0) workerThreads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
  workers_ = std::make_unique<Workers>(workerThreads, RasterCache());
  workers_->task([] {
    RasterCache().prune();
    return std::vector<ArtRequest>{};
  });
  makeBuiltins();
  notReady_.uniform = true;
  std::fill(notReady_.color, notReady_.color + 4, 0);
}

SvgCache::~SvgCache() {
  workers_.reset();  // joins before the textures and the formats go
  for (SDL_PixelFormat* f : pinnedFormats_) SDL_FreeFormat(f);
  for (auto& s : slots_)
    for (auto& sized : s.sizes) destroy(sized);
  for (Picture& p : doomed_) releasePicture(p);
  releasePicture(placeholder_);
  releasePicture(dot_);
}

void SvgCache::setOwnPixels(bool own) {
  if (own == ownPixels_) return;
  ownPixels_ = own;
  forget([](const Sized&) { return true; });  // made the other way
  makeBuiltins();
}

// The placeholder and the soft dot, made (again) the way pictures are kept now.
void SvgCache::makeBuiltins() {
  releasePicture(placeholder_);
  releasePicture(dot_);
  ReadyPicture placeholder = readyForTexture(makePlaceholder(kPlaceholderSize));
  placeholder_ = makePicture(placeholder, true);
  ReadyPicture dot = readyForTexture(makeSoftDot(kDotSize));
  dot_ = makePicture(dot, false);
}

void SvgCache::releasePicture(Picture& p) {
  if (p.texture) SDL_DestroyTexture(p.texture);
  if (p.pixels) SDL_FreeSurface(p.pixels);
  p = {};
}

// The picture kept as it came from the raster (ARGB8888), with its row spans.
bool SvgCache::keepPixels(Picture& p, ReadyPicture& ready) {
  SDL_Surface* s = ready.surface;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || (s->pitch & 3) != 0) return false;
  ready.surface = nullptr;
  p.pixels = s;
  p.rows = soft::rowSpans(static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
  return true;
}

SvgCache::Picture SvgCache::makePicture(ReadyPicture& ready, bool placeholder) {
  ++generation_;
  Picture p;
  p.width = ready.width;
  p.height = ready.height;
  p.placeholder = placeholder;
  p.opaque = ready.opaque;
  if (ready.uniform && !placeholder) {
    p.uniform = true;
    std::copy(ready.color, ready.color + 4, p.color);
    return p;
  }
  if (!ready.surface) return p;
  if (ownPixels_ && keepPixels(p, ready)) return p;
  p.texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, ready.width, ready.height);
  if (p.texture && SDL_UpdateTexture(p.texture, nullptr, ready.surface->pixels, ready.surface->pitch) != 0) {
    SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
  }
  SDL_FreeSurface(ready.surface);
  ready.surface = nullptr;
  if (!p.texture) {
    Log::warnOnce("sdl:texture", std::string("cannot make a texture: ") + SDL_GetError());
    return p;
  }
  SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
  return p;
}

void SvgCache::destroy(Sized& sized) {
  ++generation_;
  releasePicture(sized.picture);
}

SvgCache::Slot& SvgCache::slot(std::uint32_t artId) {
  if (artId >= slots_.size()) slots_.resize(artId + 1);
  Slot& s = slots_[artId];
  if (!s.known) learn(artId, s);
  return s;
}

void SvgCache::learn(std::uint32_t artId, Slot& s) {
  s.known = true;
  const std::string& path = ArtTable::path(artId);
  if (path == kSoftDotArt) return;
  s.file = resolve_ ? resolve_(path) : std::string();
  if (s.file.empty()) {
    markMissing(artId, s, "not found");
    return;
  }
  Vec2 natural;
  if (svgNaturalSize(s.file, natural)) s.natural = natural;
}

void SvgCache::markMissing(std::uint32_t artId, Slot& s, const std::string& why) {
  ++generation_;
  s.missing = true;
  s.pending.clear();
  const std::string& path = ArtTable::path(artId);
  std::string where = "art \"assets/" + path + "\"";
  if (!s.file.empty()) where += " (" + s.file + ")";
  // The scene loader reports art it cannot find under the same key, so a
  // file is reported once whichever part meets it first.
  Log::warnOnce("art:" + path,
                where + (why == "not found" ? " not found" : " cannot be read: " + why) + "; a placeholder is drawn");
}

SvgCache::Sized* SvgCache::near(Slot& s, int width) {
  for (auto& sized : s.sizes)
    if (std::abs(sized.width - width) <= 1) return &sized;
  return nullptr;
}

// The smallest larger picture, else the largest one.
SvgCache::Sized* SvgCache::nearest(Slot& s, int width) {
  Sized *larger = nullptr, *smaller = nullptr;
  for (auto& sized : s.sizes) {
    if (sized.width >= width) {
      if (!larger || sized.width < larger->width) larger = &sized;
    } else if (!smaller || sized.width > smaller->width) {
      smaller = &sized;
    }
  }
  return larger ? larger : smaller;
}

// True once `width` has been drawn in every frame for kSteadyFrames.
bool SvgCache::steady(Slot& s, int width) {
  std::erase_if(s.wanted, [&](const Wanted& w) { return w.last + 1 < frame_; });
  for (Wanted& w : s.wanted)
    if (w.width == width) {
      w.last = frame_;
      return frame_ - w.since >= kSteadyFrames;
    }
  s.wanted.push_back({width, frame_, frame_});
  return false;
}

void SvgCache::queue(std::uint32_t artId, Slot& s, int width) {
  if (std::find(s.pending.begin(), s.pending.end(), width) != s.pending.end()) return;
  s.pending.push_back(width);
  ++generation_;
  // A picture authored at a few pixels is checked for being one colour first.
  const bool tiny = s.sizes.empty() && s.natural.x * s.natural.y <= 256 && width > s.natural.x;
  workers_->raster(ArtTable::path(artId), s.file, width, tiny ? static_cast<int>(std::ceil(s.natural.x)) : 0);
}

void SvgCache::need(std::uint32_t artId, Vec2 pixelSize) {
  if (artId == 0) return;
  Slot& s = slot(artId);
  if (s.missing || s.file.empty()) return;  // placeholder, or the built-in dot
  if (s.uniform && !s.sizes.empty()) {
    s.sizes.front().lastUsed = frame_;
    s.sizes.front().scene = scene_;
    return;
  }
  const int width = rasterWidth(s.natural, pixelSize);
  if (Sized* sized = near(s, width)) {
    sized->lastUsed = frame_;
    sized->scene = scene_;
    return;
  }
  Sized* best = nearest(s, width);
  if (!best || exact_) {
    queue(artId, s, width);
    if (exact_ || !arriving()) mustWait_ = true;  // arriving: left out until it is made
  } else if (best->width < width * kOutgrown || steady(s, width)) {
    queue(artId, s, width);
  }
}

void SvgCache::finishNeeds() {
  collect(mustWait_);
  mustWait_ = false;
}

const SvgCache::Picture* SvgCache::picture(std::uint32_t artId, Vec2 pixelSize) {
  if (artId == 0) return nullptr;
  Slot& s = slot(artId);
  if (s.missing) return &placeholder_;
  if (s.file.empty()) return &dot_;
  if (s.uniform && !s.sizes.empty()) {
    s.sizes.front().lastUsed = frame_;
    return &s.sizes.front().picture;
  }
  const int width = rasterWidth(s.natural, pixelSize);
  Sized* best = near(s, width);
  if (!best) best = nearest(s, width);
  if (!best) return s.pending.empty() ? &placeholder_ : &notReady_;  // never made (no texture), or still coming
  best->lastUsed = frame_;
  return &best->picture;
}

void SvgCache::prepare(const std::vector<ArtRequest>& requests) {
  for (const ArtRequest& r : requests) {
    if (r.path.empty()) continue;
    const std::uint32_t id = ArtTable::intern(r.path);
    Slot& s = slot(id);
    if (s.missing || s.file.empty()) continue;
    if (s.uniform && !s.sizes.empty()) {
      s.sizes.front().lastUsed = frame_;
      s.sizes.front().scene = scene_;
      continue;
    }
    const int width = rasterWidth(s.natural, r.pixelSize);
    if (Sized* sized = near(s, width)) {
      sized->lastUsed = frame_;
      sized->scene = scene_;
    } else {
      queue(id, s, width);
    }
  }
}

void SvgCache::prepareLater(std::function<std::vector<ArtRequest>()> task) { workers_->task(std::move(task)); }

void SvgCache::adopt(const std::string& path, int width, ReadyPicture& ready, const std::string& why) {
  const std::uint32_t id = ArtTable::intern(path);
  Slot& s = slot(id);
  std::erase(s.pending, width);
  ++generation_;
  if (!ready.surface && !ready.uniform) {
    if (!s.missing) markMissing(id, s, why);
    return;
  }
  if (s.missing || near(s, width) || (s.uniform && !s.sizes.empty())) {
    SDL_FreeSurface(ready.surface);
    ready.surface = nullptr;
    return;
  }
  Sized sized;
  sized.width = width;
  sized.picture = makePicture(ready, false);
  sized.lastUsed = frame_;
  sized.scene = scene_;
  if (sized.picture.uniform) {
    for (auto& other : s.sizes) destroy(other);
    s.sizes.clear();
    s.uniform = true;
  }
  if (sized.picture.drawable() || sized.picture.uniform) s.sizes.push_back(std::move(sized));
}

void SvgCache::collect(bool wait) {
  std::vector<Workers::Result> results;
  std::vector<ArtRequest> requests;
  const auto start = Clock::now();
  while (true) {
    const auto w0 = Clock::now();
    const bool done = wait ? workers_->waitForResult() : false;
    if (wait) turnStats_.waitMs += msSince(w0);
    workers_->take(results, requests);
    const auto t0 = Clock::now();
    std::size_t turned = 0;
    while (turned < results.size() && (wait || turned == 0 || msSince(start) < kTurnBudgetMs)) {
      Workers::Result& r = results[turned++];
      adopt(r.path, r.width, r.ready, r.why);
    }
    workers_->putBack(results, turned);
    if (turned) turnStats_.turnMs += msSince(t0);
    turnStats_.pictures += turned;
    results.clear();
    if (!wait && arriving() && requests.empty() && workers_->idle()) arrivalUntil_ = 0;  // all in
    if (!requests.empty()) {
      prepare(requests);
      requests.clear();
      continue;
    }
    if (!wait || done) return;
  }
}

template <class Pred>
void SvgCache::forget(Pred pred) {
  for (auto& s : slots_)
    std::erase_if(s.sizes, [&](Sized& sized) {
      if (!pred(sized)) return false;
      destroy(sized);
      return true;
    });
}

void SvgCache::beginScene() { ++scene_; }

void SvgCache::forgetOtherScenes() {
  // A picture of one colour holds no texture: kept (the fader is drawn
  // from the first frame of every scene, before the scene's art is in).
  for (auto& s : slots_)
    std::erase_if(s.sizes, [&](Sized& sized) {
      if (sized.scene == scene_ || sized.picture.uniform) return false;
      letGo(sized);
      return true;
    });
}

// --- Textures let go ------------------------------------------------------------

void SvgCache::letGo(Sized& sized) {
  ++generation_;
  if (sized.picture.drawable()) doomed_.push_back(std::move(sized.picture));
  sized.picture = {};
}

void SvgCache::destroySome() {
  const auto start = Clock::now();
  std::size_t n = 0;
  while (n < doomed_.size() && (n == 0 || msSince(start) < kDestroyBudgetMs)) releasePicture(doomed_[n++]);
  doomed_.erase(doomed_.begin(), doomed_.begin() + static_cast<std::ptrdiff_t>(n));
  if (n) turnStats_.destroyMs += msSince(start);
}

void SvgCache::forgetUndrawn() {
  forget([&](const Sized& sized) { return sized.lastUsed != frame_; });
}

void SvgCache::endFrame() {
  destroySome();
  ++frame_;
  if (frame_ % kTrimEvery) return;
  for (auto& s : slots_) {
    std::uint64_t newest = 0;
    for (auto& sized : s.sizes) newest = std::max(newest, sized.lastUsed);
    std::erase_if(s.sizes, [&](Sized& sized) {
      const bool outgrown = sized.lastUsed < newest && sized.lastUsed + kOutgrownAfter < frame_;
      // The current scene's art stays, drawn or not (a hidden object shows later).
      const bool forgotten = sized.scene != scene_ && sized.lastUsed + kForgetAfter < frame_;
      if (!outgrown && !forgotten) return false;
      destroy(sized);
      return true;
    });
  }
}

std::size_t SvgCache::pictureCount() const {
  std::size_t n = 0;
  for (auto& s : slots_) n += s.sizes.size();
  return n;
}

std::size_t SvgCache::pixelCount() const {
  std::size_t n = 0;
  for (const Picture& p : doomed_) n += static_cast<std::size_t>(p.width) * p.height;
  for (auto& s : slots_)
    for (auto& sized : s.sizes)
      if (sized.picture.drawable()) n += static_cast<std::size_t>(sized.picture.width) * sized.picture.height;
  return n;
}

}  // namespace fizz
