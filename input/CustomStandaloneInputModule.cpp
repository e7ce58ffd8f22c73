/*
 * Turns a navigation axis and named inputs into UI events for the selected object. Process sets
 * the order: the update event, then a move, then submit and cancel, where an event that was used
 * stops the later ones, and touch comes last. The move step keeps its last time, vector and count
 * between frames to pace repeats, and the submit step keeps pressed to find the edge.
 * EnsureProvider supplies the axis to both activation and movement.
 */
#include "input/CustomStandaloneInputModule.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "input/Haptics.h"
#include "input/NamedAxisAccessProvider.h"
#include "input/S_InputManager.h"
#include "shell/Singleton.h"

namespace VXA::UI {

namespace {

bool Approximately(float v) { return std::fabs(v) < 1e-6f; }

// Zero counts as positive, so callers must filter out a resting stick first.
float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// The result is cached in btn_, which owns nothing: it points either at namedProvider_ or at a
// component on this object. The named axes are the fallback, replaced when the object holds an
// AxisProvider. A component added after the first call is not noticed until Start clears the
// cache.
AxisProvider* CustomStandaloneInputModule::EnsureProvider() {
    if (btn_ != nullptr) return btn_;
    namedProvider_ = std::make_unique<NamedAxisAccessProvider>(m_HorizontalAxis, m_VerticalAxis);
    btn_ = namedProvider_.get();
    if (auto* beside = object().GetComponent<AxisProvider>()) btn_ = beside;
    return btn_;
}

void CustomStandaloneInputModule::Start() {
    btn_ = nullptr;
    EnsureProvider();
}

bool CustomStandaloneInputModule::ShouldIgnoreEventsOnNoFocus() const { return engine::SystemInfo::isDesktop(); }

void CustomStandaloneInputModule::UpdateModule() {
    engine::ui::EventSystem* events = eventSystem();
    // A missing event system counts as focused here, but as unfocused in ActivateModule.
    const bool focused = events == nullptr || events->isFocused();
    if (engine::SystemInfo::isDesktop() && !focused) m_InputPointerEvent = nullptr;
}

bool CustomStandaloneInputModule::IsModuleSupported() {
    if (m_ForceModuleActive) return true;
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    return input != nullptr && (input->mousePresent() || input->touchSupported());
}

bool CustomStandaloneInputModule::ShouldActivateModule() {
    if (!PointerInputModule::ShouldActivateModule()) {
        engine::Log::Error("could not activate input module: " + ZELT::detail::ObjectTextForm(object()));
        return false;
    }
    if (m_ForceModuleActive) return true;
    if (ZELT::Input::S_InputManager* hub = ZELT::Input::S_InputManager::Instance()) {
        if (hub->button1 || hub->button3) return true;
    }
    const engine::Vector2 axis = EnsureProvider()->GetAxis();
    // The axis is tested without Deadzone, so a stick at 0.1 can activate the module although
    // GetRawMoveVector would still give 0 for it.
    return !Approximately(axis.x) || !Approximately(axis.y);
}

void CustomStandaloneInputModule::ActivateModule() {
    engine::ui::EventSystem* events = eventSystem();
    const bool focused = events != nullptr && events->isFocused();
    const std::string flag = focused ? "True" : "False";
    // On a desktop without focus this returns before the base class is activated and before the
    // selection is touched.
    if (!focused && engine::SystemInfo::isDesktop()) {
        engine::Log::Error("Base Module Not Activated: " + flag);
        return;
    }
    engine::Log::Message("Base Module Activated: " + flag);
    PointerInputModule::ActivateModule();
    if (events == nullptr) return;
    engine::Object* toSelect = events->currentSelectedGameObject();
    // An existing selection is kept; the event system's first object is used only when nothing is
    // selected.
    if (toSelect == nullptr) toSelect = events->firstSelectedGameObject();
    events->SetSelectedGameObject(toSelect, GetBaseEventData());
}

void CustomStandaloneInputModule::DeactivateModule() {
    PointerInputModule::DeactivateModule();
    ClearSelection();
}

engine::Vector2 CustomStandaloneInputModule::GetRawMoveVector() {
    engine::Vector2 v = EnsureProvider()->GetAxis();
    // With the default Deadzone of 0.5, (0.7, -0.3) becomes (1, 0), and exactly 0.5 already counts
    // as 1. Deadzone has to stay above 0, or a resting stick would read as 1 on both axes.
    v.x = std::fabs(v.x) < Deadzone ? 0.0f : Sign(v.x);
    v.y = std::fabs(v.y) < Deadzone ? 0.0f : Sign(v.y);
    return v;
}

bool CustomStandaloneInputModule::SendUpdateEventToSelectedObject() {
    engine::ui::EventSystem* events = eventSystem();
    if (events == nullptr || events->currentSelectedGameObject() == nullptr) return false;
    engine::ui::BaseEventData& data = GetBaseEventData();
    engine::ui::ExecuteEvents::Execute(events->currentSelectedGameObject(), data,
                                       engine::ui::ExecuteEvents::updateSelectedHandler);
    return data.used();
}

bool CustomStandaloneInputModule::SendMoveEventToSelectedObject() {
    const float t = engine::Time::unscaledTime();
    const engine::Vector2 v = GetRawMoveVector();
    if (Approximately(v.x) && Approximately(v.y)) {
        // Letting go resets the count but not m_LastMoveVector. A second push the same way is
        // therefore similar with count 0, becomes move 1 again and is followed by the long delay.
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    // The dot product is taken with the last move sent. With components of -1, 0 and 1, right
    // after right or after a diagonal to the right gives 1, right after up gives 0 and right after
    // left gives -1, so 0.4 separates the same general direction from a turn.
    const bool similar = v.x * m_LastMoveVector.x + v.y * m_LastMoveVector.y > 0.4f;
    if (!EnsureProvider()->Pressed()) {
        // With the defaults, a stick held from a first move at 1.0 s repeats just after 1.5 s,
        // then about every 0.1 s. The long delay applies only after move 1 in a similar direction;
        // a turn waits 0.1 s. Pressed skips the wait altogether.
        const float wait = (similar && m_ConsecutiveMoveCount == 1) ? m_RepeatDelay : 1.0f / m_InputActionsPerSecond;
        if (!(t > m_PrevActionTime + wait)) return false;
    }
    engine::ui::AxisEventData& axis = GetAxisEventData(v.x, v.y, 0.4f);
    if (axis.moveDir == engine::ui::MoveDirection::None) {
        m_ConsecutiveMoveCount = 0;
        return axis.used();
    }
    if (engine::ui::EventSystem* events = eventSystem())
        engine::ui::ExecuteEvents::Execute(events->currentSelectedGameObject(), axis,
                                           engine::ui::ExecuteEvents::moveHandler);
    // The count, time and vector are stored whether or not a handler used the event, so an
    // unhandled move is paced like a handled one.
    m_ConsecutiveMoveCount = similar ? m_ConsecutiveMoveCount + 1 : 1;
    m_PrevActionTime = t;
    m_LastMoveVector = v;
    return axis.used();
}

bool CustomStandaloneInputModule::SendSubmitEventToSelectedObject() {
    engine::ui::EventSystem* events = eventSystem();
    if (events == nullptr) return false;
    engine::Object* selected = events->currentSelectedGameObject();
    if (selected == nullptr) return false;
    const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (input == nullptr) return false;
    engine::ui::BaseEventData& data = GetBaseEventData();
    // Axis readings of 0.05, 0.3, 0.8, 0.05, 0.3 submit on the second and the fifth. pressed is
    // updated only in frames that get this far, and Process skips the call when the move was used.
    if (input->GetAxisRaw(m_SubmitAxis) > 0.1f) {
        if (!pressed) {
            engine::Log::Message("PRESSWEESFFSE");
            engine::ui::ExecuteEvents::Execute(selected, data, engine::ui::ExecuteEvents::submitHandler);
            if (selected->GetComponent<engine::ui::Button>() != nullptr)
                ZELT::Input::Haptics::BuzzNode(hapticsBuzzDuration, engine::XRNode::RightHand, 1.0f);
            pressed = true;
        }
    } else {
        pressed = false;
    }
    // The submit may have changed the selection (a panel swap).
    if (input->GetButtonDown(m_CancelButton)) {
        if (engine::Object* current = events->currentSelectedGameObject()) {
            engine::ui::ExecuteEvents::Execute(current, data, engine::ui::ExecuteEvents::cancelHandler);
            engine::Log::Message("Cancel Pressed: " + m_CancelButton);
        }
    }
    // Submit and cancel share one event data object, so the result covers both.
    return data.used();
}

// Works apart from the submit axis: it neither reads nor sets pressed, does not check focus and
// gives no buzz.
void CustomStandaloneInputModule::SubmitSelected() {
    engine::ui::EventSystem* events = eventSystem();
    if (events == nullptr || events->currentSelectedGameObject() == nullptr) return;
    engine::ui::ExecuteEvents::Execute(events->currentSelectedGameObject(), GetBaseEventData(),
                                       engine::ui::ExecuteEvents::submitHandler);
}

void CustomStandaloneInputModule::Process() {
    engine::ui::EventSystem* events = eventSystem();
    if (events == nullptr) return;
    if (engine::SystemInfo::isDesktop() && !events->isFocused()) return;
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (events->sendNavigationEvents() && !usedEvent) {
        usedEvent = SendMoveEventToSelectedObject();
        if (!usedEvent) SendSubmitEventToSelectedObject();
    }
    // Touch is processed even when navigation events are off or an earlier event was used; only a
    // missing event system or lost desktop focus skips it.
    ProcessTouchEvents();
}

}  // namespace VXA::UI
