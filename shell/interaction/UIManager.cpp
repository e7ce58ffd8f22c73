/*
 * Keeps at most one current UIElement highlighted, whichever path asks for it. Update casts the
 * ray and stores what it meets in currentTarget; ManualHighlightUIElement writes the same field,
 * so either path turns off what the other left on. A highlight selects the element's control, and
 * the select event comes back through OnSelect, which sets the icon's new goal for Update to
 * approach. A click goes from OnClick to SelectUIElement, which works the button or toggle on the
 * same object. The fades and delayed highlights are routines that look their targets up through
 * handles after waiting.
 */
#include "shell/interaction/UIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "shell/interaction/MenuWidgets.h"

namespace VXA::UI {

void UIManager::Awake() { instance_.Reset(this); }

void UIManager::OnDestroy() {
    // Only the registered manager clears the slot; if a later Awake has replaced it, destroying
    // the older one must leave the newer in place.
    if (instance_.get() == this) instance_.Reset(nullptr);
}

void UIManager::Start() { StartRoutine(HighlightStart()); }

engine::Routine UIManager::HighlightStart() {
    co_await engine::EndOfFrame{};
    ManualHighlightUIElement(startNavObject.get());
}

void UIManager::Update() {
    // The factor restarts at 0 with each selection, but the lerp starts from the icon's present
    // position, so the steps compound: two frames of 0.1 s cover 10 % and then 20 % of the rest,
    // leaving 72 %. At factor 1 the icon sits on the target.
    navIconLerpValue = std::min(navIconLerpValue + engine::Time::deltaTime(), 1.0f);
    if (engine::Transform* icon = navigationIcon.get())
        icon->SetPosition(engine::Vector3::Lerp(icon->position(), navTargetLoc, navIconLerpValue));

    engine::Transform* pointer = pointerXForm.get();
    // Without a pointer the ray part is skipped, so a manual highlight stays until the next manual
    // one; with a pointer, a miss clears it on the next Update.
    if (pointer == nullptr) return;
    const bool hit = engine::Physics::Raycast(pointer->position(), pointer->forward(), pointerRayHit, kPointerRange,
                                              interactionLayers);
    engine::Collider* collider = hit ? pointerRayHit.collider.get() : nullptr;
    if (collider != nullptr) {
        UIElement* element = collider->object().GetComponent<UIElement>();
        UIElement* previous = currentTarget.get();
        if (previous != nullptr && previous != element) previous->HighlightOff();
        // A collider without a UIElement stores null here, after the previous element has been
        // turned off.
        currentTarget = element;
        if (element != nullptr && !element->highlighed()) element->HighlightOn();
    } else {
        if (UIElement* previous = currentTarget.get()) previous->HighlightOff();
        currentTarget = nullptr;
    }
}

void UIManager::ManualHighlightUIElement(UIElement* element) {
    // Without an element (an unset start element) the warning is all that happens.
    engine::Log::Warning("Manually Highlighting " + (element != nullptr ? element->name() : std::string("(none)")));
    if (element == nullptr) return;
    // This also runs when the element is already current: the flag is cleared, so HighlightOn
    // below is called anew.
    if (UIElement* previous = currentTarget.get()) previous->HighlightOff();
    if (auto* events = engine::ui::EventSystem::current()) events->SetSelectedGameObject(&element->object());
    currentTarget = element;
    if (!element->highlighed()) element->HighlightOn();
}

void UIManager::UpdateHighlightLocation(const engine::Transform& target) {
    navTargetLoc = target.position();
    navIconLerpValue = 0.0f;
}

void UIManager::SelectUIElement(UIElement& element) {
    if (auto* sounds = UISoundManager::Instance()) sounds->PlayClickSound();
    if (auto* button = element.object().GetComponent<engine::ui::Button>()) button->onClick.Invoke();
    if (auto* toggle = element.object().GetComponent<engine::ui::Toggle>()) toggle->SetIsOn(!toggle->isOn());
}

void UIManager::SetNavIconActive(bool active) {
    if (engine::Transform* icon = navigationIcon.get()) icon->object().SetActive(active);
}

void UIManager::AddPanelWithFade(engine::ui::CanvasGroup& panel) {
    panel.SetAlpha(0.0f);
    panel.object().SetActive(true);
    StartRoutine(FadeIn(&panel));
}

void UIManager::RemovePanelWithFade(engine::ui::CanvasGroup& panel) {
    panel.SetAlpha(1.0f);
    StartRoutine(FadeOut(&panel));
}

engine::Routine UIManager::FadeIn(engine::Handle<engine::ui::CanvasGroup> panel) {
    float t = 0.0f;
    while (true) {
        // The handle is resolved on each pass because the panel may be destroyed while the routine
        // waits.
        engine::ui::CanvasGroup* group = panel.get();
        if (group == nullptr) co_return;
        if (t >= PANEL_FADE_TIME) {
            group->SetAlpha(1.0f);
            co_return;
        }
        // The factor 4 is 1 / PANEL_FADE_TIME, so t = 0.1 gives alpha 0.4; the two must change
        // together.
        group->SetAlpha(4.0f * t);
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

engine::Routine UIManager::FadeOut(engine::Handle<engine::ui::CanvasGroup> panel) {
    float t = PANEL_FADE_TIME;
    while (true) {
        engine::ui::CanvasGroup* group = panel.get();
        if (group == nullptr) co_return;
        if (t <= 0.0f) {
            group->SetAlpha(0.0f);
            // The object goes inactive only once its alpha is 0, so it does not vanish in
            // mid-fade.
            group->object().SetActive(false);
            co_return;
        }
        group->SetAlpha(4.0f * t);
        t -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

void UIElement::Start() { StartRoutine(ReenableCollider()); }

engine::Routine UIElement::ReenableCollider() {
    auto* box = object().GetComponent<engine::BoxCollider>();
    if (box == nullptr) co_return;
    engine::Handle<engine::BoxCollider> handle(box);
    // With the box off for a frame, the pointer ray cannot meet an element that has just started.
    box->SetEnabled(false);
    co_await engine::NextFrame{};
    if (engine::BoxCollider* again = handle.get()) again->SetEnabled(true);
}

void UIElement::OnSelect(engine::ui::BaseEventData&) {
    if (UIManager* manager = UIManager::Instance()) manager->UpdateHighlightLocation(transform());
    if (auto* sounds = UISoundManager::Instance()) sounds->PlayHoverSound();
}

void UIElement::HighlightOn() {
    highlighed_ = true;
    if (auto* selectable = object().GetComponent<engine::ui::Selectable>()) selectable->Select();
}

void UIElement::HighlightOff() {
    highlighed_ = false;
    if (auto* selectable = object().GetComponent<engine::ui::Selectable>()) {
        engine::ui::PointerEventData data(engine::ui::EventSystem::current());
        selectable->OnPointerExit(data);
    }
}

void UIElement::OnClick() {
    // Clearing the flag first lets Update highlight the element again on its next pass if the ray
    // is still on it.
    HighlightOff();
    if (UIManager* manager = UIManager::Instance()) manager->SelectUIElement(*this);
}

void SelectUIElementOnActivation::OnEnable() {
    if (m_activationType == ActivationType::OnEnable) StartRoutine(HighlightNextFrame());
}

void SelectUIElementOnActivation::OnDisable() {
    if (m_activationType != ActivationType::OnDisable) return;
    UIManager* manager = UIManager::Instance();
    if (manager != nullptr && m_uiElement) manager->ManualHighlightUIElement(m_uiElement.get());
}

engine::Routine SelectUIElementOnActivation::HighlightNextFrame() {
    co_await engine::NextFrame{};
    UIManager* manager = UIManager::Instance();
    if (manager != nullptr && m_uiElement) manager->ManualHighlightUIElement(m_uiElement.get());
}

}  // namespace VXA::UI
