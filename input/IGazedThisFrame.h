// What the head-gaze ray talks to: the ray calls OnGaze once in a frame's per-frame steps on the
// receiver of the object it rests on. Receivers latch that in a gazedThisFrame flag and resolve
// it in their late-frame step, which runs after every per-frame step of the frame.
#pragma once

namespace ZELT::Input::Gaze {

class IGazedThisFrame {
public:
    virtual ~IGazedThisFrame() = default;
    virtual void OnGaze() = 0;
};

}  // namespace ZELT::Input::Gaze
