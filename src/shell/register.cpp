// Every script class of the shell subsystem, registered by name.
#include "shell/register.h"

#include "shell/BackButtonScript.h"
#include "shell/BackgroundSound.h"
#include "shell/GameManager.h"
#include "shell/Indicator.h"
#include "shell/LoadingScene.h"
#include "shell/Navigation.h"
#include "shell/Next.h"
#include "shell/NextScene.h"
#include "shell/NextSceneLabelling.h"
#include "shell/Nexts.h"
#include "shell/PlaceholderStation.h"
#include "shell/ScreenFader.h"
#include "shell/Sound.h"
#include "shell/SoundManager.h"
#include "shell/home.h"
#include "shell/nextttt.h"
#include "shell/states.h"

namespace fizz {
// Adds the shell's script classes to the registry the caller passes in, with one add call per
// class and no state kept here. The types are spelled out, so a new shell script needs both its
// header among the includes and its own line in this list, and a renamed class must be changed
// here too.
void registerShellScripts(ScriptRegistry& r) {
  r.add<states>();
  r.add<GameManagerClass>();
  r.add<LoadingScene>();
  r.add<ScreenFader>();
  r.add<Navigation>();
  r.add<NextSceneLabelling>();
  r.add<NextScene>();
  r.add<Next>();
  r.add<Nexts>();
  r.add<nextttt>();
  r.add<home>();
  r.add<BackButtonScript>();
  r.add<Indicator>();
  r.add<SoundManager>();
  r.add<BackgroundSound>();
  r.add<Sound>();
  r.add<PlaceholderStation>();
}
}  // namespace fizz
