// The play loop on SDL. Frame: poll events (pointer and keys to the
// engine's input), read the window's size in points and pixels, step the
// engine by the real frame time (capped) or the fixed one offscreen, and
// present its draw list. Scene hooks prepare a scene's art before it
// shows: estimated from the file on a worker when a load is requested,
// exactly once the scene is built.
#include "backends/sdl/play_loop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/app_identity.h"
#include "engine/backend/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"
#include "backends/sdl/app_settings.h"
#include "backends/sdl/art_requests.h"
#include "backends/sdl/pointer_input.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_presenter.h"
#include "backends/sdl/sdl_system.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/sound.h"

namespace fizz {
namespace {
constexpr int kOffscreenDefaultFrames = 60;
constexpr Uint32 kPausedWaitMs = 100;
constexpr float kSoftwareFrame = 1.0f / 60;  // pacing when the renderer has no vsync

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

PlayLoop::PlayLoop(PlayOptions options) : options_(std::move(options)), pointer_(std::make_unique<PointerInput>()) {}

PlayLoop::~PlayLoop() {
  if (appSettings_ && window_ && windowedSize_.x > 0)
    appSettings_->setWindowSize(static_cast<int>(windowedSize_.x), static_cast<int>(windowedSize_.y));
  engine_.reset();  // sources release their channels; scripts may touch settings
  presenter_.reset();  // joins the workers: no clip is being decoded after this
  for (auto& [name, chunk] : decodedClips_->ready)
    if (audio_) audio_->adopt(name, chunk);
  audio_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool PlayLoop::start(std::string& error) {
#ifdef __GLIBC__
  // Pictures are large and come and go with scenes: keep them in their own
  // mappings, returned to the system when freed, rather than letting the
  // allocator raise its threshold and keep freed pictures in its heaps.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  if (options_.offscreen) SdlSystem::useOffscreenDrivers();
  video_ = std::make_unique<SdlSystem>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!video_->ok()) {
    error = "cannot start SDL video: " + video_->error();
    return false;
  }
  sound_ = std::make_unique<SdlSystem>(SDL_INIT_AUDIO);

  // Offscreen runs (tests, screenshots) keep every setting in memory and
  // open no links, unless a folder for the app's settings is given.
  if (!options_.appSettingsFolder.empty())
    appSettings_ = std::make_unique<AppSettings>(options_.appSettingsFolder);
  else if (options_.offscreen)
    appSettings_ = AppSettings::inMemory();
  else
    appSettings_ = std::make_unique<AppSettings>();
  if (options_.offscreen) {
    gameSettings_ = Settings::inMemory();
    services_ = std::make_unique<RecordingServices>();
  } else {
    gameSettings_ = std::make_unique<Settings>();
    services_ = std::make_unique<DesktopServices>();
  }

  // Window.
  const Vec2 size = options_.offscreen ? options_.offscreenSize : appSettings_->windowSize();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(appIdentity().name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.x),
                             static_cast<int>(size.y), flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, AppSettings::kMinSide, AppSettings::kMinSide);
  windowedSize_ = size;
  if (appSettings_->fullscreen()) toggleFullscreen();

  // Renderer: the window's accelerated one with vsync; software offscreen.
  if (!options_.offscreen) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    vsync_ = renderer_ != nullptr;
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    return false;
  }
  const std::vector<std::string> dirs = options_.dataDirs;
  presenter_ = std::make_unique<SdlPresenter>(
      renderer_, [dirs](const std::string& rel) { return findDataFile(dirs, rel); }, true);

  // Sound.
  if (sound_->ok()) {
    audio_ = std::make_unique<SdlAudio>();
    if (!audio_->ok()) {
      Log::warn("no sound device (" + audio_->error() + "); playing without sound");
      audio_.reset();
    }
  } else {
    Log::warn("no sound (" + sound_->error() + "); playing without sound");
  }
  muted_ = appSettings_->muted();
  if (audio_) audio_->setMuted(muted_);

  // Engine.
  EngineConfig cfg;
  cfg.dataDirs = options_.dataDirs;
  cfg.seed = options_.seed;
  cfg.audio = audio_.get();
  cfg.settings = gameSettings_.get();
  cfg.services = services_.get();
  readGeometry();
  cfg.windowSize = pixels_;
  engine_ = std::make_unique<Engine>(cfg);
  engine_->setWindowSize(pixels_);
  engine_->onSceneLoaded = [this](const std::string&) { sceneBuilt(); };
  engine_->onSceneRequested = [this](const std::string& name) { sceneRequested(name); };
  if (!loadStartScene(error)) return false;
  started_ = true;
  // Every scene of the list read ahead on a worker: its file and prefabs
  // parsed, its art checked, so a later load only builds.
  std::vector<std::string> sceneFiles;
  for (const SceneEntry& s : engine_->sceneList()) sceneFiles.push_back(s.file);
  presenter_->art().prepareLater([dirs = options_.dataDirs, sceneFiles] {
    for (const std::string& file : sceneFiles) warmSceneFile(dirs, file);
    return std::vector<ArtRequest>{};
  });
  if (options_.afterStart) options_.afterStart(*engine_);
  sceneJustBuilt_ = false;
  lastTicks_ = SDL_GetPerformanceCounter();
  return true;
}

