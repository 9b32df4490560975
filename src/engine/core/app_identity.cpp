/*
 * Keeps the process's one AppIdentity, built when first asked for.
 */
#include "engine/app_identity.h"

namespace fizz {

AppIdentity& appIdentity() {
  static AppIdentity identity;
  return identity;
}

}  // namespace fizz
