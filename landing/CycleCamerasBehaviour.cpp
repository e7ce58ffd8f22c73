/*
 * Switches the landing scenes between camera sets and moves the cameras that have no fixed place.
 * Button presses change ActiveCameraIndex, and SwitchCameras turns that request into the view: it
 * enables the set, shows or hides the shuttle meshes, stops the previous slot's coroutine, starts
 * the next one and moves the UI panels. mActiveCameraIndex holds the slot last applied, which lets
 * the button handlers skip a needless switch. In 2D replay mode SetupCameras2D must run before the
 * first switch, because it turns the sets into mounting points for one background and one
 * foreground camera. While toggleCrashCam is set, switching is suspended.
 */
#include "landing/CycleCamerasBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "cockpit/AudioSourcesBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "flight/records/VehicleRecords.h"
#include "input/S_InputManager.h"
#include "landing/data/PersistentLandingSettings.h"

using engine::Log;
using engine::Vector3;
using ZELT::Input::S_InputManager;

namespace {

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Formats with the invariant culture so that the log shows a decimal point on every system, for
// example (1.00, 2.50, -3.00).
std::string VectorText(Vector3 v) {
    const engine::Culture& c = engine::Culture::Invariant();
    return engine::Format(c, "({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
}

// The magenta that the video screen's material treats as empty.
constexpr engine::Color kEmptyColour{1.0f, 0.0f, 1.0f, 1.0f};

}  // namespace

// In 2D replay mode the call does nothing: the cameras of sets 1 and up have been destroyed, and
// the two in set 0 are controlled by ConfigureActiveReplayCamera and ToggleCrashStateCam.
void CycleCamerasBehaviour::Cameras::SetEnabled(bool value) {
    if (vidReplays2D) return;
    for (const auto& camera : CameraArray) {
        if (camera) camera->SetEnabled(value);
    }
}

// ---------------------------------------------------------------- lifecycle

void CycleCamerasBehaviour::Awake() {
    // The order matters here. SwitchCameras shows or hides the collected meshes and, in 2D mode,
    // needs the pivots and flags made by SetupCameras2D, so both come first. A missing Audio
    // handle throws before any view is applied.
    CollectMeshes();
    videoReplay2D = VXA::Ground::PersistentLandingSettings::twoDReplays;
    if (videoReplay2D) SetupCameras2D();
    if (!Audio) throw std::invalid_argument("AudioSource not set in CycleCamerasBehaviour");
    SwitchCameras();
}

void CycleCamerasBehaviour::Start() { StartRoutine(StartUp()); }

// Finishes the set-up that depends on objects which may appear in the world after this component.
// It has no timeout: if either object stays absent the routine keeps waiting and started() stays
// false, although the views can already be switched.
engine::Routine CycleCamerasBehaviour::StartUp() {
    // Collects again after Awake. The lists are cleared first, so the second pass leaves no
    // duplicates.
    CollectMeshes();
    if (VXA::Ground::PersistentLandingSettings::Instance && SetMenuControls) {
        SetMenuControls(VXA::Ground::PersistentLandingSettings::usingGyro ? flightControlsGyro : flightControls);
    }
    co_await engine::WaitUntil{[this] { return world().FindWithTag("LandingCameras") != nullptr; }};
    // Each child of the tagged object becomes one landing camera place. The order counts, because
    // Floor() takes its height from the first child.
    _landingCameraPivots.clear();
    if (engine::Object* pivots = world().FindWithTag("LandingCameras")) {
        for (engine::Transform* child : pivots->transform().children()) _landingCameraPivots.emplace_back(child);
    }
    co_await engine::WaitUntil{[this] { return world().Find("Glideslope") != nullptr; }};
    if (engine::Object* glideslope = world().Find("Glideslope")) {
        _glideSlopeMeshRenderer = glideslope->GetComponent<engine::MeshRenderer>();
    }
    if (_orbitCameraTransform && _orbitCameraTransform->childCount() > 0) {
        _orbitCameraTransform->GetChild(0).SetPosition(Vector3{0.0f, 0.0f, -OrbitCameraDistance});
    }
    // StopSlotRoutines gives this value back to the pilot camera when a zoomed slot ends, until
    // SaveAndSetFOV replaces it with the angle it measures.
    povFOV = 96.0f;
    startDone_ = true;
}

// Button5 steps forward from the start. For Button4 only the release is registered here; stepping
// backward needs the press handler that RegisterRightShoulderButton adds.
void CycleCamerasBehaviour::OnEnable() {
    S_InputManager::TryRegisterAction(InputButtonType::Button5, InputPressType::Down, this,
                                      &CycleCamerasBehaviour::OnBumperPressedLeft, true);
    S_InputManager::TryRegisterAction(InputButtonType::Button4, InputPressType::Up, this,
                                      &CycleCamerasBehaviour::OnReplayBumperPressed, true);
}

void CycleCamerasBehaviour::OnDisable() {
    S_InputManager::TryRegisterAction(InputButtonType::Button5, InputPressType::Down, this,
                                      &CycleCamerasBehaviour::OnBumperPressedLeft, false);
    S_InputManager::TryRegisterAction(InputButtonType::Button4, InputPressType::Up, this,
                                      &CycleCamerasBehaviour::OnReplayBumperPressed, false);
}

// Hands the menu an empty picture. SetMenuControls is static and outlives this component, so the
// menu is told explicitly.
void CycleCamerasBehaviour::OnDestroy() {
    if (SetMenuControls) SetMenuControls(nullptr);
}

void CycleCamerasBehaviour::RegisterRightShoulderButton() {
    S_InputManager::TryRegisterAction(InputButtonType::Button4, InputPressType::Down, this,
                                      &CycleCamerasBehaviour::OnBumperPressedRight, true);
    S_InputManager::TryRegisterAction(InputButtonType::Button4, InputPressType::Up, this,
                                      &CycleCamerasBehaviour::OnReplayBumperPressed, true);
}

void CycleCamerasBehaviour::DeregisterRightShoulderButton() {
    S_InputManager::TryRegisterAction(InputButtonType::Button4, InputPressType::Down, this,
                                      &CycleCamerasBehaviour::OnBumperPressedRight, false);
    S_InputManager::TryRegisterAction(InputButtonType::Button4, InputPressType::Up, this,
                                      &CycleCamerasBehaviour::OnReplayBumperPressed, false);
}

// Without a mesh root both lists end up empty, and the show and hide steps then have no renderers
// to change.
void CycleCamerasBehaviour::CollectMeshes() {
    ShuttleMeshes.clear();
    ShuttleSkinMeshes.clear();
    if (!OrbiterRootForMeshes) return;
    for (auto* r : OrbiterRootForMeshes->GetComponentsInChildren<engine::MeshRenderer>(true))
        ShuttleMeshes.emplace_back(r);
    for (auto* r : OrbiterRootForMeshes->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        ShuttleSkinMeshes.emplace_back(r);
}

// ---------------------------------------------------------------- switching

void CycleCamerasBehaviour::SwitchCameras() {
    Log::Message("SWITCH");
    if (toggleCrashCam) return;
    // A bad index is refused before anything changes, so the previous view, its routine and
    // mActiveCameraIndex stay as they were.
    if (ActiveCameraIndex < 0 || ActiveCameraIndex >= static_cast<int>(Cams.size())) {
        Log::Error("CycleCamerasBehaviour: no camera set " + std::to_string(ActiveCameraIndex) + " (there are " +
                   std::to_string(Cams.size()) + ")");
        return;
    }
    const int active = ActiveCameraIndex;
    for (size_t i = 0; i < Cams.size(); ++i) Cams[i].SetEnabled(static_cast<int>(i) == active);
    Cameras& set = Cams[static_cast<size_t>(active)];
    if (videoReplay2D) ConfigureActiveReplayCamera(set);

    // The set's Tag, not its slot number, decides whether the view counts as the cockpit.
    // Instruments are active only for an inside view.
    const bool inside = set.Tag == "Inside";
    if (Instruments) Instruments->SetActive(inside);
    mActiveCameraIndex = active;

    if (inside) {
        HideMeshesInside(true);
    } else {
        ShowMeshesOutside();
    }

    // Stopping comes first because it restores the pilot camera's field of view. If a zoomed slot
    // started before that, SaveAndSetFOV would store the old zoom as the normal angle.
    StopSlotRoutines();
    StartSlot(active);

    ReparentUIScreens(true);

    if (videoReplay2D && ReplayActive && inside) {
        if (leftAnchorController) leftAnchorController->SetActive(false);
        if (rightAnchorController) rightAnchorController->SetActive(false);
    }
}

// The renderers take the value of crashed rather than plain false, so after a crash the shuttle
// stays visible even from an inside view. For a mesh tagged BayDoor the parent object is switched
// as well, which also affects whatever else hangs under that parent.
void CycleCamerasBehaviour::HideMeshesInside(bool raiseEvent) {
    isShuttleInterior = true;
    Log::Message("*** Camera Tag == Inside **");
    for (const auto& r : ShuttleSkinMeshes) {
        if (!r) continue;
        r->SetEnabled(crashed);
        Log::Message(std::string("Disble Skinned Meshed inside, ") + TrueFalse(crashed));
    }
    for (const auto& r : ShuttleMeshes) {
        if (!r) continue;
        r->SetEnabled(crashed);
        Log::Message(std::string("Disble  Meshes inside, ") + TrueFalse(crashed));
        if (r->CompareTag("BayDoor")) {
            Log::Message("Bay Door Found: " + r->name());
            if (engine::Object* parent = r->object().parent()) parent->SetActive(crashed);
        }
    }
    // ToggleMeshes passes false to refresh the meshes, for instance after crashed has changed,
    // without telling listeners that the view moved inside.
    if (raiseEvent) RaiseLogged(OnInteriorActive);
}

void CycleCamerasBehaviour::ShowMeshesOutside() {
    isShuttleInterior = false;
    Log::Message("*** Camera Tag != Inside **");
    for (const auto& r : ShuttleSkinMeshes) {
        if (r) r->SetEnabled(true);
    }
    for (const auto& r : ShuttleMeshes) {
        if (!r) continue;
        r->SetEnabled(true);
        if (r->CompareTag("BayDoor")) {
            Log::Message("Bay Door Found: " + r->name());
            if (engine::Object* parent = r->object().parent()) parent->SetActive(true);
        }
    }
    RaiseLogged(OnExteriorActive);
}

// A null event is accepted and ignored, so a scene may leave either event unset.
void CycleCamerasBehaviour::RaiseLogged(VXA::Events::ScriptableEvent* event) {
    if (!event) return;
    event->InvokeEvent();
    Log::Message(" Event " + event->ToString() + " Invoked from " + name());
}

void CycleCamerasBehaviour::ToggleMeshes() {
    if (ActiveCameraIndex < 0 || ActiveCameraIndex >= static_cast<int>(Cams.size())) return;
    if (Cams[static_cast<size_t>(ActiveCameraIndex)].Tag == "Inside") HideMeshesInside(false);
}

// Raises the event for the current state again without touching meshes or cameras. During a replay
// the interior event is held back, while the exterior event is still raised.
void CycleCamerasBehaviour::GetShuttleInteriorState() {
    if (isShuttleInterior) {
        if (!ReplayActive && OnInteriorActive) OnInteriorActive->InvokeEvent();
    } else if (OnExteriorActive) {
        OnExteriorActive->InvokeEvent();
    }
}

void CycleCamerasBehaviour::ReparentUIScreens(bool zeroLocalPosition) {
    // In 2D mode the panels go beside the crash camera, under its parent, at half scale.
    // StartReplayCamera sets that camera to draw the UI layer.
    if (videoReplay2D) {
        engine::Transform* parent = CrashStateCamRoot ? CrashStateCamRoot->transform().parent() : nullptr;
        for (const auto& panel : UIScreens) {
            if (!panel) continue;
            panel->SetParent(parent, false);
            panel->SetLocalScale(Vector3{0.5f, 0.5f, 0.5f});
        }
        return;
    }
    if (Cams.size() < 2 || Cams[1].CameraArray.empty() || !Cams[1].CameraArray[0]) return;
    engine::Camera& camera = *Cams[1].CameraArray[0];
    // The panels shrink with the near clip distance of the first camera in set 1, up to a limit of
    // one half: a near plane of 0.3 gives a scale of 0.3, and one of 1.0 gives 0.5.
    const float scale = std::min(camera.nearClipPlane(), 0.5f);
    for (const auto& panel : UIScreens) {
        if (!panel) continue;
        panel->SetParent(camera.transform().parent(), true);
        if (zeroLocalPosition) panel->SetLocalPosition(Vector3{});
        panel->SetLocalScale(Vector3{scale, scale, scale});
    }
}

void CycleCamerasBehaviour::SwitchUIScreens() {
    if (toggleCrashCam) ReparentUIScreens(false);
}

// Sets the flag that makes SwitchCameras return early, then changes enabled states only. The slot
// routines keep running, ActiveCameraIndex is untouched, and clearing the flag does not itself
// apply a view.
void CycleCamerasBehaviour::ToggleCrashStateCam(bool crashCam, bool externalCams) {
    toggleCrashCam = crashCam;
    if (CrashStateCamRoot) CrashStateCamRoot->SetEnabled(crashCam);
    if (videoReplay2D) {
        if (_foregroundRenderer) _foregroundRenderer->SetEnabled(!crashCam);
        if (pOVCamera) pOVCamera->SetEnabled(!crashCam);
        if (_backgroundRenderer) _backgroundRenderer->SetEnabled(externalCams);
    } else {
        for (Cameras& set : Cams) {
            // The set is recognised by its Name, so renaming it in the scene data changes which
            // cameras a crash affects.
            if (set.Name != "Follower Camera") set.SetEnabled(!externalCams);
        }
    }
}

// ---------------------------------------------------------------- cycling

void CycleCamerasBehaviour::SkipReplayCamerasAngles(const std::vector<int>& indexes) {
    for (size_t n = 0; n < indexes.size(); ++n) {
        if (std::find(indexes.begin(), indexes.end(), ActiveCameraIndex) != indexes.end())
            ActiveCameraIndex += leftBumper ? 1 : -1;
    }
}

void CycleCamerasBehaviour::OnBumperPressedLeft() {
    leftBumper = true;
    ActiveCameraIndex += 1;
    SkipReplayCamerasAngles(cullCamsByIndex);
    // In flight the index wraps after slot 1, giving 0, 1, 0; in a replay it wraps after the last
    // set.
    const int limit = KORV::KorvTime::InReplay() ? static_cast<int>(Cams.size()) : 2;
    if (ActiveCameraIndex >= limit) ActiveCameraIndex = 0;
    // With the crash camera on, the index still advances but the view does not change. Comparing
    // with the applied slot avoids a restart when wrapping leads back to the same view.
    if (ActiveCameraIndex != mActiveCameraIndex && !toggleCrashCam) SwitchCameras();
}

void CycleCamerasBehaviour::OnBumperPressedRight() {
    leftBumper = false;
    // A backward step needs a release of the button since the last accepted step. The release
    // handler sets replayBumperPressed and this method consumes it, so one release allows at most
    // one step.
    if (!ReplayActive || !replayBumperPressed) return;
    replayBumperPressed = false;
    ActiveCameraIndex -= 1;
    SkipReplayCamerasAngles(cullCamsByIndex);
    // Stepping back from slot 0 gives -1, which becomes the last set: 10 when there are 11.
    if (ActiveCameraIndex < 0) ActiveCameraIndex = static_cast<int>(Cams.size()) - 1;
    if (ActiveCameraIndex != mActiveCameraIndex && !toggleCrashCam) SwitchCameras();
}

// ---------------------------------------------------------------- slot routines

const engine::RoutineHandle& CycleCamerasBehaviour::SlotRoutine(int slot) const {
    static const engine::RoutineHandle kNone;
    if (slot < 0 || slot >= kSlotCount) return kNone;
    return slotRoutines_[static_cast<size_t>(slot)];
}

// The started flags are not cleared, so a slot visited earlier has its handle stopped again on
// each later switch. The three slots that narrow the pilot camera's view also get povFOV back
// here, since their endless loops have no exit step of their own.
void CycleCamerasBehaviour::StopSlotRoutines() {
    for (int slot = kFlyBySlot; slot <= kAtcSlot; ++slot) {
        const size_t i = static_cast<size_t>(slot);
        if (!slotStarted_[i]) continue;
        if ((slot == kLandingSlot || slot == kPingpongSlot || slot == kAtcSlot) && pOVCamera)
            pOVCamera->SetFieldOfView(povFOV);
        StopRoutine(slotRoutines_[i]);
    }
}

void CycleCamerasBehaviour::StartSlot(int slot) {
    // The touchdown view stands still, so it is placed once on entry and needs no routine.
    if (slot == kTouchdownSlot) {
        if (Cams.size() > 2 && !Cams[2].camPivots.empty() && Cams[2].camPivots[0]) {
            Cams[2].camPivots[0]->SetPosition(TouchDownPosition);
        } else if (Cams.size() > 2 && !Cams[2].CameraArray.empty() && Cams[2].CameraArray[0]) {
            // Outside 2D replay mode the set has no pivots: its first camera is the pivot.
            Cams[2].CameraArray[0]->transform().SetPosition(TouchDownPosition);
        }
        return;
    }
    // Slots 0 and 1 end here. Past this check the slot is 3 to 10, which is why the default case
    // can stand for the tower.
    if (!HasRoutine(slot)) return;
    engine::Routine routine;
    switch (slot) {
        case kFlyBySlot: routine = FlyByCamController(); break;
        case kLandingSlot: routine = LandingCamController(); break;
        case kOrbitSlot: routine = OrbitCamController(); break;
        case kWheelSlot: routine = WheelCamController(); break;
        case kNoseSlot: routine = NoseCamController(); break;
        case kWingtipSlot: routine = WingTipCamController(); break;
        case kPingpongSlot: routine = PingpongCamController(); break;
        default: routine = AtcCamController(); break;
    }
    const size_t i = static_cast<size_t>(slot);
    slotRoutines_[i] = StartRoutine(std::move(routine));
    slotStarted_[i] = true;
}

// Lowest height for the moving cameras, taken from the first landing pivot. Callers use max(y,
// Floor()): with a floor of 10, a height of 4 becomes 10. Minus infinity makes that max return y
// unchanged.
float CycleCamerasBehaviour::Floor() const {
    if (_landingCameraPivots.empty() || !_landingCameraPivots[0]) return -std::numeric_limits<float>::infinity();
    return _landingCameraPivots[0]->position().y;
}

// The current angle has to be read before it is overwritten, because StopSlotRoutines later
// restores it from povFOV.
void CycleCamerasBehaviour::SaveAndSetFOV(float fov) {
    if (!pOVCamera) return;
    povFOV = pOVCamera->fieldOfView();
    pOVCamera->SetFieldOfView(fov);
}

void CycleCamerasBehaviour::LookAtOrbiter(engine::Transform& camera) const {
    if (Orbiter()) camera.LookAt(Orbiter()->position());
}

// Picks a new spot ahead of the orbiter every 11 seconds and leaves the camera there, aimed once,
// so the orbiter flies past a fixed view.
engine::Routine CycleCamerasBehaviour::FlyByCamController() {
    Log::Message("Starting FlyByCamera");
    while (true) {
        engine::Transform* camera = _flybyCameraTransform.get();
        if (camera && Orbiter()) {
            // With the default values the random part reaches up to 100 units around a point 100
            // units ahead. The height is then lowered by 35 before the floor applies: an orbiter
            // at 500 in level flight with a random rise of 20 gives 520 - 35 = 485.
            const Vector3 candidate = Orbiter()->position() + Orbiter()->forward() * FlybyCameraDistance +
                                      engine::Random::insideUnitSphere() * FlybyCameraRandomRange;
            camera->SetPosition(Vector3{candidate.x, std::max(candidate.y - 35.0f, Floor()), candidate.z});
            LookAtOrbiter(*camera);
        }
        co_await engine::WaitSeconds{11.0f};
    }
}

engine::Routine CycleCamerasBehaviour::LandingCamController() {
    SaveAndSetFOV(50.0f);
    Log::Message("Starting LandingCamera");
    while (true) {
        engine::Transform* camera = _landingCameraTransform.get();
        if (camera && Orbiter()) {
            const Vector3 orbiter = Orbiter()->position();
            float best = 1e12f;
            engine::Transform* nearest = nullptr;
            // The search runs again each frame, so the view jumps to the next pivot once it
            // becomes the closer one. The strict comparison keeps the earlier pivot on a tie, and
            // empty handles are passed over.
            for (const auto& pivot : _landingCameraPivots) {
                if (!pivot) continue;
                const float d = Vector3::Distance(pivot->position(), orbiter);
                if (d < best) {
                    best = d;
                    nearest = pivot.get();
                }
            }
            if (nearest) camera->SetPosition(nearest->position());
            LookAtOrbiter(*camera);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine CycleCamerasBehaviour::OrbitCamController() {
    Log::Message("Starting Orbit Replay Camera");
    while (true) {
        engine::Transform* camera = _orbitCameraTransform.get();
        if (camera && Orbiter()) {
            const Vector3 p = Orbiter()->position();
            camera->SetPosition(Vector3{p.x, std::max(p.y, Floor()), p.z});
            // Scaling by the frame time keeps the turning speed independent of the frame rate.
            camera->Rotate(Vector3::up(), engine::Time::deltaTime() * OrbitCameraRotationSpeed);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine CycleCamerasBehaviour::WheelCamController() {
    Log::Message("Starting Wheel Replay Camera");
    while (true) {
        engine::Transform* camera = _wheelCameraTransform.get();
        if (camera && Orbiter()) {
            const Vector3 p = Orbiter()->position();
            camera->SetPosition(Vector3{p.x, std::max(p.y, Floor()), p.z});
            camera->SetRotation(Orbiter()->rotation());
        }
        co_await engine::NextFrame{};
    }
}

// Follows the nose pivot instead of the orbiter transform. The height floor changes the position
// only; the rotation is copied unchanged.
engine::Routine CycleCamerasBehaviour::NoseCamController() {
    Log::Message("Starting Nose Replay camera");
    while (true) {
        engine::Transform* camera = _noseCameraTransform.get();
        engine::Transform* nose = _noseCameraPivotTransform.get();
        if (camera && nose) {
            const Vector3 p = nose->position();
            camera->SetPosition(Vector3{p.x, std::max(p.y, Floor()), p.z});
            camera->SetRotation(nose->rotation());
        }
        co_await engine::NextFrame{};
    }
}

// Copies the orbiter's pose directly. Unlike the wheel and nose views it applies no height floor.
engine::Routine CycleCamerasBehaviour::WingTipCamController() {
    Log::Message("Starting Wingtip Replay Camera");
    while (true) {
        engine::Transform* camera = _wingtipCameraTransform.get();
        if (camera && Orbiter()) camera->SetPositionAndRotation(Orbiter()->position(), Orbiter()->rotation());
        co_await engine::NextFrame{};
    }
}

// Swings the camera around the orbiter along world axes, up to 100 units sideways and 20 up or
// down. All angles start at zero, so the first offset is (0, 0, 100).
engine::Routine CycleCamerasBehaviour::PingpongCamController() {
    SaveAndSetFOV(25.0f);
    Log::Message("Starting Pingpong Replay Camera");
    const Vector3 multipliers{100.0f, 20.0f, 100.0f};
    float ax = 0.0f;
    float ay = 0.0f;
    float az = 0.0f;
    if (_pingpongCameraTransform) LookAtOrbiter(*_pingpongCameraTransform);
    while (true) {
        engine::Transform* camera = _pingpongCameraTransform.get();
        if (camera && Orbiter()) {
            const Vector3 p =
                Orbiter()->position() +
                Vector3{multipliers.x * std::sin(ax), multipliers.y * std::sin(ay), multipliers.z * std::cos(az)};
            camera->SetPosition(Vector3{p.x, std::max(p.y, Floor()), p.z});
            const float dt = engine::Time::deltaTime();
            // The angles advance after the position is set. At 0.2 radians per second x takes
            // about 31 seconds per cycle, while y and z at 0.175 take about 36, so the path shifts
            // from one round to the next.
            az += dt * 0.175f;
            ay += dt * 0.175f;
            ax += dt * 0.2f;
            LookAtOrbiter(*camera);
        }
        co_await engine::NextFrame{};
    }
}

// The position is taken once from the pivot, and afterwards only the aim follows the orbiter. The
// 1.5 field of view is a strong zoom for a distant viewpoint.
engine::Routine CycleCamerasBehaviour::AtcCamController() {
    SaveAndSetFOV(1.5f);
    engine::Transform* camera = _atcCameraTransform.get();
    if (engine::Object* pivot = world().FindWithTag("ATCPivot"); pivot && camera) {
        camera->SetPosition(pivot->transform().position());
    } else if (!pivot) {
        Log::Warning("No object tagged ATCPivot: the tower camera stays where it is");
    }
    Log::Message("Starting ATC Replay Camera (position: " + VectorText(camera ? camera->position() : Vector3{}) + ")");
    while (true) {
        if (_atcCameraTransform) LookAtOrbiter(*_atcCameraTransform);
        co_await engine::NextFrame{};
    }
}

// ---------------------------------------------------------------- 2D replay

void CycleCamerasBehaviour::SetupCameras2D() {
    Log::Message("SETUP");
    if (!Cams.empty() && Cams[0].CameraArray.size() >= 2) {
        _backgroundRenderer = Cams[0].CameraArray[0];
        _foregroundRenderer = Cams[0].CameraArray[1];
    } else {
        Log::Error("CycleCamerasBehaviour: set 0 needs a background and a foreground camera for 2D replays");
    }
    for (size_t i = 0; i < Cams.size(); ++i) {
        Cameras& set = Cams[i];
        set.vidReplays2D = true;
        set.camPivots.clear();
        set.camStartPositons.clear();
        for (const auto& camera : set.CameraArray) {
            if (!camera) continue;
            // The rendering cameras of set 0 are later moved under pivots, so their parents serve
            // as the pivots of that set; a camera cannot be attached to itself. In the other sets
            // the camera's own transform is the pivot.
            engine::Transform* pivot = i == 0 ? camera->transform().parent() : &camera->transform();
            if (!pivot) pivot = &camera->transform();
            set.camPivots.emplace_back(pivot);
            // Pivots and start positions are added in pairs, so the same index fits both lists.
            // What is stored is the local position of the pivot's parent, the transform that
            // RecenterPlayerCameraForReplay moves back.
            set.camStartPositons.push_back(pivot->parent() ? pivot->parent()->localPosition() : Vector3{});
        }
        // Destroying waits until the pivots have been taken from these cameras, because the loop
        // above reads their transforms.
        if (i > 0) {
            for (const auto& camera : set.CameraArray) {
                if (camera) world().Destroy(*camera);
            }
        }
    }
}

void CycleCamerasBehaviour::RecenterPlayerCameraForReplay() {
    for (Cameras& set : Cams) {
        for (size_t p = 0; p < set.camPivots.size() && p < set.camStartPositons.size(); ++p) {
            const auto& pivot = set.camPivots[p];
            if (pivot && pivot->parent()) pivot->parent()->SetLocalPosition(set.camStartPositons[p]);
        }
    }
}

// Directs both cameras into their textures and begins with the orbit view. Outside 2D mode it
// returns without changing anything.
void CycleCamerasBehaviour::StartReplayCamera() {
    if (!videoReplay2D) return;
    if (_foregroundRenderer) {
        _foregroundRenderer->SetTargetTexture(foregroundRT);
        _foregroundRenderer->SetStereoTargetEye(engine::StereoTargetEyeMask::None);
        _foregroundRenderer->SetClearFlags(engine::CameraClearFlags::SolidColor);
        // Pixels that the foreground camera leaves undrawn keep this colour, which lets the
        // background show through on the video screen.
        _foregroundRenderer->SetBackgroundColor(kEmptyColour);
    }
    if (_backgroundRenderer) {
        _backgroundRenderer->SetTargetTexture(backgroundRT);
        _backgroundRenderer->SetStereoTargetEye(engine::StereoTargetEyeMask::None);
    }
    if (CrashStateCamRoot) {
        CrashStateCamRoot->SetEnabled(true);
        CrashStateCamRoot->SetClearFlags(engine::CameraClearFlags::SolidColor);
        CrashStateCamRoot->SetBackgroundColor(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
        CrashStateCamRoot->SetCullingMask(engine::LayerBit(engine::LayerMask::NameToLayer("UI")));
    }
    RecenterPlayerCameraForReplay();
    ActiveCameraIndex = kOrbitSlot;
    // The view is applied one frame later, after the camera settings above have been made.
    // SwitchCameras reads ActiveCameraIndex at that time, so a change in between takes effect.
    StartRoutine(ApplyNextFrame());
}

engine::Routine CycleCamerasBehaviour::ApplyNextFrame() {
    co_await engine::NextFrame{};
    SwitchCameras();
}

// Used for sets with at least two pivots: the second carries the foreground camera, and the
// background changes to externalNoOrbiterMask. Without a foreground camera it returns early and
// the background mask stays as it was.
void CycleCamerasBehaviour::ResetForegroundParent(Cameras& cam) {
    Log::Message("RESETTING FOREGROUND PARENT");
    if (!_foregroundRenderer) return;
    if (cam.camPivots.size() > 1 && cam.camPivots[1])
        _foregroundRenderer->transform().SetParent(cam.camPivots[1].get(), false);
    _foregroundRenderer->SetEnabled(true);
    if (_backgroundRenderer) _backgroundRenderer->SetCullingMask(externalNoOrbiterMask);
}

void CycleCamerasBehaviour::ConfigureActiveReplayCamera(Cameras& cam) {
    if (cam.camPivots.size() >= 2) {
        ResetForegroundParent(cam);
    } else {
        if (_foregroundRenderer) _foregroundRenderer->SetEnabled(false);
        if (_backgroundRenderer) _backgroundRenderer->SetCullingMask(externalWithOrbiterMask);
    }
    // A disabled camera no longer refreshes its texture, so the last foreground image would stay
    // over the new view. Filling it with the empty colour removes it, and the previously active
    // texture is restored so that other rendering is not redirected.
    if (_foregroundRenderer && _foregroundRenderer->targetTexture() && !_foregroundRenderer->enabled()) {
        const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active();
        engine::RenderTexture::SetActive(_foregroundRenderer->targetTexture());
        engine::Graphics::ClearRenderTarget(true, true, kEmptyColour);
        engine::RenderTexture::SetActive(previous);
    }
    if (_backgroundRenderer && !cam.camPivots.empty() && cam.camPivots[0]) {
        _backgroundRenderer->transform().SetParent(cam.camPivots[0].get(), false);
        Log::Message("setting background cam to parent pivot " + cam.camPivots[0]->object().name());
    }
    if (CamUIText) CamUIText->SetText(cam.Name);
    Log::Message("This stinky camera: " + cam.Tag);
    // The sound on this object belongs to outside views. Changing from one outside view to another
    // calls Play again.
    if (auto* sound = object().GetComponent<engine::AudioSource>()) {
        if (cam.Tag == "Outside") {
            sound->Play();
        } else if (sound->isPlaying()) {
            sound->Stop();
        }
    }
}
