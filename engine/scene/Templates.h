// Templates by name: a registered builder makes a named object tree once per world, in the
// world's template scene (inactive, never found by lookups); callers copy it with Instantiate.
//
// Get builds the template on its first request in a world and returns the same object after
// that; a template destroyed since (or one of a world that is gone) is built again. A name no
// builder is registered for throws std::invalid_argument "Unknown template: NAME".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class World;

// Fills `root`, a fresh object named after the template in the template scene.
using TemplateBuilder = std::function<void(World& world, Object& root)>;

class Templates {
public:
    // Adds or replaces the builder of that name (an empty name or builder throws
    // std::invalid_argument).
    static void Register(std::string name, TemplateBuilder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> Names();
    // The world's template of that name, built on first use.
    static Object& Get(World& world, std::string_view name);
    // The template when it is registered, else nullptr (nothing thrown).
    static Object* Find(World& world, std::string_view name);
};

}  // namespace engine
