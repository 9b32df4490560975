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

inline const std::string& scratch() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("fizz-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("fizz-fuzz-" + std::to_string(::getpid())),
                                  ec);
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
