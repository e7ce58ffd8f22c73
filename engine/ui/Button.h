// A button: clicked by a pointer click or a submit on the selected button.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    UIEvent<> onClick;

    // Raises onClick when the button is active, enabled and interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
};

// An on/off control: a click or submit flips it; its graphic (a check mark)
// shows exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnEnable() override;

private:
    void Flip();
    void ShowGraphic();

    bool isOn_ = false;
    Handle<Graphic> graphic_;
};

}  // namespace engine::ui
