// Pauses and resumes the flight with the in-game menu: its pause and resume events, and its
// menu-toggled event (false while the menu opens, true while it closes). The orbiter takes only
// the running-to-paused and paused-to-running changes, so an ended flight or a replay is not
// touched by the menu.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace KORV {
class OrbiterImplementation;
}

class ReplayControl : public engine::Component {
public:
    engine::Handle<KORV::OrbiterImplementation> orbiterImplementation;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::RemapTable& table) override;

    void OnPause();
    void OnResume();
    // `closing` is the menu's open state before the toggle: true resumes, false pauses.
    void OnMenuToggled(bool closing);
};
