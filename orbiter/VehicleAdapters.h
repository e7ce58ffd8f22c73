// The records the displays, the callouts and the flight control read, gathered
// from the orbiter. These are the only places below the orbiter's own code that
// know its parts (navigation, gear, rigid body, actuators); the libraries below
// work on the gathered records.
#pragma once

#include <optional>

#include "cockpit/AudioController.h"
#include "cockpit/HudBehaviour.h"
#include "cockpit/PrimaryFlightDisplay.h"
#include "flight/control/FlightControlSystem.h"

namespace KORV {

class OrbiterImplementation;

// The head-up display's input; false (and `out` untouched) while the orbiter has
// no navigation, landing gear or rigid body.
bool GatherHudInput(const OrbiterImplementation& orbiter, HudBehaviour::HudInput& out);

// The callouts' input of one step; empty while the orbiter has no landing gear or
// no navigation.
std::optional<CalloutInputs> GatherCalloutInputs(const OrbiterImplementation& orbiter);

// The flight control's input of one step; its Navigation is nullptr while the
// flight has not started.
FlightControlInput GatherFlightControlInput(const OrbiterImplementation& orbiter);

namespace Instruments {
// What the orbiter's UpdatePrimaryFlightDisplay reads, and the record it makes.
PrimaryFlightDisplayInput GatherPrimaryFlightDisplayInput(const OrbiterImplementation& orbiter);
PrimaryFlightDisplay ComputePrimaryFlightDisplay(const OrbiterImplementation& orbiter);
}  // namespace Instruments

}  // namespace KORV
