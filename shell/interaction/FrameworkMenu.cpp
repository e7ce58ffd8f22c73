/*
 * Drives a menu panel through PanelRoutine, which scales it, changes the time scale and asks the
 * interface controller for full-screen fades. ToggleMenu flips the shown state and starts that
 * routine, whose currentlyToggling flag makes ToggleMenu ignore calls during the scale loops. The
 * quit confirmation trades scale with the panel in a routine of its own. A separate component
 * flips its object's active state on the application controller's menu event.
 */
#include "shell/interaction/FrameworkMenu.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Graphic.h"
#include "shell/UIController.h"
#include "shell/interaction/ApplicationController.h"

namespace ZELT::ApplicationControl {

using engine::Time;
using engine::Vector3;

namespace {

void SetScale(engine::Object* o, float s) {
    if (o != nullptr) o->transform().SetLocalScale(Vector3{s, s, s});
}

}  // namespace

void IngameMenuBehaviour::OnEnable() {
    // The first child replaces whatever panel was set before. Without children the handle is empty
    // and the steps on the panel are skipped.
    parentPanel = transform().childCount() > 0 ? &transform().GetChild(0).object() : nullptr;
    for (engine::ui::Graphic* g : object().GetComponentsInChildren<engine::ui::Graphic>()) {
        if (!g->maskable()) continue;
        engine::Color c = g->color();
        c.a = 0.0f;
        g->SetColor(c);
    }
    if (auto* gaze = cameraGaze.get()) gaze->SetEnabled(false);
    if (engine::Object* panel = parentPanel.get()) panel->SetActive(false);
    if (engine::Object* quit = quitConfirmation.get()) quit->SetActive(false);
}

void IngameMenuBehaviour::ToggleMenu(float fadeTime) {
    if (currentlyToggling) return;
    menuShown_ = !menuShown_;
    StartRoutine(PanelRoutine(menuShown_, fadeTime));
    if (engine::Object* quit = quitConfirmation.get()) quit->SetActive(false);
    if (auto* gaze = cameraGaze.get()) gaze->SetEnabled(menuShown_);
}

engine::Routine IngameMenuBehaviour::PanelRoutine(bool show, float fadeTime) {
    // Each phase takes half of fadeTime. With fadeTime = 1, opening darkens for 0.5 s and scales
    // in for 0.5 s; closing scales out, waits and then clears, 0.5 s each.
    const float h = fadeTime / 2.0f;
    float t = 0.0f;
    if (show) {
        SetScale(parentPanel.get(), 0.0f);
        ZELT::UI::UIController::FadeToBlack(h);
        if (engine::Object* panel = parentPanel.get()) panel->SetActive(true);
        Time::SetTimeScale(0.01f);
        // Waits and steps here count real time, because scaled time nearly stands still now and
        // stops altogether after this wait.
        co_await engine::WaitRealSeconds{h};
        Time::SetTimeScale(0.0f);
        currentlyToggling = true;
        for (;;) {
            if (t >= 1.0f) {
                currentlyToggling = false;
                co_return;
            }
            SetScale(parentPanel.get(), t);
            // A fadeTime of 0 or less takes the whole step at once and avoids a division by zero.
            t += h > 0.0f ? Time::unscaledDeltaTime() / h : 1.0f;
            co_await engine::NextFrame{};
        }
    }
    SetScale(parentPanel.get(), 1.0f);
    // Time resumes before the scale-out, so the game already runs while the panel shrinks.
    Time::SetTimeScale(1.0f);
    currentlyToggling = true;
    for (;;) {
        if (t >= 1.0f) break;
        SetScale(parentPanel.get(), 1.0f - t);
        t += h > 0.0f ? Time::unscaledDeltaTime() / h : 1.0f;
        co_await engine::NextFrame{};
    }
    currentlyToggling = false;
    if (engine::Object* panel = parentPanel.get()) panel->SetActive(false);
    co_await engine::WaitRealSeconds{h};
    ZELT::UI::UIController::FadeToClear(h);
}

void IngameMenuBehaviour::ToggleQuitConfirmation(bool show) { StartRoutine(QuitConfirmationRoutine(show)); }

engine::Routine IngameMenuBehaviour::QuitConfirmationRoutine(bool show) {
    if (show) {
        if (engine::Object* quit = quitConfirmation.get()) quit->SetActive(true);
    }
    const float from = show ? 0.0f : 1.0f;
    const float to = show ? 1.0f : 0.0f;
    float t = 0.0f;
    for (;;) {
        // The factor 4 finishes the swap in the first quarter of the one-second loop. At t = 0.125
        // k is 0.5 and both objects stand at half scale; from 0.25 on they hold their final
        // scales.
        const float k = std::min(4.0f * t, 1.0f);
        SetScale(quitConfirmation.get(), from + (to - from) * k);
        SetScale(parentPanel.get(), to + (from - to) * k);
        t += Time::unscaledDeltaTime();
        if (t >= 1.0f) break;
        co_await engine::NextFrame{};
    }
    if (!show) {
        // Switched off only after the loop, so that it is still active while it shrinks.
        if (engine::Object* quit = quitConfirmation.get()) quit->SetActive(false);
    }
}

void ToggleObjectOnMenuShown::Start() {
    if (engine::Event<>* shown = ApplicationController::OnIngameMenuShown())
        shown->Add(engine::Delegate<>(this, &ToggleObjectOnMenuShown::ToggleOnMenuPress));
}

// Tests the object's own flag and not the state inherited from its parents, so an inactive parent
// does not affect the flip.
void ToggleObjectOnMenuShown::ToggleOnMenuPress() { object().SetActive(!object().activeSelf()); }

}  // namespace ZELT::ApplicationControl
