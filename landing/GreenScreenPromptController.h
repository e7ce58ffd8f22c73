// The prompt panels of the cockpit's green screen during a landing (arm the gear, arm the chute,
// deploy the gear, apply the speedbrake, deploy the chute, jettison the chute) and the
// head-up display's apply-the-wheel-brakes prompt. Altitude and airspeed are watched once per
// physics step for four of them; the others are asked for by the scene controller and the
// master warning. Starting a panel prompt stops the others, so of several started in one step
// only the last flashes.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine

namespace KORV {
class OrbiterAnalogInstrumentRenderBehaviour;
class OrbiterImplementation;
}  // namespace KORV

class OrbiterBehaviour;

class GreenScreenPromptController : public engine::Component {
public:
    static constexpr float kArmGearFt = 4000.0f;
    static constexpr float kArmChuteFt = 2500.0f;
    static constexpr float kDeployGearFt = 500.0f;
    static constexpr float kJettisonBelowKts = 100.0f;
    static constexpr float kFlashSeconds = 0.5f;

    engine::Handle<KORV::OrbiterAnalogInstrumentRenderBehaviour> _oair;
    engine::Handle<KORV::OrbiterImplementation> mOrbiterImpl;
    engine::Handle<OrbiterBehaviour> mOrbiterBehaviour;

    engine::Handle<engine::MeshRenderer> _promptArmGearMeshRenderer;
    engine::Handle<engine::MeshRenderer> _promptApplyArmChuteMeshRenderer;
    engine::Handle<engine::MeshRenderer> _promptDeployGearMeshRenderer;
    engine::Handle<engine::MeshRenderer> _promptApplySpeedbrakeMeshRenderer;
    engine::Handle<engine::MeshRenderer> _promptDeployChuteMeshRenderer;
    engine::Handle<engine::MeshRenderer> _promptJettisonMeshRenderer;
    engine::Handle<engine::MeshRenderer> _promptHUDApplyWheelbrakesMeshRenderer;
    engine::Handle<engine::Object> BackingMasterGO;

    engine::RoutineHandle _armGearCR, _armChuteCR, _deployGearCR, _applySpeadbrakeCR, _deployChuteCR, _jettisonChuteCR,
        _applyWheelbrakesCR;

    int FlashQuantity = 5;
    float altitude = 1e8f;  // feet
    bool mOrbiterImplFound = false;
    bool CanJettisonChute = false;
    bool _mArmGear = false, _mArmChute = false, _mDeployGear = false, _mApplySpeedbrake = false, _mDeployChute = false,
         _mJettisonChute = false, _mApplyWheelbrakes = false;
    bool _autoSpeedBrake = false;

    void AutoSpeedBrakeOn(bool s) { _autoSpeedBrake = s; }
    void PlayArmGearPrompt();
    void PlayArmChutePrompt();
    void PlayDeployGearPrompt();
    void PlayDeployChutePrompt();
    void PlayJettisonChutePrompt();
    void PlayApplySpeedbrakePrompt();
    void PlayApplyHUDWheelBrakes();
    void ResetPrompts();

    void Start() override;
    void FixedUpdate() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    enum class Panel { ArmGear, ArmChute, DeployGear, ApplySpeedbrake, DeployChute, Jettison };
    engine::Routine FindOrbiter();
    engine::Routine Flash(Panel panel);
    engine::Routine FlashWheelBrakes();
    void ReadAltitude();
    engine::Handle<engine::MeshRenderer>& RendererOf(Panel panel);
};
