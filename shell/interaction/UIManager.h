// The pointer-ray navigator of the menu canvases: each frame a ray from the pointer transform
// (75 units along its forward direction, against the interaction layers) highlights the UIElement
// it meets and turns the previous one off; a navigation icon glides to the selected control; panels
// fade in and out over 0.25 s.
//
// UIElement is a control the navigator highlights; SelectUIElementOnActivation highlights an
// element when its object is enabled (one frame later) or disabled. The hooks that reach the
// navigator skip while none exists.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"

namespace VXA::UI {

class UIElement;

class UIManager : public engine::Component {
public:
    static constexpr float PANEL_FADE_TIME = 0.25f;
    static constexpr float navLerpTime = 1.0f;
    static constexpr float kPointerRange = 75.0f;

    static UIManager* Instance() { return instance_.get(); }

    engine::Handle<engine::Transform> navigationIcon;
    engine::Handle<UIElement> startNavObject;
    engine::Handle<engine::Transform> pointerXForm;
    int interactionLayers = ~0;

    engine::Vector3 navTargetLoc{};
    float navIconLerpValue = 0.0f;
    engine::RaycastHit pointerRayHit;
    engine::Handle<UIElement> currentTarget;

    void ManualHighlightUIElement(UIElement* element);
    void UpdateHighlightLocation(const engine::Transform& target);
    void SelectUIElement(UIElement& element);
    void SetNavIconActive(bool active);
    void AddPanelWithFade(engine::ui::CanvasGroup& panel);
    void RemovePanelWithFade(engine::ui::CanvasGroup& panel);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine HighlightStart();
    engine::Routine FadeIn(engine::Handle<engine::ui::CanvasGroup> panel);
    engine::Routine FadeOut(engine::Handle<engine::ui::CanvasGroup> panel);

    inline static engine::Handle<UIManager> instance_;
};

class UIElement : public engine::Component, public engine::ui::ISelectHandler {
public:
    bool highlighed() const { return highlighed_; }

    void OnSelect(engine::ui::BaseEventData& e) override;
    virtual void HighlightOn();
    virtual void HighlightOff();
    virtual void OnClick();

    void Start() override;

private:
    engine::Routine ReenableCollider();
    bool highlighed_ = false;
};

class SelectUIElementOnActivation : public engine::Component {
public:
    enum class ActivationType : int { OnEnable = 0, OnDisable = 1 };

    ActivationType m_activationType = ActivationType::OnEnable;
    engine::Handle<UIElement> m_uiElement;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine HighlightNextFrame();
};

}  // namespace VXA::UI
