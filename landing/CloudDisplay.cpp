/*
 * Keeps a cloud layer and a full-view cloud overlay in step with the camera in use. Each late
 * update first checks whether the camera has changed, then hands the followed camera to `Follow`,
 * which turns the pivots, scrolls the textures, places the layers and fades the overlay by height.
 * Camera movement is measured against the position kept from the previous call, so a switch raises
 * a flag that restarts this measurement. The values go into private material copies, which have to
 * be made before they have any effect. The test variant runs the same `Follow` with a fixed
 * altitude.
 */
#include "landing/CloudDisplay.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/CustomRenderTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "exploration/MatchTransform.h"
#include "landing/CycleCamerasBehaviour.h"
#include "landing/OrbiterBehaviour.h"
#include "landing/data/PersistentLandingSettings.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// Property names, made once: setting a value by a kept name allocates nothing.
const std::string& Name(int which) {
    static const std::string names[] = {"_opacity",  "_steps", "_Y",       "_moveX",    "_moveY",
                                        "_rotation", "_Color", "_MainTex", "_DetailTex"};
    return names[which];
}
// These values index the array in `Name`, so both lists must keep the same order: `kColor` is 6
// and `names[6]` is "_Color".
enum : int { kOpacity, kSteps, kY, kMoveX, kMoveY, kRotation, kColor, kMainTex, kDetailTex };

void Show(engine::Renderer* r, bool shown) {
    // Touches the renderer only when the state really changes; a null renderer is ignored.
    if (r && r->enabled() != shown) r->SetEnabled(shown);
}

// Gives the renderer a material of its own, so the values written each frame do not reach other
// users of the shared one. A renderer without a material gets a plain "Unlit/Color" one, and a
// null renderer yields null, which callers check for.
std::shared_ptr<engine::Material> CopyInto(engine::Renderer* r) {
    if (!r) return nullptr;
    const std::shared_ptr<engine::Material> original = r->sharedMaterial();
    auto copy = original ? std::make_shared<engine::Material>(*original)
                         : std::make_shared<engine::Material>(std::string("Unlit/Color"));
    r->SetSharedMaterial(copy);
    return copy;
}

// Brings any angle into 0 to 360, so -10 becomes 350.
float WrapDegrees(float a) { return Mathf::Repeat(a, 360.0f); }

void GrowOffset(engine::Material& m, const std::string& property, Vector2 by) {
    const Vector2 o = m.GetTextureOffset(property);
    m.SetTextureOffset(property, {o.x + by.x, o.y + by.y});
}

}  // namespace

// ---------------------------------------------------------------- CloudDisplay

void CloudDisplay::Awake() {
    if (engine::Renderer* mid = _layerMidRend.get()) _layerMidXform = engine::Handle(&mid->transform());
    if (engine::Renderer* up = _layerUpRend.get()) _layerUpXform = engine::Handle(&up->transform());
    const auto& selection = VXA::Ground::PersistentLandingSettings::SelectionSettings;
    // Only a selection that says "not cloudy" removes the object; with no selection at all the
    // cloud stays.
    if (selection && !selection->cloudy) {
        engine::Log::Message("Destroy CLOUD.");
        world().Destroy(object());
    }
}

void CloudDisplay::Start() {
    // An orbiter that is already assigned is kept; the search through the world is only the
    // fallback.
    if (!_orbiter.get()) _orbiter = engine::Handle(world().FindObjectOfType<OrbiterBehaviour>());
    if (const OrbiterBehaviour* orbiter = _orbiter.get()) {
        _pilotCamXform = orbiter->pilotPOVCamera;
        _followerCamXform = orbiter->followerCamera;
    }
    // Must come before `SetOpacity`, which skips the material while there is no copy.
    MakeMaterialCopies();
    SetOpacity(0.0f);
    SetCloudOverlayMode(CloudOverlayMode::Cockpit);
}

