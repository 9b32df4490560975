// The settings file: read, set aside or kept, and saved again.
#include "fuzz_support.h"
#include "engine/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = fizz::fuzz::scratch() + "/settings";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/settings.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    fizz::Settings s(folder);
    s.setInt("ConsentSet", 1);
    fizz::Settings again(folder);
    if (!s.lastSaveFailed() && again.getInt("ConsentSet") != 1) std::abort();  // a save reads back
  }
  fizz::Log::take();
  return 0;
}
