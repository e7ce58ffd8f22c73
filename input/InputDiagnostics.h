// Developer diagnostics: the hub's axes and button presses written into an on-screen message
// console, and the interface elements under a mouse press written to the log.
//
// The console is the shell's message console found on the component's object or below it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycaster.h"
#include "input/InputTypes.h"

namespace ZELT::Input {

// The two operations of a message console.
struct ConsoleLink {
    std::function<void(const std::string&)> AddLine;
    std::function<void()> Clear;
    explicit operator bool() const { return AddLine && Clear; }
};
// The message console on an object or its children; an empty link when there is none. The link
// does nothing once that console is gone.
ConsoleLink FindMessageConsole(engine::Object& object);

}  // namespace ZELT::Input

class VariableDisplay : public engine::Component {
public:
    using Producer = std::function<std::string()>;

    // Insertion order; a second Add of a name replaces its function in place.
    std::vector<std::pair<std::string, Producer>> variables;
    ZELT::Input::ConsoleLink _console;
    int padding = 10;

    void Start() override;
    void Add(const std::string& name, Producer producer);
    void UpdateConsole();
    std::string CreateVariableString(const std::pair<std::string, Producer>& entry) const;
};

class AxisLogger : public engine::Component {
public:
    engine::Handle<VariableDisplay> variables;

    void OnEnable() override;
    void Update() override;
};

class ButtonLogger : public engine::Component {
public:
    ZELT::Input::ConsoleLink _console;

    void OnEnable() override;
    void OnDisable() override;
    void AddLine(const std::string& text);

private:
    struct Entry {
        InputButtonType button;
        const char* line;
    };
    static const std::vector<Entry>& Entries();
    std::vector<engine::Delegate<>> registered_;
};

class GazeTouchController : public engine::Component {
public:
    engine::Handle<engine::ui::GraphicRaycaster> m_Raycaster;
    engine::Handle<engine::ui::EventSystem> m_EventSystem;
    std::shared_ptr<engine::ui::PointerEventData> m_PointerEventData;

    void Start() override;
    void Update() override;
};
