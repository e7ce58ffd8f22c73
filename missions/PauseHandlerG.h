// The launch scene's pause: the launch timeline, time, ambience and music stop when the menu has
// opened and go on when it has closed. Without a launch controller the timeline is left alone.
#pragma once

#include "engine/runtime/Handle.h"
#include "missions/LaunchController.h"
#include "shell/interaction/PauseHandlers.h"

namespace VXA::UI {

class PauseHandlerG : public PauseHandlerBase {
public:
    engine::Handle<VXA::Cinematics::LaunchController> LaunchController;

    void OnDestroy() override;

protected:
    void Paused() override;
    void Resumed() override;
    void Toggled(bool resuming) override;
};

}  // namespace VXA::UI
