// The input module of the menus' event system: a thumbstick moves the selection digitally in eight
// directions (once, again after the repeat delay, then at the repeat rate), the rising edge of the
// submit axis above 0.1 submits the selected control (with a short buzz of the right hand on
// buttons), the cancel button cancels, and touch pointers pass through. It processes no mouse
// input. On a desktop without focus nothing is processed.
//
// The navigation source is the AxisProvider component on the same object when there is one
// (a thumbstick), else the two named axes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/EventData.h"
#include "engine/ui/InputModule.h"
#include "input/AxisProvider.h"

namespace VXA::UI {

class CustomStandaloneInputModule : public engine::ui::PointerInputModule {
public:
    float Deadzone = 0.5f;
    float hapticsBuzzDuration = 0.1f;
    bool pressed = false;

    CustomStandaloneInputModule() = default;
    CustomStandaloneInputModule(const CustomStandaloneInputModule&) = delete;

    const std::string& horizontalAxis() const { return m_HorizontalAxis; }
    void SetHorizontalAxis(std::string v) { m_HorizontalAxis = std::move(v); }
    const std::string& verticalAxis() const { return m_VerticalAxis; }
    void SetVerticalAxis(std::string v) { m_VerticalAxis = std::move(v); }
    const std::string& submitButton() const { return m_SubmitButton; }
    void SetSubmitButton(std::string v) { m_SubmitButton = std::move(v); }
    const std::string& submitAxis() const { return m_SubmitAxis; }
    void SetSubmitAxis(std::string v) { m_SubmitAxis = std::move(v); }
    const std::string& cancelButton() const { return m_CancelButton; }
    void SetCancelButton(std::string v) { m_CancelButton = std::move(v); }
    float inputActionsPerSecond() const { return m_InputActionsPerSecond; }
    void SetInputActionsPerSecond(float v) { m_InputActionsPerSecond = v; }
    float repeatDelay() const { return m_RepeatDelay; }
    void SetRepeatDelay(float v) { m_RepeatDelay = v; }
    bool forceModuleActive() const { return m_ForceModuleActive; }
    void SetForceModuleActive(bool v) { m_ForceModuleActive = v; }
    bool allowActivationOnMobileDevice() const { return m_ForceModuleActive; }
    void SetAllowActivationOnMobileDevice(bool v) { m_ForceModuleActive = v; }

    AxisProvider* btn() const { return btn_; }
    int consecutiveMoveCount() const { return m_ConsecutiveMoveCount; }

    void Start() override;

    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;
    bool ShouldIgnoreEventsOnNoFocus() const;

    // The stick as a digital vector: each component below the dead zone is 0, else its sign.
    engine::Vector2 GetRawMoveVector();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    bool SendUpdateEventToSelectedObject();
    // Sends a submit event to the selected object, when there is one.
    void SubmitSelected();

private:
    float m_PrevActionTime = 0.0f;
    engine::Vector2 m_LastMoveVector{};
    int m_ConsecutiveMoveCount = 0;
    engine::Vector2 m_LastMousePosition{};
    engine::Vector2 m_MousePosition{};
    engine::ui::PointerEventData* m_InputPointerEvent = nullptr;
    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";
    std::string m_SubmitButton = "Submit";
    std::string m_SubmitAxis = "Submit";
    std::string m_CancelButton = "Cancel";
    float m_InputActionsPerSecond = 10.0f;
    float m_RepeatDelay = 0.5f;
    bool m_ForceModuleActive = false;

    AxisProvider* EnsureProvider();
    std::unique_ptr<AxisProvider> namedProvider_;
    AxisProvider* btn_ = nullptr;
};

}  // namespace VXA::UI
