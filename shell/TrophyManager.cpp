/*
 * The manager that started last holds the static handle through which TryUnlock reaches it.
 */
#include "shell/TrophyManager.h"

#include <string>

#include "engine/core/Log.h"

namespace ZELT::PSVR {

void TrophyManager::UnlockTrophy(int trophyNumber) {
    engine::Log::Message("TrophyID Unlocked: " + std::to_string(trophyNumber));
}

void TrophyManager::TryUnlock(int trophyNumber) {
    if (TrophyManager* manager = Instance()) manager->UnlockTrophy(trophyNumber);
}

void TrophyManager::Start() { instance_.Reset(this); }

void TrophyManager::OnDestroy() {
    // A manager replaced by a later one must not clear its successor's registration.
    if (instance_.get() == this) instance_.Reset();
}

}  // namespace ZELT::PSVR
