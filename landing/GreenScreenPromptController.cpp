/*
 * Waits until the orbiter exists, then compares its altitude and speed with fixed limits on each
 * physics step and starts the matching prompt. A panel's play method first calls ResetPrompts,
 * which stops the running panel routine, and then starts a Flash routine that blinks the panel's
 * renderer and drops the shared backing when it ends. A flag per prompt records that it was given;
 * ResetPrompts leaves these flags alone, so the altitude checks do not restart a prompt that was
 * cut short. The wheel-brake prompt has its own routine and renderer, outside ResetPrompts.
 */
#include "landing/GreenScreenPromptController.h"

#include "cockpit/AnalogInstruments.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/World.h"
#include "landing/OrbiterBehaviour.h"
#include "orbiter/OrbiterImplementation.h"

namespace {

void SetVisible(const engine::Handle<engine::MeshRenderer>& renderer, bool visible) {
    if (engine::MeshRenderer* r = renderer.get()) r->SetEnabled(visible);
}

bool Visible(const engine::Handle<engine::MeshRenderer>& renderer) {
    // An unset renderer counts as hidden, so a flash on it still counts to its end without showing
    // a panel.
    const engine::MeshRenderer* r = renderer.get();
    return r && r->enabled();
}

}  // namespace

engine::Handle<engine::MeshRenderer>& GreenScreenPromptController::RendererOf(Panel panel) {
    switch (panel) {
        case Panel::ArmGear: return _promptArmGearMeshRenderer;
        case Panel::ArmChute: return _promptApplyArmChuteMeshRenderer;
        case Panel::DeployGear: return _promptDeployGearMeshRenderer;
        case Panel::ApplySpeedbrake: return _promptApplySpeedbrakeMeshRenderer;
        case Panel::DeployChute: return _promptDeployChuteMeshRenderer;
        // Jettison leaves the switch for the final return, so each path yields a handle; a new
        // panel without its own case would get the jettison renderer.
        case Panel::Jettison: break;
    }
    return _promptJettisonMeshRenderer;
}

void GreenScreenPromptController::Start() {
    for (Panel p : {Panel::ArmGear, Panel::ArmChute, Panel::DeployGear, Panel::ApplySpeedbrake, Panel::DeployChute,
                    Panel::Jettison})
        SetVisible(RendererOf(p), false);
    SetVisible(_promptHUDApplyWheelbrakesMeshRenderer, false);
    _mArmGear = _mArmChute = _mDeployGear = _mApplySpeedbrake = _mDeployChute = _mJettisonChute = _mApplyWheelbrakes =
        false;
    if (engine::Object* backing = BackingMasterGO.get()) backing->SetActive(false);
    if (engine::Object* analog = world().Find("AnalogRenderer"))
        _oair = analog->GetComponent<KORV::OrbiterAnalogInstrumentRenderBehaviour>();
    // The orbiter may not be in the world yet, so the search runs as a routine that looks once per
    // frame.
    StartRoutine(FindOrbiter());
}

engine::Routine GreenScreenPromptController::FindOrbiter() {
    engine::Object* orbiter = nullptr;
    while (!(orbiter = world().Find("Orbiter"))) co_await engine::NextFrame{};
    mOrbiterImpl = orbiter->GetComponent<KORV::OrbiterImplementation>();
    mOrbiterBehaviour = orbiter->GetComponent<OrbiterBehaviour>();
    // Set after both lookups because FixedUpdate does nothing until it is true. It says that the
    // object was found; a component handle can still be empty, which is why FixedUpdate tests the
    // behaviour as well.
    mOrbiterImplFound = true;
    ReadAltitude();
}

void GreenScreenPromptController::ReadAltitude() {
    // Without the implementation the last altitude stays; its starting value of 1e8 is above all
    // the limits, so no altitude prompt starts.
    if (const KORV::OrbiterImplementation* orbiter = mOrbiterImpl.get())
        altitude = orbiter->OutputChannels().AltitudeFt;
}

void GreenScreenPromptController::FixedUpdate() {
    if (!mOrbiterImplFound) return;
    const OrbiterBehaviour* behaviour = mOrbiterBehaviour.get();
    if (!behaviour) return;
    ReadAltitude();
    if (altitude > 0.0f) {
        // The checks run from the highest limit to the lowest, so the most urgent prompt wins. If
        // the first reading is 450 ft with nothing armed or deployed, all three start in turn, the
        // deploy-gear one keeps flashing, and all three flags are set.
        if (altitude <= kArmGearFt && !_mArmGear && !behaviour->LandingGearArmed) PlayArmGearPrompt();
        if (!_mArmChute && altitude <= kArmChuteFt && !behaviour->ChuteArmed) PlayArmChutePrompt();
        if (!_mDeployGear && altitude <= kDeployGearFt && !behaviour->LandingGearDeployed) PlayDeployGearPrompt();
    }
    const KORV::OrbiterAnalogInstrumentRenderBehaviour* analog = _oair.get();
    const float airspeed = analog ? analog->Current.Velocity : 0.0f;
    if (CanJettisonChute && airspeed < kJettisonBelowKts && !behaviour->ChuteJettisoned) PlayJettisonChutePrompt();
}

