// OverlayLayer: panels drawn above everything (world, UI and the overlay
// pass) that take touches before the game does: the ad network's full-screen
// ad with its close button, its banner. A panel is told the unscaled frame
// time at step 0 of every frame (before posted calls run), draws at the end
// of step 8, and is asked first about every press; a press it takes, and the
// release that ends it, never reach the game (no press, drag, release or UI
// click), and so does the back key a panel takes. Panels added later are in
// front.
// Game thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace fizz {

struct DrawList;  // platform/draw_list.h, engine-private

class OverlayPanel {
 public:
  virtual ~OverlayPanel() = default;
  virtual void update(float /*unscaledDt*/) {}
  // Appends the panel's items to the frame's list (screen pixels).
  virtual void draw(DrawList& /*list*/) {}
  // True when the panel takes this press.
  virtual bool press(Vec2 /*screen*/) { return false; }
  // The end of a press the panel took.
  virtual void release(Vec2 /*screen*/) {}
  // True when the panel takes this frame's back key (the game then does not see it).
  virtual bool back() { return false; }
  // A new process is simulated (Engine::resetProcess): forget its state.
  virtual void newProcess() {}
};

class OverlayLayer {
 public:
  OverlayPanel& add(std::string name, std::unique_ptr<OverlayPanel> panel);
  OverlayPanel* find(std::string_view name) const;
  // Removes every panel (front first), ending their threads.
  void clear();

  // Engine side.
  void update(float unscaledDt);
  void draw(DrawList& list);
  bool press(Vec2 screen);
  // True when the press being released had been taken by a panel.
  bool release(Vec2 screen);
  bool back();
  void newProcess();

  // Drawing helpers for panels.
  static void solid(DrawList& list, Vec2 min, Vec2 max, Color color);
  static void picture(DrawList& list, std::string_view art, Vec2 min, Vec2 max, Color color = {1, 1, 1, 1});
  static void text(DrawList& list, std::string_view text, Vec2 min, Vec2 max, float pixels, Color color,
                   bool bold = true);

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<OverlayPanel> panel;
  };
  std::vector<Entry> panels_;
  OverlayPanel* pressed_ = nullptr;
};

}  // namespace fizz
