// Small interface behaviours of the menus: the controller pointer ray that pokes menu buttons, a
// navigation icon that follows the selected control, stick control of sliders and a slider value
// label, a gaze tooltip that shows after a wait, a pulsing text colour, a spinning icon and a
// timed text routine.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "input/CameraGazeBehaviour.h"
#include "shell/DisplayText.h"
#include "shell/Singleton.h"

// Casts 12.2 units along its forward direction every frame; a collider tagged "buttonCollider"
// gets the message "HitByRay". The beam shows while something is hit.
class TouchRayCastForMenu : public engine::Component {
public:
    static constexpr float kRange = 12.2f;
    static constexpr float kLocalBeamLength = 0.5f;

    engine::Handle<engine::LineRenderer> lineR;
    engine::Handle<engine::Transform> startPoint;
    bool useLocalPos = false;

    void Update() override;
    void Selected(const engine::RaycastHit& hit);
};

// Moves the object named "NavigationIcon" towards the selected control, arriving within half of
// lerpTime.
class UIButtonExtension : public engine::Component,
                          public engine::ui::ISelectHandler,
                          public engine::ui::IDeselectHandler {
public:
    engine::Handle<engine::Object> navigationIcon;
    bool lerpButton = false;
    float lerpTime = 1.0f;
    float currentLerpTime = 0.0f;
    engine::Vector3 startPos{1.0f, 1.0f, 1.0f};

    void Start() override;
    void Update() override;
    void OnSelect(engine::ui::BaseEventData& e) override;
    void OnDeselect(engine::ui::BaseEventData& e) override;
};

// While its object is selected, the sticks move the slider by a 250th of its range per frame at
// full deflection; a step that would leave the range is not taken.
class UISliderController : public engine::Component {
public:
    static constexpr float sliderStep = 250.0f;

    engine::Handle<engine::ui::Slider> m_Slider;
    engine::Handle<engine::Object> m_CurrentSlider;
    float maxValue = 0.0f;
    float minValue = 0.0f;
    float sliderRange = 0.0f;
    bool useLeftStick = false;
    bool useRightStick = true;
    float sliderChangeValue = 0.0f;

    void Awake() override;
    void Update() override;
    // The object's local rotation becomes (0, 0, the slider's value) degrees.
    void UpdateSlider(engine::Object* target);

private:
    void Step(float axis);
};

// A slider's value as a label (general form, up to 7 significant digits).
class UISliderValue : public engine::Component {
public:
    engine::Handle<engine::ui::Text> sliderValue;
    float sValue = 0.0f;

    void UpdateSliderValueText(float value);
    void UpdateSliderWithAppendText(const std::string& text);
    static std::string Format(float value);
};

// The gaze tooltip: shown after the gaze has rested for _waitDuration, faded in and out, placed at
// the gaze crosshair.
class UITooltips : public ZELT::Singleton<UITooltips> {
public:
    engine::Handle<engine::Object> tooltip;
    engine::Handle<ZELT::Input::Gaze::CameraGazeBehaviour> cameraGazeBehaviour;
    float _waitDuration = 1.0f;
    float _fadeInDuration = 0.4f;
    float _fadeOutDuration = 0.25f;

    // Blank texts are ignored.
    void Activate(const std::string& text);
    void Deactivate();

    void Start() override;
    void Update() override;

    bool mouseOver() const { return _mouseOver; }
    engine::ui::Image* image() const { return image_.get(); }
    engine::ui::Text* text() const { return text_.get(); }

private:
    engine::Handle<engine::ui::Image> image_;
    engine::Handle<engine::ui::Text> text_;
    engine::Color imageColor_{};
    engine::Color textColor_{};
    bool _mouseOver = false;
    float _time = 0.0f;
};

// Pulses a text's colour between its own and white (period about 1.57 s).
class TxtPulser : public engine::Component {
public:
    engine::Handle<engine::ui::Text> tmeshpro;
    engine::Color startColor = engine::Color::white();

    void Start() override;
    void Update() override;
};

// Turns a degree a frame about its own z axis.
class UIRotate : public engine::Component {
public:
    void Update() override;
    void MoveToPosition(engine::Transform* target);
};

class UIHelper {
public:
    // Shows the text in the mesh, fading in, holding and fading out over its duration (which counts
    // from the start). An invalid display text is logged and shown anyway.
    static engine::Routine ShowTextForTimeInTextMesh(ZELT::Data::DisplayText displayText,
                                                     engine::ui::TextMesh* textMesh, std::string name = "DisplayText");
};
