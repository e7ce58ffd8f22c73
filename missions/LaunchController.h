// The launch cinematic's controller, as far as the launch scene's pause needs it: the timeline
// that plays the launch, held where it stands and resumed from there.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/timeline/PlayableDirector.h"

namespace VXA::Cinematics {

class LaunchController : public engine::Component {
public:
    // Set by the scene builder: the director of the launch timeline.
    engine::Handle<engine::PlayableDirector> director;

    // Holds the timeline where it stands (nothing without a director).
    void Pause();
    // Goes on from where Pause held it.
    void Resume();
};

}  // namespace VXA::Cinematics
