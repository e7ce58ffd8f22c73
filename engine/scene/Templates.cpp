/*
 * Keeps a process-wide table of builders by name and, for each world, handles to the templates
 * already made. Get joins the two: it returns the live object if there is one and otherwise
 * creates a root, runs the builder and records the result.
 */
#include "engine/scene/Templates.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {

// std::less<> allows lookups by string_view without building a std::string.
std::map<std::string, TemplateBuilder, std::less<>>& Builders() {
    static std::map<std::string, TemplateBuilder, std::less<>> builders;
    return builders;
}

// Made templates by world; a handle reads empty once its object (or its world) is gone.
std::map<const World*, std::map<std::string, Handle<Object>, std::less<>>>& Made() {
    static std::map<const World*, std::map<std::string, Handle<Object>, std::less<>>> made;
    return made;
}

}  // namespace

void Templates::Register(std::string name, TemplateBuilder builder) {
    if (name.empty()) throw std::invalid_argument("A template needs a name");
    if (!builder) throw std::invalid_argument("Template " + name + " has no builder");
    // Replacing a builder doesn't touch templates already made; Get returns those as long as they
    // live.
    Builders()[std::move(name)] = std::move(builder);
}

bool Templates::IsRegistered(std::string_view name) { return Builders().find(name) != Builders().end(); }

std::vector<std::string> Templates::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Builders()) names.push_back(name);
    return names;
}

Object& Templates::Get(World& world, std::string_view name) {
    auto builder = Builders().find(name);
    if (builder == Builders().end()) throw std::invalid_argument("Unknown template: " + std::string(name));
    auto& made = Made()[&world];
    auto it = made.find(name);
    if (it != made.end()) {
        if (Object* o = it->second.get()) return *o;
    }
    Object& root = world.CreateObject(std::string(name), kTemplateScene);
    builder->second(world, root);
    // Recorded only after the builder returns, so if it throws, the next Get builds afresh.
    made[std::string(name)] = Handle<Object>(root);
    return root;
}

Object* Templates::Find(World& world, std::string_view name) {
    if (!IsRegistered(name)) return nullptr;
    return &Get(world, name);
}

}  // namespace engine
