// What the cockpit reads from the vehicle it shows. The vehicle lives in a
// library above the cockpit and implements this; the displays and the callouts
// hold it through a handle, so they read empty once the vehicle is gone.
#pragma once

#include <memory>

#include "cockpit/AudioController.h"
#include "cockpit/HudBehaviour.h"
#include "cockpit/PrimaryFlightDisplay.h"
#include "engine/core/Math.h"
#include "engine/runtime/Handle.h"

namespace KORV {

namespace Audio {
class AudioSourcesBehaviour;
}

class ICockpitVehicle {
public:
    ICockpitVehicle() = default;
    ICockpitVehicle(const ICockpitVehicle&) = delete;
    ICockpitVehicle& operator=(const ICockpitVehicle&) = delete;

    // The vehicle object's liveness token (what engine::Handle reads).
    virtual const std::shared_ptr<engine::detail::LifeToken>& lifeToken() const = 0;
    // The vehicle's twenty audio sources, nullptr when none are set.
    virtual Audio::AudioSourcesBehaviour* AudioSources() const = 0;
    // One step's head-up display input; false (and `out` untouched) while a part is missing.
    virtual bool GatherHudInput(HudBehaviour::HudInput& out) const = 0;
    // One step's callout input; false (and `out` untouched) while a part is missing.
    virtual bool GatherCalloutInputs(CalloutInputs& out) const = 0;
    // The primary-flight-display record of the last step (or of the replay position).
    virtual Instruments::PrimaryFlightDisplay CollectPrimaryFlightDisplay() const = 0;
    // World to runway frame (feet), nullptr while the vehicle has no navigation.
    virtual const engine::Matrix4x4* RunwayMatrixInverse() const = 0;

protected:
    ~ICockpitVehicle() = default;
};

}  // namespace KORV
