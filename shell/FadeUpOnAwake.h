// Fades the view in (UIController::FadeToClear over 2 s) each time its object is enabled.
#pragma once

#include "engine/runtime/Component.h"

namespace ZELT::UI {

class FadeUpOnAwake : public engine::Component {
public:
    static constexpr float kSeconds = 2.0f;
    void OnEnable() override;
};

}  // namespace ZELT::UI
