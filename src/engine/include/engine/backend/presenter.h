// Presenter: what a drawing backend offers the rest of the program. It
// shows the frame's draw list and can save what it shows as a PNG.
#pragma once

#include <string>

namespace fizz {

struct DrawList;

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Draws the list (and, for a window, shows it).
  virtual void present(const DrawList& list) = 0;
  // Saves the last presented frame; false with a reason on failure.
  virtual bool screenshot(const std::string& pngPath, std::string& error) = 0;
};

}  // namespace fizz
