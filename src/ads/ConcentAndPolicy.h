// ConcentAndPolicy: the buttons of the consent panel (accept, decline) and of
// the privacy panel (show it again, confirm it). Each answer is stored and
// applied at once: the network's consent and the ads already loaded follow it.
#pragma once

#include "engine/script.h"

namespace fizz {

class ConcentAndPolicy : public Script {
  FIZZ_SCRIPT(ConcentAndPolicy)
 public:
  Handle<SceneObject> consentPanel;
  Handle<SceneObject> privacyPanel;

  void Accept();
  void Decline();
  // Reopens the privacy panel (with the consent answers) once the parent gate is passed.
  void ShowPrivacy();
  void PrivacyOkay();

  static void describe(ClassBuilder<ConcentAndPolicy>& c);

 private:
  void openPrivacy();
  void answered();
};

}  // namespace fizz
