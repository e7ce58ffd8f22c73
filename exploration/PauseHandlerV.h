// The exploration scene's pause: the world's paused flag goes up as soon as the menu starts
// opening and comes down only when it has finished closing. Time and audio are left alone.
#pragma once

#include "shell/interaction/PauseHandlers.h"

namespace VXA::UI {

class PauseHandlerV : public PauseHandlerBase {
public:
    void OnDestroy() override;

protected:
    void Resumed() override;
    void Toggled(bool resuming) override;
};

}  // namespace VXA::UI