bool PlayLoop::loadStartScene(std::string& error) {
  const bool project = engine_->loadProject();
  std::string scene = options_.scene;
  if (endsWith(scene, ".json")) {
    if (!engine_->load({{}, scene, SceneRequest::When::Now})) {
      error = "cannot load the scene file " + scene;
      return false;
    }
    return true;
  }
  if (scene.empty()) {
    if (!project) {
      error = "no scene list (scenes/project.json) in the data folders";
      return false;
    }
    const std::string& start = appIdentity().startScene;
    scene = !start.empty() && engine_->sceneEntry(start) ? start : engine_->sceneList().front().name;
  }
  if (!engine_->loadSceneNow(scene)) {
    error = "cannot load the scene \"" + scene + "\"";
    return false;
  }
  return true;
}

void PlayLoop::sceneBuilt() {
  sceneJustBuilt_ = true;
  const std::vector<ArtRequest> art = sceneArt(*engine_);
  if (!started_) {
    presenter_->prepareScene(art);  // the start scene is whole in the first frame
  } else {
    // Later scenes fade in from black: their pictures come in over the next
    // frames (SvgCache::beginArrival), the load frame waits for none.
    SvgCache& cache = presenter_->art();
    cache.beginScene();
    cache.prepare(art);
    cache.forgetOtherScenes();
    cache.beginArrival();
    trimAfterArrival_ = true;
  }
  if (!audio_) return;
  // Clips of the scene's sources and of the scripts' clip fields load ahead
  // of their first play: the start scene's now, a later scene's on the art
  // workers (a clip played before it is in loads when it plays).
  std::vector<std::string> clips;
  engine_->forEachObject([&](SceneObject& o) {
    for (auto& c : o.components()) {
      if (auto* s = dynamic_cast<SoundSource*>(c.get())) {
        if (s->clip) clips.push_back(s->clip.name);
      } else if (auto* sc = dynamic_cast<Script*>(c.get())) {
        for (const FieldDesc& f : sc->classDesc().fields) {
          if (f.type == FieldType::Clip) {
            clips.push_back(static_cast<SoundClip*>(f.address(sc))->name);
          } else if (f.type == FieldType::ClipList) {
            for (const SoundClip& clip : *static_cast<std::vector<SoundClip>*>(f.address(sc)))
              clips.push_back(clip.name);
          }
        }
      }
    }
  });
  for (std::string& clip : clips) {
    if (clip.empty() || !loadedClips_.insert(clip).second) continue;
    if (!started_) {
      audio_->preload(clip);
      continue;
    }
    presenter_->art().prepareLater([decoded = decodedClips_, clip] {
      Mix_Chunk* chunk = SdlAudio::decode(clip);
      std::lock_guard lock(decoded->m);
      decoded->ready.emplace_back(clip, chunk);
      return std::vector<ArtRequest>{};
    });
  }
}

// After a scene's load frame: its clips decoded so far kept, and once all
// its pictures are in, the rasterisers' scratch memory back to the system.
void PlayLoop::afterSceneLoad() {
  if (audio_) {
    std::vector<std::pair<std::string, Mix_Chunk*>> ready;
    {
      std::lock_guard lock(decodedClips_->m);
      ready.swap(decodedClips_->ready);
    }
    for (auto& [name, chunk] : ready) audio_->adopt(name, chunk);
  }
  if (trimAfterArrival_ && !presenter_->art().arriving()) {
    trimAfterArrival_ = false;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
  }
}

void PlayLoop::sceneRequested(const std::string& name) {
  const SceneEntry* entry = engine_->sceneEntry(name);
  if (!entry) return;
  presenter_->prepareSoon([dirs = options_.dataDirs, file = entry->file, vp = engine_->viewport()] {
    return predictSceneArt(dirs, file, vp);
  });
}

void PlayLoop::readGeometry() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_)
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  else
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  if (ww > 0 && wh > 0) points_ = {static_cast<float>(ww), static_cast<float>(wh)};
  if (pw > 0 && ph > 0) pixels_ = {static_cast<float>(pw), static_cast<float>(ph)};
  pointer_->setGeometry(points_, pixels_);
}

void PlayLoop::setPaused(bool paused) {
  if (paused == wasPaused_) return;
  wasPaused_ = paused;
  if (engine_) {
    engine_->audio().setPaused(paused);
    if (paused) pointer_->release(engine_->input());  // nothing stays pressed while away
  }
  lastTicks_ = SDL_GetPerformanceCounter();  // the time away is not a frame
}

