/*
 * Keeps one process-wide list of operations, which registration fills and which lookups search by
 * type name, operation name and argument kind. AddEntry ties each type name to one class and drops
 * repeats. Entries are not removed, so a pointer from Find stays good until the program ends.
 * There is no locking, so registration must not overlap with lookups on another thread.
 */
#include "engine/events/Bindables.h"

#include <deque>
#include <map>
#include <stdexcept>

namespace engine {

namespace {

struct Registry {
    // Entries never move once added: calls keep pointers to them.
    std::deque<Bindable> entries;
    // std::less<> allows a lookup by string_view without building a string.
    std::map<std::string, std::type_index, std::less<>> classes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::string_view ArgumentKindName(BindableArgument kind) {
    switch (kind) {
        case BindableArgument::None: return "";
        case BindableArgument::Int: return "int";
        case BindableArgument::Float: return "float";
        case BindableArgument::Bool: return "bool";
        case BindableArgument::String: return "string";
    }
    return "";
}

// The numbers follow the order of the alternatives in PersistentLiteral and must change with it.
BindableArgument KindOf(const PersistentLiteral& literal) {
    switch (literal.index()) {
        case 1: return BindableArgument::Int;
        case 2: return BindableArgument::Float;
        case 3: return BindableArgument::Bool;
        case 4: return BindableArgument::String;
        default: return BindableArgument::None;
    }
}

void Bindables::AddEntry(std::type_index cls, Bindable b) {
    Registry& r = TheRegistry();
    const auto known = r.classes.find(b.type);
    // Checked before anything is added, so a throw leaves the registry as it was.
    if (known != r.classes.end() && known->second != cls) {
        throw std::logic_error("bindable type name " + b.type + " is registered for another class");
    }
    if (known == r.classes.end()) r.classes.emplace(b.type, cls);
    for (const Bindable& e : r.entries) {
        if (e.type == b.type && e.operation == b.operation && e.argument == b.argument) return;
    }
    r.entries.push_back(std::move(b));
}

const Bindable* Bindables::Find(std::string_view type, std::string_view operation, BindableArgument argument) {
    const Registry& r = TheRegistry();
    const Bindable* asFloat = nullptr;
    for (const Bindable& e : r.entries) {
        if (e.type != type || e.operation != operation) continue;
        if (e.argument == argument) return &e;
        // Only remembered, because an exact int entry may still follow in the list.
        if (argument == BindableArgument::Int && e.argument == BindableArgument::Float) asFloat = &e;
    }
    return asFloat;
}

bool Bindables::HasType(std::string_view type) {
    const Registry& r = TheRegistry();
    return r.classes.find(type) != r.classes.end();
}

}  // namespace engine
