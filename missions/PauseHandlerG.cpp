/*
 * Stops and restarts the launch timeline, the global time scale and the audio together; time and
 * audio switch even without a launch controller.
 */
#include "missions/PauseHandlerG.h"

#include "engine/runtime/Time.h"

namespace VXA::UI {

void PauseHandlerG::Paused() {
    LogPaused("PauseHandlerG");
    // Unqualified, LaunchController names the handle member here, so the type needs its namespace.
    if (VXA::Cinematics::LaunchController* launch = LaunchController.get()) launch->Pause();
    engine::Time::SetTimeScale(0.0f);
    PauseAudio(true);
}

void PauseHandlerG::Resumed() {
    LogResumed("PauseHandlerG");
    if (VXA::Cinematics::LaunchController* launch = LaunchController.get()) launch->Resume();
    engine::Time::SetTimeScale(1.0f);
    PauseAudio(false);
}

void PauseHandlerG::Toggled(bool resuming) { LogToggled("PauseHandlerG", resuming); }

void PauseHandlerG::OnDestroy() { RestoreTimeAndAudio(); }

}  // namespace VXA::UI
