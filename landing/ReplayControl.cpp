/*
 * Passes the in-game menu's pause, resume and toggle events on to the orbiter as state changes.
 * The handlers are registered while the component is enabled and removed when it is disabled, and
 * the toggle handler reuses the other two.
 */
#include "landing/ReplayControl.h"

#include "engine/runtime/Remap.h"
#include "orbiter/OrbiterImplementation.h"
#include "shell/interaction/IngameMenuBehaviour.h"

using VXA::UI::IngameMenuBehaviour;

void ReplayControl::OnEnable() {
    IngameMenuBehaviour::RegisterPauseEvent(engine::Delegate<>(this, &ReplayControl::OnPause), true);
    IngameMenuBehaviour::RegisterResumeEvent(engine::Delegate<>(this, &ReplayControl::OnResume), true);
    IngameMenuBehaviour::RegisterOnMenuToggledEvent(engine::Delegate<bool>(this, &ReplayControl::OnMenuToggled), true);
}

void ReplayControl::OnDisable() {
    // These calls mirror OnEnable with the flag set to false. An event added there needs its
    // counterpart here, or the menu would keep a handler to a disabled component.
    IngameMenuBehaviour::RegisterPauseEvent(engine::Delegate<>(this, &ReplayControl::OnPause), false);
    IngameMenuBehaviour::RegisterResumeEvent(engine::Delegate<>(this, &ReplayControl::OnResume), false);
    IngameMenuBehaviour::RegisterOnMenuToggledEvent(engine::Delegate<bool>(this, &ReplayControl::OnMenuToggled), false);
}

void ReplayControl::OnPause() {
    // Without an orbiter the event is dropped.
    if (auto* orbiter = orbiterImplementation.get())
        orbiter->ChangeState(KORV::OrbiterImplementation::State::SIMULATION_PAUSED);
}

void ReplayControl::OnResume() {
    if (auto* orbiter = orbiterImplementation.get())
        orbiter->ChangeState(KORV::OrbiterImplementation::State::SIMULATION_RUNNING);
}

void ReplayControl::OnMenuToggled(bool closing) {
    if (closing)
        OnResume();
    else
        OnPause();
}

void ReplayControl::RemapReferences(const engine::RemapTable& table) { table.Remap(orbiterImplementation); }
