/*
 * Eases the alpha of a list of images towards a gazed or an ungazed value, using the flag that
 * OnGaze sets during the frame and LateUpdate consumes.
 */
#include "input/ImageFadeOnGaze.h"

#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"

namespace ZELT::Input::Gaze {

void ImageFadeOnGaze::LateUpdate() {
    // At 0.02 s and speed 3 the factor is 0.06, so alpha goes 0, 0.06, 0.1164 towards 1. The clamp
    // stops a long frame from overshooting.
    const float factor = engine::Mathf::Clamp01(engine::Time::deltaTime() * alphaChangeSpeed);
    for (const auto& handle : imagesToFade) {
        engine::ui::Image* image = handle.get();
        if (image == nullptr) continue;
        const engine::Color current = image->color();
        engine::Color target = current;
        target.a = gazedThisFrame ? gazeOnAlphaValue : gazeOffAlphaValue;
        image->SetColor(engine::Color::Lerp(current, target, factor));
    }
    gazedThisFrame = false;
}

void ImageFadeOnGaze::RemapReferences(const engine::RemapTable& table) {
    for (auto& handle : imagesToFade) table.Remap(handle);
}

}  // namespace ZELT::Input::Gaze
