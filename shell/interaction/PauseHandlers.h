// What pausing means in a mode scene. Each handler registers three listeners with the in-game
// menu while it is enabled (pause, resume, toggled, in that order) and removes the same three when
// it is disabled. The menu raises toggled (false: opening, true: closing) in the request frame,
// pause when the opening fade has ended and resume when the closing fade has ended.
//
// PauseHandlerPV holds ambience and music; PauseHandlerSOS also stops time; PauseMenuDebugger only
// logs; PauseMenuEvent relays the four moments to scene-bound events. The launch handler and the
// exploration handler live with their modes and derive from PauseHandlerBase.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace VXA::UI {

class PauseHandlerBase : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void Paused() {}
    virtual void Resumed() {}
    virtual void Toggled(bool resuming) { (void)resuming; }

    // "<prefix>:: Game Paused" and its three siblings.
    static void LogPaused(const std::string& prefix);
    static void LogResumed(const std::string& prefix);
    static void LogToggled(const std::string& prefix, bool resuming);
    // Time scale 1 and ambience and music running again: what a mode scene leaves behind.
    static void RestoreTimeAndAudio();
    static void PauseAudio(bool pause);

private:
    // Stable members for the registrations, so that removal finds its own subscriptions.
    void OnPauseCall() { Paused(); }
    void OnResumeCall() { Resumed(); }
    void OnToggledCall(bool resuming) { Toggled(resuming); }
};

class PauseHandlerPV : public PauseHandlerBase {
public:
    void OnDestroy() override;

protected:
    void Paused() override;
    void Resumed() override;
    void Toggled(bool resuming) override;
};

class PauseHandlerSOS : public PauseHandlerBase {
public:
    void OnDestroy() override;

protected:
    void Paused() override;
    void Resumed() override;
    void Toggled(bool resuming) override;
};

class PauseMenuDebugger : public PauseHandlerBase {
protected:
    void Paused() override;
    void Resumed() override;
    void Toggled(bool resuming) override;
};

// Relays the menu's moments: toggled opening raises OnPauseBegin, toggled closing OnResumeBegin,
// pause OnPauseEnd, resume OnResumeEnd.
class PauseMenuEvent : public PauseHandlerBase {
public:
    engine::Event<> OnPauseBegin;
    engine::Event<> OnPauseEnd;
    engine::Event<> OnResumeBegin;
    engine::Event<> OnResumeEnd;

    void OnEnable() override { PauseHandlerBase::OnEnable(); }
    void OnDisable() override { PauseHandlerBase::OnDisable(); }
    virtual void MenuToggled(bool resuming);
    virtual void PauseEnd();
    virtual void ResumeEnd();

protected:
    void Paused() override { PauseEnd(); }
    void Resumed() override { ResumeEnd(); }
    void Toggled(bool resuming) override { MenuToggled(resuming); }
};

}  // namespace VXA::UI
