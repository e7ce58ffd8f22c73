// The receiving end of the menus' laser pointer, on a control's collider: the pointer sends
// "HitByRay" every frame it points here; the control's button is then selected every frame it is
// hit, and clicked on a right index trigger or Space key press.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class hitByRay : public engine::Component {
public:
    engine::Handle<engine::ui::Button> buttonForCollider;
    bool hit = false;
    bool IsDropdown = false;
    bool Active = true;

    void Awake() override;
    void Update() override;
    void HitByRay();

    bool uiTrig() const { return UITrig; }

private:
    bool UITrig = false;
};
