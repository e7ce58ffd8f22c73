// Switches the engine's log on or off when its scene starts.
#pragma once

#include "engine/runtime/Component.h"

class Logger : public engine::Component {
public:
    // Set by the scene builder.
    bool disableDebugLogs = false;

    void Awake() override;
    // Silences (false) or restores (true) every log line of the application.
    void DebugLogs(bool enabled);
};
