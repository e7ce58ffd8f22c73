// Fades interface images in while gazed and out otherwise: each late-frame step every image's
// colour moves towards its own colour with alpha gazeOnAlphaValue (gazed) or gazeOffAlphaValue
// by the factor frame time x alphaChangeSpeed (clamped to 0..1).
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Image.h"
#include "input/IGazedThisFrame.h"

namespace ZELT::Input::Gaze {

class ImageFadeOnGaze : public engine::Component, public IGazedThisFrame {
public:
    std::vector<engine::Handle<engine::ui::Image>> imagesToFade;
    float gazeOnAlphaValue = 1.0f;
    float gazeOffAlphaValue = 0.0f;
    float alphaChangeSpeed = 3.0f;
    bool gazedThisFrame = false;

    void OnGaze() override { gazedThisFrame = true; }
    void LateUpdate() override;
    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace ZELT::Input::Gaze
