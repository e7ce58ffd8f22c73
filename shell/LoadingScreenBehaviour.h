// Lets an editor binding of the loading scene remove its own object.
#pragma once

#include "engine/runtime/Component.h"

namespace VXA::UI {

class LoadingScreenBehaviour : public engine::Component {
public:
    // Destroys this component's object (at the end of the frame).
    void OnSceneLoad();
};

}  // namespace VXA::UI
