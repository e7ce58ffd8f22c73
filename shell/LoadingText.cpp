/*
 * Start remembers the display's text and starts an endless routine that rewrites the display from
 * that copy, so dots never pile up.
 */
#include "shell/LoadingText.h"

namespace ZELT::UI {

void LoadingText::Start() {
    if (engine::ui::Text* display = loadingText.get()) startText = display->text();
    SimulateLoadingUI(delay);
}

engine::RoutineHandle LoadingText::SimulateLoadingUI(float stepDelay) {
    // Without this, two endless routines would write to the same display in turn.
    StopRoutine(simulateLoadingCoroutine);
    simulateLoadingCoroutine = StartRoutine(DotsRoutine(stepDelay));
    return simulateLoadingCoroutine;
}

void LoadingText::Show(const std::string& s) {
    if (engine::ui::Text* display = loadingText.get()) display->SetText(s);
}

engine::Routine LoadingText::DotsRoutine(float stepDelay) {
    for (;;) {
        Show(startText);
        // At the default delay a full cycle takes 0.55 + 4 * 0.45 = 2.35 s.
        co_await engine::WaitSeconds{stepDelay + 0.1f};
        std::string dots;
        for (int i = 0; i < 4; ++i) {
            dots += '.';
            Show(startText + dots);
            co_await engine::WaitSeconds{stepDelay};
        }
    }
}

}  // namespace ZELT::UI
