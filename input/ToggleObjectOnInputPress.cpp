/*
 * Subscribes ToggleObjects to the hub while enabled and flips the listed objects on each call.
 */
#include "input/ToggleObjectOnInputPress.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Remap.h"
#include "input/S_InputManager.h"

namespace ZELT::Input {

void ToggleObjectOnInputPress::OnEnable() {
    S_InputManager::TryRegisterAction(inputType, pressType, this, &ToggleObjectOnInputPress::ToggleObjects, true);
}

// Removal looks up the event from the current inputType and pressType, so changing either while
// enabled would leave the first registration in place.
void ToggleObjectOnInputPress::OnDisable() {
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(inputType, pressType, this, &ToggleObjectOnInputPress::ToggleObjects, false);
    }
}

void ToggleObjectOnInputPress::ToggleObjects() {
    for (std::size_t i = 0; i < objectsToToggle.size(); ++i) {
        engine::Object* target = objectsToToggle[i].get();
        if (target == nullptr) {
            engine::Log::Warning("ToggleObjectOnInputPress on " + name() + ": entry " + std::to_string(i) +
                                 " of objectsToToggle is empty; skipped");
            continue;
        }
        // Each object flips from its own state, so a mixed list stays mixed, and an object listed
        // twice ends up as it began.
        target->SetActive(!target->activeSelf());
    }
}

void ToggleObjectOnInputPress::RemapReferences(const engine::RemapTable& table) { table.Remap(objectsToToggle); }

}  // namespace ZELT::Input
