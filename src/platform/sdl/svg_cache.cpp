// Art textures per renderer. Workers rasterise (SDL_image needs no
// renderer); the main thread alone touches the renderer, the slots and the
// art table. Pictures are keyed by art id and raster width (a bucket, see
// rasterWidth), so a picture is made again only when its bucket changes.
#include "platform/sdl/svg_cache.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/sdl/svg_raster.h"

namespace fizz {

namespace {
constexpr int kDotSize = 64;
constexpr int kPlaceholderSize = 64;
constexpr std::uint64_t kTrimEvery = 120;        // frames between trims
constexpr std::uint64_t kOutgrownAfter = 120;    // frames a size unused while another is drawn
constexpr std::uint64_t kForgetAfter = 3600;     // frames any picture may go unused
}  // namespace

// --- Workers ---------------------------------------------------------------

class SvgCache::Workers {
 public:
  // What a worker hands back for one raster job. A null surface means failure, with the reason in
  // why; otherwise whoever takes the result must free the surface.
  struct Result {
    std::string path;
    int width = 0;
    SDL_Surface* surface = nullptr;
    std::string why;
  };

  explicit Workers(int threads) {
    // Started in the body rather than the initialiser list, so the mutex, the queue and the flags
    // that run() uses already exist.
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
  }
  // Jobs still queued are dropped, but one already running is finished before its thread joins.
  // Its result may land after stop_ is set, so the surfaces are freed only after the joins.
  ~Workers() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
      jobs_.clear();
    }
    work_.notify_all();
    for (auto& t : threads_) t.join();
    for (auto& r : results_) SDL_FreeSurface(r.surface);
  }

  void raster(std::string path, std::string file, int width) {
    {
      std::lock_guard lock(m_);
      // The empty function is what marks a raster job; run() looks at job.task to tell the two
      // kinds apart.
      jobs_.push_back({std::move(path), std::move(file), width, {}});
    }
    work_.notify_one();
  }
  void task(std::function<std::vector<ArtRequest>()> fn) {
    {
      std::lock_guard lock(m_);
      jobs_.push_back({{}, {}, 0, std::move(fn)});
    }
    work_.notify_one();
  }
  // Swapping keeps the lock short. Both vectors must come in empty, because whatever they hold
  // ends up in the workers' own lists.
  void take(std::vector<Result>& results, std::vector<ArtRequest>& requests) {
    std::lock_guard lock(m_);
    results.swap(results_);
    requests.swap(requests_);
  }
  void waitIdle() {
    std::unique_lock lock(m_);
    // An empty queue is not enough, since the last job may still be running; busy_ counts those.
    idle_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
  }

 private:
  struct Job {
    std::string path, file;
    int width = 0;
    std::function<std::vector<ArtRequest>()> task;
  };

  void run() {
    std::unique_lock lock(m_);
    while (true) {
      work_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      ++busy_;
      // The slow part runs unlocked, so other workers can take jobs and the main thread can queue
      // more. A task therefore runs on a worker thread, and must keep off the renderer, the slots
      // and the art table.
      lock.unlock();
      Result r;
      std::vector<ArtRequest> more;
      if (job.task) {
        more = job.task();
      } else {
        r.path = std::move(job.path);
        r.width = job.width;
        r.surface = rasterizeArt(job.file, job.width, r.why);
      }
      lock.lock();
      if (job.task) {
        requests_.insert(requests_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
      } else {
        results_.push_back(std::move(r));
      }
      // Lowered only after the output is stored, under the same lock, so a thread woken from
      // waitIdle() finds the finished work in take().
      --busy_;
      if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable work_, idle_;
  std::deque<Job> jobs_;
  int busy_ = 0;
  bool stop_ = false;
  std::vector<Result> results_;
  std::vector<ArtRequest> requests_;
  std::vector<std::thread> threads_;
};

// --- Cache -----------------------------------------------------------------

SvgCache::SvgCache(SDL_Renderer* renderer, Resolver resolve, int workerThreads)
    : renderer_(renderer), resolve_(std::move(resolve)) {
  // One core is left for the main thread: 8 cores give 7, clamped to 4. hardware_concurrency() may
  // return 0, which becomes -1 and is clamped to 1.
  if (workerThreads <= 0)
    workerThreads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
  workers_ = std::make_unique<Workers>(workerThreads);
  placeholder_ = makePicture(makePlaceholder(kPlaceholderSize), true);
  dot_ = makePicture(makeSoftDot(kDotSize), false);
}

// The renderer must still exist here, as SDL_DestroyRenderer frees the textures made from it.
SvgCache::~SvgCache() {
  workers_.reset();  // joins before the textures go
  for (auto& s : slots_)
    for (auto& sized : s.sizes) destroy(sized);
  if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
  if (dot_.texture) SDL_DestroyTexture(dot_.texture);
}

// Takes ownership of the surface and frees it whether or not a texture results. A null surface or
// a failed texture gives an empty Picture, so callers test picture.texture.
SvgCache::Picture SvgCache::makePicture(SDL_Surface* surface, bool placeholder) {
  Picture p;
  if (!surface) return p;
  p.opaque = surfaceOpaque(surface);
  p.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  p.width = surface->w;
  p.height = surface->h;
  p.placeholder = placeholder;
  SDL_FreeSurface(surface);
  if (!p.texture) {
    Log::warnOnce("sdl:texture", std::string("cannot make a texture: ") + SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
  return p;
}

void SvgCache::destroy(Sized& sized) {
  if (sized.picture.texture) SDL_DestroyTexture(sized.picture.texture);
  sized.picture = {};
}

// Looks the art up on first use and grows the table as needed. Growing moves the slots, so a
// returned reference must not be kept across a call with another id.
SvgCache::Slot& SvgCache::slot(std::uint32_t artId) {
  if (artId >= slots_.size()) slots_.resize(artId + 1);
  Slot& s = slots_[artId];
  if (!s.known) learn(artId, s);
  return s;
}

// known is set before the lookup, so a failed one is not repeated. The built-in dot leaves with an
// empty file and missing still false, which is how need() and picture() recognise it.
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
  // On failure natural stays 1 by 1, so the raster width becomes the longer side of the size asked
  // for. An SVG that cannot be measured is reported later, when rasterizeArt() rejects it.
  if (svgNaturalSize(s.file, natural)) s.natural = natural;
}

// Missing is final for the slot: picture() returns the placeholder even if other sizes were made,
// and adopt() frees surfaces that arrive afterwards.
void SvgCache::markMissing(std::uint32_t artId, Slot& s, const std::string& why) {
  s.missing = true;
  s.pending.clear();
  const std::string& path = ArtTable::path(artId);
  std::string where = "art \"assets/" + path + "\"";
  if (!s.file.empty()) where += " (" + s.file + ")";
  // The scene loader reports art it cannot find under the same key, so a
  // file is reported once whichever part meets it first.
  Log::warnOnce("art:" + path, where + (why == "not found" ? " not found" : " cannot be read: " + why) +
                                   "; a placeholder is drawn");
}

int SvgCache::widthFor(const Slot& s, Vec2 pixelSize) const { return rasterWidth(s.natural, pixelSize); }

SvgCache::Sized* SvgCache::find(Slot& s, int width) {
  for (auto& sized : s.sizes)
    if (sized.width == width) return &sized;
  return nullptr;
}

void SvgCache::queue(std::uint32_t artId, Slot& s, int width) {
  // A size is asked for again each frame until its result is adopted; pending keeps that from
  // queuing the same job repeatedly.
  if (std::find(s.pending.begin(), s.pending.end(), width) != s.pending.end()) return;
  s.pending.push_back(width);
  // The job carries the path, not the id, and adopt() turns it back into an id on the main thread.
  workers_->raster(ArtTable::path(artId), s.file, width);
}

void SvgCache::need(std::uint32_t artId, Vec2 pixelSize) {
  if (artId == 0) return;
  Slot& s = slot(artId);
  if (s.missing || s.file.empty()) return;  // placeholder, or the built-in dot
  const int width = widthFor(s, pixelSize);
  if (Sized* sized = find(s, width)) {
    sized->lastUsed = frame_;
    sized->scene = scene_;
    return;
  }
  queue(artId, s, width);
  // With another size at hand the frame can go on, as picture() will stretch that one. Only exact
  // sizes or art with no picture at all make finishNeeds() wait.
  if (exact_ || s.sizes.empty()) mustWait_ = true;
}

void SvgCache::finishNeeds() {
  collect(mustWait_);
  mustWait_ = false;
}

// The result points into the slot's sizes, so use it before anything adopts or drops pictures. For
// example, with widths 64, 128 and 256 held, asking for 100 gives 128 and asking for 300 gives
// 256.
const SvgCache::Picture* SvgCache::picture(std::uint32_t artId, Vec2 pixelSize) {
  if (artId == 0) return nullptr;
  Slot& s = slot(artId);
  if (s.missing) return &placeholder_;
  if (s.file.empty()) return &dot_;
  const int width = widthFor(s, pixelSize);
  // The bucket's own picture; else the smallest larger one; else the largest.
  Sized *larger = nullptr, *smaller = nullptr;
  for (auto& sized : s.sizes) {
    if (sized.width >= width) {
      if (!larger || sized.width < larger->width) larger = &sized;
    } else if (!smaller || sized.width > smaller->width) {
      smaller = &sized;
    }
  }
  Sized* best = larger ? larger : smaller;
  if (!best) return &placeholder_;  // never made (SDL could not make a texture)
  best->lastUsed = frame_;
  return &best->picture;
}

void SvgCache::prepare(const std::vector<ArtRequest>& requests) {
  for (const ArtRequest& r : requests) {
    if (r.path.empty()) continue;
    const std::uint32_t id = ArtTable::intern(r.path);
    Slot& s = slot(id);
    if (s.missing || s.file.empty()) continue;
    const int width = widthFor(s, r.pixelSize);
    if (Sized* sized = find(s, width)) {
      // Marking it as used by the current scene keeps a picture already held from being dropped
      // when the old scene's art goes.
      sized->lastUsed = frame_;
      sized->scene = scene_;
    } else {
      queue(id, s, width);
    }
  }
}

void SvgCache::prepareLater(std::function<std::vector<ArtRequest>()> task) { workers_->task(std::move(task)); }

void SvgCache::adopt(const std::string& path, int width, SDL_Surface* surface, const std::string& why) {
  const std::uint32_t id = ArtTable::intern(path);
  Slot& s = slot(id);
  // Cleared whatever the outcome, so that this width can be queued again if its picture is dropped
  // later.
  std::erase(s.pending, width);
  if (!surface) {
    if (!s.missing) markMissing(id, s, why);
    return;
  }
  if (s.missing || find(s, width)) {
    SDL_FreeSurface(surface);
    return;
  }
  Sized sized;
  // The width asked for, not the surface's own, because find() compares requests. The two can
  // differ for files that are not SVG, which load at their stored size.
  sized.width = width;
  sized.picture = makePicture(surface, false);
  sized.lastUsed = frame_;
  sized.scene = scene_;
  if (sized.picture.texture) s.sizes.push_back(sized);
}

void SvgCache::collect(bool wait) {
  std::vector<Workers::Result> results;
  std::vector<ArtRequest> requests;
  // Finished tasks bring requests, which queue new raster jobs. When waiting, the loop goes round
  // again for those and ends only once a pass brings no requests; otherwise they are picked up by
  // a later call.
  while (true) {
    if (wait) workers_->waitIdle();
    workers_->take(results, requests);
    for (auto& r : results) adopt(r.path, r.width, r.surface, r.why);
    results.clear();
    if (requests.empty()) return;
    prepare(requests);
    requests.clear();
    if (!wait) return;
  }
}

void SvgCache::beginScene() {
  ++scene_;
  dropInFrames_ = 2;
}

void SvgCache::dropUnusedFor(std::uint64_t frames) {
  for (auto& s : slots_)
    std::erase_if(s.sizes, [&](Sized& sized) {
      // With frame_ at 100 and frames at 10, a picture last used in frame 90 stays and one from 89
      // goes.
      if (sized.lastUsed + frames >= frame_) return false;
      destroy(sized);
      return true;
    });
}

void SvgCache::endFrame() {
  ++frame_;
  // beginScene() sets 2, so the first endFrame() after it only counts down and the second one
  // drops.
  if (dropInFrames_ > 0 && --dropInFrames_ == 0)
    for (auto& s : slots_)
      std::erase_if(s.sizes, [&](Sized& sized) {
        // frame_ has already moved on, so lastUsed + 1 == frame_ means drawn in the frame just
        // ended.
        if (sized.scene == scene_ || sized.lastUsed + 1 >= frame_) return false;
        destroy(sized);
        return true;
      });
  if (frame_ % kTrimEvery) return;
  for (auto& s : slots_) {
    std::uint64_t newest = 0;
    for (auto& sized : s.sizes) newest = std::max(newest, sized.lastUsed);
    std::erase_if(s.sizes, [&](Sized& sized) {
      // Applies to the current scene too, but needs a more recently used size in the same slot, so
      // the newest is never outgrown. At frame_ 240, a size last used in 119 goes and one from 120
      // stays.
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

// Counts the textures' real dimensions, not the widths asked for; the placeholder and the dot are
// left out.
std::size_t SvgCache::pixelCount() const {
  std::size_t n = 0;
  for (auto& s : slots_)
    for (auto& sized : s.sizes) n += static_cast<std::size_t>(sized.picture.width) * sized.picture.height;
  return n;
}

}  // namespace fizz
