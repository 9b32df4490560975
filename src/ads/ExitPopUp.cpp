// The exit pop-up. The back key counts once per press: the pop-up opens only
// while it is hidden, so a key held over frames opens it once.
#include "ads/ExitPopUp.h"

#include "ads/MobAdsNetwork.h"
#include "ads/ParentGate.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"

namespace fizz {

// Opens the exit pop-up on the back key and closes it from its no button. No separate flag is
// kept: the active state of ExitPopBg tells whether the pop-up is open, which is why start hides
// it first. Opening and closing mirror each other over the background, the black texture, the
// listed buttons and the banner cover.
void ExitPopUp::describe(ClassBuilder<ExitPopUp>& c) {
  c.field("ExitPopBg", &ExitPopUp::ExitPopBg);
  c.field("blackTexture", &ExitPopUp::blackTexture);
  c.field("arrayOfButtonsToHide", &ExitPopUp::arrayOfButtonsToHide);
  c.field("pp_Page", &ExitPopUp::pp_Page);
  c.field("buttonAudioSource", &ExitPopUp::buttonAudioSource);
  c.field("buttonClickSound", &ExitPopUp::buttonClickSound);
  c.method("YesButton", &ExitPopUp::YesButton);
  c.method("NoButton", &ExitPopUp::NoButton);
}

void ExitPopUp::start() {
  if (SceneObject* o = ExitPopBg.get()) o->setActive(false);
  if (SceneObject* o = blackTexture.get()) o->setActive(false);
}

void ExitPopUp::frame() {
  if (!engine().input().backKeyDown()) return;
  if (ParentGate* g = ParentGate::instance.get(); g && g->isOpen()) return;  // the key cancels the gate instead
  SceneObject* bg = ExitPopBg.get();
  SceneObject* page = pp_Page.get();
  // An unset or destroyed object counts as closed here, so it does not block the key.
  if ((bg && bg->activeSelf()) || (page && page->activeSelf())) return;
  Log::debug("Exit Button Pressed");
  // Registers this script as a banner holder; repeating it adds no second entry, because
  // coverBanner removes the holder's old one first.
  MobAdsNetwork::coverBanner(*this, true);
  if (bg) bg->setActive(true);
  if (SceneObject* o = blackTexture.get()) o->setActive(true);
  for (auto& b : arrayOfButtonsToHide)
    if (SceneObject* o = b.get()) o->setActive(false);
}

void ExitPopUp::YesButton() {
  if (SoundSource* s = buttonAudioSource.get()) s->playOnce(buttonClickSound);
  engine().services().quit();
}

void ExitPopUp::NoButton() {
  if (SoundSource* s = buttonAudioSource.get()) s->playOnce(buttonClickSound);
  if (SceneObject* o = ExitPopBg.get()) o->setActive(false);
  if (SceneObject* o = blackTexture.get()) o->setActive(false);
  for (auto& b : arrayOfButtonsToHide)
    if (SceneObject* o = b.get()) o->setActive(true);
  // Lifts only this script's cover: the banner stays hidden while another holder remains or the
  // game last asked to hide it.
  MobAdsNetwork::coverBanner(*this, false);
}

}  // namespace fizz
