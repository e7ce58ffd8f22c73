/*
 * Finds an object by name with a linear search that ignores case, lowering both names before
 * comparing them.
 */
#include "shell/NamedGameObjectDatabase.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace ZELT::Data {

namespace {
std::string ToLower(std::string_view text) {
    std::string out(text);
    // Goes through unsigned char because std::tolower is undefined for negative values other than
    // EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

engine::Object* NamedGameObjectDatabase::GetGameObjectByName(std::string_view name) const {
    const std::string wanted = ToLower(name);
    for (const NamedGameObject& entry : namedGameObjects) {
        // The first match wins among duplicates, and its handle's result is returned without a
        // warning even when null.
        if (ToLower(entry.name) == wanted) return entry.gameObject.get();
    }
    engine::Log::Warning("No GameObject found for " + std::string(name) +
                         ". Please check the spelling and add it to the database if needed.");
    return nullptr;
}

}  // namespace ZELT::Data
