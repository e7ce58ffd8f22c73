/*
 * Selects and clicks a control's button while a pointer hits it. The message handler sets the hit
 * flag, and Update acts on it and clears it, so a hit lasts for one Update and the sender must
 * repeat the message.
 */
#include "input/hitByRay.h"

#include "engine/input/HeadsetSdk.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Object.h"

void hitByRay::Awake() {
    RegisterMessage("HitByRay", &hitByRay::HitByRay);
    // The parent search happens just once, here, and only if Active is already set.
    if (Active && !buttonForCollider) buttonForCollider = object().GetComponentInParent<engine::ui::Button>();
}

void hitByRay::HitByRay() {
    if (!Active) return;
    hit = true;
    UITrig = false;
}

void hitByRay::Update() {
    engine::ui::Button* button = buttonForCollider.get();
    if (hit && Active && button != nullptr) {
        if (!UITrig) {
            button->Select();
            UITrig = true;
        }
        engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
        if (input != nullptr && (input->headset().GetDown(engine::HeadsetSdk::Button::PrimaryIndexTrigger,
                                                          engine::HeadsetSdk::Controller::Right) ||
                                 input->GetKeyDown(engine::KeyCode::Space)))
            button->onClick.Invoke();
    }
    hit = false;
}
