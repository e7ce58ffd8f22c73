// The camera sets of the landing scenes. In flight the forward button switches between the pilot's
// view (slot 0) and the chase view (slot 1); in the replay the user steps through all slots, nine
// of which this component places itself:
//   2 touchdown point   3 fly-by   4 nearest landing camera   5 orbit   6 wheel   7 nose
//   8 wingtip            9 ping-pong   10 tower
// It hides the exterior meshes while the view is inside the cockpit, switches to a crash camera
// when the flight ends badly and, in 2D replay mode, renders the replay through two render
// textures (background with the orbiter, foreground without) onto a flat screen.
//
// Robustness: a slot routine with no landing pivots applies no height floor and the landing camera
// stays where it is; a missing "ATCPivot" leaves the tower camera in place with one warning; a
// requested slot outside the sets is refused with an error.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/ScriptableEvent.h"

namespace KORV::Audio {
class AudioSourcesBehaviour;
}

class CycleCamerasBehaviour : public engine::Component {
public:
    // One camera set.
    struct Cameras {
        std::string Name;
        std::string Tag;
        std::vector<engine::Handle<engine::Camera>> CameraArray;
        std::vector<engine::Handle<engine::Transform>> camPivots;
        std::vector<engine::Vector3> camStartPositons;
        bool vidReplays2D = false;

        // Enables or disables every camera of the set, unless the set is a 2D replay pivot set.
        void SetEnabled(bool value);
    };

    static constexpr int kSlotCount = 11;
    static constexpr int kTouchdownSlot = 2;
    static constexpr int kFlyBySlot = 3;
    static constexpr int kLandingSlot = 4;
    static constexpr int kOrbitSlot = 5;
    static constexpr int kWheelSlot = 6;
    static constexpr int kNoseSlot = 7;
    static constexpr int kWingtipSlot = 8;
    static constexpr int kPingpongSlot = 9;
    static constexpr int kAtcSlot = 10;

    // Hands a control picture to the in-game menu; set by the layer that has the menu. Empty: no menu.
    inline static std::function<void(std::shared_ptr<engine::ui::Sprite>)> SetMenuControls;

    std::vector<Cameras> Cams;
    int ActiveCameraIndex = 0;
    int mActiveCameraIndex = -1;
    std::vector<int> cullCamsByIndex;
    bool crashed = false;
    bool isShuttleInterior = true;
    bool toggleCrashCam = false;
    engine::Handle<engine::Camera> CrashStateCamRoot;
    engine::Handle<engine::Object> leftAnchorController, rightAnchorController;
    VXA::Events::ScriptableEvent* OnExteriorActive = nullptr;
    VXA::Events::ScriptableEvent* OnInteriorActive = nullptr;
    engine::LayerMaskBits externalWithOrbiterMask = engine::kEverythingMask;
    engine::LayerMaskBits externalNoOrbiterMask = engine::kEverythingMask;
    float FlybyCameraDistance = 100.0f;
    float FlybyCameraRandomRange = 100.0f;
    float OrbitCameraRotationSpeed = 15.0f;
    float OrbitCameraDistance = 120.0f;
    engine::Handle<engine::Object> OrbiterRootForMeshes;
    std::vector<engine::Handle<engine::MeshRenderer>> ShuttleMeshes;
    std::vector<engine::Handle<engine::SkinnedMeshRenderer>> ShuttleSkinMeshes;
    engine::Vector3 TouchDownPosition{};
    engine::Handle<engine::Transform> _orbiterTransform;
    engine::Handle<engine::Transform> _noseCameraPivotTransform;
    engine::Handle<engine::Transform> _flybyCameraTransform, _landingCameraTransform, _orbitCameraTransform,
        _wheelCameraTransform, _noseCameraTransform, _wingtipCameraTransform, _pingpongCameraTransform,
        _atcCameraTransform;
    std::vector<engine::Handle<engine::Transform>> _landingCameraPivots;
    engine::Handle<engine::Camera> pOVCamera;
    float povFOV = 0.0f;
    engine::Handle<KORV::Audio::AudioSourcesBehaviour> Audio;
    engine::Handle<engine::MeshRenderer> _glideSlopeMeshRenderer;
    std::vector<engine::Handle<engine::Transform>> UIScreens;
    engine::Handle<engine::Object> Instruments;
    std::shared_ptr<engine::ui::Sprite> flightControls, flightControlsGyro;
    bool ReplayActive = false;
    bool videoReplay2D = false;
    std::shared_ptr<engine::RenderTexture> backgroundRT, foregroundRT;
    engine::Handle<engine::Object> vidScreen;
    engine::Handle<engine::Camera> _backgroundRenderer, _foregroundRenderer;
    engine::Handle<engine::ui::Text> CamUIText;
    bool replayBumperPressed = false;
    bool leftBumper = false;

    // ---- Lifecycle ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- Switching ----
    void SwitchCameras();
    void ToggleCrashStateCam(bool crashCam, bool externalCams);
    void SwitchUIScreens();
    void StartReplayCamera();
    void SetInitialReplayCamera() { ActiveCameraIndex = kOrbitSlot; }
    void RecenterPlayerCameraForReplay();
    void ToggleMeshes();
    void GetShuttleInteriorState();
    void RegisterRightShoulderButton();
    void DeregisterRightShoulderButton();

    // ---- Cycling ----
    void OnBumperPressedLeft();
    void OnBumperPressedRight();
    void OnReplayBumperPressed() { replayBumperPressed = true; }
    void SkipReplayCamerasAngles(const std::vector<int>& indexes);

    // ---- 2D replay ----
    void SetupCameras2D();
    void ConfigureActiveReplayCamera(Cameras& cam);
    void ResetForegroundParent(Cameras& cam);

    // The handle of a slot routine (slots 3 to 10); kept after the routine stops.
    const engine::RoutineHandle& SlotRoutine(int slot) const;
    // The start routine has found the landing pivots and the glideslope.
    bool started() const { return startDone_; }

private:
    void CollectMeshes();
    void HideMeshesInside(bool raiseEvent);
    void ShowMeshesOutside();
    void RaiseLogged(VXA::Events::ScriptableEvent* event);
    void ReparentUIScreens(bool zeroLocalPosition);
    void StopSlotRoutines();
    void StartSlot(int slot);
    bool HasRoutine(int slot) const { return slot >= kFlyBySlot && slot <= kAtcSlot; }
    float Floor() const;
    engine::Transform* Orbiter() const { return _orbiterTransform.get(); }
    void SaveAndSetFOV(float fov);
    void LookAtOrbiter(engine::Transform& camera) const;

    engine::Routine StartUp();
    engine::Routine ApplyNextFrame();
    engine::Routine FlyByCamController();
    engine::Routine LandingCamController();
    engine::Routine OrbitCamController();
    engine::Routine WheelCamController();
    engine::Routine NoseCamController();
    engine::Routine WingTipCamController();
    engine::Routine PingpongCamController();
    engine::Routine AtcCamController();

    std::array<engine::RoutineHandle, kSlotCount> slotRoutines_{};
    std::array<bool, kSlotCount> slotStarted_{};
    bool startDone_ = false;
};
