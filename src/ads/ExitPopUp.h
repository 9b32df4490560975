// ExitPopUp: the back key opens the exit pop-up (not while the privacy-policy
// page is open); its yes button quits the application, its no button closes
// it. Screen buttons in arrayOfButtonsToHide are hidden while it is open.
#pragma once

#include <vector>

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class ExitPopUp : public Script {
  FIZZ_SCRIPT(ExitPopUp)
 public:
  Handle<SceneObject> ExitPopBg;
  Handle<SceneObject> blackTexture;
  std::vector<Handle<SceneObject>> arrayOfButtonsToHide;
  Handle<SceneObject> pp_Page;
  Handle<SoundSource> buttonAudioSource;
  SoundClip buttonClickSound;

  void YesButton();
  void NoButton();

  static void describe(ClassBuilder<ExitPopUp>& c);
  void start() override;
  void frame() override;
};

}  // namespace fizz
