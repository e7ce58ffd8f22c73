/*
 * Stores a 1 under a key for each landed site and time of day and adds the six values up, so no
 * separate counter can drift from the record. Registering reads the old value before writing and
 * sums after it.
 */
#include "landing/AllLandingsTrophyManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/SavedSettings.h"
#include "shell/TrophyManager.h"

namespace VXA::Ground {

std::function<void(int)> AllLandingsTrophyManager::UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;

namespace {
std::string KeyOf(LandingLocation location, LandingTime time) {
    return std::string(ToString(location)) + "_" + ToString(time);
}
}  // namespace

void AllLandingsTrophyManager::RegisterLandingPlayed(LandingLocation location, LandingTime time) {
    engine::SavedSettings& store = engine::SavedSettings::Default();
    const std::string key = KeyOf(location, time);
    // Must be read before the write below, or no landing would count as new.
    const bool isNew = store.GetInt(key, 0) != 1;
    store.SetInt(key, 1);
    // A failed save is only logged; the trophy check still goes ahead.
    if (!store.Save()) engine::Log::Error("AllLandingsTrophyManager: the played landing " + key + " was not saved");
    if (isNew && CheckTrophyRequirements() && UnlockTrophy) UnlockTrophy(kTrophy);
}

bool AllLandingsTrophyManager::CheckTrophyRequirements() {
    const engine::SavedSettings& store = engine::SavedSettings::Default();
    int sum = 0;
    for (LandingLocation l : {LandingLocation::Kennedy, LandingLocation::Edwards, LandingLocation::WhiteSands})
        for (LandingTime t : {LandingTime::Day, LandingTime::Night}) sum += store.GetInt(KeyOf(l, t), 0);
    // Absent keys read as 0, so five landed combinations give 5.
    return sum == 6;
}

}  // namespace VXA::Ground
