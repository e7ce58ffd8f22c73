/*
 * Starts a routine that waits out `time` and then has the world destroy the component's own
 * object.
 */
#include "shell/DestroyGameObjectAfterTime.h"

#include "engine/runtime/World.h"

namespace ZELT::Utility {

void DestroyGameObjectAfterTime::Start() { StartRoutine(DestroyAfterTime()); }

engine::Routine DestroyGameObjectAfterTime::DestroyAfterTime() {
    engine::WaitSeconds wait{time};
    co_await wait;
    world().Destroy(object());
}

}  // namespace ZELT::Utility
