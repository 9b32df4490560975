// Shared by the fuzz targets: a scratch folder for this process, and a game
// engine on the project's data, made once.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace fizz::fuzz {

// In memory where the system offers it (/dev/shm): the settings target
// syncs every save, which on a disk costs more than the rest of a run.
inline const std::filesystem::path& scratchParent() {
  static const std::filesystem::path parent = [] {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
      return std::filesystem::path("/dev/shm");
    return std::filesystem::temp_directory_path();
  }();
  return parent;
}

inline const std::string& scratch() {
  static const std::string dir = [] {
    auto p = scratchParent() / ("fizz-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchParent() / ("fizz-fuzz-" + std::to_string(::getpid())), ec);
    });
    return p.string();
  }();
  return dir;
}

inline std::string writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = scratch() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// Made once and never destroyed: the engine's objects must not outlive the
// engine-wide tables, which static destruction could tear down first.
inline Engine& gameEngine() {
  static Engine* engine = [] {
    registerGameScripts();
    Log::setEcho(false);
    EngineConfig cfg;
    cfg.dataDirs = {FIZZ_SOURCE_DIR, std::string(FIZZ_BINARY_DIR) + "/generated"};
    auto* e = new Engine(cfg);
    if (!e->loadProject()) std::abort();
    Log::take();
    return e;
  }();
  return *engine;
}

}  // namespace fizz::fuzz
