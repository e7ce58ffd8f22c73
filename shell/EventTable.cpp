/*
 * Finds events by key through a linear scan, and can add a missing one on the way.
 */
#include "shell/EventTable.h"

std::shared_ptr<engine::Event<>> EventTable::GetEvent(std::string_view key, bool addIfNotFound) {
    for (const Entry& e : m_Entries) {
        if (e.m_Key == key) return e.m_Event;
    }
    if (!addIfNotFound) return nullptr;
    m_Entries.push_back({std::string(key), std::make_shared<engine::Event<>>()});
    return m_Entries.back().m_Event;
}

int EventTable::IndexOf(const engine::Event<>* evt) const {
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        // A null argument never matches, not even an entry whose event is null.
        if (evt != nullptr && m_Entries[i].m_Event.get() == evt) return static_cast<int>(i);
    }
    return -1;
}
