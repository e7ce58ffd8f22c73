/*
 * Raises the world's paused flag on a toggle that is not a resume, lowers it in Resumed, and logs
 * each toggle.
 */
#include "exploration/PauseHandlerV.h"

#include "engine/runtime/Time.h"
#include "exploration/WorldControl.h"

namespace VXA::UI {

void PauseHandlerV::Toggled(bool resuming) {
    if (!resuming) ZELT::SpaceVis::WorldControl::paused = true;
    LogToggled("PauseHandlerV", resuming);
}

void PauseHandlerV::Resumed() { ZELT::SpaceVis::WorldControl::paused = false; }

void PauseHandlerV::OnDestroy() { engine::Time::SetTimeScale(1.0f); }

}  // namespace VXA::UI
