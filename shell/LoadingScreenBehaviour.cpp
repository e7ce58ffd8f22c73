/*
 * Destroys the whole object, and this component along with it.
 */
#include "shell/LoadingScreenBehaviour.h"

#include "engine/runtime/World.h"

namespace VXA::UI {

void LoadingScreenBehaviour::OnSceneLoad() { world().Destroy(object()); }

}  // namespace VXA::UI
