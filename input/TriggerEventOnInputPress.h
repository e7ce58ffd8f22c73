// While enabled, each press of its button in its phase raises eventToInvoke.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "input/InputTypes.h"

namespace ZELT::Input {

class TriggerEventOnInputPress : public engine::Component {
public:
    InputButtonType inputType = InputButtonType::Select;
    InputPressType pressType = InputPressType::Down;
    engine::Event<> eventToInvoke;

    void OnEnable() override;
    void OnDisable() override;
    void InvokeEvent();
};

}  // namespace ZELT::Input
