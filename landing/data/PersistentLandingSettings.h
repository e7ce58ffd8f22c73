// The holder of the current landing selection, whose state survives scene loads: the selection
// and four flying-aid flags, all static, usable before any holder exists. The flags start with
// their initial values when the application starts and keep what the selector last wrote; they
// are not saved.
#pragma once

#include <memory>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "landing/data/LandingSelector.h"

namespace VXA::Ground {

class PersistentLandingSettings : public engine::Component {
public:
    // The first holder becomes Instance and its object survives later scene loads; a later
    // holder removes itself (the component only, not its object).
    void Awake() override;

    // Makes `settings` the current selection; no other effect.
    static void SetLandingSettings(std::shared_ptr<LandingSelector::SelectionSettings> settings);

    inline static engine::Handle<PersistentLandingSettings> Instance;
    inline static std::shared_ptr<LandingSelector::SelectionSettings> SelectionSettings;
    inline static bool usingGyro = true;              // hand-controller attitude (true) or thumbstick
    inline static bool twoDReplays = true;            // the replay also plays as a flat picture
    inline static bool stabilityAugmentation = true;  // stability augmentation chosen
    inline static bool glideslopedisabled = false;    // the approach corridor is not drawn
};

}  // namespace VXA::Ground
