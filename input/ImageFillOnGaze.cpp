/*
 * Turns a steady gaze or a select press into a button click. OnGaze raises a flag, LateUpdate
 * converts it into fill progress and clears it, and both the full fill and OnSelectDown go through
 * Click.
 */
#include "input/ImageFillOnGaze.h"

#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"
#include "input/S_InputManager.h"

namespace ZELT::Input::Gaze {

void ImageFillOnGaze::Awake() { myButton.Reset(object().GetComponent<engine::ui::Button>()); }

void ImageFillOnGaze::OnEnable() {
    S_InputManager::TryRegisterAction(InputButtonType::Select, InputPressType::Down, this,
                                      &ImageFillOnGaze::OnSelectDown, true);
}

void ImageFillOnGaze::OnDisable() {
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(InputButtonType::Select, InputPressType::Down, this, &ImageFillOnGaze::OnSelectDown, false);
    }
}

// Both callers check myButton first, because it is dereferenced here without a test.
void ImageFillOnGaze::Click() {
    myButton->onClick.Invoke();
    buttonClicked = true;
}

void ImageFillOnGaze::LateUpdate() {
    engine::ui::Image* image = imageToFill.get();
    // The image itself stores the progress between frames; without one, each step starts from 0.
    float fill = image ? image->fillAmount() : 0.0f;
    const float dt = engine::Time::deltaTime();
    if (timeToFill > 0.0f) {
        // With timeToFill 4 and a 0.02 s frame, a gazed step adds 0.005 and an ungazed step
        // removes 0.015.
        fill += gazedThisFrame ? dt / timeToFill : -3.0f * dt / timeToFill;
    } else {
        fill = gazedThisFrame ? 1.0f : 0.0f;
    }
    fill = engine::Mathf::Clamp01(fill);
    if (image) image->SetFillAmount(fill);
    // Keeps the gaze result for OnSelectDown, since gazedThisFrame is reset at the end of this
    // step.
    cursorOverButton = gazedThisFrame;
    if (myButton && !buttonClicked && fill >= 1.0f) {
        Click();
        if (repeating) {
            if (image) image->SetFillAmount(0.0f);
            buttonClicked = false;
        }
    }
    gazedThisFrame = false;
}

void ImageFillOnGaze::OnSelectDown() {
    if (cursorOverButton && myButton && !buttonClicked) Click();
}

void ImageFillOnGaze::RemapReferences(const engine::RemapTable& table) {
    table.Remap(imageToFill);
    table.Remap(myButton);
}

}  // namespace ZELT::Input::Gaze
