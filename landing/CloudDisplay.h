// The weather of a cloudy landing: two flat cloud layers that follow the viewer across the
// ground and stay within a stand-off distance above or below, and a ray-marched overlay shown
// while the viewer's camera passes through the layer band. The viewer is the pilot's camera in
// the cockpit view (camera slot 0) and the chase camera in every other slot. A clear landing
// removes the cloud object when it is created.
//
// CloudDisplayTest and CloudTest are the developer variants of the test scenes.
#pragma once

#include <memory>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace engine {
class CustomRenderTexture;
class Material;
class Renderer;
class Transform;
}  // namespace engine

namespace ZELT::SpaceVis {
class MatchTransform;
}  // namespace ZELT::SpaceVis

class OrbiterBehaviour;

class CloudDisplay : public engine::Component {
public:
    enum class CloudOverlayMode { Cockpit = 0, External = 1 };

    engine::Handle<OrbiterBehaviour> _orbiter;
    engine::Handle<engine::Transform> _pilotCamXform, _followerCamXform;
    engine::Handle<engine::Renderer> _cloudRend;
    engine::Handle<engine::Transform> _yawPivotXform, _pitchPivotXform;
    engine::Handle<engine::Transform> _cloudLayersXform;
    engine::Handle<engine::Renderer> _layerMidRend, _layerUpRend;
    engine::Handle<engine::Transform> _layerMidXform, _layerUpXform;
    std::shared_ptr<engine::CustomRenderTexture> _cloudFluxRT;
    float _cloudTextureSpeed = 0.0f;
    std::shared_ptr<engine::Material> _cloudMat, _cloudMidMat, _cloudUpMat;

    engine::AnimationCurve OverlayCurve_Y, OverlayCurve_RayMarchSteps, OverlayCurve_Opacity, CloudCurve_UpOpacity,
        CloudCurve_MidOpacity, CloudBuffer_DistanceRemap;

    float _cloudStandoffDistance = 3000.0f;
    float _cloudStandoffOuterBuffer = 500.0f;
    float _cloudLayerFadeDistance = 1000.0f;
    engine::Color _cloudColor = engine::Color::white();
    float _cloudOverlayMaxRaymarchSteps = 20.0f;
    float _CloudDiffusionTiling = 75.0f;
    bool _show = true;
    engine::Vector3 _lastPosition = engine::Vector3::zero();
    engine::Vector3 _currentPosition = engine::Vector3::zero();
    float planarMultiplier = 0.05f;
    float _moveX = 0.0f, _moveY = 0.0f;
    float _currentOpacity = 0.0f;
    CloudOverlayMode _cloudOverlayMode = CloudOverlayMode::Cockpit;
    engine::Handle<ZELT::SpaceVis::MatchTransform> _cloudOverlayAnchorMatcher;
    int _cameraIndex = 0;
    bool _dirtyCamSwitch = false;
    float cloudRelative = 0.0f;

    // Layer altitude without a held landing selection, metres.
    static constexpr float kDefaultLayerAltitude = 2000.0f;

    CloudOverlayMode cloudOverlayMode() const { return _cloudOverlayMode; }
    // Stores the mode, points the overlay anchor at the followed camera and makes the next
    // update move nothing.
    void SetCloudOverlayMode(CloudOverlayMode mode);
    // "_opacity" of the overlay = opacity clamped to 0..1.
    void SetOpacity(float opacity);
    void CheckCamera();
    void UpdatePosition();
    // The height at which the layers are shown for the current viewer height.
    float getApparentCloudOffset();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const engine::RemapTable& table) override;

protected:
    // The camera followed now: the chase camera in External mode, the pilot's in Cockpit mode.
    engine::Transform* FollowedCamera() const;
    // Turns the pivots, moves and places the layers and shows the overlay for the camera
    // (the per-frame steps after the camera choice).
    void Follow(const engine::Transform* camera, float layerAltitude, float overlayYScale);
    // The apparent layer height for a layer altitude.
    float ApparentOffset(float layerAltitude) const;
    // The developer key E: show or hide the overlay.
    void ReadDeveloperKey();
    // The private copies of the three materials (once).
    void MakeMaterialCopies();
    float LayerAltitude() const;
};

// The test scenes' cloud display: follows its chase-camera transform in the frame update, at a
// fixed layer altitude, without reading the selection or removing itself.
class CloudDisplayTest : public CloudDisplay {
public:
    static constexpr float kLayerAltitude = 2200.0f;

    CloudDisplayTest() { _cloudOverlayMaxRaymarchSteps = 15.0f; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override {}
};

// Developer keys of the cloud test scene: A and D move the first camera offset, W and S the
// second, by 10 each press; E shows or hides the renderer.
class CloudTest : public engine::Component {
public:
    float cameraOffsetX = 516.5f;
    float cameraOffsetY = -11.7f;
    engine::Handle<engine::Renderer> _cloudRend;

    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;
};
