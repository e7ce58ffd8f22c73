// What the input hub's resolution correction calls: a scene component that holds the headset's
// eye-texture resolution scale and applies it to the XR runtime. The exploration mode's VR set-up
// component derives from it.
#pragma once

#include "engine/runtime/Component.h"

namespace ZELT::Input {

class EyeResolutionHolder : public engine::Component {
public:
    // Applies the held scale to the XR runtime.
    virtual void SetRes() = 0;
};

}  // namespace ZELT::Input
