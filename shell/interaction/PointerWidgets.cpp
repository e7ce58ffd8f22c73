/*
 * Holds small independent menu widgets that mostly work by polling in Update: a pointing ray with
 * its beam, an icon that glides to the selected control, stick-driven sliders and their labels, a
 * delayed tooltip, and simple text and rotation effects. They share no state with each other.
 * Start or Awake caches what Update later relies on, such as slider limits and original colours,
 * so later changes to those are not picked up. The timed text is a routine instead and keeps its
 * own timer.
 */
#include "shell/interaction/PointerWidgets.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/ui/EventSystem.h"
#include "input/S_InputManager.h"

using engine::Time;

// ---- TouchRayCastForMenu ----

void TouchRayCastForMenu::Update() {
    const engine::Transform& self = transform();
    engine::RaycastHit hit;
    engine::LineRenderer* beam = lineR.get();
    if (!engine::Physics::Raycast(self.position(), self.forward(), hit, kRange,
                                  engine::Physics::DefaultRaycastLayers)) {
        if (beam != nullptr) beam->SetEnabled(false);
        return;
    }
    // Comes before the beam check, so buttons are hit even without a line renderer. The message is
    // sent on every frame the ray stays on a tagged object, not once per entry.
    if (engine::Transform* target = hit.transform(); target != nullptr && target->object().CompareTag("buttonCollider"))
        Selected(hit);
    if (beam == nullptr) return;
    beam->SetEnabled(true);
    // Points 0 and 1 are written below, so at least two must exist; a larger count is left as it
    // is.
    if (beam->positionCount() < 2) beam->SetPositionCount(2);
    // The local beam has a fixed length whatever the ray hit; the other branch ends exactly at the
    // hit point.
    if (useLocalPos) {
        beam->SetPosition(0, engine::Vector3{});
        beam->SetPosition(1, engine::Vector3::forward() * kLocalBeamLength);
    } else {
        engine::Transform* start = startPoint.get();
        beam->SetPosition(0, start != nullptr ? start->position() : self.position());
        beam->SetPosition(1, hit.point);
    }
}

void TouchRayCastForMenu::Selected(const engine::RaycastHit& hit) {
    if (engine::Transform* target = hit.transform()) target->object().SendMessage("HitByRay");
}

// ---- UIButtonExtension ----

void UIButtonExtension::Start() {
    // An icon set beforehand wins over the search by name. If neither gives one, Update moves
    // nothing.
    if (!navigationIcon) navigationIcon = world().Find("NavigationIcon");
}

void UIButtonExtension::OnSelect(engine::ui::BaseEventData& e) {
    (void)e;
    lerpButton = true;
}

void UIButtonExtension::OnDeselect(engine::ui::BaseEventData& e) {
    (void)e;
    // Restarts the glide, so the next selection begins again with a small fraction.
    currentLerpTime = 0.0f;
    lerpButton = false;
    transform().SetLocalScale(startPos);
}

void UIButtonExtension::Update() {
    if (!lerpButton) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    engine::Object* selected = events != nullptr ? events->currentSelectedGameObject() : nullptr;
    engine::Object* icon = navigationIcon.get();
    if (selected == nullptr || icon == nullptr) return;
    currentLerpTime = std::fmin(currentLerpTime + Time::deltaTime(), lerpTime);
    // Reaches 1 at half of lerpTime: with lerpTime 1, 0.25 s gives 0.5 and 0.5 s gives 1. As each
    // frame starts from the icon's current position, the glide runs ahead of a linear one, and
    // from then on the icon stays on the selected object.
    const float fraction = std::fmin(2.0f * currentLerpTime / lerpTime, 1.0f);
    icon->transform().SetPosition(
        engine::Vector3::Lerp(icon->transform().position(), selected->transform().position(), fraction));
}

// ---- UISliderController ----

void UISliderController::Awake() {
    if (!m_Slider) m_Slider = object().GetComponentInParent<engine::ui::Slider>();
    // Update compares this with the event system's selection, so the stick works only while this
    // very object is selected, not the slider found in a parent.
    m_CurrentSlider = &object();
    if (engine::ui::Slider* slider = m_Slider.get()) {
        maxValue = slider->maxValue();
        minValue = slider->minValue();
        sliderRange = maxValue - minValue;
    }
}

