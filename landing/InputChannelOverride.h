// Developer aid on the orbiter object: every frame it writes its own eleven values into the
// flight's input channels of the same names.
#pragma once

#include <memory>

#include "engine/runtime/Component.h"
#include "flight/records/VehicleRecords.h"

class InputChannelOverride : public engine::Component {
public:
    float Roll = 0.0f, Pitch = 0.0f, Yaw = 0.0f, Speedbrake = 0.0f;
    bool ArmGear = false, DeployGear = false, ArmChute = false, DeployChute = false, JettisonChute = false;
    int ActiveHydraulicsSystems = 3;
    std::shared_ptr<KORV::AutoPilotConfiguration> AutoPilot = std::make_shared<KORV::AutoPilotConfiguration>();

    void Awake() override;
    void Update() override;

private:
    KORV::InputChannels* mChannels = nullptr;
};
