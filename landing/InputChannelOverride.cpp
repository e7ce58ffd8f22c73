/*
 * Finds the orbiter's input channels once on waking and overwrites them on each update, replacing
 * whatever was written there earlier.
 */
#include "landing/InputChannelOverride.h"

#include "engine/runtime/Object.h"
#include "orbiter/OrbiterImplementation.h"

void InputChannelOverride::Awake() {
    if (KORV::OrbiterImplementation* orbiter = object().GetComponent<KORV::OrbiterImplementation>())
        mChannels = &orbiter->InputChannels();
}

void InputChannelOverride::Update() {
    // Without an orbiter implementation on the same object, the pointer stays null and nothing is
    // written.
    if (!mChannels) return;
    KORV::InputChannels& in = *mChannels;
    in.Roll = Roll;
    in.Pitch = Pitch;
    in.Yaw = Yaw;
    in.Speedbrake = Speedbrake;
    in.ArmGear = ArmGear;
    in.DeployGear = DeployGear;
    in.ArmChute = ArmChute;
    in.DeployChute = DeployChute;
    in.JettisonChute = JettisonChute;
    in.ActiveHydraulicsSystems = ActiveHydraulicsSystems;
    in.AutoPilot = AutoPilot;
}
