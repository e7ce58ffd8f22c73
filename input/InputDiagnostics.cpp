/*
 * Shows live input state for debugging, on a message console or in the log. VariableDisplay holds
 * named producers and redraws them as a table; AxisLogger fills that table with axis readings and
 * triggers the redraw every update. ButtonLogger instead appends one line per button press through
 * callbacks registered with the input hub. GazeTouchController works alone and logs the interface
 * objects under the mouse.
 */
#include "input/InputDiagnostics.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "input/S_InputManager.h"
#include "shell/MessageConsole.h"

namespace ZELT::Input {

// The returned callbacks capture the handle and test it on every call, so a console destroyed
// later turns them into no-ops. With no console among the object and its children the link is
// empty, which callers test before use.
ConsoleLink FindMessageConsole(engine::Object& object) {
    engine::Handle<MessageConsoleBehaviour> console = object.GetComponentInChildren<MessageConsoleBehaviour>();
    if (!console) return {};
    return {[console](const std::string& line) {
                if (console) console->AddLine(line);
            },
            [console] {
                if (console) console->Clear();
            }};
}

}  // namespace ZELT::Input

using ZELT::Input::S_InputManager;

// ---- VariableDisplay ----

void VariableDisplay::Start() { _console = ZELT::Input::FindMessageConsole(object()); }

// A known name keeps its row and only gets the new producer, so rows stay in first-added order and
// names stay unique. The search is linear.
void VariableDisplay::Add(const std::string& name, Producer producer) {
    for (auto& entry : variables) {
        if (entry.first == name) {
            entry.second = std::move(producer);
            return;
        }
    }
    variables.emplace_back(name, std::move(producer));
}

void VariableDisplay::UpdateConsole() {
    if (!_console) return;
    // Clearing first makes each update a fresh snapshot instead of a growing list. Producers run
    // during the loop below, so values are read at redraw time.
    _console.Clear();
    for (const auto& entry : variables) _console.AddLine(CreateVariableString(entry));
}

std::string VariableDisplay::CreateVariableString(const std::pair<std::string, Producer>& entry) const {
    std::string line = entry.first;
    // Pads the name to a common width so the values line up: with padding 14, a 6-character name
    // gets 8 spaces, then the separator below. A longer name is not cut.
    if (static_cast<int>(line.size()) < padding) line.append(static_cast<size_t>(padding) - line.size(), ' ');
    line += ' ';
    if (entry.second) line += entry.second();
    return line;
}

// ---- AxisLogger ----

void AxisLogger::OnEnable() {
    if (!variables) return;
    static constexpr InputAxisType kAxes[] = {InputAxisType::LeftTrigger,  InputAxisType::RightTrigger,
                                              InputAxisType::DPad_X,       InputAxisType::DPad_Y,
                                              InputAxisType::LeftStick_X,  InputAxisType::LeftStick_Y,
                                              InputAxisType::RightStick_X, InputAxisType::RightStick_Y};
    for (InputAxisType axis : kAxes) {
        // The hub is looked up on each reading rather than captured, so the row shows 0 while
        // there is no hub and recovers when one appears. Enabling again replaces these rows,
        // because Add matches by name.
        variables->Add(std::string(*NameOf(axis)), [axis] {
            S_InputManager* hub = S_InputManager::Instance();
            const float value = hub ? hub->GetAxis(axis) : 0.0f;
            return engine::ToString(value, "0.##", engine::Culture::Invariant());
        });
    }
}

void AxisLogger::Update() {
    if (variables) variables->UpdateConsole();
}

// ---- ButtonLogger ----

const std::vector<ButtonLogger::Entry>& ButtonLogger::Entries() {
    // The order matters within a session: ButtonLogger pairs each entry with the delegate at the
    // same index in registered_.
    static const std::vector<Entry> entries = {
        {InputButtonType::Select, "Select Pressed"},          {InputButtonType::Button0, "Button0 Pressed"},
        {InputButtonType::Button1, "Button1 Pressed"},        {InputButtonType::Button2, "Button2 Pressed"},
        {InputButtonType::Button3, "Button3 Pressed"},        {InputButtonType::Button4, "Button4 Pressed"},
        {InputButtonType::Button5, "Button5 Pressed"},        {InputButtonType::Options, "Options Pressed"},
        {InputButtonType::Recentre, "Recenter Pressed"},      {InputButtonType::LeftTrigger, "LTrigger Pressed"},
        {InputButtonType::RightTrigger, "RTrigger Pressed"},  {InputButtonType::LeftStickPress, "LStick Pressed"},
        {InputButtonType::RightStickPress, "RStick Pressed"},
    };
    return entries;
}

void ButtonLogger::OnEnable() {
    _console = ZELT::Input::FindMessageConsole(object());
    registered_.clear();
    for (const Entry& e : Entries()) {
        const std::string line = e.line;
        // Captures this, so the registration must be withdrawn in OnDisable before the component
        // goes away. The text is copied into the callback.
        engine::Delegate<> callback([this, line] { AddLine(line); });
        // A failed registration still stores an empty delegate, which keeps registered_ aligned
        // with Entries().
        if (S_InputManager::TryRegisterAction(e.button, InputPressType::Down, callback, true))
            registered_.push_back(callback);
        else
            registered_.emplace_back();
    }
}

void ButtonLogger::OnDisable() {
    S_InputManager* hub = S_InputManager::Instance();
    if (hub) {
        // Hands back the stored delegates, as a newly built lambda would be a different object.
        // Empty slots are skipped because nothing was registered for them.
        for (size_t i = 0; i < registered_.size() && i < Entries().size(); ++i)
            if (registered_[i]) hub->RegisterAction(Entries()[i].button, InputPressType::Down, registered_[i], false);
    }
    registered_.clear();
}

void ButtonLogger::AddLine(const std::string& text) {
    if (_console) _console.AddLine(text);
}

// ---- GazeTouchController ----

void GazeTouchController::Start() {
    m_Raycaster = object().GetComponent<engine::ui::GraphicRaycaster>();
    m_EventSystem = object().GetComponent<engine::ui::EventSystem>();
}

// Casts a ray into the interface at the mouse position in each update where mouse button 0 reads
// as pressed, and logs every hit object by name. Start must have found a raycaster, otherwise
// nothing happens.
void GazeTouchController::Update() {
    engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
    if (!input || !input->GetMouseButton(0) || !m_Raycaster) return;
    m_PointerEventData = std::make_shared<engine::ui::PointerEventData>(m_EventSystem.get());
    const engine::Vector3 mouse = input->mousePosition();
    m_PointerEventData->position = {mouse.x, mouse.y};
    std::vector<engine::ui::RaycastResult> results;
    m_Raycaster->Raycast(*m_PointerEventData, results);
    for (const auto& r : results)
        if (r.gameObject) engine::Log::Message("Hit " + r.gameObject->name());
}
