// The single settings object. Its storage is static, so the registry can
// describe its fields and a new process puts them back to their start values.
#include "shell/GameManager.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(GameManagerClass);

GameManager GameManager::storage_;

GameManager& GameManager::Instance() { return storage_; }

void GameManagerClass::describe(ClassBuilder<GameManagerClass>& c) {
  c.state("selectionButton", &GameManager::storage_.selectionButton);
  c.state("adStatusCheck", &GameManager::storage_.adStatusCheck);
}

}  // namespace fizz
