// The fader's one step per drawing pass and its turn to fade out.
#include "shell/ScreenFader.h"

#include "engine/engine.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(ScreenFader);

Handle<ScreenFader> ScreenFader::instance;

void ScreenFader::describe(ClassBuilder<ScreenFader>& c) {
  c.field("FadingTexture", &ScreenFader::FadingTexture);
  c.field("FadingSpeed", &ScreenFader::FadingSpeed);
  c.field("a", &ScreenFader::a);
  c.field("Depth", &ScreenFader::Depth);
  c.field("FadingDirection", &ScreenFader::FadingDirection);
  c.method("sceneLoaded", &ScreenFader::sceneLoaded);
  c.state("instance", &ScreenFader::instance);
}

void ScreenFader::awake() { instance = this; }

void ScreenFader::sceneLoaded(int direction) { FadingDirection = direction; }

// Unscaled time: a prompt that stops time (rate-us, the parent gate) during
// the fade would otherwise leave the whole screen, itself included, dark.
void ScreenFader::drawOverlay() {
  a += FadingSpeed * static_cast<float>(FadingDirection) * engine().time().unscaledDeltaTime;
  a = a < 0 ? 0 : (a > 1 ? 1 : a);
  if (!(a >= 0)) a = 0;  // a non-finite speed from scene data
  color_.a = a;
  engine().drawOverlay(FadingTexture, color_, Depth);
}

}  // namespace fizz
