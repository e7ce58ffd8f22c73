// Scripted headset input for the application-run tests.
#pragma once

#include "app/scenes/BuildList.h"
#include "engine/input/InputTimeline.h"

namespace app::testing {

// The headset worn from the first frame, both hands tracked.
inline engine::InputTimeline Worn() {
    engine::InputTimeline t;
    t.At(0.0, "head.presence", 1).At(0.0, "head.tracking", 2).At(0.0, "right.tracking", 2).At(0.0, "left.tracking", 2);
    return t;
}

// Looks at a target from `at` and pulls the right trigger half a second later.
inline void GazeAndSelect(engine::InputTimeline& t, double at, app::GazeDirection d) {
    t.At(at, "head.rotation.x", d.pitch).At(at, "head.rotation.y", d.yaw);
    t.At(at + 0.5, "right.trigger", 1.0f).At(at + 0.7, "right.trigger", 0.0f);
}

}  // namespace app::testing