void UISliderController::Step(float axis) {
    engine::ui::Slider* slider = m_Slider.get();
    if (slider == nullptr) return;
    // The change is per call, not per second. With a range of 10, sliderStep 20 and the axis at 1
    // it is 0.5; from 9.75 the next value would be 10.25, so the slider stays at 9.75.
    sliderChangeValue = axis * sliderRange / sliderStep;
    const float next = slider->value() + sliderChangeValue;
    // A step past either end is not taken: the slider stays instead of clamping.
    if (next >= minValue && next <= maxValue) slider->SetValue(next);
}

void UISliderController::Update() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (events == nullptr || events->currentSelectedGameObject() != m_CurrentSlider.get()) return;
    ZELT::Input::S_InputManager* hub = ZELT::Input::S_InputManager::Instance();
    if (hub == nullptr) return;
    // With both flags on, two steps are made in one frame, the second from the value the first
    // left.
    if (useRightStick) Step(hub->GetAxis(InputAxisType::RightStick_X));
    if (useLeftStick) Step(hub->GetAxis(InputAxisType::LeftStick_X));
}

void UISliderController::UpdateSlider(engine::Object* target) {
    engine::ui::Slider* slider = m_Slider.get();
    if (target == nullptr || slider == nullptr) return;
    // The slider's value is used directly as the z angle; x and y are set to 0.
    target->transform().SetLocalEulerAngles(engine::Vector3{0.0f, 0.0f, slider->value()});
}

// ---- UISliderValue ----

