// The rate-us pop-up: the counter of screen starts, the dimming fade, the
// stopped time while it shows (a pause the pop-up holds: it ends at either
// button or with the scene), and the two buttons. "IsWeRated" other than 0
// counts as rated.
#include "ads/RateUsScript.h"

#include "ads/MobAdsNetwork.h"
#include "ads/ParentGate.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/ui.h"

namespace fizz {

Handle<RateUsScript> RateUsScript::instance;
int RateUsScript::iterationCounter = 0;

void RateUsScript::describe(ClassBuilder<RateUsScript>& c) {
  c.field("afterHowMuchIteration", &RateUsScript::afterHowMuchIteration);
  c.field("isCounterBased", &RateUsScript::isCounterBased);
  c.field("blackTexture", &RateUsScript::blackTexture);
  c.field("rateUsPopUp", &RateUsScript::rateUsPopUp);
  c.field("click", &RateUsScript::click);
  c.method("ShowRateUsPopUp", &RateUsScript::ShowRateUsPopUp);
  c.method("HideRateUs", &RateUsScript::HideRateUs);
  c.method("rateUsButton", &RateUsScript::rateUsButton);
  c.method("WillRateUsLaterButton", &RateUsScript::WillRateUsLaterButton);
  c.state("instance", &RateUsScript::instance);
  c.state("iterationCounter", &RateUsScript::iterationCounter);
}

void RateUsScript::awake() { instance = this; }

void RateUsScript::start() {
  if (!isCounterBased) return;
  if (iterationCounter == 1) ShowRateUsPopUp();
  --iterationCounter;
  if (iterationCounter <= 0) iterationCounter = afterHowMuchIteration;
}

void RateUsScript::ShowRateUsPopUp() {
  if (engine().settings().getInt("IsWeRated") != 0 || !engine().services().internetReachable()) return;
  MobAdsNetwork::coverBanner(*this, true);
  UiImage* dim = blackTexture.get();
  Handle<RateUsScript> self = this;
  auto shown = [self] {
    RateUsScript* r = self.get();
    if (!r) return;
    if (SceneObject* p = r->rateUsPopUp.get()) p->setActive(true);
    Engine::current().holdPause(*r);
  };
  if (!dim) {
    shown();
    return;
  }
  dim->catchesTouches = true;
  engine().tweens().color(*dim, Color{1, 1, 1, 0.5f}, 0.5f).onComplete(shown);
}

void RateUsScript::HideRateUs() {
  if (UiImage* dim = blackTexture.get()) {
    dim->catchesTouches = false;
    engine().tweens().color(*dim, Color{1, 1, 1, 0}, 0.5f);
  }
  if (SceneObject* p = rateUsPopUp.get()) p->setActive(false);
  MobAdsNetwork::coverBanner(*this, false);
}

// The store page leaves the game: a grown-up passes the gate first. A
// cancelled gate leaves the pop-up open and nothing written.
void RateUsScript::rateUsButton() {
  if (SoundSource* s = click.get()) s->playOnce(s->clip);
  Handle<RateUsScript> self = this;
  ParentGate::ask([self] {
    if (RateUsScript* r = self.get()) r->rate();
  });
}

void RateUsScript::rate() {
  engine().releasePause(*this);
  engine().settings().setInt("IsWeRated", 1);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->RateUs();
  HideRateUs();
}

void RateUsScript::WillRateUsLaterButton() {
  if (SoundSource* s = click.get()) s->playOnce(s->clip);
  engine().releasePause(*this);
  HideRateUs();
}

}  // namespace fizz
