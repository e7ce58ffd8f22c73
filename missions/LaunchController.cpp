/*
 * Forwards pause and resume to the launch timeline's director, doing nothing when there is none.
 */
#include "missions/LaunchController.h"

namespace VXA::Cinematics {

void LaunchController::Pause() {
    if (engine::PlayableDirector* d = director.get()) d->Pause();
}

void LaunchController::Resume() {
    if (engine::PlayableDirector* d = director.get()) d->Resume();
}

}  // namespace VXA::Cinematics
