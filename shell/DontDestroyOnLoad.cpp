/*
 * Has the world mark this component's object persistent on waking.
 */
#include "shell/DontDestroyOnLoad.h"

#include "engine/runtime/World.h"

namespace ZELT::SceneManagement {

void DontDestroyOnLoad::Awake() { world().MarkPersistent(object()); }

}  // namespace ZELT::SceneManagement
