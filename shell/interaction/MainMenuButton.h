// The gaze buttons of the menu canvases.
//
// MainMenuButton grows towards its side and brightens while looked at: a highlight change stops
// the running resize where it is and eases from the current width to 100 (highlighted) or 80 over
// 0.25 unscaled seconds; the overlay colour and the collider change at once. A hidden button
// shows the grey colours. Without an overlay image nothing changes on highlight changes.
//
// MenuOptionButton is an option of a list: its overlay shows selected or not, brighter while
// looked at; the select button pressed while it is gazed selects it.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "input/TriggerEventOnGaze.h"

namespace VXA::UI {

class MainMenuButton : public ZELT::Input::Gaze::TriggerEventOnGaze {
public:
    static constexpr float HIGHLIGHT_DELTAX = 100.0f;
    static constexpr float UNHIGHLIGHT_DELTAX = 80.0f;
    static constexpr float HIGHLIGHT_FADE_TIME = 0.25f;
    static constexpr engine::Color DEFAULT_COLOR{0.1686275f, 0.4936186f, 0.9372549f, 1.0f};
    static constexpr engine::Color HIGHLIGHT_COLOR{0.485938f, 0.6956374f, 0.9811321f, 1.0f};
    static constexpr engine::Color HIDDEN_DEFAULT_COLOR{0.25f, 0.25f, 0.25f, 1.0f};
    static constexpr engine::Color HIDDEN_HIGHLIGHT_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    bool isLeft = false;
    bool isHidden = false;
    bool isGazeMode = true;
    engine::Handle<engine::ui::Image> m_colorOverlay;
    float yHeight = 24.0f;

    void Select() override;
    void Deselect() override;
    void HighlightOn();
    void HighlightOff();
    void ToggleHidden();
    void ToggleActive();
    void ToggleHidden(engine::Object& object);

    engine::ui::RectTransform* rectTransform() const { return m_rectTransform.get(); }
    engine::BoxCollider* boxCollider() const { return m_boxCollider.get(); }

    void Awake() override;

private:
    engine::Routine Resize(bool on);
    void SetOverlay(engine::Color color);

    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    engine::Handle<engine::BoxCollider> m_boxCollider;
};

class MenuOptionButton : public ZELT::Input::Gaze::TriggerEventOnGaze {
public:
    static constexpr engine::Color SELECTED_DEFAULT_COLOR{0.1686275f, 0.4936186f, 0.9372549f, 1.0f};
    static constexpr engine::Color SELECTED_HIGHLIGHT_COLOR{0.485938f, 0.6956374f, 0.9811321f, 1.0f};
    static constexpr engine::Color DESELECTED_DEFAULT_COLOR{0.25f, 0.25f, 0.25f, 1.0f};
    static constexpr engine::Color DESELECTED_HIGHLIGHT_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    engine::Handle<engine::ui::Image> m_colorOverlay;

    void Select() override;
    void Deselect() override;
    void HighlightOn();
    void HighlightOff();

    void Awake() override;

private:
    void SetOverlay(engine::Color color);
};

}  // namespace VXA::UI
