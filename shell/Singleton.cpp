/*
 * Builds the type and object names that the singleton template uses for its holder object and log
 * lines.
 */
#include "shell/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ZELT::detail {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with
    // std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Only a pair of colons becomes a dot, so A::B gives A.B; the extra increment skips the
        // second colon.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

std::string ObjectTextForm(const engine::Object& object) { return object.name() + " (engine.Object)"; }

}  // namespace ZELT::detail
