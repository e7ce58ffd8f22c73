// Fades the "_Alpha" float of the materials of the renderer on its own object: each late-frame
// step towards gazeOnAlphaValue by alphaOnChangeSpeed x frame time while gazed, else towards
// gazeOffAlphaValue by alphaOffChangeSpeed x frame time (factors clamped to 0..1). The materials
// are the renderer's own copies, taken when the component is created.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "input/IGazedThisFrame.h"

namespace ZELT::Input::Gaze {

class MaterialFadeOnGaze : public engine::Component, public IGazedThisFrame {
public:
    static constexpr const char* kAlphaProperty = "_Alpha";

    std::vector<std::shared_ptr<engine::Material>> matsToFade;
    float gazeOnAlphaValue = 0.0f;
    float gazeOffAlphaValue = 0.0f;
    float alphaOnChangeSpeed = 2.0f;
    float alphaOffChangeSpeed = 12.0f;
    bool gazedThisFrame = false;

    void Awake() override;
    void OnGaze() override { gazedThisFrame = true; }
    void LateUpdate() override;
};

}  // namespace ZELT::Input::Gaze
