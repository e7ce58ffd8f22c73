/*
 * Fades material alpha towards one of two values depending on whether a gaze was reported since
 * the last LateUpdate. OnGaze only sets a flag, which LateUpdate uses and clears, so the gaze has
 * to be reported again each frame.
 */
#include "input/MaterialFadeOnGaze.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"

namespace ZELT::Input::Gaze {

void MaterialFadeOnGaze::Awake() {
    if (engine::Renderer* r = object().GetComponent<engine::Renderer>()) matsToFade = r->materials();
}

void MaterialFadeOnGaze::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    const float target = gazedThisFrame ? gazeOnAlphaValue : gazeOffAlphaValue;
    // At speed 2 and a 0.02 s frame the factor is 0.04, covering 4% of the remaining distance; the
    // clamp stops a long frame from overshooting.
    const float factor = engine::Mathf::Clamp01((gazedThisFrame ? alphaOnChangeSpeed : alphaOffChangeSpeed) * dt);
    for (const auto& material : matsToFade) {
        if (!material) continue;
        material->SetFloat(kAlphaProperty, engine::Mathf::Lerp(material->GetFloat(kAlphaProperty), target, factor));
    }
    gazedThisFrame = false;
}

}  // namespace ZELT::Input::Gaze