void PlayLoop::toggleFullscreen() {
  const bool on = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warn(std::string("cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  // Back in a window: the size it had before (not every driver restores it).
  if (!on && windowedSize_.x > 0)
    SDL_SetWindowSize(window_, static_cast<int>(windowedSize_.x), static_cast<int>(windowedSize_.y));
  if (appSettings_) appSettings_->setFullscreen(on);
}

void PlayLoop::toggleMute() {
  muted_ = !muted_;
  if (audio_) audio_->setMuted(muted_);
  if (appSettings_) appSettings_->setMuted(muted_);
}

std::string PlayLoop::saveScreenshot() {
  std::string folder = Settings::defaultFolder();
  folder = folder.empty() ? std::string(".") : folder + "/screenshots";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/" + appIdentity().name + "-" + stamp;
  std::string path = base + ".png";
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".png";
  std::string why;
  if (!presenter_->screenshot(path, why)) {
    Log::warn("screenshot not saved: " + why);
    return {};
  }
  std::printf("%s: screenshot saved to %s\n", appIdentity().name.c_str(), path.c_str());
  std::fflush(stdout);
  return path;
}

void PlayLoop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          readGeometry();
          if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP)))
            windowedSize_ = points_;
          break;
        default:
          break;
      }
      setPaused(paused());
      return;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      if (!e.key.repeat) {
        if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
          toggleFullscreen();
          return;
        }
        if (key == SDLK_F12) {
          saveScreenshot();
          return;
        }
        if (key == SDLK_m) {
          toggleMute();
          return;
        }
      }
      break;
    }
    default:
      break;
  }
  if (engine_ && !paused() && options_.liveInput) pointer_->handle(e, engine_->input());
}

bool PlayLoop::runFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  pointer_->flush(engine_->input());
  if (quit_) return false;
  if (paused()) {
    if (!options_.offscreen) SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
    return true;
  }
  readGeometry();
  engine_->setWindowSize(pixels_);
  const std::uint64_t now = SDL_GetPerformanceCounter();
  float dt = options_.fixedDt;
  if (!options_.offscreen) {
    dt = static_cast<float>(static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency()));
    dt = std::min(std::max(dt, 0.0f), FrameTime::kMaxPlayFrame);
  }
  lastTicks_ = now;
  if (options_.step) {
    if (!options_.step(*engine_, dt)) return false;
  } else {
    engine_->step(dt);
  }
  // The list of a frame that ended in a scene load shows the scene before,
  // whose art is gone: the screen keeps the frame before instead.
  if (sceneJustBuilt_) {
    sceneJustBuilt_ = false;
    return true;
  }
  presenter_->present(engine_->drawList());
  afterSceneLoad();
  ++framesShown_;
  if (framesShown_ == 1 && options_.offscreen && !options_.quiet) {
    std::printf("%s: first frame presented\n", appIdentity().name.c_str());
    std::fflush(stdout);
  }
  if (auto* desktop = dynamic_cast<DesktopServices*>(services_.get()); desktop && desktop->quitRequested())
    return false;
  if (auto* rec = dynamic_cast<RecordingServices*>(services_.get()); rec && rec->quitCalls > 0) return false;
  if (!options_.offscreen && !vsync_) {
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < kSoftwareFrame) SDL_Delay(static_cast<Uint32>((kSoftwareFrame - spent) * 1000));
  }
  const int frames = options_.frames >= 0 ? options_.frames : (options_.offscreen ? kOffscreenDefaultFrames : -1);
  return frames < 0 || framesShown_ < static_cast<std::uint64_t>(frames);
}

int PlayLoop::run() {
  std::string error;
  if (!start(error)) {
    std::fprintf(stderr, "%s: %s\n", appIdentity().name.c_str(), error.c_str());
    return 1;
  }
  if (options_.frames != 0) {
    // Offscreen nothing ends a pause; a bounded number of passes keeps a
    // paused run from hanging.
    std::uint64_t passes = 0;
    while (runFrame())
      if (options_.offscreen && ++passes > 10u * static_cast<std::uint64_t>(std::max(options_.frames, 1000))) break;
  }
  if (!options_.screenshot.empty()) {
    if (framesShown_ == 0) presenter_->present(engine_->drawList());
    std::string why;
    if (!presenter_->screenshot(options_.screenshot, why)) {
      std::fprintf(stderr, "%s: screenshot not saved: %s\n", appIdentity().name.c_str(), why.c_str());
      return 1;
    }
    if (!options_.quiet) std::printf("screenshot saved to %s\n", options_.screenshot.c_str());
  }
  if (!options_.quiet && options_.offscreen)
    std::printf("%llu frames shown in \"%s\"\n", static_cast<unsigned long long>(framesShown_),
                engine_->sceneName().c_str());
  return 0;
}

}  // namespace fizz
