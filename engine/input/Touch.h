// Touches on a touch screen, and the mouse cursor's visibility. The headset
// has no touch screen, so its touch list stays empty; tests set one.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// Indirect touches (a touch pad) carry no screen position.
enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
    int fingerId = 0;
    Vector2 position{};       // pixels, origin at the lower left
    Vector2 deltaPosition{};  // since the last read
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    float pressure = 1.0f;
};

class Cursor {
public:
    // Shown at start; hiding it is a request to the platform (there is no
    // pointer to draw headless, so the flag is the whole of it).
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
