// Loading dots: the display's text, then the text followed by one to four dots, over and over.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Text.h"

namespace ZELT::UI {

class LoadingText : public engine::Component {
public:
    // Set by the scene builder.
    engine::Handle<engine::ui::Text> loadingText;
    // Seconds each step with dots shows; the bare text shows 0.1 s longer.
    float delay = 0.45f;

    std::string startText;
    engine::RoutineHandle simulateLoadingCoroutine;

    LoadingText() = default;
    LoadingText(const LoadingText&) = delete;

    // Stops a running dots routine and starts a new one on scaled time.
    engine::RoutineHandle SimulateLoadingUI(float stepDelay);

    void Start() override;

private:
    engine::Routine DotsRoutine(float stepDelay);
    void Show(const std::string& s);
};

}  // namespace ZELT::UI