void CloudDisplay::MakeMaterialCopies() {
    // The checks for an existing copy make a second call harmless: it neither copies a copy nor
    // loses values already set.
    if (!_cloudMat) {
        _cloudMat = CopyInto(_cloudRend.get());
        // The render texture has to use the same copy, or the values set on it here would not show
        // up there.
        if (_cloudFluxRT) _cloudFluxRT->SetMaterial(_cloudMat);
    }
    if (!_cloudMidMat) _cloudMidMat = CopyInto(_layerMidRend.get());
    if (!_cloudUpMat) _cloudUpMat = CopyInto(_layerUpRend.get());
}

void CloudDisplay::SetCloudOverlayMode(CloudOverlayMode mode) {
    _cloudOverlayMode = mode;
    if (ZELT::SpaceVis::MatchTransform* anchor = _cloudOverlayAnchorMatcher.get()) {
        const OrbiterBehaviour* orbiter = _orbiter.get();
        engine::Transform* target = nullptr;
        if (orbiter)
            target = mode == CloudOverlayMode::External ? orbiter->followerCamera.get() : orbiter->pilotPOVCamera.get();
        anchor->SetTransform(target);
    }
    // The two cameras stand in different places; the flag keeps the jump between them from
    // counting as movement in the next `Follow`.
    _dirtyCamSwitch = true;
}

void CloudDisplay::SetOpacity(float opacity) {
    if (_cloudMat) _cloudMat->SetFloat(Name(kOpacity), Mathf::Clamp01(opacity));
    // Keeps the value as given, while the material receives it limited to 0 to 1.
    _currentOpacity = opacity;
}

void CloudDisplay::CheckCamera() {
    const OrbiterBehaviour* orbiter = _orbiter.get();
    const engine::Object* controller = orbiter ? orbiter->cameraController.get() : nullptr;
    const CycleCamerasBehaviour* cams = controller ? controller->GetComponent<CycleCamerasBehaviour>() : nullptr;
    // Acts only when the index differs from the last one seen, so the mode is not set again, with
    // its restart of the movement, on every frame.
    if (!cams || cams->ActiveCameraIndex == _cameraIndex) return;
    _cameraIndex = cams->ActiveCameraIndex;
    // Index 0 is the cockpit; every other index counts as an external view.
    SetCloudOverlayMode(_cameraIndex == 0 ? CloudOverlayMode::Cockpit : CloudOverlayMode::External);
}

engine::Transform* CloudDisplay::FollowedCamera() const {
    return _cloudOverlayMode == CloudOverlayMode::External ? _followerCamXform.get() : _pilotCamXform.get();
}

float CloudDisplay::LayerAltitude() const {
    const auto& selection = VXA::Ground::PersistentLandingSettings::SelectionSettings;
    if (selection && selection->cloudSettings) return selection->cloudSettings->cloudLayerAltitude;
    return kDefaultLayerAltitude;
}

float CloudDisplay::getApparentCloudOffset() { return ApparentOffset(LayerAltitude()); }

// Height at which the layers are drawn: the real altitude while the camera is near, otherwise held
// at D + B from the camera. With L = 1000, D = 100 and B = 50, a camera at 1100 gets 1000, while
// one at 1200 is 200 away and gets 1200 - 150 = 1050.
float CloudDisplay::ApparentOffset(float layerAltitude) const {
    const float L = layerAltitude;
    const float y = _currentPosition.y;
    const float D = _cloudStandoffDistance;
    const float B = _cloudStandoffOuterBuffer;
    const float a = std::fabs(y - L);
    const float c = Mathf::Clamp(L, y - D - B, y + D + B);
    if (a > D + B) return c;
    if (a > D) return Mathf::Lerp(L, c, CloudBuffer_DistanceRemap.Evaluate(B > 0.0f ? (a - D) / B : 1.0f));
    return L;
}

void CloudDisplay::UpdatePosition() { Follow(FollowedCamera(), LayerAltitude(), 30.0f); }

