// Raises its event on a stick press: the left stick, the right stick, or, in mode Both, the
// second stick going down while the first is still held (once per such press).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace ZELT::Input {

class TriggerEventOnStickPress : public engine::Component {
public:
    enum class StickPressMode { Left = 0, Right = 1, Both = 2 };

    StickPressMode m_stickPressMode = StickPressMode::Left;
    engine::Event<> m_eventToTrigger;

    void OnEnable() override;
    void OnDisable() override;

    void OnLeftStickDown();
    void OnLeftStickUp();
    void OnRightStickDown();
    void OnRightStickUp();

private:
    bool leftStickDown = false;
    bool rightStickDown = false;
};

}  // namespace ZELT::Input
