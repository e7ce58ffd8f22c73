/*
 * Switches cockpit lamps by enabling or disabling their mesh renderers, with a sound when a lamp
 * comes on. The master warning compares airspeed with a limit every frame and acts only when the
 * result changes; the other lamps wait for calls from outside. Parts are found in Start or in a
 * routine begun there, and code that runs before they are found does nothing. The gear display
 * polls until the gear is deployed and then disables itself. The cockpit screen swaps the texture
 * on two materials between the live picture and a still.
 */
#include "landing/WarningLamps.h"

#include "cockpit/AnalogInstruments.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/World.h"
#include "flight/gear/ILandingGear.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/guidance/Score.h"
#include "landing/GreenScreenPromptController.h"
#include "landing/OrbiterBehaviour.h"
#include "orbiter/OrbiterImplementation.h"

namespace {

// Disables just the renderer, so the lamp's object and its other components stay active.
void Show(const engine::Handle<engine::MeshRenderer>& renderer, bool visible) {
    if (engine::MeshRenderer* r = renderer.get()) r->SetEnabled(visible);
}

// A false value does not stop the source; a sound already started plays to its end.
void PlayWhen(const engine::Handle<engine::AudioSource>& source, bool play) {
    if (!play) return;
    if (engine::AudioSource* s = source.get()) s->Play();
}

}  // namespace

// ---- MasterWarningController ----

void MasterWarningController::ToggleMasterWarning(bool enable) {
    Show(MasterWarningMeshRenderer, enable);
    Show(OverspeedWarningMeshRenderer, enable);
    PlayWhen(_audioSource, enable);
}

void MasterWarningController::Start() { StartRoutine(FindParts()); }

engine::Routine MasterWarningController::FindParts() {
    // The analog display and the prompts are looked up once, without a retry, so they must exist
    // by the time this runs. The orbiter may appear later and is awaited further down.
    if (engine::Object* analog = world().Find("AnalogRenderer"))
        _oair = analog->GetComponent<KORV::OrbiterAnalogInstrumentRenderBehaviour>();
    _audioSource = object().GetComponent<engine::AudioSource>();
    if (engine::Object* prompts = world().Find("GreenScreenPrompts"))
        _greenScreenPromptController = prompts->GetComponent<GreenScreenPromptController>();
    // The lamps go dark before the wait, so they are not left lit while the orbiter is still
    // absent.
    ToggleMasterWarning(false);
    // The world is searched again each frame until the orbiter exists. Until then Update returns
    // early because its handles are empty.
    engine::Object* orbiter = nullptr;
    while (!(orbiter = world().Find("Orbiter"))) co_await engine::NextFrame{};
    mOrbiterImpl = orbiter->GetComponent<KORV::OrbiterImplementation>();
    _orbiterBehaviour = orbiter->GetComponent<OrbiterBehaviour>();
}

void MasterWarningController::Update() {
    KORV::OrbiterImplementation* orbiter = mOrbiterImpl.get();
    OrbiterBehaviour* behaviour = _orbiterBehaviour.get();
    KORV::OrbiterAnalogInstrumentRenderBehaviour* analog = _oair.get();
    if (!orbiter || !behaviour || !analog) return;
    const KORV::ILandingGear* gear = orbiter->LandingGear();
    // An orbiter without landing gear gets the higher limit. At 330 kt the warning is off with the
    // gear up and on once the gear is down and locked, so lowering the gear can raise it without a
    // change of speed.
    const float limit = gear && gear->GearDownAndLocked() ? kOverspeedGearDownKts : kOverspeedKts;
    // The comparison is strict: exactly 350 kt, or 323 kt with the gear locked, gives no warning.
    const bool over = analog->Current.Velocity > limit;
    // Everything below runs only on a change; without this return the alarm would restart and the
    // count would rise every frame.
    if (over == _overspeed) return;
    // A replay shows the lamps as they were but counts nothing: each replay would raise the
    // penalty again.
    const bool flying = orbiter->state() == KORV::OrbiterImplementation::State::SIMULATION_RUNNING;
    // _overspeed still holds the previous state here, so true means that the warning is just
    // ending. This line must stay ahead of the assignment below.
    if (_overspeed && flying && behaviour->mScore.Data) behaviour->mScore.Data->overspeed = true;
    _overspeed = over;
    ToggleMasterWarning(over);
    if (GreenScreenPromptController* prompts = _greenScreenPromptController.get()) prompts->PlayApplySpeedbrakePrompt();
    if (flying) ++behaviour->mTimesShuttleOverspeed;
}

void MasterWarningController::RemapReferences(const engine::RemapTable& table) {
    table.Remap(_oair);
    table.Remap(mOrbiterImpl);
    table.Remap(_greenScreenPromptController);
    table.Remap(_orbiterBehaviour);
    table.Remap(_audioSource);
    table.Remap(MasterWarningMeshRenderer);
    table.Remap(OverspeedWarningMeshRenderer);
}

// ---- ArmLandingLightController ----

