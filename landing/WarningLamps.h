// The cockpit's lamps and displays during a landing: the master-warning and overspeed lamps
// (with the overspeed count the score penalises), the gear-armed lamp, the gear lamp that turns
// from a first to a second colour while the gear goes down, the three drag-chute lamps, the gear
// display's release animation and the cockpit screen that freezes when the orbiter has stopped.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Animator;
class AudioSource;
class Material;
class MeshRenderer;
class Renderer;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace engine

namespace KORV {
class OrbiterAnalogInstrumentRenderBehaviour;
class OrbiterImplementation;
class UniversalWheelLandingGear;
}  // namespace KORV

class GreenScreenPromptController;
class OrbiterBehaviour;

// Airspeed above 350 kt (323 kt with the gear down and locked) lights both lamps and sounds the
// alarm. Each change of the warning counts once on the scene controller and asks for the
// speedbrake prompt; the score's overspeed flag is set when a warning ends.
class MasterWarningController : public engine::Component {
public:
    static constexpr float kOverspeedKts = 350.0f;
    static constexpr float kOverspeedGearDownKts = 323.0f;

    engine::Handle<KORV::OrbiterAnalogInstrumentRenderBehaviour> _oair;
    engine::Handle<KORV::OrbiterImplementation> mOrbiterImpl;
    engine::Handle<GreenScreenPromptController> _greenScreenPromptController;
    engine::Handle<OrbiterBehaviour> _orbiterBehaviour;
    bool _overspeed = false;
    engine::Handle<engine::AudioSource> _audioSource;
    engine::Handle<engine::MeshRenderer> MasterWarningMeshRenderer;
    engine::Handle<engine::MeshRenderer> OverspeedWarningMeshRenderer;

    void ToggleMasterWarning(bool enable);

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Routine FindParts();
};

class ArmLandingLightController : public engine::Component {
public:
    engine::Handle<engine::MeshRenderer> ArmLandingLightsMeshRenderer;
    bool LandingGearArmed = false;

    void EnableLandingGearArmed(bool enable);

    void Start() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Handle<engine::AudioSource> mAudioSource;
};

class LandingGearLightsController : public engine::Component {
public:
    static constexpr float kLoweringSeconds = 4.5f;

    engine::Color LowerGearStage1{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color LowerGearStage2{0.0f, 1.0f, 0.0f, 1.0f};

    // Waits a frame, shows the first colour, and the second 4.5 s (scaled) later.
    void LowerLandingGear();

    void Start() override;

private:
    engine::Routine Lowering();
    engine::Handle<engine::Renderer> mRenderer;
};

class ChuteWarningController : public engine::Component {
public:
    engine::Handle<engine::MeshRenderer> ArmChuteLightMeshRenderer;
    engine::Handle<engine::MeshRenderer> DeployChuteLightMeshRenderer;
    engine::Handle<engine::MeshRenderer> JettisonLightMeshRenderer;
    engine::Handle<engine::AudioSource> _armAudioSource;
    engine::Handle<engine::AudioSource> _deployAudioSource;
    engine::Handle<engine::AudioSource> _jettisonAudioSource;

    void EnableArmChuteLight(bool enable);
    void EnableDeployChuteLight(bool enable);
    void EnableJettisonChuteLight(bool enable);

    void Start() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

namespace VXA::Groundz {

// Sets the animator bool "Release" once the gear is deployed, then switches itself off.
class LandingGearDisplay : public engine::Component {
public:
    engine::Handle<KORV::UniversalWheelLandingGear> m_landingGear;

    void Start() override;
    void FixedUpdate() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    engine::Handle<engine::Animator> mAnimator;
};

}  // namespace VXA::Groundz

// Two materials showing one render texture: frozen to a still picture when the orbiter has
// stopped, live again for the replay.
class SwitchVisualReadout : public engine::Component {
public:
    std::shared_ptr<engine::Material> Display1RenderMat;
    std::shared_ptr<engine::Material> Display2RenderMat;
    std::shared_ptr<engine::RenderTexture> Display1RenderTex;

    void LandedShuttlePauseReadout(bool pause);
    // A new still image of the whole texture: same size, opaque (RGB), no mipmaps.
    std::shared_ptr<engine::Texture2D> toTexture2D(const engine::RenderTexture& rTex);
    // The stills made so far (owned here).
    const std::vector<std::shared_ptr<engine::Texture2D>>& stills() const { return mStills; }

    void Start() override;

private:
    void Show(const std::shared_ptr<engine::Texture>& texture);
    std::vector<std::shared_ptr<engine::Texture2D>> mStills;
};
