// Pieces of the frame loop that services plug into.
//
// One frame of World::RunFrame():
//   1. advance the clocks by the frame delta (scaled delta = delta * time scale)
//   2. Start of components that have not started yet
//   3. FrameStart services
//   4. while a physics step is due on the scaled-time accumulator:
//        fixed time += step; FixedUpdate of every component; FixedStep services
//   5. Start of components enabled since; Update
//   6. delayed invocations, then routines (NextFrame, WaitSeconds, WaitRealSeconds,
//      WaitUntil and waits on other routines)
//   7. LateUpdate
//   8. Render services (camera renders; they call World::RaisePostRender)
//   9. EndOfFrame routines, then EndOfFrame services
//  10. deferred destruction (OnDisable then OnDestroy, once)
//  11. optional real-time pacing
#pragma once

#include <functional>

namespace engine {

enum class LoopPhase {
    FrameStart,  // each frame, before the physics steps
    FixedStep,   // each physics step, after every component's FixedUpdate
    Render,      // each frame, after LateUpdate
    EndOfFrame,  // each frame, after the end-of-frame routines, before destruction
};

// Seconds of real time. Tests hand in their own; by default the world reads the
// loop's unscaled clock, which keeps runs reproducible.
using RealTimeSource = std::function<double()>;

}  // namespace engine
