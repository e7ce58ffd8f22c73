// The older framework menu panel and an object toggler. The panel scales its first child in and
// out behind a full-screen fade, stops time while shown and swaps to a quit confirmation; its
// graphics are made fully transparent when it is enabled and nothing here raises them again.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "input/CameraGazeBehaviour.h"

namespace ZELT::ApplicationControl {

class IngameMenuBehaviour : public engine::Component {
public:
    engine::Handle<ZELT::Input::Gaze::CameraGazeBehaviour> cameraGaze;
    engine::Handle<engine::Object> parentPanel;
    engine::Handle<engine::Object> quitConfirmation;
    bool currentlyToggling = false;

    bool MenuShown() const { return menuShown_; }

    // Ignored while a scale-in or scale-out runs.
    void ToggleMenu(float fadeTime);
    void ToggleQuitConfirmation(bool show);

    void OnEnable() override;

private:
    engine::Routine PanelRoutine(bool show, float fadeTime);
    engine::Routine QuitConfirmationRoutine(bool show);
    bool menuShown_ = false;
};

// Flips its object's active state each time the application controller's OnIngameMenuShown is
// raised (registered when it starts, never removed).
class ToggleObjectOnMenuShown : public engine::Component {
public:
    void Start() override;
    void ToggleOnMenuPress();
};

}  // namespace ZELT::ApplicationControl