// One step of the display for a given camera and altitude. Without a camera nothing changes, not
// even the kept position.
void CloudDisplay::Follow(const engine::Transform* camera, float layerAltitude, float overlayYScale) {
    if (!camera) return;
    _currentPosition = camera->position();

    const Vector3 euler = camera->rotation().eulerAngles();
    float pitch = WrapDegrees(euler.x);
    // Makes the pitch signed, so 350 degrees becomes -10.
    if (pitch > 180.0f) pitch -= 360.0f;
    const float yaw = WrapDegrees(euler.y);
    if (engine::Transform* p = _pitchPivotXform.get()) p->SetLocalEulerAngles({pitch + 90.0f, 0.0f, 0.0f});
    if (engine::Transform* p = _yawPivotXform.get()) p->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    if (_cloudMat)
        _cloudMat->SetMatrix(Name(kRotation), engine::Matrix4x4::Rotate(engine::Quaternion::Euler(pitch, yaw, 0.0f)));

    // Has to run before the difference is taken: after a switch it makes the movement zero for
    // this frame, so neither the overlay nor the layer textures jump.
    if (_dirtyCamSwitch) {
        _lastPosition = _currentPosition;
        _dirtyCamSwitch = false;
    }
    const Vector3 d = _currentPosition - _lastPosition;
    // The travelled distance adds up over the frames and is written negated, so the pattern drifts
    // against the camera's motion. World z feeds the second texture axis.
    _moveX += d.x * planarMultiplier;
    _moveY += d.z * planarMultiplier;
    if (_cloudMat) {
        _cloudMat->SetFloat(Name(kMoveX), -_moveX);
        _cloudMat->SetFloat(Name(kMoveY), -_moveY);
    }
    _lastPosition = _currentPosition;

    const float layersHeight = ApparentOffset(layerAltitude);
    if (engine::Transform* layers = _cloudLayersXform.get())
        layers->SetPosition({_currentPosition.x, layersHeight, _currentPosition.z});

    // Height relative to the drawn layer: 0.5 at its level, 1 at the standoff distance above it
    // and 0 as far below. With a distance of 100, a camera 50 above gets 0.75.
    const float r = Mathf::Clamp01((_currentPosition.y - layersHeight) / _cloudStandoffDistance * 0.5f + 0.5f);
    cloudRelative = r;
    // Both bounds are exclusive, so the overlay is drawn only while the camera is closer to the
    // layer than the standoff distance.
    if (r > 0.0f && r < 1.0f) {
        Show(_cloudRend.get(), true);
        if (_cloudMat) {
            _cloudMat->SetFloat(Name(kSteps), OverlayCurve_RayMarchSteps.Evaluate(r) * _cloudOverlayMaxRaymarchSteps);
            _cloudMat->SetFloat(Name(kY), OverlayCurve_Y.Evaluate(r) * overlayYScale - 20.0f);
            // Written straight to the material, so `_currentOpacity` does not follow this value.
            _cloudMat->SetFloat(Name(kOpacity), OverlayCurve_Opacity.Evaluate(r));
        }
        const engine::Transform* mid = _layerMidXform.get();
        const engine::Transform* up = _layerUpXform.get();
        if (_cloudMidMat && mid) {
            const float t = std::fabs(_currentPosition.y - mid->position().y) / _cloudLayerFadeDistance;
            _cloudMidMat->SetColor(Name(kColor),
                                   {_cloudColor.r, _cloudColor.g, _cloudColor.b, CloudCurve_MidOpacity.Evaluate(t)});
        }
        if (_cloudUpMat && up) {
            // 0 at the layer's own height and 1 from the fade distance onward; the curve turns
            // this into the layer's alpha, while its colour stays the same.
            const float t = Mathf::Clamp01(std::fabs(_currentPosition.y - up->position().y) / _cloudLayerFadeDistance);
            _cloudUpMat->SetColor(Name(kColor),
                                  {_cloudColor.r, _cloudColor.g, _cloudColor.b, CloudCurve_UpOpacity.Evaluate(t)});
        }
    } else {
        Show(_cloudRend.get(), false);
    }

    const Vector2 v{-d.x * _cloudTextureSpeed, -d.z * _cloudTextureSpeed};
    const Vector2 detail{v.x * _CloudDiffusionTiling, v.y * _CloudDiffusionTiling};
    for (engine::Material* m : {_cloudMidMat.get(), _cloudUpMat.get()}) {
        if (!m) continue;
        // The middle layer scrolls at half the speed of the upper one, so the two slide against
        // each other as the camera moves.
        GrowOffset(*m, Name(kMainTex), m == _cloudMidMat.get() ? Vector2{0.5f * v.x, 0.5f * v.y} : v);
        m->SetTextureScale(Name(kDetailTex), {_CloudDiffusionTiling, _CloudDiffusionTiling});
        GrowOffset(*m, Name(kDetailTex), detail);
    }

    ReadDeveloperKey();
}

