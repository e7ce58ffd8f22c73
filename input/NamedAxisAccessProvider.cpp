/*
 * Reads navigation from two named axes of the current input system, which is looked up on each
 * call. Without one, Pressed is false and GetAxis gives a zero vector.
 */
#include "input/NamedAxisAccessProvider.h"

#include "engine/input/InputSystem.h"

bool NamedAxisAccessProvider::Pressed() const {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input != nullptr && (input->GetButtonDown(_haxis) || input->GetButtonDown(_vaxis));
}

engine::Vector2 NamedAxisAccessProvider::GetAxis() {
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (input == nullptr) return {};
    return engine::Vector2{input->GetAxis(_haxis), input->GetAxis(_vaxis)};
}