void ArmLandingLightController::EnableLandingGearArmed(bool enable) {
    // The flag is stored along with the lamp, so other code can read the armed state without
    // looking at the renderer.
    LandingGearArmed = enable;
    Show(ArmLandingLightsMeshRenderer, enable);
    PlayWhen(mAudioSource, enable);
}

void ArmLandingLightController::Start() {
    mAudioSource = object().GetComponent<engine::AudioSource>();
    // Applies the configured initial state. The audio source is fetched first, so a component that
    // starts armed also sounds.
    EnableLandingGearArmed(LandingGearArmed);
}

void ArmLandingLightController::RemapReferences(const engine::RemapTable& table) {
    table.Remap(ArmLandingLightsMeshRenderer);
}

// ---- LandingGearLightsController ----

void LandingGearLightsController::Start() { mRenderer = object().GetComponent<engine::Renderer>(); }

void LandingGearLightsController::LowerLandingGear() { StartRoutine(Lowering()); }

// The renderer handle is read again after each wait, because the object may have gone in the
// meantime. With the default colours the lamp turns from red to green.
engine::Routine LandingGearLightsController::Lowering() {
    co_await engine::NextFrame{};
    if (engine::Renderer* r = mRenderer.get()) r->material()->SetColor(LowerGearStage1);
    co_await engine::WaitSeconds{kLoweringSeconds};
    if (engine::Renderer* r = mRenderer.get()) r->material()->SetColor(LowerGearStage2);
}

// ---- ChuteWarningController ----

void ChuteWarningController::EnableArmChuteLight(bool enable) {
    // The three chute lamps are independent: lighting one does not put out another, so the caller
    // clears the earlier lamp itself.
    Show(ArmChuteLightMeshRenderer, enable);
    PlayWhen(_armAudioSource, enable);
}

void ChuteWarningController::EnableDeployChuteLight(bool enable) {
    Show(DeployChuteLightMeshRenderer, enable);
    PlayWhen(_deployAudioSource, enable);
}

void ChuteWarningController::EnableJettisonChuteLight(bool enable) {
    Show(JettisonLightMeshRenderer, enable);
    PlayWhen(_jettisonAudioSource, enable);
}

// Puts the lamps in a known dark state whatever the scene had enabled. No sound plays, since
// PlayWhen ignores false.
void ChuteWarningController::Start() {
    EnableArmChuteLight(false);
    EnableDeployChuteLight(false);
    EnableJettisonChuteLight(false);
}

void ChuteWarningController::RemapReferences(const engine::RemapTable& table) {
    table.Remap(ArmChuteLightMeshRenderer);
    table.Remap(DeployChuteLightMeshRenderer);
    table.Remap(JettisonLightMeshRenderer);
    table.Remap(_armAudioSource);
    table.Remap(_deployAudioSource);
    table.Remap(_jettisonAudioSource);
}

// ---- LandingGearDisplay ----

namespace VXA::Groundz {

void LandingGearDisplay::Start() { mAnimator = object().GetComponent<engine::Animator>(); }

void LandingGearDisplay::FixedUpdate() {
    const KORV::UniversalWheelLandingGear* gear = m_landingGear.get();
    // A missing gear is treated like one not yet deployed, and the check repeats at the next fixed
    // step.
    if (!gear || !gear->GearDeployed()) return;
    if (engine::Animator* animator = mAnimator.get()) animator->SetBool("Release", true);
    // Ends the polling after the release, even when no animator was found to receive it.
    SetEnabled(false);
}

void LandingGearDisplay::RemapReferences(const engine::RemapTable& table) { table.Remap(m_landingGear); }

}  // namespace VXA::Groundz

// ---- SwitchVisualReadout ----

void SwitchVisualReadout::Start() { Show(Display1RenderTex); }

// Pausing without a render texture leaves the materials as they are. Unpausing puts the live
// texture back, whether or not a still was shown before.
void SwitchVisualReadout::LandedShuttlePauseReadout(bool pause) {
    if (pause && Display1RenderTex) {
        Show(toTexture2D(*Display1RenderTex));
    } else if (!pause) {
        Show(Display1RenderTex);
    }
}

std::shared_ptr<engine::Texture2D> SwitchVisualReadout::toTexture2D(const engine::RenderTexture& rTex) {
    std::shared_ptr<engine::Texture2D> still = rTex.ToTexture2D();
    // Forces full opacity, so transparent areas of the render texture do not show through in the
    // still. Apply must follow, because the pixel edits reach the texture's displayed copy only
    // through it.
    for (engine::Color32& p : still->mutablePixels()) p.a = 255;
    still->Apply();
    // The component shares ownership of every still it makes, so a picture outlives its
    // replacement on the materials.
    mStills.push_back(still);
    return still;
}

// Puts the same texture on both materials and skips one that is not set. Inside this class the
// name hides the file's helper for renderers.
void SwitchVisualReadout::Show(const std::shared_ptr<engine::Texture>& texture) {
    for (engine::Material* m : {Display1RenderMat.get(), Display2RenderMat.get()})
        if (m) m->SetTexture("_MainTex", texture);
}