void CloudDisplay::ReadDeveloperKey() {
    const engine::InputSystem* keys = engine::InputSystem::CurrentOrNull();
    if (!keys || !keys->GetKeyDown(engine::KeyCode::E)) return;
    _show = !_show;
    Show(_cloudRend.get(), _show);
}

void CloudDisplay::LateUpdate() {
    // Comes first, so that a switch seen in this frame already selects the right camera and resets
    // the movement in the update that follows.
    CheckCamera();
    UpdatePosition();
}

// Passes each object handle of this component through the table. A handle field added later needs
// its own line here, or it would keep its old target.
void CloudDisplay::RemapReferences(const engine::RemapTable& table) {
    table.Remap(_orbiter);
    table.Remap(_pilotCamXform);
    table.Remap(_followerCamXform);
    table.Remap(_cloudRend);
    table.Remap(_yawPivotXform);
    table.Remap(_pitchPivotXform);
    table.Remap(_cloudLayersXform);
    table.Remap(_layerMidRend);
    table.Remap(_layerUpRend);
    table.Remap(_layerMidXform);
    table.Remap(_layerUpXform);
    table.Remap(_cloudOverlayAnchorMatcher);
}

// ---------------------------------------------------------------- CloudDisplayTest

void CloudDisplayTest::Awake() {
    if (engine::Renderer* mid = _layerMidRend.get()) _layerMidXform = engine::Handle(&mid->transform());
    if (engine::Renderer* up = _layerUpRend.get()) _layerUpXform = engine::Handle(&up->transform());
}

// Unlike the base start it looks for no orbiter and sets the mode directly, leaving the overlay
// anchor alone. The flag keeps the first frame from counting the distance from the initial
// position as movement.
void CloudDisplayTest::Start() {
    MakeMaterialCopies();
    SetOpacity(0.0f);
    _cloudOverlayMode = CloudOverlayMode::External;
    _dirtyCamSwitch = true;
}

// Uses the follower camera handle as assigned, with a fixed layer altitude in place of the landing
// selection.
void CloudDisplayTest::Update() { Follow(_followerCamXform.get(), kLayerAltitude, 29.23f); }

// ---------------------------------------------------------------- CloudTest

void CloudTest::Update() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (!input) return;
    const engine::InputSystem& keys = *input;
    // Acts on the frame a key goes down, so each press shifts an offset by one step of 10 however
    // long it is held.
    if (keys.GetKeyDown(engine::KeyCode::A)) cameraOffsetX -= 10.0f;
    if (keys.GetKeyDown(engine::KeyCode::D)) cameraOffsetX += 10.0f;
    if (keys.GetKeyDown(engine::KeyCode::W)) cameraOffsetY += 10.0f;
    if (keys.GetKeyDown(engine::KeyCode::S)) cameraOffsetY -= 10.0f;
    if (keys.GetKeyDown(engine::KeyCode::E))
        if (engine::Renderer* r = _cloudRend.get()) r->SetEnabled(!r->enabled());
}

void CloudTest::RemapReferences(const engine::RemapTable& table) { table.Remap(_cloudRend); }