void GreenScreenPromptController::PlayArmGearPrompt() {
    ResetPrompts();
    _mArmGear = true;
    _armGearCR = StartRoutine(Flash(Panel::ArmGear));
}

void GreenScreenPromptController::PlayArmChutePrompt() {
    ResetPrompts();
    _mArmChute = true;
    _armChuteCR = StartRoutine(Flash(Panel::ArmChute));
}

void GreenScreenPromptController::PlayDeployGearPrompt() {
    ResetPrompts();
    _mDeployGear = true;
    _deployGearCR = StartRoutine(Flash(Panel::DeployGear));
}

void GreenScreenPromptController::PlayDeployChutePrompt() {
    ResetPrompts();
    _mDeployChute = true;
    _deployChuteCR = StartRoutine(Flash(Panel::DeployChute));
}

void GreenScreenPromptController::PlayJettisonChutePrompt() {
    ResetPrompts();
    _mJettisonChute = true;
    _jettisonChuteCR = StartRoutine(Flash(Panel::Jettison));
}

void GreenScreenPromptController::PlayApplySpeedbrakePrompt() {
    // The other panels are cleared even when the automatic speedbrake or an earlier showing keeps
    // this prompt from starting.
    ResetPrompts();
    if (!_autoSpeedBrake && !_mApplySpeedbrake) _applySpeadbrakeCR = StartRoutine(Flash(Panel::ApplySpeedbrake));
}

void GreenScreenPromptController::PlayApplyHUDWheelBrakes() {
    // ResetPrompts is not called, so a panel prompt can go on flashing alongside this one.
    _mApplyWheelbrakes = true;
    _applyWheelbrakesCR = StartRoutine(FlashWheelBrakes());
}

void GreenScreenPromptController::ResetPrompts() {
    for (engine::RoutineHandle* h :
         {&_armGearCR, &_armChuteCR, &_deployGearCR, &_applySpeadbrakeCR, &_deployChuteCR, &_jettisonChuteCR}) {
        // Routines stop before the panels are hidden, since one left running would switch its
        // panel back on at its next wake.
        if (*h) StopRoutine(*h);
        *h = {};
    }
    for (Panel p : {Panel::ArmGear, Panel::ArmChute, Panel::DeployGear, Panel::ApplySpeedbrake, Panel::DeployChute,
                    Panel::Jettison})
        SetVisible(RendererOf(p), false);
    // A stopped routine never reaches its own ending, so the backing has to be dropped here too.
    if (engine::Object* backing = BackingMasterGO.get()) backing->SetActive(false);
}

engine::Routine GreenScreenPromptController::Flash(Panel panel) {
    engine::Object* backing = BackingMasterGO.get();
    if (backing) backing->SetActive(true);
    if (panel == Panel::ApplySpeedbrake) _mApplySpeedbrake = true;
    if (panel == Panel::Jettison) {
        SetVisible(_promptDeployChuteMeshRenderer, false);
        if (backing) {
            backing->SetActive(false);
            backing->SetActive(true);
        }
    }
    // This refers to the member handle itself, so a handle changed by RemapReferences during a
    // wait is used at the next toggle.
    const engine::Handle<engine::MeshRenderer>& prompt = RendererOf(panel);
    for (int count = 0;; ++count) {
        // With FlashQuantity 5 and a hidden panel, counts 0, 2 and 4 show it and 1 and 3 hide it;
        // count 5 ends the flash after 2.5 seconds.
        if (count >= FlashQuantity) {
            SetVisible(prompt, false);
            // The backing is resolved again because the object may have gone during the waits.
            if (engine::Object* b = BackingMasterGO.get()) b->SetActive(false);
            co_return;
        }
        SetVisible(prompt, !Visible(prompt));
        co_await engine::WaitSeconds{kFlashSeconds};
    }
}

engine::Routine GreenScreenPromptController::FlashWheelBrakes() {
    for (int count = 0;; ++count) {
        // Counts 0 to 11 toggle twelve times, giving six showings over 6 seconds.
        if (count > 11) {
            SetVisible(_promptHUDApplyWheelbrakesMeshRenderer, false);
            co_return;
        }
        SetVisible(_promptHUDApplyWheelbrakesMeshRenderer, !Visible(_promptHUDApplyWheelbrakesMeshRenderer));
        co_await engine::WaitSeconds{kFlashSeconds};
    }
}

// Covers the three handles found at run time as well as the renderers and the backing.
void GreenScreenPromptController::RemapReferences(const engine::RemapTable& table) {
    table.Remap(_oair);
    table.Remap(mOrbiterImpl);
    table.Remap(mOrbiterBehaviour);
    table.Remap(_promptArmGearMeshRenderer);
    table.Remap(_promptApplyArmChuteMeshRenderer);
    table.Remap(_promptDeployGearMeshRenderer);
    table.Remap(_promptApplySpeedbrakeMeshRenderer);
    table.Remap(_promptDeployChuteMeshRenderer);
    table.Remap(_promptJettisonMeshRenderer);
    table.Remap(_promptHUDApplyWheelbrakesMeshRenderer);
    table.Remap(BackingMasterGO);
}
