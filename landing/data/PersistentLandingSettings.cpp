/*
 * Claims the Instance handle for the first holder that wakes, and replaces the shared selection
 * without needing a holder.
 */
#include "landing/data/PersistentLandingSettings.h"

#include <utility>

#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace VXA::Ground {

void PersistentLandingSettings::Awake() {
    if (!Instance) {
        Instance.Reset(this);
        world().MarkPersistent(object());
        return;
    }
    // A repeated Awake on the holder itself gets past this check unharmed.
    if (Instance.get() != this) world().Destroy(*this);
}

void PersistentLandingSettings::SetLandingSettings(std::shared_ptr<LandingSelector::SelectionSettings> settings) {
    SelectionSettings = std::move(settings);
}

}  // namespace VXA::Ground
