// Puts the landing selection's holder back as the application starts: no selection held and the
// four flying-aid flags at their start values.
#pragma once

#include "landing/data/PersistentLandingSettings.h"

namespace landing_testing {

inline void ResetHolder() {
    using VXA::Ground::PersistentLandingSettings;
    PersistentLandingSettings::SelectionSettings.reset();
    PersistentLandingSettings::usingGyro = true;
    PersistentLandingSettings::twoDReplays = true;
    PersistentLandingSettings::stabilityAugmentation = true;
    PersistentLandingSettings::glideslopedisabled = false;
}

}  // namespace landing_testing
