// The record of played landings: one saved setting per site and time of day ("Kennedy_Day",
// ..., "WhiteSands_Night"), 1 once landed. Landing the sixth new combination unlocks trophy 11.
#pragma once

#include <functional>

#include "engine/runtime/Component.h"
#include "landing/data/LandingSelector.h"

namespace VXA::Ground {

class AllLandingsTrophyManager : public engine::Component {
public:
    static constexpr int kTrophy = 11;

    // Trophy unlocking: the live trophy manager's (skipped while there is none); tests replace it.
    static std::function<void(int)> UnlockTrophy;

    // Saves the combination at once, then checks the six. A combination landed before changes
    // nothing, so the trophy is asked for once, on the sixth new combination.
    static void RegisterLandingPlayed(LandingLocation location, LandingTime time);
    // True when all six combinations are saved as landed.
    static bool CheckTrophyRequirements();
};

}  // namespace VXA::Ground
