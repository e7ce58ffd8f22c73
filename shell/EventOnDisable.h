// Raises `OnDisableEvent` each time the component is disabled.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

class EventOnDisable : public engine::Component {
public:
    engine::Event<> OnDisableEvent;

    void OnDisable() override { OnDisableEvent.Raise(); }
};
