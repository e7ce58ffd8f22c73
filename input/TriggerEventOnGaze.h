// The receiver behind gaze buttons. Under the gaze ray, OnGaze raises OnGazeContinue (once per
// frame) and latches gazedThisFrame; the late-frame step resolves the edges: OnGazeStart (then
// the UI controller's hover sound) on the first frame gazed, OnGazeEnd on the first frame not
// gazed. While enabled it listens to the hub's Select Down: a press raises OnGazeSelectDown
// (then the confirm sound) when the button was gazed at the last late-frame step, so the result
// does not depend on whether the hub's frame update runs before or after the ray's.
//
// selected and staySelected are stored for subclasses; Select and Deselect set selected through
// the virtual setter.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "input/IButton.h"
#include "input/IGazedThisFrame.h"

namespace ZELT::Input::Gaze {

class TriggerEventOnGaze : public engine::Component, public IGazedThisFrame, public ZELT::UI::IButton {
public:
    engine::Event<> OnGazeStart;
    engine::Event<> OnGazeContinue;
    engine::Event<> OnGazeEnd;
    engine::Event<> OnGazeSelectDown;

    bool gazedThisFrame = false;
    bool gazedLastFrame = false;

    void OnGaze() override;
    virtual bool selected() const { return selected_; }
    virtual void SetSelected(bool value) { selected_ = value; }
    virtual bool staySelected() const { return staySelected_; }
    virtual void SetStaySelected(bool value) { staySelected_ = value; }
    virtual void Select();
    virtual void Deselect();

    // Called by the hub's Select Down.
    void OnSelectDown();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool selected_ = false;
    bool staySelected_ = false;
};

}  // namespace ZELT::Input::Gaze
