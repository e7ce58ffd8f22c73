// A keyed table of parameterless events (the timeline's event clips find theirs by key). Keys
// match exactly; when a key is listed twice the first entry wins.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

class EventTable : public engine::Component {
public:
    struct Entry {
        std::string m_Key;
        std::shared_ptr<engine::Event<>> m_Event;
    };

    std::vector<Entry> m_Entries;

    // The event of the first entry with the key; when there is none, a new entry with an empty
    // event when addIfNotFound, else nullptr.
    std::shared_ptr<engine::Event<>> GetEvent(std::string_view key, bool addIfNotFound);
    // Index of the first entry holding that very event, else −1.
    int IndexOf(const engine::Event<>* evt) const;
};
