/*
 * Slides the console panel in and out, moves the game's time scale along with it and mirrors the
 * shared line log as one text. SetVisibility picks the targets and rewinds the timer; Update then
 * eases toward them frame by frame and deactivates the content once a hide has run out. Start's
 * two subscriptions are undone in OnDestroy, because the static log event can outlive this view.
 */
#include "shell/ConsoleView.h"

#include "engine/core/Math.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace ZELT::Utility {

using engine::Mathf;

void ConsoleView::Start() {
    console.visibilityChanged.Add(this, &ConsoleView::OnVisibilityChanged);
    ConsoleController::logChanged.Add(this, &ConsoleView::OnLogChanged);
    UpdateLogStr(ConsoleController::log());
    SetVisibility(false);
}

void ConsoleView::OnDestroy() {
    console.visibilityChanged.Remove(this, &ConsoleView::OnVisibilityChanged);
    ConsoleController::logChanged.Remove(this, &ConsoleView::OnLogChanged);
}

engine::Object* ConsoleView::Content() const {
    engine::Object* panel = viewContainer.get();
    if (panel == nullptr || panel->transform().childCount() == 0) return nullptr;
    return &panel->transform().GetChild(0).object();
}

void ConsoleView::SetVisibility(bool visible) {
    desiredHeight = visible ? visibleHeight : 0.0f;
    if (overrideTimescale != -1.0f && overrideTimescale >= 0.0f) {
        desiredTimescale = overrideTimescale;
        blendTimescale_ = true;
    } else if (visible) {
        // A show during a hide slide keeps the scale saved by the first show.
        if (!timescaleBeforeShow_) timescaleBeforeShow_ = engine::Time::timeScale();
        desiredTimescale = kShownTimescale;
        blendTimescale_ = true;
    } else if (timescaleBeforeShow_) {
        desiredTimescale = *timescaleBeforeShow_;
        blendTimescale_ = true;
    } else {
        // Hidden without having been shown: the time scale is not the console's to change.
        desiredTimescale = engine::Time::timeScale();
        blendTimescale_ = false;
    }
    // Restarts the slide from the current height and time scale, so reversing halfway does not
    // jump.
    timer = 0.0f;
    isVisible = visible;
    if (visible) {
        // Activated before the slide, so the content shows while the panel opens; on a hide,
        // Update waits until the slide is over.
        if (engine::Object* content = Content()) content->SetActive(true);
        inputFocused = true;
    }
}

void ConsoleView::Update() {
    if (toggleKeyReleased && toggleKeyReleased()) ToggleVisibility();

    if (timer < showhideTime) {
        timer += engine::Time::unscaledDeltaTime();
        const float f = showhideTime > 0.0f ? timer / showhideTime : 1.0f;
        // Each step starts from the height reached so far, so the motion eases instead of running
        // linearly: with 0.05 s frames, a 0.25 s slide to 400 goes 0, 80 (f = 0.2), 208 (f = 0.4).
        const float h = Mathf::Lerp(sizeDelta.y, desiredHeight, f);
        sizeDelta = {0.5f, h};
        if (blendTimescale_) engine::Time::SetTimeScale(Mathf::Lerp(engine::Time::timeScale(), desiredTimescale, f));
        anchoredPosition = {0.5f, -sizeDelta.y / 2.0f};
        // The saved scale is dropped only after a completed hide; a show before that still returns
        // later to the original scale, not to a half-blended one.
        if (timer >= showhideTime && !isVisible) timescaleBeforeShow_.reset();
    } else if (engine::Object* content = Content()) {
        if (content->activeSelf() != isVisible) content->SetActive(isVisible);
    }
}

void ConsoleView::UpdateLogStr(const std::vector<std::string>* newLog) {
    if (newLog == nullptr) {
        logTextArea.clear();
        return;
    }
    std::string text;
    for (size_t i = 0; i < newLog->size(); ++i) {
        if (i > 0) text += '\n';
        text += (*newLog)[i];
    }
    logTextArea = std::move(text);
}

void ConsoleView::RunCommand() {
    if (inputField.empty()) return;
    std::string line = inputField;
    if (line.front() == '`') line.erase(0, 1);
    console.RunCommandString(line);
    inputField.clear();
}

}  // namespace ZELT::Utility
