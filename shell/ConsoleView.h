// The drop-down developer console: a panel that slides down from the top of its canvas when
// the toggle key (backquote) is released, shows the shared line log and runs typed lines through
// its ConsoleController. While shown the game runs at a time scale of 0.05; hiding restores the
// time scale that was in force when the console was shown.
//
// The panel's geometry, the log text and the input line are held here as plain values (what the
// widgets would show); the panel's content object is activated and deactivated. The toggle key
// is read through `toggleKeyReleased`, set by whoever wires the keyboard. Everything runs on
// unscaled time, so the console works while the game is paused.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "shell/ConsoleController.h"

namespace ZELT::Utility {

class ConsoleView : public engine::Component {
public:
    static constexpr float kShownTimescale = 0.05f;

    ConsoleView() = default;
    ConsoleView(const ConsoleView&) = delete;

    ConsoleController console;

    // ---- Set by the scene builder ----
    // The panel, anchored at the top; its first child holds the visible content.
    engine::Handle<engine::Object> viewContainer;
    // True in the frame the backquote key was released.
    std::function<bool()> toggleKeyReleased;

    // ---- What the widgets show ----
    // The panel's size delta and anchored position.
    engine::Vector2 sizeDelta{0.5f, 0.0f};
    engine::Vector2 anchoredPosition{0.5f, 0.0f};
    // The log text area's text.
    std::string logTextArea;
    // The command input line and whether it has the keyboard focus.
    std::string inputField;
    bool inputFocused = false;

    // ---- State ----
    bool isVisible = false;
    float visibleHeight = 400.0f;
    float desiredHeight = 0.0f;
    float timer = 0.0f;
    float showhideTime = 0.25f;
    float desiredTimescale = 1.0f;
    // −1: no override; any other value (not negative) is the target time scale of every slide.
    float overrideTimescale = -1.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetVisibility(bool visible);
    void ToggleVisibility() { SetVisibility(!isVisible); }
    void OnVisibilityChanged(bool visible) { SetVisibility(visible); }
    void OnLogChanged(const std::vector<std::string>& newLog) { UpdateLogStr(&newLog); }
    // The lines joined with "\n"; the empty string without lines.
    void UpdateLogStr(const std::vector<std::string>* newLog);
    // The input line's submit: runs its text (without a leading backquote) and clears it.
    void RunCommand();

private:
    engine::Object* Content() const;

    // Whether the running slide moves the time scale.
    bool blendTimescale_ = false;
    // The time scale in force when the console was shown, until a hide slide has restored it.
    std::optional<float> timescaleBeforeShow_;
};

}  // namespace ZELT::Utility
