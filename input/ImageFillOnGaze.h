// Dwell-to-click: while gazed the image's fill grows by frame time / timeToFill, otherwise it
// drains three times as fast; a full fill clicks the button on the same object once (a repeating
// fill starts again from 0 and can click again). A select press while the cursor was over the
// button at the last late-frame step clicks it too. A non-repeating button clicks once in its
// lifetime. A timeToFill of 0 or less fills (and drains) at once.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "input/IGazedThisFrame.h"

namespace ZELT::Input::Gaze {

class ImageFillOnGaze : public engine::Component, public IGazedThisFrame {
public:
    engine::Handle<engine::ui::Image> imageToFill;
    float timeToFill = 4.0f;
    bool repeating = false;
    bool gazedThisFrame = false;
    bool cursorOverButton = false;
    engine::Handle<engine::ui::Button> myButton;
    bool buttonClicked = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGaze() override { gazedThisFrame = true; }
    void LateUpdate() override;
    void OnSelectDown();
    void RemapReferences(const engine::RemapTable& table) override;

private:
    void Click();
};

}  // namespace ZELT::Input::Gaze
