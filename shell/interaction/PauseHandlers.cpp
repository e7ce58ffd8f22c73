/*
 * Turns the in-game menu's events into virtual calls and applies each handler's idea of a pause.
 * The base class owns the subscriptions and the shared log, time and audio helpers; derived
 * classes override only the hooks. Handlers that hold audio or time also restore both when
 * destroyed, since a scene can end while paused.
 */
#include "shell/interaction/PauseHandlers.h"

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "shell/AmbientAudioManager.h"
#include "shell/interaction/IngameMenuBehaviour.h"

namespace VXA::UI {

// The delegates bind to the base's forwarding methods, which make the virtual calls. A derived
// class that overrides OnEnable or OnDisable must call the base version, or its hooks are not
// connected or removed.
void PauseHandlerBase::OnEnable() {
    IngameMenuBehaviour::RegisterPauseEvent(engine::Delegate<>(this, &PauseHandlerBase::OnPauseCall), true);
    IngameMenuBehaviour::RegisterResumeEvent(engine::Delegate<>(this, &PauseHandlerBase::OnResumeCall), true);
    IngameMenuBehaviour::RegisterOnMenuToggledEvent(engine::Delegate<bool>(this, &PauseHandlerBase::OnToggledCall),
                                                    true);
}

void PauseHandlerBase::OnDisable() {
    IngameMenuBehaviour::RegisterPauseEvent(engine::Delegate<>(this, &PauseHandlerBase::OnPauseCall), false);
    IngameMenuBehaviour::RegisterResumeEvent(engine::Delegate<>(this, &PauseHandlerBase::OnResumeCall), false);
    IngameMenuBehaviour::RegisterOnMenuToggledEvent(engine::Delegate<bool>(this, &PauseHandlerBase::OnToggledCall),
                                                    false);
}

void PauseHandlerBase::LogPaused(const std::string& prefix) { engine::Log::Message(prefix + ":: Game Paused"); }

void PauseHandlerBase::LogResumed(const std::string& prefix) { engine::Log::Message(prefix + ":: Game Resumed"); }

// With prefix "PauseHandlerPV" and resuming false the line reads "PauseHandlerPV:: Menu Toggled -
// Pausing".
void PauseHandlerBase::LogToggled(const std::string& prefix, bool resuming) {
    engine::Log::Message(prefix + (resuming ? ":: Menu Toggled - Resuming" : ":: Menu Toggled - Pausing"));
}

void PauseHandlerBase::PauseAudio(bool pause) {
    if (auto* ambience = ZELT::Audio::AmbientAudioManager::Instance()) ambience->PauseAll(pause);
}

// Runs whether or not a pause is on, and sets the time scale even for a handler that never changed
// it.
void PauseHandlerBase::RestoreTimeAndAudio() {
    engine::Time::SetTimeScale(1.0f);
    PauseAudio(false);
}

void PauseHandlerPV::Paused() {
    LogPaused("PauseHandlerPV");
    PauseAudio(true);
}

void PauseHandlerPV::Resumed() {
    LogResumed("PauseHandlerPV");
    PauseAudio(false);
}

void PauseHandlerPV::Toggled(bool resuming) { LogToggled("PauseHandlerPV", resuming); }

void PauseHandlerPV::OnDestroy() { RestoreTimeAndAudio(); }

void PauseHandlerSOS::Paused() {
    LogPaused("PauseHandlerSOS");
    engine::Time::SetTimeScale(0.0f);
    PauseAudio(true);
}

void PauseHandlerSOS::Resumed() {
    LogResumed("PauseHandlerSOS");
    // Sets exactly 1, not the scale from before the pause: a scene running at 0.5 would come back
    // at 1.
    engine::Time::SetTimeScale(1.0f);
    PauseAudio(false);
}

void PauseHandlerSOS::Toggled(bool resuming) { LogToggled("PauseHandlerSOS", resuming); }

void PauseHandlerSOS::OnDestroy() { RestoreTimeAndAudio(); }

void PauseMenuDebugger::Paused() { LogPaused("PauseMenuDebugger"); }

void PauseMenuDebugger::Resumed() { LogResumed("PauseMenuDebugger"); }

void PauseMenuDebugger::Toggled(bool resuming) { LogToggled("PauseMenuDebugger", resuming); }

// The flag tells where the menu is heading, so only the two Begin events are raised here; the End
// events follow from Paused and Resumed.
void PauseMenuEvent::MenuToggled(bool resuming) {
    if (resuming) {
        OnResumeBegin.Raise();
    } else {
        OnPauseBegin.Raise();
    }
}

void PauseMenuEvent::PauseEnd() { OnPauseEnd.Raise(); }

void PauseMenuEvent::ResumeEnd() { OnResumeEnd.Raise(); }

}  // namespace VXA::UI
