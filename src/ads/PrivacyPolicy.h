// PrivacyPolicy: the privacy-policy page (the object carrying this script),
// opened and closed by buttons; screen buttons listed in arrayOfButtonsToHide
// are hidden while it is open.
#pragma once

#include <vector>

#include "engine/script.h"

namespace fizz {

class PrivacyPolicy : public Script {
  FIZZ_SCRIPT(PrivacyPolicy)
 public:
  std::vector<Handle<SceneObject>> arrayOfButtonsToHide;

  void OnEnablePolicy();
  void OnDisablePolicy();

  static void describe(ClassBuilder<PrivacyPolicy>& c);
};

}  // namespace fizz