std::string UISliderValue::Format(float value) {
    char buffer[32];
    // Seven significant digits without trailing zeros: 0.5 gives "0.5" and 3.0 gives "3". The
    // longest float in this form fits the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

void UISliderValue::UpdateSliderValueText(float value) {
    // Kept even without a label, because UpdateSliderWithAppendText formats this stored value:
    // after 0.5, appending " s" shows "0.5 s".
    sValue = value;
    if (engine::ui::Text* label = sliderValue.get()) label->SetText(Format(value));
}

void UISliderValue::UpdateSliderWithAppendText(const std::string& text) {
    if (engine::ui::Text* label = sliderValue.get()) label->SetText(Format(sValue) + text);
}

// ---- UITooltips ----

namespace {

// Keeps the colour channels and clears only alpha, so fades do not shift the hue.
engine::Color Transparent(engine::Color c) { return engine::Color{c.r, c.g, c.b, 0.0f}; }

}  // namespace

void UITooltips::Start() {
    engine::Object* tip = tooltip.get();
    if (tip == nullptr) {
        engine::Log::Error("UITooltips on " + name() + ": no tooltip object set");
        return;
    }
    image_ = tip->GetComponentInChildren<engine::ui::Image>(true);
    if (engine::ui::Image* img = image_.get()) {
        // The text is sought beneath the image's object, so a tooltip without an image gets no
        // text either.
        text_ = img->object().GetComponentInChildren<engine::ui::Text>(true);
        // The original colour must be read before it is made transparent: it is the target of
        // every fade-in.
        imageColor_ = img->color();
        img->SetColor(Transparent(imageColor_));
    }
    if (engine::ui::Text* label = text_.get()) {
        textColor_ = label->color();
        label->SetColor(Transparent(textColor_));
    }
    tip->SetActive(false);
}

void UITooltips::Activate(const std::string& text) {
    bool blank = true;
    // The cast matters because isspace is undefined for negative char values. Empty text also
    // counts as blank, and a blank request leaves the current state and timer untouched.
    for (const char c : text) blank = blank && std::isspace(static_cast<unsigned char>(c)) != 0;
    if (blank) return;
    _mouseOver = true;
    if (engine::ui::Text* label = text_.get()) label->SetText(text);
    _time = 0.0f;
}

void UITooltips::Deactivate() {
    _mouseOver = false;
    _time = 0.0f;
}

void UITooltips::Update() {
    engine::Object* tip = tooltip.get();
    if (tip == nullptr) return;
    // One timer serves three phases: the wait since Activate, the fade-in since the tooltip was
    // shown, and the fade-out since Deactivate. Each change of phase therefore has to reset it.
    _time += Time::deltaTime();
    engine::ui::Image* img = image_.get();
    engine::ui::Text* label = text_.get();
    if (_mouseOver) {
        if (_time > _waitDuration && !tip->activeSelf()) {
            tip->SetActive(true);
            _time = 0.0f;
        }
        if (_time < _fadeInDuration && tip->activeSelf()) {
            const float f = _time / _fadeInDuration;
            // Blends from the current colour, not from transparent, so the fade runs ahead of
            // linear: fractions 0.25, 0.5 and 0.75 take alpha from 0 to 0.25, 0.625 and about
            // 0.91. A fade-in that interrupts a fade-out goes on from the alpha reached.
            if (img != nullptr) img->SetColor(engine::Color::Lerp(img->color(), imageColor_, f));
            if (label != nullptr) label->SetColor(engine::Color::Lerp(label->color(), textColor_, f));
        }
    } else if (_time < _fadeOutDuration) {
        const float f = _time / _fadeOutDuration;
        if (img != nullptr) img->SetColor(engine::Color::Lerp(img->color(), Transparent(img->color()), f));
        if (label != nullptr) label->SetColor(engine::Color::Lerp(label->color(), Transparent(label->color()), f));
    } else {
        tip->SetActive(false);
    }
    // Reached during the fade-out too, so the tooltip follows the crosshair until it is switched
    // off.
    if (!tip->activeSelf()) return;
    if (ZELT::Input::Gaze::CameraGazeBehaviour* gaze = cameraGazeBehaviour.get()) {
        if (engine::Transform* cross = gaze->CrossHair()) tip->transform().SetPosition(cross->position());
    }
}

// ---- TxtPulser, UIRotate ----

void TxtPulser::Start() {
    if (engine::ui::Text* text = tmeshpro.get()) startColor = text->color();
}

void TxtPulser::Update() {
    engine::ui::Text* text = tmeshpro.get();
    if (text == nullptr) return;
    // Maps the sine from -1..1 to 0..1; one pulse takes 2π/4, about 1.57 s. All pulsers read the
    // same clock and so beat together.
    const float blend = 0.5f + 0.5f * std::sin(4.0f * Time::time());
    text->SetColor(engine::Color::Lerp(startColor, engine::Color::white(), blend));
}

void UIRotate::Update() { transform().Rotate(engine::Vector3{0.0f, 0.0f, 1.0f}); }

void UIRotate::MoveToPosition(engine::Transform* target) {
    if (target == nullptr) return;
    transform().SetPosition(target->position());
    engine::Log::Message("<color=blue>Position Moved</color>");
}

// ---- UIHelper ----

engine::Routine UIHelper::ShowTextForTimeInTextMesh(ZELT::Data::DisplayText displayText, engine::ui::TextMesh* textMesh,
                                                    std::string name) {
    // Invalid data is only logged and the routine goes on; only a null mesh ends it.
    if (!displayText.IsValid()) engine::Log::Message("Invalid DisplayImage Object: " + name);
    if (textMesh == nullptr) co_return;
    // The mesh may be destroyed while the routine waits, so after each wait it is fetched again
    // through this handle, not through the raw pointer.
    engine::Handle<engine::ui::TextMesh> mesh = textMesh;
    float timer = 0.0f;
    const engine::Color shown = displayText.textColor;
    const engine::Color clear = Transparent(shown);
    textMesh->SetText(displayText.textToDisplay);
    textMesh->SetFontSize(displayText.fontSize);
    if (displayText.fadeInTime != 0.0f) {
        while (timer < displayText.fadeInTime) {
            if (engine::ui::TextMesh* m = mesh.get())
                m->SetColor(engine::Color::Lerp(clear, shown, timer / displayText.fadeInTime));
            timer += Time::deltaTime();
            co_await engine::EndOfFrame{};
        }
    }
    // The loop leaves before its fraction reaches 1, so the full colour is set here; this also
    // covers a zero fade-in time.
    if (engine::ui::TextMesh* m = mesh.get()) m->SetColor(shown);
    // The timer is not reset after the fade-in, so duration covers the whole display. With
    // duration 5 and fadeOutTime 2 the fade starts at 3 s and is half done at 4 s. With no
    // fade-out time the text is left showing at the end.
    const float fadeOutStart = displayText.duration - displayText.fadeOutTime;
    while (timer < displayText.duration) {
        timer += Time::deltaTime();
        if (displayText.fadeOutTime != 0.0f && timer > fadeOutStart) {
            if (engine::ui::TextMesh* m = mesh.get())
                m->SetColor(engine::Color::Lerp(shown, clear, (timer - fadeOutStart) / displayText.fadeOutTime));
        }
        co_await engine::EndOfFrame{};
    }
    co_await engine::NextFrame{};
}
